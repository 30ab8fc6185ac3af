#include "game/ui/TranslatedLabel.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/support/Texts.h"

namespace game {

TranslatedLabel& TranslatedLabel::Follow(engine::Label& label, std::string_view id) {
  return Follow(label, [id = std::string(id)] { return TextOf(id); });
}

TranslatedLabel& TranslatedLabel::Follow(engine::Label& label, std::function<std::string()> compose) {
  engine::SceneObject& object = label.GetSceneObject();
  TranslatedLabel* follower = object.GetComponent<TranslatedLabel>();
  if (!follower) follower = &object.AddComponent<TranslatedLabel>();
  follower->Compose = std::move(compose);
  follower->Write();
  return *follower;
}

void TranslatedLabel::Awake() {
  // A label built inside a scene's build scope wakes after the settings chose the language:
  // it is written again in that language.
  Write();
  languageChanged = Texts::Current().LanguageChanged.Connect(engine::Ref<TranslatedLabel>(this),
                                                             [](TranslatedLabel& live) { live.Write(); });
}

void TranslatedLabel::Write() {
  if (!Compose) return;
  if (auto* label = GetSceneObject().GetComponent<engine::Label>()) label->Text = Compose();
}

}  // namespace game
