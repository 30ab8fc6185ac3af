// A Configurations component on its own, with fixture sheets handed over as text assets
// and currency icons in a temporary content folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "game/config/Configurations.h"

namespace game::testing {

class ConfigHarness {
 public:
  explicit ConfigHarness(const std::vector<std::string>& iconIds = {"wood", "stick", "vimble", "plank"}) {
    for (const std::string& id : iconIds) {
      WriteFile(content.Path() / "sprites" / "currencies" / (id + ".svg"),
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>");
    }
    engine::EngineOptions options;
    options.ContentDirectory = content.Path().string();
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    configs = &engineInstance->GetScene().CreateObject("Configs").AddComponent<Configurations>(engineInstance->GetResources());
  }

  Configurations& Configs() { return *configs; }
  const TemporaryFolder& Content() const { return content; }

  // Hands the three sheets over (header lines included) and loads them.
  void Load(const std::string& currencies, const std::string& generators, const std::string& managers,
            const std::string& prestige = PrestigeHeader + "\n") {
    configs->CurrencySheet = engine::TextAsset{Configurations::CurrencySheetName, currencies};
    configs->GeneratorSheet = engine::TextAsset{Configurations::GeneratorSheetName, generators};
    configs->ManagerSheet = engine::TextAsset{Configurations::ManagerSheetName, managers};
    configs->PrestigeSheet = engine::TextAsset{Configurations::PrestigeSheetName, prestige};
    configs->Initialize();
  }

  // The message of the SheetError that loading raises, or "" when it loads.
  std::string LoadFailure(const std::string& currencies, const std::string& generators, const std::string& managers,
                          const std::string& prestige = PrestigeHeader + "\n") {
    try {
      Load(currencies, generators, managers, prestige);
    } catch (const SheetError& error) {
      return error.what();
    }
    return "";
  }

 private:
  TemporaryFolder content;
  std::unique_ptr<engine::Engine> engineInstance;
  Configurations* configs;
};

// The currency sheet most loader tests stand on.
inline const std::string BasicCurrencies = CurrencyHeader +
                                           "\n"
                                           "wood,Wood,1,,0\n"
                                           "stick,Stick,4,,0\n"
                                           "vimble,Vimble,1,,10\n"
                                           "plank,Plank,20,tools,0\n";

// Sheets with their header line and nothing else.
inline const std::string NoGenerators = GeneratorHeader + "\n";
inline const std::string NoManagers = ManagerHeader + "\n";
// The generators that manager sheets act on: a manager naming another is refused.
inline const std::string WoodAndStickGenerators = GeneratorHeader +
                                                  "\n"
                                                  "wood,1,1,wood:1,,,,vimble:4,,,1.1,,wood,true,true,false\n"
                                                  "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.1,,wood,false,true,false\n";

}  // namespace game::testing
