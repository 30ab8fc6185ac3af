#include "game/scene/GameScene.h"

#include <filesystem>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"
#include "game/config/Configurations.h"
#include "game/economy/Economy.h"
#include "game/progression/Managers.h"
#include "game/progression/Prestige.h"
#include "game/progression/StatModifiers.h"
#include "game/services/AttributionInit.h"
#include "game/services/SocialSdkInit.h"
#include "game/ui/Modal.h"

namespace game {

namespace {

std::optional<engine::TextAsset> LoadSheet(const engine::Resources& resources, const char* fileName) {
  return resources.LoadText((std::filesystem::path("sheets") / fileName).string());
}

}  // namespace

engine::Ref<Game> BuildGameScene(engine::Engine& engine) { return BuildGameScene(engine, GameSceneOptions{}); }

engine::Ref<Game> BuildGameScene(engine::Engine& engine, const GameSceneOptions& options) {
  engine::Scene& scene = engine.GetScene();
  engine::Resources& resources = engine.GetResources();
  if (resources.ContentDirectory() != options.ContentDirectory) resources.SetContentDirectory(options.ContentDirectory);

  scene.BeginBuild();
  engine::SceneObject& root = scene.CreateObject("Game");

  auto& configs = root.AddComponent<Configurations>();
  // A sheet that cannot be read stays empty; Initialize reports it as missing.
  configs.CurrencySheet = LoadSheet(resources, Configurations::CurrencySheetName);
  configs.GeneratorSheet = LoadSheet(resources, Configurations::GeneratorSheetName);
  configs.ManagerSheet = LoadSheet(resources, Configurations::ManagerSheetName);

  auto& economy = root.AddComponent<Economy>();
  auto& stats = root.AddComponent<StatModifiers>();
  auto& managers = root.AddComponent<Managers>();
  auto& prestige = root.AddComponent<Prestige>();

  // The offline-progress dialog starts closed. Its look belongs to the main screen's layout;
  // the game itself writes only its one text line.
  engine::SceneObject& dialog = scene.CreateObject("IdleProgressModal", &root);
  auto& modal = dialog.AddComponent<Modal>();
  auto& dialogGroup = dialog.AddComponent<engine::CanvasGroup>();
  dialogGroup.Alpha = 0;
  dialogGroup.Interactable = false;
  dialogGroup.BlocksRaycasts = false;
  modal.CanvasGroup = &dialogGroup;
  engine::Label& details = engine::UiFactory::CreateLabel(dialog, "IdleProgressDetails", "", 48, {900, 240});

  auto& game = root.AddComponent<Game>();
  game.Configs = &configs;
  game.Economy = &economy;
  game.Stats = &stats;
  game.Managers = &managers;
  game.Prestige = &prestige;
  game.IdleProgressModal = &modal;
  game.IdleProgressDetails = &details;

  engine::Ref<Game> handle(&game);
  engine.AddQuitHandler([handle] {
    if (Game* live = handle.Get()) live->OnGamePauseOrExit();
  });

  // The outside SDKs start by themselves when the scene loads; nothing in the game refers to them.
  engine::SceneObject& services = scene.CreateObject("StartupServices");
  services.AddComponent<AttributionInit>();
  services.AddComponent<SocialSdkInit>();
  scene.EndBuild();
  return handle;
}

}  // namespace game
