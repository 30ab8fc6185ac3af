// ShopPanel: the prestige shop's dialog, reached from the header. It shows the balance of the
// prestige currency and a row for every boost of the shop sheet, each with what it does at
// the ranks bought and after the next, and buys the next rank through the model. An open
// panel follows the balance every frame, so a rank the player can now pay lights up at once.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class World;

class Modal;
class ShopOffer;

class ShopPanel : public engine::Component {
 public:
  // The world the dialog shows and acts on, handed in by the scene that builds it.
  engine::Ref<game::World> World;
  engine::Ref<game::Modal> Modal;
  engine::Ref<engine::Label> BalanceText;
  // Shown while the shop has nothing to sell (no shop sheet).
  engine::Ref<engine::Label> EmptyText;
  engine::Template OfferTemplate;
  engine::Ref<engine::RectTransform> OfferParent;
  std::vector<engine::Ref<ShopOffer>> Offers;

  // Makes the rows (once) and opens the dialog.
  void Show();
  void Refresh();
  // Buys the next rank of a boost; the row refreshes at once.
  void Buy(const std::string& boostId);
  bool IsOpen() const;

  void LateUpdate() override;

 private:
  void MakeOffers();
};

}  // namespace game
