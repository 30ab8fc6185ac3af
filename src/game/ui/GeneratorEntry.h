// GeneratorEntry: one generator row of the main screen. It shows an owned generator's
// product, name and level, the progress of the running cycle, the product's net rate, the
// inputs a cycle needs and whether they are there, the stock and what selling it would
// bring, the price of the next upgrade and of automation, and the generator's managers;
// and it has five presses: produce, upgrade, sell, automate and the manager list.
//
// The row refreshes after every other per-frame step, so it shows the state after the
// frame's simulation, and only while its tab's canvas is shown. It listens to its
// generator's StageChanged and binds itself again at once, so a level bought or a boost
// recorded shows in the same frame.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/Currency.h"
#include "game/world/Generator.h"
#include "game/support/AmountNotation.h"
#include "game/ui/CraftingSlot.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class Economy;
class FancyProgressBar;
class GameUI;
class World;

class GeneratorEntry : public engine::Component {
 public:
  // The feedback punches: a missing input, a finished cycle, a bought upgrade.
  // The automation button's word over its price: the crafter then runs by itself, which is
  // not what the managers beside it do (they boost it).
  static constexpr const char* AutomateCaptionId = "row.automate";
  static constexpr engine::Vector3 MissingInputPunch{0.15f, 0.15f, 0};
  static constexpr float MissingInputPunchSeconds = 0.5f;
  static constexpr engine::Vector3 CraftedPunch{0.05f, 0.1f, 0};
  static constexpr float CraftedPunchSeconds = 0.3f;
  static constexpr engine::Vector3 UpgradePunch{0.1f, 0.2f, 0};
  static constexpr float UpgradePunchSeconds = 0.3f;

  engine::Ref<engine::Label> NameText;
  engine::Ref<game::FancyProgressBar> ProgressBar;
  engine::Ref<engine::Label> UpgradeEffect;
  engine::Ref<engine::Label> UpgradeCost;
  engine::Ref<engine::RectTransform> UpgradeButtonRoot;
  engine::Ref<engine::Button> UpgradeButton;
  engine::Ref<engine::Button> ManagerButton;
  engine::Ref<engine::SceneObject> ManagerButtonRoot;  // optional
  engine::Ref<engine::Label> ManagerButtonText;
  // The button that opens the generator's manager list (optional), shown while the
  // generator has one. It sits at the right end of the automation button's place and takes
  // the whole place once the generator runs by itself; ManagerListGap lies between the two.
  engine::Ref<engine::Button> ManagerListButton;
  engine::Ref<engine::RectTransform> ManagerListButtonRoot;
  engine::Ref<engine::Image> ManagerListPortrait;
  engine::Ref<engine::Label> ManagerListText;
  // Shown while the next manager can be paid.
  engine::Ref<engine::SceneObject> ManagerListAlert;
  float ManagerListGap = 0;
  engine::Ref<engine::RectTransform> SellButtonRoot;
  engine::Ref<engine::Button> SellButton;  // optional
  engine::Ref<engine::Label> SellValue;
  // The automatic sale (optional): its price until bought, then a switch; shown while the
  // generator has a price for it, at the left end of the sell button's place, with
  // AutoSellGap between the two.
  engine::Ref<engine::Button> AutoSellButton;
  engine::Ref<engine::RectTransform> AutoSellButtonRoot;
  engine::Ref<engine::Image> AutoSellFace;
  engine::Ref<engine::Label> AutoSellCaption;
  float AutoSellGap = 0;
  engine::Color AutoSellOnColour;
  engine::Color AutoSellOffColour;
  engine::Color AutoSellPriceColour;
  game::CraftingSlot CraftingOutput;
  std::vector<CraftingSlot> CraftingInputs;
  engine::Ref<engine::Image> OutputBackgroundImage;
  engine::Ref<engine::Label> Rate;  // optional
  // Shown beside the rate while it falls short (below zero), so that the shortfall never
  // rests on the rate's colour alone; optional.
  engine::Ref<engine::SceneObject> ShortfallMark;
  float HardBlockedPunchUpDelay = 2;
  // Per input currency (by record), how long it has been missing without a break.
  std::map<std::shared_ptr<const Currency>, float> HardBlockedTimers;
  engine::Color HappyColor;
  engine::Color SadColor;
  // The rate's text while it falls short: the sad colour dark enough to read on the card.
  engine::Color SadTextColor;
  engine::Color WarningColor;
  engine::Color NormalColor;
  float OutputLerpSpeed = 1;
  // The main screen the row is on, set when the screen makes the row; its upgrade
  // multiplier decides what one press of the upgrade button buys.
  engine::Ref<GameUI> Screen;
  // The world the row's generator lives in (its balances, managers and sales), handed in by
  // the screen that makes the row.
  engine::Ref<game::World> World;

