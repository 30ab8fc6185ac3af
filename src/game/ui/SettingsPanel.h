// SettingsPanel: the dialog behind the header's gear button. It is a list of rows, each a
// caption and one button that shows the setting's value and changes it when pressed (the
// next notation, the next text size) or, for an action such as an export, does it. Any part
// of the game adds its own row with AddRow; the panel refreshes every value after each
// press, whenever it opens and whenever the language changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "engine/scene/Template.h"

namespace engine {
class Button;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class Modal;

class SettingsPanel : public engine::Component {
 public:
  struct Row {
    // The row's object is named Setting_<Id>; its button is Setting_<Id>/Button.
    std::string Id;
    // The text id of the caption ("settings.sound").
    std::string CaptionId;
    // What the button reads now.
    std::function<std::string()> Value;
    std::function<void()> Press;
  };

  // Set in the scene. A row's template makes a label named Caption and a button named
  // Button with a label named Value somewhere below it.
  engine::Template RowTemplate;
  engine::Ref<engine::RectTransform> RowParent;
  engine::Ref<game::Modal> Modal;

  // Adds a row at the end of the list; returns its button (null when the template lacks one).
  engine::Button* AddRow(Row row);
  // Refreshes the values and opens the dialog.
  void Show();
  // Writes every row's caption and value.
  void Refresh();
  void Awake() override;
  // The value a row's button shows now, by the row's id (empty for no such row).
  std::string ValueText(const std::string& id) const;

 private:
  struct Shown {
    Row Definition;
    engine::Ref<engine::Label> Caption;
    engine::Ref<engine::Label> Value;
  };
  std::vector<Shown> rows;
  engine::Connection languageChanged;
};

}  // namespace game
