#include "game/config/ContentNames.h"

#include "game/config/Configurations.h"
#include "game/support/Texts.h"

namespace game {

namespace {

// Calls visit(id, sheet, name) for every name of the content, in the sheets' order.
template <typename Visit>
void ForEachName(Configurations& configs, Visit visit) {
  for (auto at = configs.Currencies.begin(); at != configs.Currencies.end(); ++at) {
    if (at->second) visit("currency." + at->first + ".name", Configurations::CurrencySheetName, at->second->DisplayName);
  }
  // FIXME: the managers' names wait for the manager list to make room for longer words; until
  // then they show as the sheet writes them.
  if (configs.Renown.Present) visit("renown.name", Configurations::RenownSheetName, configs.Renown.Name);
  for (ShopBoost& boost : configs.ShopBoosts) visit("shop." + boost.Id + ".name", Configurations::ShopSheetName, boost.Name);
  for (Achievement& goal : configs.Achievements) {
    visit("achievement." + goal.Id + ".name", Configurations::AchievementSheetName, goal.Name);
  }
}

}  // namespace

std::vector<ContentName> ContentNames::List(Configurations& configs) {
  std::vector<ContentName> names;
  ForEachName(configs, [&](const std::string& id, const char* sheet, const std::string& shown) {
    auto english = configs.EnglishNames.find(id);
    names.push_back({id, english == configs.EnglishNames.end() ? shown : english->second, sheet});
  });
  return names;
}

void ContentNames::Show(Configurations& configs, const Texts& texts) {
  ForEachName(configs, [&](const std::string& id, const char*, std::string& shown) {
    auto english = configs.EnglishNames.try_emplace(id, shown).first;
    shown = texts.Named(id, english->second);
  });
}

}  // namespace game
