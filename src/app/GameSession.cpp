#include "app/GameSession.h"

#include <atomic>
#include <cstdio>
#include <filesystem>

#include "app/ContentSearch.h"
#include "app/DataFolderStore.h"
#include "engine/BuildConfig.h"
#include "engine/audio/SoundPlayer.h"

namespace app {

GameSession::OpenResult GameSession::Open(const SessionSetup& setup) { return Open(setup, nullptr); }

GameSession::OpenResult GameSession::Open(const SessionSetup& setup,
                                          std::unique_ptr<engine::PreferenceStore> hostStore) {
  std::unique_ptr<GameSession> session(new GameSession());
  engine::EngineOptions options;
  options.TimeSource = setup.TimeSource ? setup.TimeSource : std::make_shared<engine::SystemClock>();
  ContentSearchResult content = FindContentDirectory(CurrentContentSearchInputs(setup.ContentDirectory));
  if (content.Directory.empty()) return {nullptr, content.Error};
  options.ContentDirectory = content.Directory;
  options.DataDirectory = setup.DataDirectory;
  options.Editor = setup.Dev ? engine::RunsInEditor::Yes : engine::RunsInEditor::No;
  options.RandomSeed = setup.RandomSeed;
  options.ScreenWidth = setup.ScreenWidth;
  options.ScreenHeight = setup.ScreenHeight;

  if (!setup.DataDirectory.empty()) {
    DataFolderStore store = OpenDataFolderStore(setup.DataDirectory);
    if (!store.Store) return {nullptr, store.Error};
    if (!store.Notice.empty()) {
      session->notice = store.Notice;
    }
    session->storeFile = store.StoreFile;
    session->storeIsNew = store.NewStore;
    options.Preferences = std::move(store.Store);
  } else if (hostStore) {
    options.Preferences = std::move(hostStore);
  }
  // The log opens once the store has: a data folder that cannot be used is one message, not two.
  std::string logDirectory = setup.LogDirectory.empty() ? setup.DataDirectory : setup.LogDirectory;
  if (!logDirectory.empty()) {
    session->logFile = std::make_shared<engine::LogFile>((std::filesystem::path(logDirectory) / "crafter.log").string());
    if (session->logFile->IsOpen()) {
      // Each run starts with a line of its own in the file, so a user can tell the runs apart;
      // the terminal does not need it. A session that follows another in the same process
      // (a reload of the content) is no new run, and says so.
      static std::atomic<bool> processStarted{false};
      const std::string opening = processStarted.exchange(true)
                                      ? "the game starts again, content from " + content.Directory
                                      : std::string("Idle Crafter ") + engine::build::Version + " starts, content from " +
                                            content.Directory;
      session->logFile->Write(engine::LogLevel::Information, opening);
      engine::Log::AddSink(session->logFile);
    } else {
      // Said on standard error whether or not the terminal log is on: the player would
      // otherwise look for a log that is not being written.
      std::fprintf(stderr, "crafter: warning: cannot write the log file %s: %s; logging to the terminal only\n",
                   engine::Log::Printable(session->logFile->Path()).c_str(), session->logFile->OpenError().c_str());
      session->logFile.reset();
    }
  }
  if (!session->notice.empty()) engine::Log::Warning(session->notice);
  session->presentation = setup.Presentation;
  session->autosave = setup.Autosave;
  session->catchUpPace = setup.CatchUpPace;
  session->saveTransfer = setup.SaveTransfer;
  session->firstStartLanguage = setup.FirstStartLanguage;
  session->timeSource = options.TimeSource;
  session->keepsASave = !setup.DataDirectory.empty();
  session->engine = std::make_unique<engine::Engine>(std::move(options));
  session->engine->GetScreen().Dpi = setup.ScreenDpi;
  if (setup.OpenSound) engine::SoundPlayer::Of(*session->engine).Attach(setup.OpenSound());
  return {std::move(session), ""};
}

// The engine goes first, while the sink is still in place, so messages from its teardown are still
// written to the file.
GameSession::~GameSession() {
  engine.reset();
  if (logFile) engine::Log::RemoveSink(logFile);
}

bool GameSession::Start() {
  if (started) return !StartupFailed();
  started = true;
  game::GameSceneOptions options;
  options.ContentDirectory = engine->GetResources().ContentDirectory();
  options.Presentation = presentation;
  options.Autosave = autosave;
  options.CatchUpPace = catchUpPace;
  options.SaveTransfer = saveTransfer;
  options.FirstStartLanguage = firstStartLanguage;
  game = game::BuildGameScene(*engine, options);
  return !StartupFailed();
}

// A missing game counts as failed, so this is true before Start as well, and Quit then returns
// without touching the store.
bool GameSession::StartupFailed() const {
  game::Game* live = game.Get();
  return !live || live->StartupFailed();
}

std::string GameSession::StartupError() const {
  game::Game* live = game.Get();
  if (!live) return "the game did not start";
  return live->StartupError();
}

bool GameSession::Quit() {
  // A game that failed to start leaves the player's store as it found it.
  if (StartupFailed()) return true;
  // The clock must be set back before the engine quits, as the exit entry and the save follow from
  // there. With real time at 1000, a made-up 4600 becomes 1000 and a made-up 400 stays. Without a
  // data folder the clock is left alone.
  if (auto madeUp = std::dynamic_pointer_cast<engine::FakeClock>(timeSource); madeUp && keepsASave) {
    const double real = engine::SystemClock().UtcSecondsNow();
    if (madeUp->UtcSecondsNow() > real) madeUp->SetUtcSeconds(real);
  }
  engine::PreferenceStore& store = engine->GetPreferences();
  // An autosave still being written belongs to the play before; only the closing save counts.
  store.WaitForBackgroundSave();
  // Failures are counted from here, so earlier ones do not spoil the result: with 2 before, 2
  // afterwards and nothing unsaved is a success, 3 is a failure. Changes still unsaved count as a
  // failure even when the number did not move.
  const int failedBefore = store.FailedSaveCount();
  engine->Quit();
  saveFailed = store.FailedSaveCount() > failedBefore || store.HasUnsavedChanges();
  return !saveFailed;
}

std::string GameSession::SaveError() const {
  if (!saveFailed) return "";
  const std::string& why = engine->GetPreferences().LastSaveError();
  // The store may have no message of its own, for instance when only unsaved changes showed the
  // failure, so a general reason stands in.
  return "the game could not be saved: " + (why.empty() ? std::string("the store did not take the save") : why);
}

}  // namespace app
