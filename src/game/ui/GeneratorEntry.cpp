/*
 * Runs one generator's row on the main screen: what it shows, when it is written again and what
 * its buttons do. Initialize binds the row to a generator and clears the remembered text keys;
 * from then on LateUpdate pulls prices, rates, stock and manager state from the world each frame
 * while the row's canvas is enabled. Labels are rewritten only when their key differs from the
 * remembered one, so whatever writes such a label by other means must also forget its key. The
 * click handlers change the generator, the economy or the auto sale and mostly leave the showing
 * to the next refresh.
 */
#include "game/ui/GeneratorEntry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/world/Generator.h"
#include "game/config/Configurations.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/support/AmountNotation.h"
#include "game/support/Krel.h"
#include "game/support/Util.h"
#include "game/ui/CurrencyText.h"
#include "game/ui/DisplayNumber.h"
#include "game/ui/FancyProgressBar.h"
#include "game/ui/GameUI.h"
#include "game/ui/ManagerListPanel.h"
#include "game/support/Texts.h"
#include "game/world/World.h"

namespace game {

namespace {

// Builds a label's text again only when what it shows (the key) differs from what it was
// last built from, so that a frame in which nothing changed builds no string.
template <class Key, class Build>
void ShowWhenChanged(engine::Label* label, std::optional<Key>& shown, const Key& key, Build build) {
  // An empty key counts as changed, which is how ForgetShownTexts forces a rebuild. Without a
  // label the key stays as it was, so a label that turns up later still gets its text.
  if (!label || (shown && *shown == key)) return;
  shown = key;
  label->Text = build();
}

// The same for a text written in place over the label's text, which keeps its room: a text
// that changes often (a stock's worth) allocates nothing once it has grown to its widest.
template <class Key, class Write>
void WriteWhenChanged(engine::Label* label, std::optional<Key>& shown, const Key& key, Write write) {
  if (!label || (shown && *shown == key)) return;
  shown = key;
  label->Text.clear();
  write(label->Text);
}

// A share of the remaining gap for one frame, as the money counter uses it too.
float LerpShare(float speed, float deltaTime) { return std::clamp(speed * deltaTime, 0.0f, 1.0f); }

// With restart, running tweens are killed and the scale goes back to one first; otherwise a pulse
// cut off halfway would leave its leftover size as the base of the next one. Without restart the
// punch is simply added.
void Punch(const engine::Ref<engine::RectTransform>& target, engine::Vector3 punch, float seconds, bool restart) {
  engine::RectTransform* rect = target.Get();
  if (!rect) return;
  engine::SceneObject& object = rect->GetSceneObject();
  if (restart) {
    engine::Tweens::Kill(object, false);
    object.SetLocalScale(engine::Vector3::One());
  }
  engine::Tweens::PunchScale(object, punch, seconds, 10, 1);
}

}  // namespace

void GeneratorEntry::Initialize(Generator& gen) {
  // A stage change calls this again with the generator already bound. The connection is then left
  // alone, so the signal's handler does not replace its own connection while it runs; everything
  // below is still refreshed.
  if (generator.Get() != &gen) {
    generator = &gen;
    stageChanged = gen.StageChanged.Connect(engine::Ref<GeneratorEntry>(this),
                                            [](GeneratorEntry& row, Generator& changed) { row.Initialize(changed); });
  }
  // The binding writes some texts itself; every text is built again at the next refresh.
  // The slots' list keeps its room, so a level bought allocates nothing here.
  ForgetShownTexts();
  const SharedCurrencyValue& output = gen.CraftingOutput();
  if (output) CraftingOutput.Initialize(*output);
  if (engine::Label* name = NameText.Get()) name->Text = gen.Name();

  const CurrencyValueList& inputs = gen.CraftingInputs();
  // The shorter of the two lists decides: three inputs on a row with two slots fill two, and one
  // input fills one. Slots left over are hidden by RefreshInputs.
  const std::size_t slots = std::min(inputs.size(), CraftingInputs.size());
  for (std::size_t i = 0; i < slots; ++i) {
    CraftingSlot& slot = CraftingInputs[i];
    if (engine::SceneObject* root = slot.Root.Get()) root->SetActive(true);
    slot.Initialize(*inputs[i]);
  }

  const game::World* world = World.Get();
  Economy* economy = world ? world->Economy.Get() : nullptr;
  // The shown stock starts at the real balance, so a newly bound row does not count up from zero.
  // A row without an output or an economy starts at 0.
  currentCountDisplay = output && economy ? economy->Get(*output->Currency) : 0;
  // Kept so that LateUpdate can tell cheaply whether the row's canvas is enabled.
  rootCanvas = engine::Canvas::Of(GetSceneObject());
}

void GeneratorEntry::ForgetShownTexts() {
  shownTexts.UpgradeCost.reset();
  shownTexts.Rate.reset();
  shownTexts.Name.reset();
  shownTexts.Count.reset();
  shownTexts.SellValue.reset();
  shownTexts.AutomationPrice.reset();
  shownTexts.ManagerCount.reset();
  shownTexts.AutoSellCaption.reset();
  // One empty key per slot of the row, not per input of the recipe. RefreshInputs indexes this
  // list by slot and skips the text of a slot beyond its end.
  shownTexts.InputCounts.assign(CraftingInputs.size(), std::nullopt);
  // Notation and language are recorded as the texts are forgotten, so LateUpdate sees a difference
  // once per change and not in every frame.
  shownTexts.Notation = AmountNotation::Current();
  shownTexts.Language = Texts::Current().LanguageCode();
  // The remembered price inputs do not say which generator they belong to, so a row bound to
  // another one must drop them or it could go on showing the old price. The auto-sale price is
  // looked up by generator id and is dropped for the same reason.
  pricedFrom.reset();
  autoSalePrice = nullptr;
}

void GeneratorEntry::LateUpdate() {
  engine::Canvas* canvas = rootCanvas.Get();
  // A row on a disabled canvas does no work. Its shown stock stands still and a finished cycle
  // stays flagged, so both catch up once the canvas is enabled again.
  if (!canvas || !canvas->IsEnabled()) return;
  Generator* gen = generator.Get();
  const game::World* world = World.Get();
  // The refresh helpers called below use the generator, and RefreshInputs the world and its
  // economy, without checking them again. They rely on these early returns.
  if (!gen || !world || !world->Economy || !Screen) return;
  Economy& economy = *world->Economy;
  const float deltaTime = Screen->FrameSeconds();
  const SharedCurrencyValue& output = gen->CraftingOutput();
  if (!output || !output->Currency) return;
  const Currency& product = *output->Currency;
  // Every amount is written in the player's notation; a new choice shows in every text.
  if (shownTexts.Notation != AmountNotation::Current() || shownTexts.Language != Texts::Current().LanguageCode()) {
    ForgetShownTexts();
  }

  // The price of what one press buys with the selected multiplier, and whether it is held.
  const Generator::UpgradePrice& price = CurrentUpgradePrice(*gen, economy);
  // The key holds the level count and the currency besides the price, because the same number can
  // stand for another purchase.
  ShowWhenChanged(UpgradeCost.Get(), shownTexts.UpgradeCost, std::tuple<double, int, const Currency*>{price.Value, price.Levels, price.Currency}, [&] {
    return TextOf("row.upgrade", {{"levels", std::to_string(price.Levels)},
                                  {"price", price.Currency ? CurrencyText::MakeCurrencyString(price.Currency->ID, price.Value)
                                                           : std::string()}});
  });
  if (engine::Button* upgrade = UpgradeButton.Get()) upgrade->Interactable = gen->CanAfford(price);

  if (FancyProgressBar* bar = ProgressBar.Get()) bar->Set(gen->Progress01());

  const double rate = product.Rate;
  if (engine::Label* label = Rate.Get()) {
    ShowWhenChanged(label, shownTexts.Rate, rate, [rate] { return DisplayNumber::RatePerSecond(rate); });
    // A rate of exactly zero counts as happy; only a negative one turns the text sad, shows the
    // shortfall mark and colours the output background.
    label->Color = rate >= 0 ? HappyColor : SadTextColor;
  }
  if (engine::SceneObject* mark = ShortfallMark.Get(); mark && mark->ActiveSelf() != (rate < 0)) mark->SetActive(rate < 0);
  if (engine::Image* background = OutputBackgroundImage.Get()) background->Color = rate < 0 ? SadColor : NormalColor;

  RefreshInputs(deltaTime);

  // The key holds the address of the name, not a copy of its letters, so comparing it costs
  // nothing. A name whose text changes in place is noticed only after ForgetShownTexts, as on a
  // change of language.
  ShowWhenChanged(NameText.Get(), shownTexts.Name, std::pair{&gen->Name(), gen->CurrentLevel()},
                  [gen] { return gen->Name() + " x" + std::to_string(gen->CurrentLevel()); });

  const double stock = economy.Get(product);
  const GameUI* screen = Screen.Get();
  const float share = screen ? screen->CounterShare(OutputLerpSpeed, deltaTime) : LerpShare(OutputLerpSpeed, deltaTime);
  // Moves the shown stock by a share of the remaining gap. With a share of 0.1 and a stock of 100,
  // a display at 0 goes to 10, then 19, then 27.1. A share of 1 lands on the stock at once.
  currentCountDisplay += (stock - currentCountDisplay) * share;
  ShowWhenChanged(CraftingOutput.Count.Get(), shownTexts.Count, currentCountDisplay,
                  [this] { return AmountNotation::Format(currentCountDisplay); });

  // Several cycles finished since the last refresh still give one pulse.
  if (gen->ConsumeVar_Crafted) {
    // Cleared as soon as it is read, or the row would start a new pulse in every frame.
    gen->ConsumeVar_Crafted = false;
    Punch(CraftingOutput.RootRect(), CraftedPunch, CraftedPunchSeconds, true);
  }

  if (engine::Button* sell = SellButton.Get()) {
    // The button and the worth follow the real stock, not the gliding number, so the button is
    // usable as soon as there is something to sell.
    sell->Interactable = stock > 0;
    const double worth = stock * product.SellValue;
    // The text shows whole units, so only a change of the floored worth writes it again.
    WriteWhenChanged(SellValue.Get(), shownTexts.SellValue, std::floor(worth), [worth](std::string& text) {
      text += "SELL  + ";
      CurrencyText::AppendCurrencyString(text, Economy::MoneyCurrency, worth);
    });
  }

  RefreshManagerButtons(economy);
  RefreshAutoSell(economy);
}

// Shows the auto-sale switch in one of three states: for sale at a price, bought and on, or bought
// and off. With neither a purchase nor a price it is hidden and the sell button gets its full
// width back.
void GeneratorEntry::RefreshAutoSell(const Economy& economy) {
  engine::RectTransform* autoRect = AutoSellButtonRoot.Get();
  engine::RectTransform* sellRect = SellButtonRoot.Get();
  if (!autoRect || !sellRect) return;
  Generator& gen = *generator;
  const game::World* world = World.Get();
  const AutoSale* sales = world ? world->AutoSale.Get() : nullptr;
  // The price is looked up again only when none is held or the price factor has changed. A
  // generator without a price is therefore asked about in every frame.
  if (sales && (!autoSalePrice || autoSalePriceFactor != sales->PriceFactor)) {
    autoSalePrice = sales->PriceOf(gen.Id());
    autoSalePriceFactor = sales->PriceFactor;
  }
  const SharedCurrencyValue& price = autoSalePrice;
  const bool bought = sales && sales->IsBought(gen.Id());
  // Hidden with the sell button (the first-run tutorial hides it for a while).
  const bool shown = (bought || price != nullptr) && sellRect->GetSceneObject().ActiveSelf();
  // The sell button's place is taken once, before the first narrowing. Taken later, it would hold
  // a width already narrowed, and the button would shrink further.
  if (!sellPlaceTaken) {
    sellPlaceTaken = true;
    sellPlace = {sellRect->AnchoredPosition(), sellRect->SizeDelta()};
  }
  autoRect->GetSceneObject().SetActive(shown);
  // The sell button keeps to the right of the switch, and has its whole place without it.
  const float narrowed = shown ? autoRect->SizeDelta().X + AutoSellGap : 0;
  // With a full width of 200, a switch 60 wide and a gap of 10, the sell button becomes 130 wide.
  // The height is read back as it stands, so a change made elsewhere survives.
  sellRect->SetSizeDelta({sellPlace.Size.X - narrowed, sellRect->SizeDelta().Y});
  if (!shown) return;
  engine::Label* caption = AutoSellCaption.Get();
  engine::Image* face = AutoSellFace.Get();
  if (!bought) {
    // The price exists here, because a switch that is shown but not bought has one. The first
    // number of the key names the state: 0 for the price, 1 for on, 2 for off, so a change of
    // state always rewrites the caption.
    ShowWhenChanged(caption, shownTexts.AutoSellCaption, std::pair{0, price->Value},
                    [&price] { return "Auto\n" + CurrencyText::MakeCurrencyString(*price); });
    if (face) face->Color = AutoSellPriceColour;
    if (engine::Button* button = AutoSellButton.Get()) {
      // What AutoSale::CanBuy asks, with the price already at hand.
      button->Interactable = gen.PlayerOwns && economy.Has(*price);
    }
    return;
  }
  // A bought switch implies that the auto sale exists, so it needs no check here.
  const bool on = sales->IsOn(gen.Id());
  ShowWhenChanged(caption, shownTexts.AutoSellCaption, std::pair{on ? 1 : 2, 0.0},
                  [on] { return std::string(on ? "Auto\nON" : "Auto\nOFF"); });
  if (face) face->Color = on ? AutoSellOnColour : AutoSellOffColour;
  if (engine::Button* button = AutoSellButton.Get()) button->Interactable = true;
}

void GeneratorEntry::RefreshManagerButtons(Economy& economy) {
  Generator& gen = *generator;
  engine::SceneObject* managerRoot = ManagerButtonRoot.Get();
  const SharedCurrencyValue managerCost = gen.AutomationPrice();
  // A generator that the sheet gives no manager price cannot be automated from its row.
  const bool automationShown = managerRoot && !gen.Managed && managerCost != nullptr;
  if (managerRoot) {
    managerRoot->SetActive(automationShown);
    if (managerCost) {
      if (engine::Button* manager = ManagerButton.Get()) manager->Interactable = economy.Has(*managerCost);
      ShowWhenChanged(ManagerButtonText.Get(), shownTexts.AutomationPrice,
                      std::pair<const Currency*, double>{managerCost->Currency.get(), managerCost->Value},
                      [&managerCost] { return TextOf(AutomateCaptionId) + "\n" + CurrencyText::MakeCurrencyString(*managerCost); });
    }
  }

  engine::RectTransform* listRect = ManagerListButtonRoot.Get();
  if (!listRect) return;
  const game::World* world = World.Get();
  const Managers* managers = world ? world->Managers.Get() : nullptr;
  const std::vector<Manager>* list = nullptr;
  if (world && world->Configs) {
    auto found = world->Configs->Managers.find(gen.Id());
    // An empty list is treated like none, so below this point the total is at least 1 and the last
    // index is valid.
    if (found != world->Configs->Managers.end() && !found->second.empty()) list = &found->second;
  }
  listRect->GetSceneObject().SetActive(list != nullptr);
  auto* automationRect = managerRoot ? managerRoot->GetComponent<engine::RectTransform>() : nullptr;
  // Both places are remembered before anything moves, since every later position is worked out
  // from them. Reading them after a shift would add the shift again each frame.
  if (!placesTaken) {
    placesTaken = true;
    if (automationRect) automationPlace = {automationRect->AnchoredPosition(), automationRect->SizeDelta()};
    listPlace = {listRect->AnchoredPosition(), listRect->SizeDelta()};
  }
  // Without managers the automation button returns to its own place and width, in case the row was
  // bound earlier to a generator that had some.
  if (!list) {
    if (automationRect) {
      automationRect->SetAnchoredPosition({automationPlace.Position.X, automationRect->AnchoredPosition().Y});
      automationRect->SetSizeDelta({automationPlace.Size.X, automationRect->SizeDelta().Y});
    }
    return;
  }

  // Both buttons share the automation button's place; the list takes all of it alone. Only
  // their widths and places along the line are set here: larger text makes them taller.
  const float shift = listPlace.Size.X + ManagerListGap;
  // With an automation width of 300, a list width of 80 and a gap of 10, the shift is 90: the
  // automation button moves 90 along the line and becomes 210 wide. The list button takes 80
  // beside it, or the full 300 when automation is hidden.
  if (automationRect) {
    automationRect->SetAnchoredPosition({automationPlace.Position.X - shift, automationRect->AnchoredPosition().Y});
    automationRect->SetSizeDelta({automationPlace.Size.X - shift, automationRect->SizeDelta().Y});
  }
  listRect->SetSizeDelta({(automationShown ? listPlace.Size : automationPlace.Size).X, listRect->SizeDelta().Y});

  const std::int32_t hired = managers ? managers->GetManagerLevel(gen.Id()) : 0;
  const auto total = static_cast<std::int32_t>(list->size());
  // Whether automation is shown belongs to the key because it changes the wording: the bare count
  // beside the automation button, the full caption when the list stands alone. The count is
  // capped, so 5 hired of 3 reads "3/3".
  ShowWhenChanged(ManagerListText.Get(), shownTexts.ManagerCount, std::tuple{hired, total, automationShown}, [&] {
    const std::string count = std::to_string(std::min(hired, total)) + "/" + std::to_string(total);
    return automationShown ? count : TextOf("row.managers", {{"count", count}});
  });
  // The number hired is also the index of the next manager to hire. With 1 of 3 hired the portrait
  // shows the second; with all 3 hired the index is held at 2, the last.
  const Manager& shown = (*list)[static_cast<std::size_t>(std::clamp(hired, 0, total - 1))];
  if (engine::Image* portrait = ManagerListPortrait.Get()) portrait->Sprite = shown.Icon;
  if (engine::SceneObject* alert = ManagerListAlert.Get()) {
    // The alert needs a manager left to hire and every one of that manager's costs held. Checking
    // the count first keeps the index inside the list.
    bool affordable = hired < total;
    if (affordable) {
      for (const SharedCurrencyValue& cost : *(*list)[static_cast<std::size_t>(hired)].Costs) {
        if (cost && !economy.Has(*cost)) affordable = false;
      }
    }
    alert->SetActive(affordable);
  }
}

void GeneratorEntry::RefreshInputs(float deltaTime) {
  Generator& gen = *generator;
  const game::World& game = *World;
  Economy& economy = *game.Economy;
  const CurrencyValueList& inputs = gen.CraftingInputs();
  for (std::size_t i = 0; i < CraftingInputs.size(); ++i) {
    CraftingSlot& slot = CraftingInputs[i];
    engine::SceneObject* root = slot.Root.Get();
    // The loop runs over the row's slots, so a slot the current recipe does not use is hidden
    // here, also after a stage with fewer inputs.
    if (i >= inputs.size()) {
      if (root) root->SetActive(false);
      continue;
    }
    if (root) root->SetActive(true);
    const CurrencyValue& input = *inputs[i];
    const std::shared_ptr<const Currency> currency = input.Currency;
    Generator* producer = game.FindGenerator(currency->ID).Get();
    const double have = economy.Get(*currency);

    // An input that no generator produces shows its currency's own icon.
    if (engine::Image* icon = slot.Icon.Get()) icon->Sprite = producer ? producer->Icon() : currency->Icon;
    if (i < shownTexts.InputCounts.size()) {
      ShowWhenChanged(slot.Count.Get(), shownTexts.InputCounts[i], input.Value,
                      [&input] { return DisplayNumber::RecipeAmount(input.Value); });
    }

    float& blocked = HardBlockedTimers[currency];
    // Too little stock matters only between cycles; while one is running the slot is not treated
    // as blocked. Needing 5 and holding 3 with no cycle running turns it sad.
    if (have < input.Value && !gen.Crafting) {
      // The next cycle cannot start: the slot turns sad and nudges the player now and then.
      if (engine::Image* background = slot.Background.Get()) background->Color = SadColor;
      blocked += deltaTime;
      // Time adds up only while the input is missing and restarts after each nudge, so nudges
      // repeat at the set delay. With a delay of 2 seconds and frames of 0.5, the fourth blocked
      // frame nudges.
      if (blocked >= HardBlockedPunchUpDelay) {
        blocked = 0;
        Punch(slot.RootRect(), MissingInputPunch, MissingInputPunchSeconds, false);
      }
    } else {
      const SharedCurrencyValue producerOutput = producer ? producer->CraftingOutput() : nullptr;
      // An input that is not blocking still gets the warning colour when its producer's output is
      // shrinking, which tells the player of a shortage before it stops the row.
      const bool drained = producerOutput && producerOutput->Currency && producerOutput->Currency->Rate < 0;
      if (engine::Image* background = slot.Background.Get()) background->Color = drained ? WarningColor : NormalColor;
      blocked = 0;
    }
  }
}

const Generator::UpgradePrice& GeneratorEntry::CurrentUpgradePrice(const Generator& gen, const Economy& economy) {
  // The price follows from the generator's level and stage (the economy's generator version
  // counts every change of those), the multiplier and the balance it is paid from.
  const CurrencyValueList& costs = *gen.CurrentStage.UpgradeCosts;
  // Only the balance of the first cost is watched; a stage without costs counts as a balance of 0.
  const PriceSource source{economy.GeneratorsVersion(), UpgradeRatio(),
                           costs.empty() || !costs.front() ? 0.0 : economy.Get(*costs.front()->Currency)};
  if (!pricedFrom || !(*pricedFrom == source)) {
    pricedFrom = source;
    price = gen.PriceUpgrade(source.Ratio);
  }
  // This refers to the row's own stored price, so a caller sees it change with the next repricing.
  return price;
}

float GeneratorEntry::UpgradeRatio() const {
  const GameUI* screen = Screen.Get();
  // Without a screen the ratio is 0, which buys one level per press.
  return screen ? screen->CurrentUpgradeMultiplier() : 0;
}

void GeneratorEntry::OnGenerateButtonClicked() {
  if (Generator* gen = generator.Get()) gen->Craft();
}

void GeneratorEntry::OnUpgradeButtonClicked() {
  Generator* gen = generator.Get();
  // The ratio is read at the moment of the press and the generator settles the purchase itself;
  // the price on the label is not passed on. A refused upgrade gives no pulse.
  if (!gen || !gen->Upgrade(UpgradeRatio())) return;
  if (FancyProgressBar* bar = ProgressBar.Get()) {
    Punch(bar->GetSceneObject().GetComponent<engine::RectTransform>(), UpgradePunch, UpgradePunchSeconds, true);
  }
}

void GeneratorEntry::OnSellButtonClicked() {
  Generator* gen = generator.Get();
  game::World* world = World.Get();
  if (!gen || !world || !world->Economy) return;
  const SharedCurrencyValue& output = gen->CraftingOutput();
  if (!output || !output->Currency) return;
  // The sell button's object goes along with the sale as its source, or null when the row has no
  // such button.
  engine::SceneObject* source = SellButton ? &SellButton->GetSceneObject() : nullptr;
  world->Economy->SellCurrency(output->Currency->ID, source);
}

void GeneratorEntry::OnAutoSellButtonClicked() {
  Generator* gen = generator.Get();
  game::World* world = World.Get();
  AutoSale* sales = world ? world->AutoSale.Get() : nullptr;
  if (!gen || !sales) return;
  // One button does both jobs: the first successful press buys the switch, and later ones turn it
  // on or off. The caption and colour follow in the next refresh.
  if (sales->IsBought(gen->Id())) {
    sales->SetOn(gen->Id(), !sales->IsOn(gen->Id()));
  } else {
    sales->Buy(gen->Id());
  }
}

void GeneratorEntry::OnManagerButtonClicked() {
  if (Generator* gen = generator.Get()) gen->PurchaseAutomation();
}

void GeneratorEntry::OnManagerListButtonClicked() {
  Generator* gen = generator.Get();
  GameUI* screen = Screen.Get();
  if (!gen || !screen) return;
  // The dialog is shared by all rows, so it is told by id which generator to show.
  if (ManagerListPanel* list = screen->ManagerList.Get()) list->ShowFor(gen->Id());
}

}  // namespace game
