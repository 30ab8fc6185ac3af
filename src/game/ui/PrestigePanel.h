// PrestigePanel: the dialog behind the header's prestige button. It says what a prestige
// keeps (the prestige level and its output multiplier) and what it takes (every crafter,
// manager and balance), the multiplier now and after, and the price with what the player
// holds of it. Its confirm button takes presses only while the price is met, and asks for
// a second press before it resets anything: the first press turns its caption into "Press
// again to prestige", the second makes the purchase through the model. Closing or opening
// the dialog again asks anew.
//
// The header button shows the multiplier in force and a badge while the price is met; the scene tells the panel of a
// purchase (Prestiged), which closes the dialog and says the new multiplier.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class World;

class Modal;
class Prestige;
class Toast;

class PrestigePanel : public engine::Component {
 public:
  // The world the dialog shows and acts on, handed in by the scene that builds it.
  engine::Ref<game::World> World;
  static constexpr const char* ConfirmTextId = "prestige.confirm";
  static constexpr const char* ConfirmAgainTextId = "prestige.confirm_again";

  engine::Ref<game::Modal> Modal;
  engine::Ref<engine::Label> KeepText;
  engine::Ref<engine::Label> LoseText;
  engine::Ref<engine::Label> MultiplierNow;
  engine::Ref<engine::Label> MultiplierAfter;
  engine::Ref<engine::Label> PriceText;
  // What the purchase brings: the prestige currency it pays and how much sooner the next
  // run should reach this point.
  engine::Ref<engine::Label> GainText;
  engine::Ref<engine::Button> ConfirmButton;
  engine::Ref<engine::Label> ConfirmCaption;
  // The header button's caption: the multiplier in force; and its badge, shown while the
  // price is met.
  engine::Ref<engine::Label> HeaderCaption;
  engine::Ref<engine::SceneObject> HeaderAlert;
  // Where the new multiplier is said after a purchase.
  engine::Ref<Toast> Announcement;

  // Fills the dialog and opens it, asking for the first press again.
  void Show();
  // Writes every text and whether the confirm button takes presses.
  void Refresh();
  // Bound to the confirm button: the first press arms it, the second buys.
  void OnConfirmPressed();
  // The purchase was made: closes the dialog and says the new multiplier.
  void OnPrestiged(std::int32_t level);

  bool IsArmed() const { return armed; }
  bool IsOpen() const;

  // What the player reads for a multiplier: "x3".
  static std::string MultiplierText(std::int32_t multiplier);

  void LateUpdate() override;

 private:
  std::string GainLine(std::int32_t level) const;

  bool armed = false;
};

}  // namespace game
