// ManagerRankEntry: one rank of a generator's manager list as the manager list shows it:
// the manager's portrait and name, what its boosts do, and whether it is hired, the next
// to hire, or still to come (with its price).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class ManagerRankEntry : public engine::Component {
 public:
  engine::Ref<engine::Image> Portrait;
  engine::Ref<engine::Label> NameText;
  engine::Ref<engine::Label> BoostText;
  // The price of a rank not yet hired; empty for a hired one.
  engine::Ref<engine::Label> CostText;
  // A small coloured mark on the right: "HIRED", "NEXT" or "LATER".
  engine::Ref<engine::Image> StateBadge;
  engine::Ref<engine::Label> StateText;
};

}  // namespace game
