// Helpers for the game's tests: a temporary content folder with fixture sheets and icons,
// and a harness that runs the real scene on a fake clock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <variant>
#include <vector>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/PreferenceStore.h"
#include "game/config/Configurations.h"
#include "game/core/Game.h"
#include "game/economy/Economy.h"
#include "game/scene/GameScene.h"

namespace game::testing {

namespace fs = std::filesystem;

// A folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    static std::atomic<int> counter{0};
    path = fs::temp_directory_path() /
           ("crafter-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const fs::path& Path() const { return path; }
  std::string operator/(const std::string& name) const { return (path / name).string(); }

 private:
  fs::path path;
};

inline void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
}

// The columns of every fixture generator sheet, in this order.
inline const std::string GeneratorHeader =
    "ID,UpgradeLevel,ProductionSpeed,Generates,Cost1,Cost2,Cost3,UpgradeCost1,UpgradeCost2,UpgradeCost3,"
    "Coefficient,ManagerCost,Tab,AutoManaged,DoSpawnGenerator,HiddenInTutorial";
inline const std::string CurrencyHeader = "ID,Display Name,Sell Value,Unlocked Tab,Starting Balance";
inline const std::string ManagerHeader = "ID,SpeedBoost,CostReduction,ProductionBoost,GeneratorId,Name,Icon,Cost1,Cost2,Cost3";
inline const std::string PrestigeHeader = "Level,Cost1,Cost2,Cost3,Coefficient";

struct Sheets {
  std::string Currencies;
  std::string Generators;
  std::string Managers;
  // A header alone: prestige has no price, and nothing is logged about it.
  std::string Prestige = PrestigeHeader + "\n";
};

// A small world: wood from nothing, sticks from wood, money from nothing.
inline Sheets SmallWorld() {
  return {
      CurrencyHeader + "\n"
                       "wood,Wood,1,,0\n"
                       "stick,Stick,4,,0\n"
                       "vimble,Vimble,1,,10\n",
      GeneratorHeader + "\n"
                        "wood,1,1,wood:1,,,,vimble:10,,,1.15,vimble:100,wood,false,true,false\n"
                        "vimble,1,2,vimble:1,,,,vimble:50,,,1.15,,wood,false,false,false\n"
                        "stick,1,2,stick:1,wood:2,,,vimble:20,,,1.15,vimble:200,wood,false,false,false\n"
                        "wood,10,0.5,wood:2,,,,vimble:1000,,,1.2,,,,,\n",
      ManagerHeader + "\n"
                      "wood,2,1,1,wood,Lumberjack,managers/lumberjack,vimble:500,,\n",
  };
}

// Writes sheets/ and one icon per currency id into a content folder.
inline void WriteContent(const fs::path& content, const Sheets& sheets, const std::vector<std::string>& iconIds) {
  WriteFile(content / "sheets" / Configurations::CurrencySheetName, sheets.Currencies);
  WriteFile(content / "sheets" / Configurations::GeneratorSheetName, sheets.Generators);
  WriteFile(content / "sheets" / Configurations::ManagerSheetName, sheets.Managers);
  WriteFile(content / "sheets" / Configurations::PrestigeSheetName, sheets.Prestige);
  for (const std::string& id : iconIds) {
    WriteFile(content / "sprites" / "currencies" / (id + ".svg"),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
              "<rect width=\"8\" height=\"8\" fill=\"#8b5a2b\"/></svg>");
  }
}

// A store holding what another store holds, as a restart reads it back.
inline std::unique_ptr<engine::PreferenceStore> CopyOf(const engine::PreferenceStore& store) {
  auto copy = std::make_unique<engine::MemoryPreferenceStore>();
  // The key gets a name of its own: clang 14 cannot capture a structured binding in a lambda.
  for (const auto& entry : store.Values()) {
    const auto& key = entry.first;
    const auto& value = entry.second;
    std::visit([&copy, &key](const auto& held) {
      using Held = std::decay_t<decltype(held)>;
      if constexpr (std::is_same_v<Held, std::int32_t>) copy->SetInt(key, held);
      else if constexpr (std::is_same_v<Held, float>) copy->SetFloat(key, held);
      else copy->SetString(key, held);
    }, value);
  }
  return copy;
}

// An engine on a fake clock with the real game scene built from a content folder.
class GameHarness {
 public:
  static constexpr double StartUtc = 1'800'000'000.0;

  explicit GameHarness(const std::string& contentDirectory,
                       std::unique_ptr<engine::PreferenceStore> store = nullptr, double utc = StartUtc,
                       engine::RunsInEditor editor = engine::RunsInEditor::No, std::string dataDirectory = "",
                       CatchUpPacing catchUpPace = {})
      : GameHarness(SceneOn(contentDirectory, catchUpPace), std::move(store), utc, editor, std::move(dataDirectory)) {}

  // The same with every option of the scene chosen (the window's autosave, the save's hooks).
  GameHarness(const GameSceneOptions& scene, std::unique_ptr<engine::PreferenceStore> store, double utc = StartUtc,
              engine::RunsInEditor editor = engine::RunsInEditor::No, std::string dataDirectory = "")
      : clock(std::make_shared<engine::FakeClock>(utc)) {
    engine::EngineOptions options;
    options.TimeSource = clock;
    options.Preferences = std::move(store);
    // A scene that names no content plays the shipped one.
    options.ContentDirectory = scene.ContentDirectory.empty() ? engine::build::ContentDirectory : scene.ContentDirectory;
    options.DataDirectory = std::move(dataDirectory);
    options.Editor = editor;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    game = BuildGameScene(*engineInstance, scene);
  }

  engine::Engine& Engine() { return *engineInstance; }
  engine::FakeClock& Clock() { return *clock; }
  engine::PreferenceStore& Store() { return engineInstance->GetPreferences(); }
  game::Game& TheGame() { return *game; }
  engine::Ref<game::Game> GameRef() const { return game; }
  game::Economy& TheEconomy() { return *game->Economy; }
  Generator& GeneratorById(const std::string& id) { return *game->Generators.at(id); }

  // One frame, secondsLater after the previous one on the UTC clock.
  void Frame(double secondsLater) {
    clock->Advance(secondsLater);
    engineInstance->RunFrame(secondsLater);
  }

 private:
  static GameSceneOptions SceneOn(const std::string& contentDirectory, CatchUpPacing catchUpPace) {
    GameSceneOptions scene{contentDirectory};
    scene.CatchUpPace = catchUpPace;
    return scene;
  }

  std::shared_ptr<engine::FakeClock> clock;
  std::unique_ptr<engine::Engine> engineInstance;
  engine::Ref<game::Game> game;
};

// A content folder with the small world (or other sheets) and icons for its currencies.
class SmallWorldContent {
 public:
  explicit SmallWorldContent(const Sheets& sheets = SmallWorld(),
                             const std::vector<std::string>& icons = {"wood", "stick", "vimble"}) {
    WriteContent(folder.Path(), sheets, icons);
  }
  std::string Path() const { return folder.Path().string(); }

 private:
  TemporaryFolder folder;
};

// A running game with its log captured, on the small world unless a fixture hands other
// sheets (and the icons they need) to the constructor.
class SmallWorldGame : public ::testing::Test {
 protected:
  explicit SmallWorldGame(const Sheets& sheets = SmallWorld(),
                          const std::vector<std::string>& icons = {"wood", "stick", "vimble"})
      : content(sheets, icons), harness(content.Path()) {}

  engine::LogCapture capture;
  SmallWorldContent content;
  GameHarness harness;
};

}  // namespace game::testing
