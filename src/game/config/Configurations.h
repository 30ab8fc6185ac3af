// Configurations: turns the data sheets (currencies, generators, managers, prestige prices)
// into the game's records and keeps them for the rest of the run. The scene hands it the
// sheets as text assets; Initialize reads them once at start-up, currencies first, since the
// amount cells of the other sheets name currencies.
//
// Sheet format, shared by all three: an optional UTF-8 byte-order mark; lines end at CR LF,
// a lone CR or a lone LF; the first line is the header of column names (exact,
// case-sensitive; a later duplicate wins); every other line is a data row, cut at each comma
// with no quoting and white space kept, with as many cells as the header; rows that are
// empty or only white space are skipped. A load failure raises SheetError naming the sheet,
// line and column and the cause. Content that no designer can mean is such a failure too:
// an amount naming an unknown currency or not of the form currency:number, a negative
// amount, sale value or balance, an empty or repeated id, a generator level given twice, an
// empty sheet, and cells, lines and names longer than any real sheet holds.
//
// The prestige sheet alone may be missing: prestige then has no price, and one warning says so.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "engine/storage/TextAsset.h"
#include "game/config/Currency.h"
#include "game/config/CurrencyValue.h"
#include "game/config/Generator_Base.h"
#include "game/config/Manager.h"
#include "game/config/PrestigePrice.h"
#include "game/config/SheetError.h"
#include "game/config/Achievement.h"
#include "game/config/SheetRow.h"
#include "game/config/ShopBoost.h"

namespace engine {
class Resources;
}

namespace game {

class Configurations : public engine::Component {
 public:
  // The resources the currency icons and the managers' portraits are loaded from: the
  // engine's, which outlive the sheets.
  explicit Configurations(engine::Resources& resources) : resources(resources) {}

  // File names used in messages when a sheet was never handed over.
  static constexpr const char* CurrencySheetName = "currencies.csv";
  static constexpr const char* GeneratorSheetName = "generators.csv";
  static constexpr const char* ManagerSheetName = "managers.csv";
  static constexpr const char* PrestigeSheetName = "prestige.csv";
  // The prestige currency's rule and the prestige shop; both may be missing (no currency,
  // no shop) without a word.
  static constexpr const char* RenownSheetName = "renown.csv";
  static constexpr const char* ShopSheetName = "shop.csv";
  // The goals; may be missing too (no goals).
  static constexpr const char* AchievementSheetName = "achievements.csv";
  // The sprite folder whose sprites are the currency icons, named after the currency ids.
  static constexpr const char* CurrencySpriteFolder = "Currencies";
  // The generator sheet's optional column with the price of a crafter's automatic sale.
  static constexpr const char* AutoSellColumn = "AutoSellCost";

  std::vector<std::string> OrderedGenerators;
  tsl::ordered_map<std::string, Generator_Base> Base_Generators;
  tsl::ordered_map<std::string, std::vector<Manager>> Managers;
  std::vector<std::string> OrderedCurrencies;  // one entry per currency row, repeats included
  tsl::ordered_map<std::string, std::shared_ptr<Currency>> Currencies;
  // Set by the scene; empty means the sheet is missing.
  std::optional<engine::TextAsset> GeneratorSheet;
  std::optional<engine::TextAsset> CurrencySheet;
  std::optional<engine::TextAsset> ManagerSheet;
  std::optional<engine::TextAsset> PrestigeSheet;
  std::optional<engine::TextAsset> RenownSheet;
  std::optional<engine::TextAsset> ShopSheet;
  std::optional<engine::TextAsset> AchievementSheet;
  // The goals in sheet order.
  std::vector<Achievement> Achievements;
  PrestigeCurrencyRule Renown;
  // The shop's boosts in sheet order.
  std::vector<ShopBoost> ShopBoosts;
  // One entry per row of the prestige sheet, levels 1, 2, 3 ... in order; empty: no price.
  std::vector<PrestigePrice> PrestigePrices;
  // Set by the scene for a sheet it could not hand over: the file name and why (it is a
  // folder, say). Initialize names that reason instead of "the sheet is missing".
  std::map<std::string, std::string> UnreadableSheets;
  // The mark some editors put at the start of a UTF-8 file; a sheet may begin with it.
  static constexpr const char* ByteOrderMark = "\xEF\xBB\xBF";

  // Loads the currency, generator, manager, prestige, renown, shop and achievement sheets, in that order,
  // and shows their names in the player's language (see ContentNames). Throws SheetError.
  void Initialize();
  // The English of every name the sheets give, by its text id, once the names were shown.
  std::map<std::string, std::string> EnglishNames;

  void Awake() override;

  // The price of the purchase that reaches prestige level `level` (1 for the first); empty
  // when prestige has no price.
  CurrencyValueList PrestigeCostsFor(std::int32_t level) const;

  // The lines of a sheet by the line-break rule; empty pieces count as lines.
  static std::vector<std::string> GetCsvLines(const engine::TextAsset& asset);
  // Column name to zero-based position, from the header line (the first of csv).
  static tsl::ordered_map<std::string, int> GetHeaderMappingsForCSV(const std::vector<std::string>& csv);
  // Reads an amount cell "currency:number". No colon gives nothing silently; an unknown
  // currency or a number that does not read logs one error line and gives nothing.
  SharedCurrencyValue CreateCurrencyValue(const std::string& input, const std::string& debugContext) const;

 private:
  engine::Connection languageChanged;
  void LoadCurrencies();
  void LoadGeneratorConfigs();
  void LoadManagerConfigs();
  void LoadPrestigeConfigs();
  void LoadRenownConfig();
  void LoadShopConfigs();
  void LoadAchievementConfigs();

  engine::Resources& resources;
};

}  // namespace game
