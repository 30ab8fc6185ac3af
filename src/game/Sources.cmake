# The game's sources, folder by folder, in its two layers: the model (the game's rules and
# state, which emit signals) and the view (the screen, which listens). A new source file goes
# here: the build refuses one that no list names. The model's folders are listed from the bottom
# up, each including only those before it (tools/check-layers holds the order).
set(CRAFTER_MODEL_FOLDERS game/support game/services game/config game/economy game/world game/progression game/bot game/core)
set(CRAFTER_VIEW_FOLDERS game/tutorial game/ui game/effects game/scene)

set(CRAFTER_MODEL_SOURCES
  src/game/support/AmountNotation.cpp
  src/game/support/CatalogueCheck.cpp
  src/game/support/Krel.cpp
  src/game/support/NumberText.cpp
  src/game/support/PlayerSettings.cpp
  src/game/support/Texts.cpp

  src/game/services/AttributionInit.cpp
  src/game/services/SocialSdkInit.cpp

  src/game/config/Configurations.cpp
  src/game/config/ContentNames.cpp
  src/game/config/SheetRow.cpp
  src/game/config/ShopBoost.cpp

  src/game/economy/CurrencyAccounts.cpp
  src/game/economy/Economy.cpp

  src/game/world/Generator.cpp
  src/game/world/GeneratorSteps.cpp
  src/game/world/RateSums.cpp
  src/game/world/StatModifiers.cpp
  src/game/world/World.cpp

  src/game/progression/Achievements.cpp
  src/game/progression/AutoSale.cpp
  src/game/progression/Managers.cpp
  src/game/progression/PlayStatistics.cpp
  src/game/progression/Prestige.cpp
  src/game/progression/PrestigeShop.cpp
  src/game/progression/ProgressHistory.cpp

  src/game/bot/Bot.cpp
  src/game/bot/BotLoop.cpp
  src/game/bot/BotPlayer.cpp

  src/game/core/Autosave.cpp
  src/game/core/Game.cpp
  src/game/core/GameRoster.cpp
  src/game/core/GameSavedState.cpp
  src/game/core/OfflineCatchUp.cpp
  src/game/core/SaveKeyRules.cpp
  src/game/core/SavedGameSummary.cpp
)

set(CRAFTER_VIEW_SOURCES
  src/game/tutorial/TutorialManager.cpp
  src/game/tutorial/TutorialPointerReceiver.cpp
  src/game/tutorial/TutorialSteps.cpp

  src/game/ui/AchievementsPanel.cpp
  src/game/ui/AddGeneratorEntry.cpp
  src/game/ui/AddGeneratorModal.cpp
  src/game/ui/BotMark.cpp
  src/game/ui/CatchUpOverlay.cpp
  src/game/ui/CraftingCanvas.cpp
  src/game/ui/CraftingSlot.cpp
  src/game/ui/CurrencyText.cpp
  src/game/ui/DisplayNumber.cpp
  src/game/ui/FancyProgressBar.cpp
  src/game/ui/GameUI.cpp
  src/game/ui/GeneratorEntry.cpp
  src/game/ui/KeyboardShortcuts.cpp
  src/game/ui/ManagerListPanel.cpp
  src/game/ui/Modal.cpp
  src/game/ui/PressyButton.cpp
  src/game/ui/PrestigePanel.cpp
  src/game/ui/ProgressGraph.cpp
  src/game/ui/SafeAreaRect.cpp
  src/game/ui/SettingsPanel.cpp
  src/game/ui/ShopPanel.cpp
  src/game/ui/StatisticsPanel.cpp
  src/game/ui/TabButton.cpp
  src/game/ui/TextRoom.cpp
  src/game/ui/Toast.cpp
  src/game/ui/TranslatedLabel.cpp
  src/game/ui/UIParent.cpp

  src/game/effects/CurrencySprayer.cpp
  src/game/effects/SceneObjectPool.cpp
  src/game/effects/SoundCues.cpp

  src/game/scene/ButtonArt.cpp
  src/game/scene/EconomyDialogs.cpp
  src/game/scene/EffectsScene.cpp
  src/game/scene/GameScene.cpp
  src/game/scene/MainScreen.cpp
  src/game/scene/ProduceHint.cpp
  src/game/scene/SaveRows.cpp
  src/game/scene/SceneLinks.cpp
  src/game/scene/ScreenArt.cpp
  src/game/scene/ScreenDialogs.cpp
  src/game/scene/ScreenKit.cpp
  src/game/scene/ScreenTemplates.cpp
  src/game/scene/SettingsLinks.cpp
  src/game/scene/SoundLinks.cpp
  src/game/scene/StatisticsDialog.cpp
  src/game/scene/TabCaption.cpp
)
