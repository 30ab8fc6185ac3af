#include "game/config/Configurations.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Log.h"
#include "game/support/NumberText.h"
#include "game/support/SliceExtensions.h"

namespace game {

namespace {

std::string ToLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool IsBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::string Quoted(const std::string& cell) { return "\"" + cell + "\""; }

// One data row of a sheet, with the header it is read against. Every accessor that finds
// the row unreadable raises SheetError with the row's line and the column asked for.
class SheetRow {
 public:
  SheetRow(const std::string& sheet, int line, const tsl::ordered_map<std::string, int>& header,
           const std::string& text)
      : sheet(sheet), line(line), header(header), cells(Split(text, ',')) {}

  int Line() const { return line; }

  const std::string& Cell(const std::string& column) const {
    auto found = header.find(column);
    if (found == header.end()) Fail(column, "the header has no such column");
    int position = found->second;
    if (position >= static_cast<int>(cells.size())) {
      Fail(column, "the row has only " + std::to_string(cells.size()) + " cells, too few to reach this column");
    }
    return cells[static_cast<std::size_t>(position)];
  }

  double StrictDouble(const std::string& column) const {
    double value;
    if (!NumberText::TryParseDouble(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is not a number");
    return value;
  }
  float StrictFloat(const std::string& column) const {
    float value;
    if (!NumberText::TryParseFloat(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is not a number");
    return value;
  }
  bool StrictBool(const std::string& column) const {
    bool value;
    if (!NumberText::TryParseBool(Cell(column), value)) {
      Fail(column, Quoted(Cell(column)) + " is neither true nor false");
    }
    return value;
  }
  std::int32_t StrictInt(const std::string& column) const {
    std::int32_t value;
    if (!NumberText::TryParseInt32(Cell(column), value)) Fail(column, Quoted(Cell(column)) + " is not a whole number");
    return value;
  }
  std::int32_t LenientInt(const std::string& column, std::int32_t fallback) const {
    std::int32_t value;
    return NumberText::TryParseInt32(Cell(column), value) ? value : fallback;
  }
  float LenientFloat(const std::string& column, float fallback) const {
    float value;
    return NumberText::TryParseFloat(Cell(column), value) ? value : fallback;
  }
  bool LenientBool(const std::string& column, bool fallback) const {
    bool value;
    return NumberText::TryParseBool(Cell(column), value) ? value : fallback;
  }

  [[noreturn]] void Fail(const std::string& column, const std::string& detail) const {
    throw SheetError(sheet, line, column, detail);
  }

 private:
  const std::string& sheet;
  int line;
  const tsl::ordered_map<std::string, int>& header;
  std::vector<std::string> cells;
};

// Walks the data rows of a sheet, skipping blank ones; the callback gets each SheetRow.
template <class ReadRow>
void ForEachDataRow(const std::optional<engine::TextAsset>& asset, const char* fallbackName, ReadRow&& readRow) {
  if (!asset) throw SheetError(fallbackName, 0, "", "the sheet is missing");
  const std::string sheet = asset->Name.empty() ? fallbackName : asset->Name;
  std::vector<std::string> lines = Configurations::GetCsvLines(*asset);
  tsl::ordered_map<std::string, int> header = Configurations::GetHeaderMappingsForCSV(lines);
  int position = 1;
  for (const std::string& line : SliceExtensions::Slice(lines, 1, static_cast<int>(lines.size()))) {
    ++position;  // line numbers count from 1, and the header is line 1
    if (IsBlank(line)) continue;
    readRow(SheetRow(sheet, position, header, line));
  }
}

}  // namespace

std::vector<std::string> Configurations::GetCsvLines(const engine::TextAsset& asset) {
  std::vector<std::string> lines;
  const std::string& text = asset.Text;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(current));
      current.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      current += c;
    }
  }
  lines.push_back(std::move(current));
  return lines;
}

tsl::ordered_map<std::string, int> Configurations::GetHeaderMappingsForCSV(const std::vector<std::string>& csv) {
  tsl::ordered_map<std::string, int> mapping;
  if (csv.empty()) return mapping;
  std::vector<std::string> names = Split(csv.front(), ',');
  for (std::size_t i = 0; i < names.size(); ++i) mapping.insert_or_assign(names[i], static_cast<int>(i));
  return mapping;
}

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
}

void Configurations::LoadCurrencies() {
  // The icons first: a sheet without sprites still loads, with empty icons.
  std::map<std::string, engine::Sprite> icons;
  if (!CurrencySheet) throw SheetError(CurrencySheetName, 0, "", "the sheet is missing");
  for (const engine::Sprite& sprite : engine::Engine::Current().GetResources().LoadAllSprites(CurrencySpriteFolder)) {
    if (!icons.emplace(sprite.Name(), sprite).second) {
      throw SheetError(CurrencySheet->Name.empty() ? CurrencySheetName : CurrencySheet->Name, 0, "",
                       "two sprites under " + std::string(CurrencySpriteFolder) + " are named " + sprite.Name());
    }
  }

  ForEachDataRow(CurrencySheet, CurrencySheetName, [&](const SheetRow& row) {
    std::string id = ToLower(row.Cell("ID"));
    engine::Sprite icon;
    if (auto found = icons.find(id); found != icons.end()) {
      icon = found->second;
    } else {
      engine::Log::Error("Unable to find currency icon for " + id);
    }
    OrderedCurrencies.push_back(id);
    auto currency = std::make_shared<Currency>();
    currency->ID = id;
    currency->DisplayName = row.Cell("Display Name");
    currency->Icon = icon;
    currency->SellValue = row.StrictDouble("Sell Value");
    currency->UnlockedTab = row.Cell("Unlocked Tab");
    currency->StartingBalance = row.StrictDouble("Starting Balance");
    Currencies.insert_or_assign(id, std::move(currency));
  });
  // A repeated row replaces its record in place, so the positions are only final here.
  std::uint32_t index = 0;
  for (const auto& [id, currency] : Currencies) currency->Index = index++;
}

void Configurations::LoadGeneratorConfigs() {
  // The loader fills each stage map while the records hold the same map read-only.
  tsl::ordered_map<std::string, std::shared_ptr<GeneratorStageMap>> stageMaps;

  ForEachDataRow(GeneratorSheet, GeneratorSheetName, [&](const SheetRow& row) {
    std::string id = ToLower(row.Cell("ID"));
    std::int32_t level = row.LenientInt("UpgradeLevel", -1);
    const std::string& speedText = row.Cell("ProductionSpeed");

    if (Base_Generators.find(id) == Base_Generators.end()) {
      Generator_Base base;
      base.ManagerCost = CreateCurrencyValue(row.Cell("ManagerCost"), "managercost");
      base.Tab = row.Cell("Tab");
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
    GeneratorStageMap& stages = *stageMaps.at(id);
    if (std::find(OrderedGenerators.begin(), OrderedGenerators.end(), id) == OrderedGenerators.end()) {
      OrderedGenerators.push_back(id);
    }

    GeneratorStage stage;
    stage.CraftingOutput = CreateCurrencyValue(row.Cell("Generates"), "GeneratorOut " + id);
    float speed;
    if (!NumberText::TryParseFloat(speedText, speed)) row.Fail("ProductionSpeed", Quoted(speedText) + " is not a number");

    auto inputs = std::make_shared<CurrencyValueList>();
    for (const char* column : {"Cost1", "Cost2", "Cost3"}) {
      if (auto amount = CreateCurrencyValue(row.Cell(column), " GeneratorIn " + id)) inputs->push_back(amount);
    }
    auto upgrades = std::make_shared<CurrencyValueList>();
    const char* firstUpgradeColumn = nullptr;
    for (const char* column : {"UpgradeCost1", "UpgradeCost2", "UpgradeCost3"}) {
      if (auto amount = CreateCurrencyValue(row.Cell(column), " GeneratorUpgrade " + id)) {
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

void Configurations::LoadManagerConfigs() {
  engine::Resources& resources = engine::Engine::Current().GetResources();
  ForEachDataRow(ManagerSheet, ManagerSheetName, [&](const SheetRow& row) {
    const std::string& key = row.Cell("ID");
    // A manager acting on a generator that does not exist would take the player's money for
    // nothing, so such content does not load. (A list under a key that no row uses is merely
    // never offered.)
    if (Base_Generators.find(row.Cell("GeneratorId")) == Base_Generators.end()) {
      row.Fail("GeneratorId",
               Quoted(row.Cell("GeneratorId")) + " is not the id of a generator in " + std::string(GeneratorSheetName));
    }
    std::vector<Manager>& list = Managers[key];

    Manager manager;
    manager.SpeedBoost = row.LenientInt("SpeedBoost", 0);
    manager.CostReduction = row.LenientInt("CostReduction", 0);
    manager.ProductionBoost = row.LenientInt("ProductionBoost", 0);
    manager.GeneratorId = row.Cell("GeneratorId");
    manager.DisplayName = row.Cell("Name");
    const std::string& iconPath = row.Cell("Icon");
    if (!iconPath.empty()) manager.Icon = resources.LoadSprite(iconPath);
    auto costs = std::make_shared<ManagerCosts>();
    const char* costColumns[] = {"Cost1", "Cost2", "Cost3"};
    for (std::size_t slot = 0; slot < costs->size(); ++slot) {
      (*costs)[slot] = CreateCurrencyValue(row.Cell(costColumns[slot]), "Manager " + key);
    }
    manager.Costs = std::move(costs);
    manager.Id = key;
    list.push_back(std::move(manager));
  });
}

void Configurations::LoadPrestigeConfigs() {
  PrestigePrices.clear();
  if (!PrestigeSheet) {
    engine::Log::Warning(std::string(PrestigeSheetName) + " is missing: prestige has no price");
    return;
  }
  ForEachDataRow(PrestigeSheet, PrestigeSheetName, [&](const SheetRow& row) {
    PrestigePrice price;
    price.Level = row.StrictInt("Level");
    const std::int32_t expected = static_cast<std::int32_t>(PrestigePrices.size()) + 1;
    if (price.Level != expected) {
      row.Fail("Level", Quoted(row.Cell("Level")) + " must be " + std::to_string(expected) +
                            ": the rows price prestige levels 1, 2, 3 ... in order");
    }
    for (const char* column : {"Cost1", "Cost2", "Cost3"}) {
      const std::string& cell = row.Cell(column);
      if (cell.empty()) continue;
      SharedCurrencyValue amount = CreateCurrencyValue(cell, "Prestige " + std::to_string(price.Level));
      if (!amount) row.Fail(column, Quoted(cell) + " is not an amount such as vimble:1000000");
      if (!(amount->Value > 0)) row.Fail(column, Quoted(cell) + " must be greater than 0");
      price.Costs.push_back(std::move(amount));
    }
    if (price.Costs.empty()) row.Fail("Cost1", "a prestige level needs a price, and none of Cost1 to Cost3 gives one");
    const std::string& coefficient = row.Cell("Coefficient");
    if (!coefficient.empty()) {
      price.Coefficient = row.StrictDouble("Coefficient");
      if (!(price.Coefficient >= 1)) row.Fail("Coefficient", Quoted(coefficient) + " must be at least 1");
    }
    PrestigePrices.push_back(std::move(price));
  });
}

CurrencyValueList Configurations::PrestigeCostsFor(std::int32_t level) const {
  if (PrestigePrices.empty() || level < 1) return {};
  if (level <= static_cast<std::int32_t>(PrestigePrices.size())) return PrestigePrices[static_cast<std::size_t>(level - 1)].Costs;
  // Past the last row its price grows by the coefficient per level, in whole units.
  const PrestigePrice& last = PrestigePrices.back();
  const double factor = std::pow(last.Coefficient, static_cast<double>(level - last.Level));
  CurrencyValueList costs;
  for (const SharedCurrencyValue& cost : last.Costs) {
    costs.push_back(MakeCurrencyValue(cost->Currency, std::floor(cost->Value * factor)));
  }
  return costs;
}

}  // namespace game
