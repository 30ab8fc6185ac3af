// TranslatedLabel: keeps a label that was written once (a caption, a dialog's title) in the
// player's language: it writes the label when it wakes and again whenever the language
// changes. Texts that a control rewrites as the game goes (an amount, a price) need none.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"

namespace engine {
class Label;
}

namespace game {

class TranslatedLabel : public engine::Component {
 public:
  // What the label reads, composed anew in the language of the moment.
  std::function<std::string()> Compose;

  // Makes the label show the text of an id and keep it in the player's language.
  static TranslatedLabel& Follow(engine::Label& label, std::string_view id);
  static TranslatedLabel& Follow(engine::Label& label, std::function<std::string()> compose);

  void Awake() override;
  // Writes the label now.
  void Write();

 private:
  engine::Connection languageChanged;
};

}  // namespace game
