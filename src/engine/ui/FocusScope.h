// A focus scope: the root of a dialog. While it is open the keys move the focus only among
// the controls below it (the focus cannot leave the dialog), and once it closes the focus
// goes back to the control that held it before it opened.
#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Button;

class FocusScope : public Component {
 public:
  // The control that takes the focus when the scope opens (a dialog's main button). When it
  // is not set, returns nothing or a control that cannot take the focus, the first control
  // in reading order takes it.
  std::function<Button*()> InitialFocus;

  // Open while its object is active and every canvas group above lets it be used: a dialog
  // that fades through a group is open from the moment its group takes input.
  bool IsOpen() const { return IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetSceneObject()); }
};

}  // namespace engine
