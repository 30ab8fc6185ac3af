# The app's sources but main.cpp, which only the crafter program compiles. A new source file
# goes here: the build refuses one that no list names.
set(CRAFTER_APP_SOURCES
  src/app/BackupSchedule.cpp
  src/app/ButtonPress.cpp
  src/app/CommandHelp.cpp
  src/app/CommandLine.cpp
  src/app/ContentReload.cpp
  src/app/ContentSearch.cpp
  src/app/DataFolderStore.cpp
  src/app/GameSession.cpp
  src/app/ManualPage.cpp
  src/app/MessageOverlay.cpp
  src/app/OptionTable.cpp
  src/app/OutputFile.cpp
  src/app/PacingGoals.cpp
  src/app/PlayCommand.cpp
  src/app/ProgressPlot.cpp
  src/app/SaveBackups.cpp
  src/app/SaveCommand.cpp
  src/app/SaveFailureNotice.cpp
  src/app/SaveTransfer.cpp
  src/app/ShotCommand.cpp
  src/app/SimCommand.cpp
  src/app/SimReport.cpp
  src/app/Terminal.cpp
  src/app/WindowSaveTransfer.cpp
)
