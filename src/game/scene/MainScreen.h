// MainScreen: the game's look. It builds the portrait main screen at the 1080 x 1920
// reference (money counter and multiplier button at the top, the tab pages with their rows
// and add-generator buttons, the tab bar at the bottom), the add-generator dialog and the
// idle-progress dialog, with every colour, template and tuning value of their components.
//
// Every button has a stable object name, so a script or a test presses it by path with
// engine::UiSystem::PressButton (a full path, or the last names of one):
//
//   MainScreen/TopBar/MultiplierButton          cycles x1, next stage, 10 %, 25 %, 50 %, 100 %
//   MainScreen/TabBar/Tabs/<tab>                shows a tab: wood, stone, metal, workshop
//   Page_<tab>/AddGeneratorButton               opens the add-generator dialog for the tab
//   Row_<generator id>/Card/ProduceButton       starts a cycle by hand
//   Row_<generator id>/Card/UpgradeButton       buys levels with the selected multiplier
//   Row_<generator id>/Card/SellButton          sells the whole stock
//   Row_<generator id>/Card/Manager/ManagerButton   automates the generator
//   Row_<generator id>/Card/ManagerListButton   opens the generator's manager list
//   ManagerListDialog/Panel/Next/ManagerHireButton  hires the next manager of the open list
//   ManagerListDialog/Panel/CloseButton         closes the manager list
//   AddGeneratorDialog/Panel/CloseButton        closes the dialog without buying
//   AddGeneratorDialog/Backdrop                 (a tap beside the panel closes it too)
//   Offer_<generator id>/BuyButton              buys that generator from the open dialog
//   IdleProgressDialog/Panel/ContinueButton     closes the "While you were away" dialog
//   MainScreen/TopBar/SellAllButton             sells every product's surplus ("S" too)
//   Row_<generator id>/Card/AutoSellButton      buys the automatic sale, then switches it
//   MainScreen/TopBar/ShopButton                opens the prestige shop
//   Boost_<boost id>/BuyButton                  buys the next rank of a boost in the open shop
//   ShopDialog/Panel/CloseButton                closes the shop
//   MainScreen/TopBar/NextGoalButton            the next goal; opens the list of goals
//   AchievementsDialog/Panel/CloseButton        closes the list of goals
//   MainScreen/TopBar/SettingsButton            opens the settings panel
//   MainScreen/TopBar/PrestigeButton            opens the prestige dialog
//   PrestigeDialog/Panel/PrestigeConfirmButton  asks for a second press, then prestiges
//   PrestigeDialog/Panel/CloseButton            closes the prestige dialog
//   Setting_<id>/Button                         changes one setting: notation, motion,
//                                               text-size, sound, volume
//   SettingsDialog/Panel/CloseButton            closes the settings panel
//   MainScreen/TopBar/StatisticsButton          opens the statistics panel ("I" too)
//   StatisticsDialog/Panel/CloseButton          closes it
//   KeysOverlay/Panel/CloseButton               closes the list of keys ("?" opens it)
#pragma once

#include "engine/scene/Ref.h"

namespace engine {
class Engine;
class Label;
class SceneObject;
}  // namespace engine

namespace game {

class AddGeneratorModal;
class Game;
class CatchUpOverlay;
class GameUI;
class Modal;
class KeyboardShortcuts;
class ManagerListPanel;
class PrestigePanel;
class SettingsPanel;
class ShopPanel;
class AchievementsPanel;
class StatisticsPanel;

struct MainScreen {
  static constexpr const char* RootName = "MainScreen";
  static constexpr const char* AddGeneratorDialogName = "AddGeneratorDialog";
  static constexpr const char* HintName = "Hint";
  static constexpr const char* BackdropName = "WindowBackdrop";
  static constexpr const char* SavedMarkName = "SavedMark";
  static constexpr const char* BotMarkName = "BotMark";
  static constexpr const char* IdleProgressDialogName = "IdleProgressDialog";
  static constexpr const char* SettingsDialogName = "SettingsDialog";
  static constexpr const char* ManagerListDialogName = "ManagerListDialog";
  static constexpr const char* PrestigeDialogName = "PrestigeDialog";
  static constexpr const char* PrestigeButtonName = "PrestigeButton";
  static constexpr const char* PrestigeConfirmButtonName = "PrestigeConfirmButton";
  static constexpr const char* SettingsButtonName = "SettingsButton";
  static constexpr const char* SellAllButtonName = "SellAllButton";
  static constexpr const char* ShopButtonName = "ShopButton";
  static constexpr const char* NextGoalButtonName = "NextGoalButton";
  static constexpr const char* KeysOverlayName = "KeysOverlay";
  static constexpr const char* StatisticsDialogName = "StatisticsDialog";
  static constexpr const char* StatisticsButtonName = "StatisticsButton";
  static constexpr const char* CatchUpOverlayName = "CatchUpOverlay";
  // The hint line and the saved mark draw above every dialog and the list of keys (sort
  // orders 10 to 30), and below the catch-up's shade, which nothing is said under.
  static constexpr int MessageSortOrder = 34;

  engine::Ref<GameUI> UI;
  engine::Ref<game::AddGeneratorModal> AddGeneratorModal;
  engine::Ref<Modal> IdleProgressModal;
  engine::Ref<engine::Label> IdleProgressDetails;
  // Under the sentence: the time away, how much of it counted, what the goods are worth.
  engine::Ref<engine::Label> IdleProgressMore;
  engine::Ref<SettingsPanel> Settings;
  engine::Ref<StatisticsPanel> Statistics;
  engine::Ref<ManagerListPanel> ManagerList;
  engine::Ref<PrestigePanel> Prestige;
  engine::Ref<ShopPanel> Shop;
  engine::Ref<AchievementsPanel> Goals;
  engine::Ref<KeyboardShortcuts> Keyboard;
  engine::Ref<CatchUpOverlay> CatchUp;

  // Builds the screen into the engine's scene, inside the caller's build scope. The game
  // fills it at start-up (GameUI::Initialize).
  static MainScreen Build(engine::Engine& engine, Game& game);

  // Takes the screen away after a start-up that failed, so no half-built screen is shown.
  void Hide(engine::Engine& engine) const;
};

}  // namespace game
