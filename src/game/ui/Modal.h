// Modal: a dialog panel that is either open or closed. This is the smallest form the game
// needs until the widget toolkit's fading modal replaces it.
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Modal : public engine::Component {
 public:
  void Show() { open = true; }
  void Hide() { open = false; }
  bool IsOpen() const { return open; }

 private:
  bool open = false;
};

}  // namespace game
