/*
 * AddRow builds a row from the template, wires its button and stores the row's definition beside
 * its labels. Refresh then asks each definition for its current text, so the panel keeps no copy
 * of a setting's value. Presses, openings and language changes all end in that same Refresh.
 */
#include "game/ui/SettingsPanel.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/support/Texts.h"
#include "game/ui/Modal.h"

namespace game {

namespace {

// Searches depth first, starting with the root itself. An object of the right name without a label
// does not end the search; its children are still tried.
engine::Label* FindLabel(engine::SceneObject& root, std::string_view name) {
  if (root.Name == name) {
    if (auto* label = root.GetComponent<engine::Label>()) return label;
  }
  for (int index = 0; index < root.ChildCount(); ++index) {
    if (engine::Label* found = FindLabel(root.GetChild(index), name)) return found;
  }
  return nullptr;
}

}  // namespace

engine::Button* SettingsPanel::AddRow(Row row) {
  engine::RectTransform* parent = RowParent.Get();
  if (!parent) {
    engine::Log::Error("Settings: the panel has no place for rows; the row " + row.Id + " is not shown");
    return nullptr;
  }
  engine::SceneObject& object = engine::Instantiate(RowTemplate, parent->GetSceneObject());
  object.Name = "Setting_" + row.Id;
  engine::Label* caption = FindLabel(object, "Caption");
  engine::SceneObject* buttonObject = object.FindChild("Button");
  engine::Button* button = buttonObject ? buttonObject->GetComponent<engine::Button>() : nullptr;
  engine::Ref<SettingsPanel> self(this);
  if (button) {
    // The action is copied here because the row is moved into the list further down. The panel is
    // held by reference and looked up after the action, which may have destroyed it.
    button->OnClick.AddListener([self, press = row.Press] {
      if (press) press();
      if (SettingsPanel* live = self.Get()) live->Refresh();
    });
  }
  engine::Label* value = buttonObject ? FindLabel(*buttonObject, "Value") : nullptr;
  // A row whose template lacks a label is kept all the same; Refresh skips the missing one.
  rows.push_back({std::move(row), caption, value});
  Refresh();
  return button;
}

void SettingsPanel::Awake() {
  languageChanged = Texts::Current().LanguageChanged.Connect(engine::Ref<SettingsPanel>(this),
                                                             [](SettingsPanel& live) { live.Refresh(); });
}

void SettingsPanel::Show() {
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

void SettingsPanel::Refresh() {
  for (Shown& row : rows) {
    if (engine::Label* caption = row.Caption.Get()) caption->Text = TextOf(row.Definition.CaptionId);
    if (engine::Label* value = row.Value.Get()) value->Text = row.Definition.Value ? row.Definition.Value() : "";
  }
}

// Asks the definition rather than the label, so it answers even for a row without a value label.
// Of rows sharing an id, the first counts.
std::string SettingsPanel::ValueText(const std::string& id) const {
  for (const Shown& row : rows) {
    if (row.Definition.Id == id) return row.Definition.Value ? row.Definition.Value() : "";
  }
  return "";
}

}  // namespace game
