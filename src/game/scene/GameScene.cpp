#include "game/scene/GameScene.h"

#include <filesystem>

#include "game/config/Configurations.h"
#include "game/core/Autosave.h"
#include "game/world/World.h"
#include "game/progression/AutoSale.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/PlayStatistics.h"
#include "game/progression/Achievements.h"
#include "game/progression/Prestige.h"
#include "game/progression/PrestigeShop.h"
#include "game/world/StatModifiers.h"
#include "game/scene/EffectsScene.h"
#include "game/scene/MainScreen.h"
#include "game/scene/SceneLinks.h"
#include "game/services/AttributionInit.h"
#include "game/services/SocialSdkInit.h"
#include "game/support/PlayerSettings.h"
#include "game/support/Texts.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"
#include "game/ui/Toast.h"
#include "game/ui/KeyboardShortcuts.h"

namespace game {

namespace {

// Hands one sheet to the loader. Something other than a file in the sheet's place is never
// read (a folder reads as an empty text, a pipe could block for ever); the loader is told
// what stands there instead.
void LoadSheet(const engine::Resources& resources, const char* fileName, Configurations& configs,
               std::optional<engine::TextAsset>& sheet) {
  const std::filesystem::path relative = std::filesystem::path("sheets") / fileName;
  const std::filesystem::path path = std::filesystem::path(resources.ContentDirectory()) / relative;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    configs.UnreadableSheets[fileName] =
        path.string() + (std::filesystem::is_directory(status) ? " is a folder, not a sheet" : " is not a regular file");
    return;
  }
  sheet = resources.LoadText(relative.string());
}

}  // namespace

engine::Ref<Game> BuildGameScene(engine::Engine& engine) { return BuildGameScene(engine, GameSceneOptions{}); }

engine::Ref<Game> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options) {
  engine::Scene& scene = engine.GetScene();
  engine::Resources& resources = engine.GetResources();
  if (!options.ContentDirectory.empty() && resources.ContentDirectory() != options.ContentDirectory) {
    resources.SetContentDirectory(options.ContentDirectory);
  }

  scene.BeginBuild();
  engine::SceneObject& root = scene.CreateObject("Game");

  // The world first: every part of the model is handed it.
  auto& world = root.AddComponent<World>(engine.GetPreferences(), engine.GetClock());
  auto& configs = root.AddComponent<Configurations>(resources);
  // A sheet that cannot be read stays empty; Initialize reports it as missing.
  LoadSheet(resources, Configurations::CurrencySheetName, configs, configs.CurrencySheet);
  LoadSheet(resources, Configurations::GeneratorSheetName, configs, configs.GeneratorSheet);
  LoadSheet(resources, Configurations::ManagerSheetName, configs, configs.ManagerSheet);
  LoadSheet(resources, Configurations::PrestigeSheetName, configs, configs.PrestigeSheet);
  LoadSheet(resources, Configurations::RenownSheetName, configs, configs.RenownSheet);
  LoadSheet(resources, Configurations::ShopSheetName, configs, configs.ShopSheet);
  LoadSheet(resources, Configurations::AchievementSheetName, configs, configs.AchievementSheet);

  auto& economy = root.AddComponent<Economy>(world);
  auto& stats = root.AddComponent<StatModifiers>(world);
  auto& managers = root.AddComponent<Managers>(world);
  auto& prestige = root.AddComponent<Prestige>(world);
  // Read from the store as it wakes, so the first amount shown is in the player's notation.
  // The texts' catalogues lie beside the sheets; the settings choose the language as they wake.
  Texts::Current().SetContentDirectory(resources.ContentDirectory());
  auto& settings = root.AddComponent<PlayerSettings>(&engine.GetPreferences());
  if (!options.FirstStartLanguage.empty()) settings.FirstStartLanguage = options.FirstStartLanguage;

  auto& game = root.AddComponent<Game>(world, engine);
  game.Configs = &configs;
  game.Economy = &economy;
  game.Stats = &stats;
  game.Managers = &managers;
  game.Prestige = &prestige;
  // After Game, so that each frame it sells what the game's step made.
  auto& autoSale = root.AddComponent<AutoSale>(world);
  game.AutoSale = &autoSale;
  auto& shop = root.AddComponent<PrestigeShop>(world);
  game.Shop = &shop;
  auto& achievements = root.AddComponent<Achievements>(world);
  game.Achievements = &achievements;
  // After Game, so it wakes with the game running and reads each frame after its step.
  auto& statistics = root.AddComponent<PlayStatistics>(world);
  game.Statistics = &statistics;
  game.CatchUpPace = options.CatchUpPace;

  // The main screen and its dialogs, made after Game so that every frame refreshes the
  // screen after the game's own step.
  const bool presented = options.Presentation == ScenePresentation::MainScreen;
  MainScreen screen;
  if (presented) {
    screen = MainScreen::Build(engine, game);
    game.UI = screen.UI;
    game.IdleProgressModal = screen.IdleProgressModal;
    game.IdleProgressDetails = screen.IdleProgressDetails;
    // The pool and the money spray, drawn over the screen.
    const EffectsSceneParts effects = BuildEffectsScene(engine, game, screen.UI);
    auto& links = root.AddComponent<SceneLinks>();
    ConnectScreenToGame(game, screen, effects, links);
    ConnectSounds(game, effects, links);
    ConnectSettings(settings, screen, effects, links);
  }

  engine::Ref<Autosave> autosaving;
  if (options.Autosave) {
    auto& autosave = root.AddComponent<Autosave>(game);
    autosaving = &autosave;
    if (GameUI* ui = game.UI.Get(); ui && ui->SavedMark) {
      ui->SavedMarkConnection =
          autosave.Saved.Connect(ui->SavedMark, [](Toast& mark) { mark.Show(TextOf(KeyboardShortcuts::SavedHintId)); });
    }
  }
  if (presented) ConnectSaveRows(screen, autosaving, options.SaveTransfer);

  engine::Ref<Game> handle(&game);
  engine.AddQuitHandler([handle] {
    if (Game* live = handle.Get()) live->OnGamePauseOrExit();
  });

  // The outside SDKs start by themselves when the scene loads; nothing in the game refers to them.
  engine::SceneObject& services = scene.CreateObject("StartupServices");
  services.AddComponent<AttributionInit>();
  services.AddComponent<SocialSdkInit>(engine);
  scene.EndBuild();
  if (presented && game.StartupFailed()) screen.Hide(engine);
  return handle;
}

}  // namespace game
