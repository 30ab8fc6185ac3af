# The test program's sources, folder by folder as src/ is. A new test file goes here: the
# build refuses one that no list names.
set(CRAFTER_TEST_SOURCES
  tests/app/BackupScheduleTest.cpp
  tests/app/CommandLineTest.cpp
  tests/app/ContentReloadTest.cpp
  tests/app/ContentSearchTest.cpp
  tests/app/GameSessionTest.cpp
  tests/app/HeadlessSilenceTest.cpp
  tests/app/ManualPageTest.cpp
  tests/app/MessageOverlayTest.cpp
  tests/app/OutputFileTest.cpp
  tests/app/PacingGoalsTest.cpp
  tests/app/ProgressPlotTest.cpp
  tests/app/ReadmeExamplesTest.cpp
  tests/app/SaveCommandTest.cpp
  tests/app/SaveFailureNoticeTest.cpp
  tests/app/SaveRulesOnEveryPathTest.cpp
  tests/app/SaveTransferTest.cpp
  tests/app/ShellCompletionTest.cpp
  tests/app/ShotCommandTest.cpp
  tests/app/SimCommandTest.cpp
  tests/app/SimSessionsTest.cpp
  tests/app/SweepCommandTest.cpp
  tests/app/SimReportTest.cpp
  tests/app/WindowSaveTransferTest.cpp

  tests/e2e/BalanceTest.cpp
  tests/e2e/LongGameTest.cpp
  tests/e2e/NewPlayerTest.cpp
  tests/e2e/NoMousePlayerTest.cpp
  tests/e2e/SimulationIdentityTest.cpp
  tests/e2e/TutorialAfterBalanceRunTest.cpp

  tests/engine/audio/MixerAudioDeviceTest.cpp
  tests/engine/audio/SoundLengthTest.cpp
  tests/engine/audio/SoundPlayerTest.cpp

  tests/engine/base/LogFileTest.cpp
  tests/engine/base/LogTest.cpp
  tests/engine/base/PortableNumberCharsTest.cpp
  tests/engine/base/PlaceholdersTest.cpp

  tests/engine/render/DrawnTextsTest.cpp
  tests/engine/render/GamepadInputTest.cpp
  tests/engine/render/OcclusionTest.cpp
  tests/engine/render/PngFileTest.cpp
  tests/engine/render/PngRendererTest.cpp
  tests/engine/render/SceneDrawerTest.cpp
  tests/engine/render/SdlPainterTest.cpp
  tests/engine/render/SpriteRasterTest.cpp
  tests/engine/render/TextLayoutTest.cpp
  tests/engine/render/WindowPlacementTest.cpp
  tests/engine/render/WindowRendererTest.cpp

  tests/engine/runtime/EngineTest.cpp
  tests/engine/runtime/KeyNamesTest.cpp

  tests/engine/scene/RoutineTest.cpp
  tests/engine/scene/SceneTest.cpp
  tests/engine/scene/SignalTest.cpp

  tests/engine/services/AnalyticsTest.cpp
  tests/engine/services/AttributionSdkTest.cpp
  tests/engine/services/SocialSdkTest.cpp

  tests/engine/storage/BackupSetTest.cpp
  tests/engine/storage/Base64Test.cpp
  tests/engine/storage/DamagedSaveFallbackTest.cpp
  tests/engine/storage/ExportedSaveTest.cpp
  tests/engine/storage/ImageSizeTest.cpp
  tests/engine/storage/JsonReaderTest.cpp
  tests/engine/storage/PlayerStoreTest.cpp
  tests/engine/storage/PreferenceStoreTest.cpp
  tests/engine/storage/StoreMigrationTest.cpp
  tests/engine/storage/TextAssetTest.cpp
  tests/engine/storage/TextPreferenceStoreTest.cpp
  tests/engine/storage/CatalogueTest.cpp
  tests/engine/storage/PluralRuleTest.cpp

  tests/engine/tween/EaseTest.cpp
  tests/engine/tween/SequenceTest.cpp
  tests/engine/tween/TweenManagerTest.cpp
  tests/engine/tween/TweensTest.cpp

  tests/engine/ui/ButtonTest.cpp
  tests/engine/ui/CameraTest.cpp
  tests/engine/ui/CanvasTest.cpp
  tests/engine/ui/EventSystemTest.cpp
  tests/engine/ui/FitToParentHeightTest.cpp
  tests/engine/ui/FocusNavigatorTest.cpp
  tests/engine/ui/LayoutGroupTest.cpp
  tests/engine/ui/RectTransformTest.cpp
  tests/engine/ui/RichTextTest.cpp
  tests/engine/ui/ScrollViewTest.cpp
  tests/engine/ui/UiTweensTest.cpp

  tests/game/bot/BotLoopTest.cpp
  tests/game/bot/BotPlayerTest.cpp
  tests/game/bot/BotTest.cpp

  tests/game/config/ConfigurationsTest.cpp
  tests/game/config/GeneratorSheetTest.cpp
  tests/game/config/ManagerSheetTest.cpp
  tests/game/config/PrestigeSheetTest.cpp
  tests/game/config/RecordsTest.cpp
  tests/game/config/SheetRowTest.cpp

  tests/game/core/AutosaveTest.cpp
  tests/game/core/GameClockTest.cpp
  tests/game/core/GameIdleProgressTest.cpp
  tests/game/core/GameRosterTest.cpp
  tests/game/core/GameSavedStateTest.cpp
  tests/game/core/OfflineCatchUpTest.cpp
  tests/game/core/SaveKeyRulesTest.cpp
  tests/game/core/SavedGameSummaryTest.cpp

  tests/game/economy/EconomyTest.cpp

  tests/game/effects/CurrencySprayerTest.cpp
  tests/game/effects/SceneObjectPoolTest.cpp

  tests/game/progression/AchievementsTest.cpp
  tests/game/progression/AutoSaleTest.cpp
  tests/game/progression/ManagersTest.cpp
  tests/game/progression/PlayStatisticsTest.cpp
  tests/game/progression/PrestigeShopTest.cpp
  tests/game/progression/PrestigeTest.cpp
  tests/game/progression/ProgressHistoryTest.cpp
  tests/game/progression/ProgressionRestartTest.cpp
  tests/game/progression/ShippedProgressionTest.cpp

  tests/game/world/GeneratorTest.cpp
  tests/game/world/StatModifiersTest.cpp
  tests/game/world/StepLanesTest.cpp

  tests/game/scene/CatchUpScreenTest.cpp
  tests/game/scene/EconomyPicturesTest.cpp
  tests/game/scene/GameSceneTest.cpp
  tests/game/scene/MainScreenMarksTest.cpp
  tests/game/scene/MainScreenPicturesTest.cpp
  tests/game/scene/MainScreenTest.cpp
  tests/game/scene/PaletteContrastTest.cpp
  tests/game/scene/ProduceHintTest.cpp
  tests/game/scene/SaveRowsTest.cpp
  tests/game/scene/SceneLinksTest.cpp
  tests/game/scene/SettingsLinksTest.cpp
  tests/game/scene/ShippedContentTest.cpp
  tests/game/scene/SoundLinksTest.cpp
  tests/game/scene/LanguagePicturesTest.cpp
  tests/game/scene/TextSizeTest.cpp
  tests/game/scene/LanguageSwitchTest.cpp

  tests/game/services/AttributionInitTest.cpp
  tests/game/services/SocialSdkInitTest.cpp

  tests/game/support/AmountNotationTest.cpp
  tests/game/support/KrelTest.cpp
  tests/game/support/NumberTextTest.cpp
  tests/game/support/PlayerSettingsTest.cpp
  tests/game/support/UtilTest.cpp
  tests/game/support/TextsTest.cpp
  tests/game/support/CatalogueCheckTest.cpp

  tests/game/tutorial/TutorialManagerTest.cpp
  tests/game/tutorial/TutorialPointerTest.cpp

  tests/game/ui/DialogFocusTest.cpp
  tests/game/ui/AddGeneratorModalTest.cpp
  tests/game/ui/CurrencyTextTest.cpp
  tests/game/ui/DisplayNumberTest.cpp
  tests/game/ui/FancyProgressBarTest.cpp
  tests/game/ui/GameUITest.cpp
  tests/game/ui/GeneratorEntryTest.cpp
  tests/game/ui/KeyboardShortcutsTest.cpp
  tests/game/ui/ManagerListPanelTest.cpp
  tests/game/ui/ModalTest.cpp
  tests/game/ui/PressyButtonTest.cpp
  tests/game/ui/PrestigePanelTest.cpp
  tests/game/ui/ProgressGraphTest.cpp
  tests/game/ui/SafeAreaRectTest.cpp
  tests/game/ui/StatisticsPanelTest.cpp
  tests/game/ui/TabButtonTest.cpp
  tests/game/ui/UIParentTest.cpp

  tests/packaging/InstallTest.cpp

  tests/docs/ArchitectureMapTest.cpp
  tests/tools/CheckLayersTest.cpp
  tests/tools/PseudoLocaleTest.cpp
)

# The reliability tests, a program of their own (see CMakeLists.txt).
set(CRAFTER_RELIABILITY_TEST_SOURCES
  tests/reliability/BadSavedValuesTest.cpp
  tests/reliability/BotPurchaseKillTest.cpp
  tests/reliability/KillDuringGameSaveTest.cpp
  tests/reliability/KillDuringPlayTest.cpp
  tests/reliability/KillDuringSaveTest.cpp
  tests/reliability/SoakTest.cpp
)
