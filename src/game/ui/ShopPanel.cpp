/*
 * Refresh drives the panel: it has MakeOffers build the rows if there are none yet, then rewrites
 * each row from the configured boost and the shop's rank for it. Rows and boosts are tied by id,
 * which the buy buttons also carry into Buy. A purchase ends in another Refresh, and LateUpdate
 * repeats it while the dialog is open, so balance changes made elsewhere show up too.
 */
#include "game/ui/ShopPanel.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/config/Configurations.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/AmountNotation.h"
#include "game/ui/Modal.h"
#include "game/ui/ShopOffer.h"
#include "game/world/World.h"

namespace game {

namespace {

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* live = label.Get()) live->Text = text;
}

}  // namespace

bool ShopPanel::IsOpen() const {
  const game::Modal* modal = Modal.Get();
  return modal && modal->IsOpen();
}

void ShopPanel::Show() {
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

void ShopPanel::MakeOffers() {
  const game::World* world = World.Get();
  engine::RectTransform* parent = OfferParent.Get();
  // Rows already made are kept. While the world, its configurations or the parent is missing
  // nothing is built, and the next Refresh tries again.
  if (!world || !world->Configs || !parent || !Offers.empty()) return;
  for (const ShopBoost& boost : world->Configs->ShopBoosts) {
    engine::SceneObject& row = GetScene().Instantiate(OfferTemplate, &parent->GetSceneObject());
    // Named after its boost, so "Boost_night-shift/BuyButton" finds that boost's button.
    row.Name = "Boost_" + boost.Id;
    ShopOffer* offer = row.GetComponent<ShopOffer>();
    if (!offer) continue;
    offer->BoostId = boost.Id;
    if (engine::Button* button = offer->BuyButton.Get()) {
      // The listener holds a reference to the panel and its own copy of the id, so it depends on
      // neither the loop's boost nor the panel still being there.
      engine::Ref<ShopPanel> panel(this);
      const std::string id = boost.Id;
      button->OnClick.AddListener([panel, id] {
        if (panel) panel->Buy(id);
      });
    }
    Offers.emplace_back(offer);
  }
}

void ShopPanel::Refresh() {
  MakeOffers();
  const game::World* world = World.Get();
  const PrestigeShop* shop = world ? world->Shop.Get() : nullptr;
  const Configurations* configs = world ? world->Configs.Get() : nullptr;
  // Without a shop or configurations the labels keep what they last read.
  if (!shop || !configs) return;
  const std::string currency = configs->Renown.Present ? configs->Renown.Name : "Stars";
  SetText(BalanceText, "You have " + AmountNotation::Format(shop->Balance()) + " " + currency +
                           ". A prestige pays them for the money its run earned; what they buy here stays for good.");
  if (engine::Label* empty = EmptyText.Get()) empty->GetSceneObject().SetActive(configs->ShopBoosts.empty());
  for (const engine::Ref<ShopOffer>& handle : Offers) {
    ShopOffer* offer = handle.Get();
    if (!offer) continue;
    const ShopBoost* boost = nullptr;
    for (const ShopBoost& candidate : configs->ShopBoosts) {
      if (candidate.Id == offer->BoostId) boost = &candidate;
    }
    // A row whose boost is no longer configured keeps its old texts.
    if (!boost) continue;
    const std::int32_t rank = shop->RankOf(boost->Id);
    // A rank above the maximum counts as complete too. With a maximum of 5, rank 2 reads "2/5"
    // with a line for rank 3; rank 5 reads "5/5" with no next line and "Complete" for its price,
    // so no effect or price is asked for beyond the last rank.
    const bool complete = rank >= boost->MaxRank;
    SetText(offer->Name, boost->Name);
    SetText(offer->Rank, std::to_string(rank) + "/" + std::to_string(boost->MaxRank));
    std::string effect = rank > 0 ? PrestigeShop::EffectText(*boost, rank) : "Not bought yet";
    if (!complete) effect += "\nNext: " + PrestigeShop::EffectText(*boost, rank + 1);
    SetText(offer->Effect, effect);
    SetText(offer->Price, complete ? "Complete" : AmountNotation::Format(shop->PriceOfNextRank(boost->Id)) + " " + currency);
    if (engine::Button* button = offer->BuyButton.Get()) button->Interactable = !complete && shop->CanBuy(boost->Id);
  }
}

void ShopPanel::Buy(const std::string& boostId) {
  game::World* world = World.Get();
  if (world && world->Shop) world->Shop->Buy(boostId);
  // Runs whether or not the shop sold anything, so the balance, ranks and buttons match the shop's
  // state after the press.
  Refresh();
}

void ShopPanel::LateUpdate() {
  if (IsOpen()) Refresh();
}

}  // namespace game
