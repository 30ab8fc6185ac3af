/*
 * Refresh rewrites the dialog from the prestige model, the shop and the economy, while the other
 * methods move the armed flag and the modal around it. Opening disarms, a first affordable press
 * arms, and the second attempts the purchase, which comes back through OnPrestiged once the scene
 * reports it. The flag has to be set before Refresh runs, because the confirm caption is chosen
 * from it. LateUpdate polls the models, so an open dialog follows them without a signal.
 */
#include "game/ui/PrestigePanel.h"

#include <cmath>
#include <cstdint>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/Economy.h"
#include "game/config/Configurations.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/support/AmountNotation.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/Modal.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"
#include "game/world/World.h"

namespace game {

namespace {

game::Prestige* PrestigeOf(const engine::Ref<game::World>& world) { return world ? world->Prestige.Get() : nullptr; }

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* live = label.Get()) live->Text = text;
}

// The first part gets no gap before it: "A" joined to an empty text stays "A", then "B" makes "A
// B".
std::string Joined(const std::string& left, const std::string& right) {
  return left.empty() ? right : left + "  " + right;
}

}  // namespace

std::string PrestigePanel::GainLine(std::int32_t level) const {
  const game::World* world = World.Get();
  PrestigeShop* shop = world ? world->Shop.Get() : nullptr;
  std::string text;
  if (shop && world->Configs && world->Configs->Renown.Present) {
    text = TextOf("prestige.stars_gained", {{"stars", AmountNotation::Format(shop->EarnedByPrestigeNow())},
                                             {"currency", world->Configs->Renown.Name},
                                             {"earned", CurrencyText::MakeCurrencyString(Economy::MoneyCurrency, shop->RunEarnings())}}) +
           " ";
  }
  // Worked out even when the sentence about the currency is left out. Without a shop the speed-up
  // is 1, so the share rests on the level alone.
  const int share = Prestige::NextRunSharePercent(level, shop ? shop->SpeedUpFor(shop->EarnedByPrestigeNow()) : 1);
  return text + TextOf("prestige.next_run", {{"percent", std::to_string(share)}});
}

std::string PrestigePanel::MultiplierText(std::int32_t multiplier) { return "x" + std::to_string(multiplier); }

bool PrestigePanel::IsOpen() const {
  const game::Modal* modal = Modal.Get();
  return modal && modal->IsOpen();
}

// The texts are written before the modal opens, so the fade never starts on those of an earlier
// opening.
void PrestigePanel::Show() {
  armed = false;
  Refresh();
  if (game::Modal* modal = Modal.Get()) modal->Show();
}

void PrestigePanel::Refresh() {
  game::Prestige* prestige = PrestigeOf(World);
  const game::World* world = World.Get();
  const std::int32_t level = prestige ? prestige->PrestigeLevel : 0;
  // At the largest level adding 1 would overflow a signed integer, so the next level stays equal
  // and both multipliers read the same.
  const std::int32_t next = level < INT32_MAX ? level + 1 : level;
  SetText(MultiplierNow, MultiplierText(Prestige::MultiplierAt(level)));
  SetText(MultiplierAfter, MultiplierText(Prestige::MultiplierAt(next)));
  SetText(KeepText, TextOf("prestige.keep", {{"level", std::to_string(level)},
                                              {"next", std::to_string(next)},
                                              {"multiplier", MultiplierText(Prestige::MultiplierAt(next))}}));
  SetText(LoseText, "Every crafter and its levels, every manager, and all your money and goods.");
  SetText(GainText, GainLine(level));

  std::string price;
  std::string held;
  bool affordable = prestige != nullptr;
  if (prestige) {
    for (const SharedCurrencyValue& cost : prestige->GetPrestigeCosts()) {
      // Both pointers are dereferenced below, so a cost lacking either is left out of the price
      // and of what is held.
      if (!cost || !cost->Currency) continue;
      price = Joined(price, CurrencyText::MakeCurrencyString(*cost));
      const double have = world && world->Economy ? world->Economy->Get(*cost->Currency) : 0;
      held = Joined(held, CurrencyText::MakeCurrencyString(cost->Currency->ID, have));
    }
    // The same test guards OnConfirmPressed, so the button and the press agree on what is
    // affordable.
    affordable = prestige->CanAffordPrestige();
  }
  SetText(PriceText, price.empty() ? TextOf("prestige.price_free") : TextOf("prestige.price", {{"price", price}, {"held", held}}));

  // A price no longer met (the sheets were reloaded with a higher one, say) cancels a first
  // press, so the second press always follows a price the player saw met.
  if (!affordable) armed = false;
  if (engine::Button* confirm = ConfirmButton.Get()) confirm->Interactable = affordable;
  SetText(ConfirmCaption, TextOf(armed ? ConfirmAgainTextId : ConfirmTextId));
}

void PrestigePanel::OnConfirmPressed() {
  game::Prestige* prestige = PrestigeOf(World);
  // Asked again at the press, since the balance may have changed after the button was last
  // refreshed.
  if (!prestige || !prestige->CanAffordPrestige()) {
    armed = false;
    Refresh();
    return;
  }
  if (!armed) {
    armed = true;
    Refresh();
    return;
  }
  // Disarmed before the attempt, so whether it succeeds or fails, another purchase takes two new
  // presses.
  armed = false;
  // The scene hears of the purchase (Prestiged) and calls OnPrestiged.
  if (!prestige->AttemptPurchasePrestige()) Refresh();
}

void PrestigePanel::OnPrestiged(std::int32_t level) {
  armed = false;
  if (game::Modal* modal = Modal.Get()) modal->Hide();
  if (Toast* announcement = Announcement.Get()) {
    announcement->Show(TextOf("prestige.done", {{"level", std::to_string(level)},
                                                {"multiplier", MultiplierText(Prestige::MultiplierAt(level))}}));
  }
  // Hiding closes the modal at once, which stops the refresh in LateUpdate; this one puts the new
  // level on the panel while it fades out.
  Refresh();
}

// The header's caption and badge are updated with the dialog closed too; the dialog's own texts
// only while it is open.
void PrestigePanel::LateUpdate() {
  game::Prestige* prestige = PrestigeOf(World);
  if (engine::Label* caption = HeaderCaption.Get()) {
    caption->Text = MultiplierText(Prestige::MultiplierAt(prestige ? prestige->PrestigeLevel : 0));
  }
  if (engine::SceneObject* alert = HeaderAlert.Get()) {
    // A prestige without a price is always there to take; the badge tells of a price met.
    alert->SetActive(prestige && !prestige->GetPrestigeCosts().empty() && prestige->CanAffordPrestige());
  }
  if (IsOpen()) Refresh();
}

}  // namespace game
