// ShopOffer: one row of the prestige shop: the boost's name, what its ranks do now and after
// the next, the ranks bought, and the button that buys the next rank at its price.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class ShopOffer : public engine::Component {
 public:
  std::string BoostId;
  engine::Ref<engine::Label> Name;
  engine::Ref<engine::Label> Effect;
  engine::Ref<engine::Label> Rank;
  engine::Ref<engine::Label> Price;
  engine::Ref<engine::Button> BuyButton;
};

}  // namespace game