  // Binds the row to a generator and shows its stage. The row then follows the
  // generator's StageChanged until it is bound to another one.
  void Initialize(Generator& gen);
  // The share of the balance one upgrade press may spend: the screen's multiplier, or 0
  // (one level) for a row without a screen.
  float UpgradeRatio() const;

  void OnGenerateButtonClicked();
  void OnUpgradeButtonClicked();
  void OnSellButtonClicked();
  // Buys the automatic sale, or switches a bought one on or off.
  void OnAutoSellButtonClicked();
  void OnManagerButtonClicked();
  void OnManagerListButtonClicked();

  void LateUpdate() override;

  // The generator shown, for the screen's own checks.
  Generator* BoundGenerator() const { return generator.Get(); }
  double CurrentCountDisplay() const { return currentCountDisplay; }

 private:
  void RefreshInputs(float deltaTime);
  void RefreshManagerButtons(Economy& economy);
  void RefreshAutoSell(const Economy& economy);
  // The price of the next upgrade press, priced again only when what it follows from changed.
  const Generator::UpgradePrice& CurrentUpgradePrice(const Generator& gen, const Economy& economy);

  // Where the automation and manager list buttons sit, as the template placed them.
  struct Place {
    engine::Vector2 Position;
    engine::Vector2 Size;
  };
  bool placesTaken = false;
  Place automationPlace;
  Place listPlace;
  bool sellPlaceTaken = false;
  Place sellPlace;

  // What each text of the row was last built from. A text is built again only when that
  // changed (a price, a rate, a level, a balance), so a steady frame builds none and the
  // labels keep their laid-out text. Forgotten when the row is bound again.
  struct ShownTexts {
    std::optional<std::tuple<double, int, const Currency*>> UpgradeCost;
    std::optional<double> Rate;
    std::optional<std::pair<const std::string*, int>> Name;
    std::optional<double> Count;
    std::optional<double> SellValue;
    std::optional<std::pair<const Currency*, double>> AutomationPrice;
    std::optional<std::tuple<std::int32_t, std::int32_t, bool>> ManagerCount;
    std::optional<std::pair<int, double>> AutoSellCaption;
    std::vector<std::optional<double>> InputCounts;
    // The notation the amounts were written in.
    game::Notation Notation = game::Notation::Letters;
    // The language they were written in: a new one writes every text again.
    std::string Language;
  };
  void ForgetShownTexts();
  ShownTexts shownTexts;

  // What the upgrade price was last worked out from, and that price.
  struct PriceSource {
    std::uint64_t GeneratorsVersion = 0;
    float Ratio = 0;
    double Balance = 0;
    bool operator==(const PriceSource&) const = default;
  };
  std::optional<PriceSource> pricedFrom;
  Generator::UpgradePrice price;
  // The automatic sale's price and the share of it the player pays (AutoSale::PriceFactor)
  // when it was fetched: the price follows from the generator and that share alone.
  std::shared_ptr<const CurrencyValue> autoSalePrice;
  double autoSalePriceFactor = 0;

  engine::Ref<Generator> generator;
  engine::Connection stageChanged;
  double currentCountDisplay = 0;
  engine::Ref<engine::Canvas> rootCanvas;
};

}  // namespace game
