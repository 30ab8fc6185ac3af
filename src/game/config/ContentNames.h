// ContentNames: the names the sheets give their content (currencies, the prestige currency,
// the shop's boosts, the goals), each under a text id made of its sheet id
// ("currency.wood.name", "achievement.first-steps.name"). The sheets' English cells stay the source
// of English; a language's catalogue translates them under those ids, and the template
// lists them (tools/texts-template), so that the two cannot drift apart.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace game {

class Configurations;
class Texts;

struct ContentName {
  std::string Id;
  std::string English;
  // Where the sheet has it, for a translator's note: "currencies.csv".
  std::string Sheet;
};

class ContentNames {
 public:
  // Every name of the loaded sheets, in the sheets' order, in English.
  static std::vector<ContentName> List(Configurations& configs);
  // Writes every name in the texts' language into the sheets' records, which every part of
  // the screen reads. The first call after a load learns the English.
  static void Show(Configurations& configs, const Texts& texts);
};

}  // namespace game
