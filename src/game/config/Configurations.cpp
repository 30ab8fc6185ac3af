/*
 * Turns the game's CSV sheets into the records the game runs on, and stops with a SheetError when
 * a sheet cannot be used. Initialize runs the loaders in a fixed order, because later ones check
 * their cells against what earlier ones filled: amounts name entries of Currencies, while
 * managers, boosts and goals name entries of Base_Generators. Each loader hands a callback to
 * ForEachDataRow, which splits the sheet, maps its header and passes on one SheetRow per line that
 * is not blank. The callbacks count on row.Fail not returning. The prestige, renown, shop and
 * achievement sheets may be absent, which leaves their records empty or at their defaults.
 */
#include "game/config/Configurations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <span>

#include "engine/base/Log.h"
#include "engine/storage/Resources.h"
#include "game/support/NumberText.h"
#include "game/config/ContentNames.h"
#include "game/support/Texts.h"

namespace game {

namespace {

// Works byte by byte. Taking each one as unsigned char matters, because tolower is undefined for
// the negative values that bytes above 127 have where char is signed.
std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// An empty string counts as blank, since all_of over nothing is true, so the same test serves for
// empty id and name cells. A line of bare commas is not blank and is read as a data row.
bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::string> Split(const std::string& text, char separator) { return SheetRow::Split(text, separator); }

std::string Quoted(const std::string& cell) { return SheetRow::Quoted(cell); }

// A sheet that is not there, or not a file, or holds nothing at all (not even its header)
// cannot be what a designer meant.
const engine::TextAsset& SheetOrFail(const Configurations& configs, const std::optional<engine::TextAsset>& asset,
                                     const char* fallbackName) {
  if (!asset) {
    auto why = configs.UnreadableSheets.find(fallbackName);
    throw SheetError(fallbackName, 0, "", why != configs.UnreadableSheets.end() ? why->second : "the sheet is missing");
  }
  if (IsBlank(asset->Text)) {
    throw SheetError(asset->Name.empty() ? fallbackName : asset->Name, 0, "",
                     "the sheet is empty; it needs at least its header line");
  }
  // The reference points into the caller's optional, so it holds only as long as that sheet does.
  return *asset;
}

// Walks the data rows of a sheet, skipping blank ones; the callback gets each SheetRow.
// Returns the number of rows read.
template <class ReadRow>
int ForEachDataRow(const Configurations& configs, const std::optional<engine::TextAsset>& asset, const char* fallbackName,
                   ReadRow&& readRow) {
  const engine::TextAsset& text = SheetOrFail(configs, asset, fallbackName);
  const std::string sheet = text.Name.empty() ? fallbackName : text.Name;
  std::vector<std::string> lines = Configurations::GetCsvLines(text);
  // The header has to be measured here, before it is split, because no SheetRow is built for it.
  // front() is valid since GetCsvLines returns at least one line.
  if (lines.front().size() > SheetRow::MaxLineBytes) {
    throw SheetError(sheet, 1, "", "the header line is " + std::to_string(lines.front().size()) +
                                       " bytes long, more than the " + std::to_string(SheetRow::MaxLineBytes) +
                                       " a line may hold");
  }
  tsl::ordered_map<std::string, int> header = Configurations::GetHeaderMappingsForCSV(lines);
  // Counted from the line and not from the map, because a repeated column name has one entry in
  // the map but takes two cells: "ID,Cost,Cost" gives 2 entries and 3 cells.
  const std::size_t headerCells = Split(lines.front(), ',').size();
  int position = 1;
  int rows = 0;
  for (const std::string& line : std::span(lines).subspan(1)) {
    ++position;  // line numbers count from 1, and the header is line 1
    if (IsBlank(line)) continue;
    readRow(SheetRow(sheet, position, header, headerCells, line));
    ++rows;
  }
  return rows;
}

}  // namespace

// Accepts "\r\n", a lone '\r' and a lone '\n' as line ends. Quotes are not looked at, so a cell
// cannot hold a line break. The result is never empty: empty text gives one empty line, and text
// that ends in a line break gives a last empty line, which ForEachDataRow skips.
std::vector<std::string> Configurations::GetCsvLines(const engine::TextAsset& asset) {
  std::vector<std::string> lines;
  const std::string& text = asset.Text;
  std::string current;
  // Spreadsheets often begin the file with a UTF-8 byte-order mark; it is no part of the
  // first column's name.
  const std::size_t start = text.rfind(ByteOrderMark, 0) == 0 ? std::string(ByteOrderMark).size() : 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      // The move leaves the string in an unspecified state, so it has to be cleared before the
      // next line is collected in it.
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  lines.push_back(std::move(current));
  return lines;
}

// Positions count from 0. When a name is repeated the last column wins: "ID,Cost,Cost" maps Cost
// to 2.
tsl::ordered_map<std::string, int> Configurations::GetHeaderMappingsForCSV(const std::vector<std::string>& csv) {
  tsl::ordered_map<std::string, int> mapping;
  if (csv.empty()) return mapping;
  std::vector<std::string> names = Split(csv.front(), ',');
  for (std::size_t i = 0; i < names.size(); ++i) mapping.insert_or_assign(names[i], static_cast<int>(i));
  return mapping;
}

// Reads text such as "wood:25". The result is null when there is no ':', when the currency is
// unknown or when the amount is no number; the last two are also logged with debugContext. The id
// is looked up as written, and the keys of Currencies are lower case. Pieces after the second are
// ignored.
SharedCurrencyValue Configurations::CreateCurrencyValue(const std::string& input,
                                                        const std::string& debugContext) const {
  std::vector<std::string> pieces = Split(input, ':');
  if (pieces.size() < 2) return nullptr;
  const std::string& currencyText = pieces[0];
  auto currency = Currencies.find(currencyText);
  if (currency == Currencies.end()) {
    engine::Log::Error("Unable to find currency " + currencyText + " in context " + debugContext);
    return nullptr;
  }
  double value;
  if (!NumberText::TryParseDouble(pieces[1], value)) {
    engine::Log::Error("Unable to parse value " + pieces[1] + " for currency " + currencyText + " in context " +
                       debugContext);
    return nullptr;
  }
  return MakeCurrencyValue(currency->second, value);
}

void Configurations::Initialize() {
  LoadCurrencies();
  LoadGeneratorConfigs();
  LoadManagerConfigs();
  LoadPrestigeConfigs();
  LoadRenownConfig();
  LoadShopConfigs();
  LoadAchievementConfigs();
  EnglishNames.clear();
  // Has to follow every loader, because the names it writes are held in the records they create.
  ContentNames::Show(*this, Texts::Current());
}

void Configurations::Awake() {
  // The names on screen are the records' own: a new language writes them again.
  languageChanged = Texts::Current().LanguageChanged.Connect(engine::Ref<Configurations>(this), [](Configurations& live) {
    // While no English names are held there is nothing to write again, so the change of language
    // is passed over.
    if (!live.EnglishNames.empty()) ContentNames::Show(live, Texts::Current());
  });
}

void Configurations::LoadCurrencies() {
  // The icons first: a sheet without sprites still loads, with empty icons.
  std::map<std::string, engine::Sprite> icons;
  // Fetched here for the sheet's name, which the sprite error below needs. It also makes a missing
  // sheet fail before any sprite is loaded.
  const engine::TextAsset& sheet = SheetOrFail(*this, CurrencySheet, CurrencySheetName);
  const std::string sheetName = sheet.Name.empty() ? CurrencySheetName : sheet.Name;
  for (const engine::Sprite& sprite : resources.LoadAllSprites(CurrencySpriteFolder)) {
    // emplace does not overwrite, so a false result reveals a second sprite of the same name.
    // Without the check, the icon a currency gets would depend on the order in which the sprites
    // were loaded.
    if (!icons.emplace(sprite.Name(), sprite).second) {
      throw SheetError(sheetName, 0, "", "two sprites under " + std::string(CurrencySpriteFolder) + " are named " + sprite.Name());
    }
  }

  std::map<std::string, int> declaredOn;
  const int rows = ForEachDataRow(*this, CurrencySheet, CurrencySheetName, [&](const SheetRow& row) {
    const std::string& idCell = row.Cell("ID");
    std::string id = ToLower(idCell);
    if (IsBlank(id)) row.Fail("ID", "the currency needs an id");
    // Ids are read in lower case, so Wood and wood are one currency: a second row of it
    // would silently replace the first.
    if (auto earlier = declaredOn.find(id); earlier != declaredOn.end()) {
      row.Fail("ID", "the currency " + Quoted(idCell) + " is already declared on line " + std::to_string(earlier->second) +
                         (idCell != id ? " (ids are read in lower case, as " + Quoted(id) + ")" : ""));
    }
    declaredOn.emplace(id, row.Line());
    engine::Sprite icon;
    // The sprite's name has to equal the lower-case id: the row Wood finds a sprite named wood but
    // not one named Wood. A missing icon is only logged, and the currency still loads.
    if (auto found = icons.find(id); found != icons.end()) {
      icon = found->second;
    } else {
      engine::Log::Error("Unable to find currency icon for " + id);
    }
    OrderedCurrencies.push_back(id);
    auto currency = std::make_shared<Currency>();
    currency->ID = id;
    currency->DisplayName = row.DisplayName("Display Name");
    currency->Icon = icon;
    currency->SellValue = row.StrictNonNegativeDouble("Sell Value");
    currency->UnlockedTab = row.Cell("Unlocked Tab");
    currency->StartingBalance = row.StrictNonNegativeDouble("Starting Balance");
    Currencies.insert_or_assign(id, std::move(currency));
  });
  // Every amount cell of the other sheets names a currency: with none declared, the fault
  // is here, not in the first cost of the generator sheet.
  if (rows == 0) throw SheetError(sheetName, 0, "", "the sheet declares no currency");
  // A repeated row replaces its record in place, so the positions are only final here.
  std::uint32_t index = 0;
  // Indexes run from 0 without gaps, in the iteration order of Currencies: three currencies get 0,
  // 1 and 2.
  for (const auto& [id, currency] : Currencies) currency->Index = index++;
}

// Each row is one stage of a generator. The first row of an id also sets what holds for the whole
// generator, such as its tab, its manager cost and AutoManaged; on later rows of the same id those
// columns are not read.
void Configurations::LoadGeneratorConfigs() {
  // The loader fills each stage map while the records hold the same map read-only.
  tsl::ordered_map<std::string, std::shared_ptr<GeneratorStageMap>> stageMaps;
  // The line of each stage, by generator id and level, for a stage given twice.
  std::map<std::pair<std::string, std::int32_t>, int> stageLines;

  ForEachDataRow(*this, GeneratorSheet, GeneratorSheetName, [&](const SheetRow& row) {
    std::string id = ToLower(row.Cell("ID"));
    if (IsBlank(id)) row.Fail("ID", "the generator needs an id");
    std::int32_t level = row.LenientInt("UpgradeLevel", -1);
    const std::string& speedText = row.Cell("ProductionSpeed");

    if (Base_Generators.find(id) == Base_Generators.end()) {
      Generator_Base base;
      base.ManagerCost = row.Amount("ManagerCost", Currencies);
      if (row.HasColumn(AutoSellColumn)) base.AutoSellCost = row.Amount(AutoSellColumn, Currencies);
      base.Tab = row.Cell("Tab");
      base.SheetLine = row.Line();
      auto stages = std::make_shared<GeneratorStageMap>();
      base.Stages = stages;
      base.AutoManaged = row.StrictBool("AutoManaged");
      base.DoSpawnGenerator = row.LenientBool("DoSpawnGenerator", false);
      base.HiddenInTutorial = row.LenientBool("HiddenInTutorial", false);
      base.Id = id;
      base.StartingLevel = 0;
      Base_Generators.insert_or_assign(id, std::move(base));
      stageMaps.insert_or_assign(id, std::move(stages));
    }
    // A second row for the same level would silently replace the first one's stage.
    if (auto earlier = stageLines.find({id, level}); earlier != stageLines.end()) {
      row.Fail("UpgradeLevel", "the generator " + Quoted(id) + " already has a stage at level " + std::to_string(level) +
                                   ", on line " + std::to_string(earlier->second));
    }
    stageLines.emplace(std::make_pair(id, level), row.Line());
    GeneratorStageMap& stages = *stageMaps.at(id);
    // An id joins the list at its first row only, so the list keeps the order of first appearance:
    // rows for a, b and a again give a, b.
    if (std::find(OrderedGenerators.begin(), OrderedGenerators.end(), id) == OrderedGenerators.end()) {
      OrderedGenerators.push_back(id);
    }

    GeneratorStage stage;
    stage.CraftingOutput = row.Amount("Generates", Currencies);
    float speed;
    if (!NumberText::TryParseFloat(speedText, speed)) row.Fail("ProductionSpeed", Quoted(speedText) + " is not a number");

    auto inputs = std::make_shared<CurrencyValueList>();
    for (const char* column : {"Cost1", "Cost2", "Cost3"}) {
      // Only cells that give an amount are appended, so the list has no nulls and no gaps: Cost1
      // and Cost3 filled give a list of two.
      if (auto amount = row.Amount(column, Currencies)) inputs->push_back(amount);
    }
    auto upgrades = std::make_shared<CurrencyValueList>();
    // Remembers which column supplied the front of the list, so that the check further down blames
    // the right cell. With UpgradeCost1 empty and an amount of 0 in UpgradeCost2, the failure
    // names UpgradeCost2.
    const char* firstUpgradeColumn = nullptr;
    for (const char* column : {"UpgradeCost1", "UpgradeCost2", "UpgradeCost3"}) {
      if (auto amount = row.Amount(column, Currencies)) {
        if (upgrades->empty()) firstUpgradeColumn = column;
        upgrades->push_back(amount);
      }
    }
    float coefficient = row.LenientFloat("Coefficient", 1.15f);

    // A stage that would stall the clock, never finish pricing an upgrade, or leave the
    // generator without a product is refused here rather than found out during play.
    if (!(speed > 0)) row.Fail("ProductionSpeed", Quoted(speedText) + " must be greater than 0");
    if (!stage.CraftingOutput) {
      row.Fail("Generates", "the stage needs an output amount, and " + Quoted(row.Cell("Generates")) + " gives none");
    }
    if (upgrades->empty()) {
      row.Fail("UpgradeCost1", "the stage needs an upgrade cost, and none of UpgradeCost1 to UpgradeCost3 gives one");
    }
    // Relies on the emptiness check above: front() needs an element, and with one in the list
    // firstUpgradeColumn is not null.
    if (!(upgrades->front()->Value > 0)) {
      row.Fail(firstUpgradeColumn, Quoted(row.Cell(firstUpgradeColumn)) + " must be greater than 0");
    }
    if (!(coefficient >= 1)) row.Fail("Coefficient", Quoted(row.Cell("Coefficient")) + " must be at least 1");

    stage.ProductionSpeed = speed;
    stage.CraftingInputs = std::move(inputs);
    stage.UpgradeCosts = std::move(upgrades);
    stage.Coefficient = coefficient;
    stage.UpgradeLevel = level;
    stages.insert_or_assign(level, std::move(stage));
  });
}

// The ID cell is not unique to a manager: it names the generator whose list the manager joins, and
// several rows may share it. GeneratorId is a separate cell and may name another generator. Within
// a list the managers keep the order of the sheet.
void Configurations::LoadManagerConfigs() {
  ForEachDataRow(*this, ManagerSheet, ManagerSheetName, [&](const SheetRow& row) {
    const std::string& key = row.Cell("ID");
    if (IsBlank(key)) row.Fail("ID", "the manager needs the id of the generator whose list it joins");

    Manager manager;
    manager.SpeedBoost = row.LenientInt("SpeedBoost", 0);
    manager.CostReduction = row.LenientInt("CostReduction", 0);
    manager.ProductionBoost = row.LenientInt("ProductionBoost", 0);
    manager.GeneratorId = row.Cell("GeneratorId");
    manager.DisplayName = row.DisplayName("Name");
    const std::string& iconPath = row.Cell("Icon");
    if (!iconPath.empty()) manager.Icon = resources.LoadSprite(iconPath);
    auto costs = std::make_shared<ManagerCosts>();
    const char* costColumns[] = {"Cost1", "Cost2", "Cost3"};
    // Each column keeps its own slot, so an empty Cost2 leaves null in slot 1 and does not move
    // Cost3 up, unlike the generator lists. Readers have to test each slot. The array of names
    // must be as long as ManagerCosts.
    for (std::size_t slot = 0; slot < costs->size(); ++slot) (*costs)[slot] = row.Amount(costColumns[slot], Currencies);
    manager.Costs = std::move(costs);
    // A list or a boost for a generator that does not exist could never be hired or felt;
    // it is a misspelt id, most often a case slip, since generator ids are lower case.
    for (const char* column : {"ID", "GeneratorId"}) {
      const std::string& id = row.Cell(column);
      if (Base_Generators.contains(id)) continue;
      // The lower-case form serves only the hint, since the ids themselves must match exactly.
      // With a generator mill, the cell Mill fails and the message asks whether mill was meant.
      const std::string lower = ToLower(id);
      row.Fail(column, Quoted(id) + " is not the id of a generator" +
                           (lower != id && Base_Generators.contains(lower) ? " (did you mean " + Quoted(lower) + "?)" : ""));
    }
    manager.Id = key;
    Managers[key].push_back(std::move(manager));
  });
}

void Configurations::LoadPrestigeConfigs() {
  // Has to start empty, because the level expected of each row is taken from the size of this
  // list.
  PrestigePrices.clear();
  // Only a sheet that is not there at all means "no price"; one that cannot be read fails.
  if (!PrestigeSheet && !UnreadableSheets.contains(PrestigeSheetName)) {
    engine::Log::Warning(std::string(PrestigeSheetName) + " is missing: prestige has no price");
    return;
  }
  ForEachDataRow(*this, PrestigeSheet, PrestigeSheetName, [&](const SheetRow& row) {
    PrestigePrice price;
    if (!NumberText::TryParseInt32(row.Cell("Level"), price.Level)) {
      row.Fail("Level", Quoted(row.Cell("Level")) + " is not a whole number");
    }
    // The first row must be level 1, and after two accepted rows the next must be level 3. This
    // keeps the price of a level at index level - 1, which PrestigeCostsFor relies on.
    const std::int32_t expected = static_cast<std::int32_t>(PrestigePrices.size()) + 1;
    if (price.Level != expected) {
      row.Fail("Level", Quoted(row.Cell("Level")) + " must be " + std::to_string(expected) +
                            ": the rows price prestige levels 1, 2, 3 ... in order");
    }
    for (const char* column : {"Cost1", "Cost2", "Cost3"}) {
      SharedCurrencyValue amount = row.Amount(column, Currencies);
      if (!amount) continue;
      // A zero would make that part of the price no price at all.
      if (!(amount->Value > 0)) row.Fail(column, Quoted(row.Cell(column)) + " must be greater than 0");
      price.Costs.push_back(std::move(amount));
    }
    if (price.Costs.empty()) row.Fail("Cost1", "a prestige level needs a price, and none of Cost1 to Cost3 gives one");
    const std::string& coefficient = row.Cell("Coefficient");
    // An empty cell keeps the value a new PrestigePrice starts with. A coefficient of 1 holds the
    // price level past the last row, and one below 1 would make later levels cheaper.
    if (!coefficient.empty()) {
      price.Coefficient = row.StrictDouble("Coefficient");
      if (!(price.Coefficient >= 1)) row.Fail("Coefficient", Quoted(coefficient) + " must be at least 1");
    }
    PrestigePrices.push_back(std::move(price));
  });
}

namespace {

// A number that must be finite and above 0 (a scale, a price).
double PositiveNumber(const SheetRow& row, const char* column) {
  const double value = row.StrictDouble(column);
  // The first test refuses zero, negative numbers and NaN, which leaves only infinity for isfinite
  // to catch.
  if (!(value > 0) || !std::isfinite(value)) row.Fail(column, Quoted(row.Cell(column)) + " must be a finite number above 0");
  return value;
}

}  // namespace

void Configurations::LoadRenownConfig() {
  // With the rule reset first, a missing sheet or one with only a header leaves the defaults.
  // Present is set only when a data row is read.
  Renown = PrestigeCurrencyRule{};
  // A sheet listed in UnreadableSheets does not return here. It goes on to ForEachDataRow, where
  // SheetOrFail throws the reason recorded for it.
  if (!RenownSheet && !UnreadableSheets.contains(RenownSheetName)) return;
  int rows = 0;
  ForEachDataRow(*this, RenownSheet, RenownSheetName, [&](const SheetRow& row) {
    if (++rows > 1) row.Fail("", "the sheet holds one rule, on its first data row, and this is a second");
    Renown.Present = true;
    Renown.Name = row.DisplayName("Name");
    if (IsBlank(Renown.Name)) row.Fail("Name", "the currency needs a name the player reads");
    Renown.Scale = PositiveNumber(row, "Scale");
    // Together with the check below this keeps the power strictly between 0 and 1: 0.5, a square
    // root, passes and 1 is refused.
    Renown.Power = PositiveNumber(row, "Power");
    // A power of 1 or more would pay in proportion to the earnings or faster, which no
    // later price could keep up with: the rule is a root.
    if (!(Renown.Power < 1)) row.Fail("Power", Quoted(row.Cell("Power")) + " must be below 1, a root of the earnings");
  });
}

void Configurations::LoadShopConfigs() {
  ShopBoosts.clear();
  if (!ShopSheet && !UnreadableSheets.contains(ShopSheetName)) return;
  // The cell has to match one of these names exactly, case included, so "Tab speed" is refused.
  // The map is sorted, so the failure message lists the kinds in alphabetical order.
  static const std::map<std::string, ShopBoost::Kind> kinds = {
      {"tab speed", ShopBoost::Kind::TabSpeed},
      {"cheaper automation", ShopBoost::Kind::CheaperAutomation},
      {"longer offline", ShopBoost::Kind::LongerOffline},
      {"start automated", ShopBoost::Kind::StartAutomated},
      {"earlier selling", ShopBoost::Kind::EarlierSelling},
  };
  // Gathered from the loaded generators, so a boost can only aim at a tab that at least one
  // generator is on.
  std::set<std::string> tabs;
  for (const auto& [id, base] : Base_Generators) tabs.insert(base.Tab);
  std::map<std::string, int> declaredOn;
  ForEachDataRow(*this, ShopSheet, ShopSheetName, [&](const SheetRow& row) {
    ShopBoost boost;
    boost.SheetLine = row.Line();
    boost.Id = row.Cell("ID");
    if (IsBlank(boost.Id)) row.Fail("ID", "the boost needs an id");
    // Boost ids are compared as written, unlike currency and generator ids: two that differ only
    // in case are two boosts.
    if (auto earlier = declaredOn.find(boost.Id); earlier != declaredOn.end()) {
      row.Fail("ID", "the boost " + Quoted(boost.Id) + " is already declared on line " + std::to_string(earlier->second));
    }
    declaredOn.emplace(boost.Id, row.Line());
    boost.Name = row.DisplayName("Name");
    if (IsBlank(boost.Name)) row.Fail("Name", "the boost needs a name the player reads");
    const std::string& kind = row.Cell("Kind");
    auto found = kinds.find(kind);
    if (found == kinds.end()) {
      std::string known;
      for (const auto& [name, what] : kinds) known += (known.empty() ? "" : ", ") + name;
      row.Fail("Kind", Quoted(kind) + " is no kind of boost; the kinds are " + known);
    }
    boost.What = found->second;
    boost.Target = row.Cell("Target");
    // The kind decides what Target means: a tab, a generator id or nothing. A kind without a case
    // of its own falls to the default, which refuses any target, so a new kind that needs one must
    // get its case here.
    switch (boost.What) {
      case ShopBoost::Kind::TabSpeed:
        if (!tabs.contains(boost.Target)) row.Fail("Target", Quoted(boost.Target) + " is not the tab of any generator");
        break;
      case ShopBoost::Kind::StartAutomated:
        if (!Base_Generators.contains(boost.Target)) row.Fail("Target", Quoted(boost.Target) + " is not the id of a generator");
        break;
      default:
        if (!boost.Target.empty()) row.Fail("Target", "this kind of boost has no target; leave the cell empty");
    }
    boost.Effect = PositiveNumber(row, "Effect");
    // For these two kinds the effect is a fraction strictly between 0 and 1: 0.1 passes, while 1
    // or a percentage such as 10 is refused.
    const bool share = boost.What == ShopBoost::Kind::CheaperAutomation || boost.What == ShopBoost::Kind::EarlierSelling;
    if (share && !(boost.Effect < 1)) row.Fail("Effect", Quoted(row.Cell("Effect")) + " must be a share below 1");
    // A number equals its floor only when it has no fraction: 2 passes, 2.5 has the floor 2 and
    // fails. As the effect is already known to be above 0, the smallest one accepted is 1.
    if (boost.What == ShopBoost::Kind::TabSpeed && boost.Effect != std::floor(boost.Effect)) {
      row.Fail("Effect", Quoted(row.Cell("Effect")) + " must be a whole number: it adds to the divisor of the cycle time");
    }
    boost.Cost = PositiveNumber(row, "Cost");
    boost.Growth = PositiveNumber(row, "Growth");
    if (!(boost.Growth >= 1)) row.Fail("Growth", Quoted(row.Cell("Growth")) + " must be at least 1");
    // The parse comes first in the chain, so the range is tested only on a number that was really
    // read.
    if (!NumberText::TryParseInt32(row.Cell("MaxRank"), boost.MaxRank) || boost.MaxRank < 1 || boost.MaxRank > 1000) {
      row.Fail("MaxRank", Quoted(row.Cell("MaxRank")) + " must be a whole number from 1 to 1000");
    }
    if (boost.What == ShopBoost::Kind::StartAutomated && boost.MaxRank != 1) {
      row.Fail("MaxRank", "a crafter starts automated or not: the boost has one rank");
    }
    ShopBoosts.push_back(std::move(boost));
  });
}

void Configurations::LoadAchievementConfigs() {
  Achievements.clear();
  if (!AchievementSheet && !UnreadableSheets.contains(AchievementSheetName)) return;
  using Condition = Achievement::Condition;
  static const std::map<std::string, Condition> conditions = {
      {"own", Condition::Own},           {"stage", Condition::Stage},       {"earn", Condition::Earn},
      {"sell", Condition::Sell},         {"managers", Condition::Managers}, {"prestige", Condition::Prestige},
      {"automate", Condition::Automate}, {"days", Condition::Days},
  };
  std::map<std::string, int> declaredOn;
  ForEachDataRow(*this, AchievementSheet, AchievementSheetName, [&](const SheetRow& row) {
    Achievement goal;
    goal.SheetLine = row.Line();
    goal.Id = row.Cell("ID");
    if (IsBlank(goal.Id)) row.Fail("ID", "the goal needs an id");
    if (auto earlier = declaredOn.find(goal.Id); earlier != declaredOn.end()) {
      row.Fail("ID", "the goal " + Quoted(goal.Id) + " is already declared on line " + std::to_string(earlier->second));
    }
    declaredOn.emplace(goal.Id, row.Line());
    goal.Name = row.DisplayName("Name");
    if (IsBlank(goal.Name)) row.Fail("Name", "the goal needs a name the player reads");
    const std::string& condition = row.Cell("Condition");
    auto found = conditions.find(condition);
    if (found == conditions.end()) {
      std::string known;
      for (const auto& [name, what] : conditions) known += (known.empty() ? "" : ", ") + name;
      row.Fail("Condition", Quoted(condition) + " names nothing the game counts; the conditions are " + known);
    }
    goal.What = found->second;
    goal.Target = row.Cell("Target");
    goal.Amount = PositiveNumber(row, "Amount");
    // Only these two conditions are about a single crafter. The others count over the run or the
    // whole game, so a target there would have no effect and is refused.
    const bool perCrafter = goal.What == Condition::Own || goal.What == Condition::Stage;
    if (perCrafter && !Base_Generators.contains(goal.Target)) {
      row.Fail("Target", Quoted(goal.Target) + " is not the id of a generator");
    }
    if (!perCrafter && !goal.Target.empty()) row.Fail("Target", "this condition has no target; leave the cell empty");
    if (goal.What == Condition::Stage) {
      bool isStage = false;
      // The amount must equal a key of the stage map: with stages at 1, 25 and 100, the amount 25
      // passes and 30 fails. Comparing with == is exact, since a double holds every 32-bit
      // integer, and 25.5 matches none. The lookup with at() relies on the target check above.
      for (const auto& [level, stage] : *Base_Generators.at(goal.Target).Stages) isStage = isStage || level == goal.Amount;
      if (!isStage) row.Fail("Amount", Quoted(row.Cell("Amount")) + " is not a level at which a stage of " + Quoted(goal.Target) + " starts");
    }
    goal.Reward = row.StrictNonNegativeDouble("Reward");
    // Unlike Amount, the reward may be 0; only infinity and NaN are left to refuse here.
    if (!std::isfinite(goal.Reward)) row.Fail("Reward", Quoted(row.Cell("Reward")) + " must be a finite number of stars");
    Achievements.push_back(std::move(goal));
  });
}

// An empty list means there is no price, either because no sheet was loaded or because the level
// is below 1. Levels the sheet covers return its amounts unchanged.
CurrencyValueList Configurations::PrestigeCostsFor(std::int32_t level) const {
  if (PrestigePrices.empty() || level < 1) return {};
  if (level <= static_cast<std::int32_t>(PrestigePrices.size())) return PrestigePrices[static_cast<std::size_t>(level - 1)].Costs;
  // Past the last row its price grows by the coefficient per level, in whole units.
  const PrestigePrice& last = PrestigePrices.back();
  // With a last row of level 3, a cost of 100 and a coefficient of 1.5, level 5 has the factor
  // 2.25 and costs 225. Level 6 has 3.375 and costs 337, rounded down from 337.5. Each level is
  // worked out from the last row and not from the level before, so the rounding does not add up.
  const double factor = std::pow(last.Coefficient, static_cast<double>(level - last.Level));
  CurrencyValueList costs;
  for (const SharedCurrencyValue& cost : last.Costs) {
    // The cost can be dereferenced without a test, because LoadPrestigeConfigs leaves out the
    // cells that give no amount.
    costs.push_back(MakeCurrencyValue(cost->Currency, std::floor(cost->Value * factor)));
  }
  return costs;
}

}  // namespace game
