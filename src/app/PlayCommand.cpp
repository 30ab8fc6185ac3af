#include "app/PlayCommand.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "app/BackupSchedule.h"
#include "app/ContentReload.h"
#include "app/GameSession.h"
#include "app/MessageOverlay.h"
#include "app/OutputFile.h"
#include "app/SaveFailureNotice.h"
#include "app/SaveTransfer.h"
#include "app/WindowKeys.h"
#include "app/WindowSaveTransfer.h"
#include "engine/BuildConfig.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"
#include "engine/render/WindowRenderer.h"
#include "game/ui/GameUI.h"
#include "game/ui/Toast.h"
#include "game/support/Texts.h"

namespace app {

namespace {

// The locale that names the desktop's language for messages, as the C library reads it: the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
std::string DesktopLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

// Set by the signal handler; the frame loop sees it between two frames.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void RequestStop(int) { stopRequested = 1; }

void RestoreWindow(engine::WindowRenderer& window, const engine::PreferenceStore& preferences) {
  for (const char* key : WindowKeys) {
    if (!preferences.HasKey(key)) return;
  }
  const auto stored = [&preferences](int index) {
    return preferences.GetIntWithin(WindowKeys[index], 0, WindowKeyLow[index], WindowKeyHigh[index]);
  };
  engine::WindowPlacement placement{stored(0), stored(1), stored(2), stored(3)};
  if (!window.RestorePlacement(placement)) {
    engine::Log::Info("Window: the remembered place does not fit the displays connected now; opening in the middle");
  }
}

void RememberWindow(const engine::WindowRenderer& window, engine::PreferenceStore& preferences) {
  const engine::WindowPlacement placement = window.Placement();
  if (placement.Width <= 0 || placement.Height <= 0) return;
  preferences.SetInt(WindowKeys[0], placement.X);
  preferences.SetInt(WindowKeys[1], placement.Y);
  preferences.SetInt(WindowKeys[2], placement.Width);
  preferences.SetInt(WindowKeys[3], placement.Height);
}

// Replaces the save with a checked import: the play so far is saved and the store closed
// first, so the import replaces a save that no one holds; then the game starts again on the
// new save and says what happened in its hint. False when no game could start again.
bool RestartOnImport(const engine::ExportedSave& save, const SessionSetup& setup, engine::WindowRenderer& window,
                     std::unique_ptr<GameSession>& session, int& status) {
  RememberWindow(window, session->Engine().GetPreferences());
  if (!session->Quit()) std::fprintf(stderr, "crafter: %s\n", session->SaveError().c_str());
  session.reset();
  const SaveTransferResult replaced = ReplaceSaveInFolder(setup.DataDirectory, save, engine::SystemClock());
  if (replaced.ExitStatus != 0) std::fprintf(stderr, "crafter: the import failed: %s\n", replaced.Message.c_str());
  GameSession::OpenResult reopened = GameSession::Open(setup);
  if (!reopened.Session) {
    std::fprintf(stderr, "crafter: %s\n", reopened.Error.c_str());
    status = 1;
    return false;
  }
  session = std::move(reopened.Session);
  window.UpdateScreen(session->Engine());
  session->Start();
  if (session->StartupFailed()) {
    ShowMessageOverlay(session->Engine().GetScene(), "Idle Crafter could not start", session->StartupError(),
                       MessageKind::Fatal);
    return true;
  }
  std::string said = "Import failed: " + replaced.Message;
  if (replaced.ExitStatus == 0) {
    said = replaced.KeptFile.empty()
               ? "Imported the save"
               : "Imported the save; the one before is backed up as " +
                     std::filesystem::path(replaced.KeptFile).filename().string();
  }
  if (game::GameUI* ui = session->GetGame()->UI.Get(); ui && ui->Hint) ui->Hint->Show(said);
  return true;
}

}  // namespace

std::string KeepBotStatistics(const game::Bot& bot, const std::string& dataDirectory) {
  if (bot.StepsRun() == 0 || dataDirectory.empty()) return "";
  const std::string path = (std::filesystem::path(dataDirectory) / game::Bot::StatsFileName).string();
  if (std::string why = WriteOutputFile(path, bot.StatsText()); !why.empty()) {
    engine::Log::Error("Bot: cannot write the statistics file " + path + ": " + why);
    return "";
  }
  engine::Log::Info("Bot: statistics of " + std::to_string(bot.PurchasePlayTimes().size()) + " purchases written to " +
                    path);
  return path;
}

int RunPlayCommand(const CommandLine& line) {
  // The window comes first: without a display nothing else is touched, the save included.
  engine::WindowRenderer window;
  engine::WindowOptions windowOptions;
  windowOptions.Width = line.Width;
  windowOptions.Height = line.Height;
  windowOptions.ClassName = engine::build::AppPackageIdentifier;
  // Hidden until the remembered size and place are applied, so it does not jump on screen.
  windowOptions.Hidden = true;
  // Without a display server SDL's probing prints its own complaints; asking no one is
  // quieter, and the one line below says all there is to say.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool haveDisplay = (x11 && *x11) || (wayland && *wayland) || std::getenv("SDL_VIDEODRIVER");
  bool terminal = engine::Log::IsTerminalEnabled();
  engine::Log::SetTerminalEnabled(false);
  bool opened = haveDisplay && window.Open(windowOptions);
  engine::Log::SetTerminalEnabled(terminal);
  if (!opened) {
    std::fprintf(stderr,
                 "crafter: no display to open the game's window on; `crafter shot --out FILE.png` draws the game "
                 "into a picture and `crafter sim` runs it headless\n");
    return 1;
  }

  SessionSetup setup;
  setup.DataDirectory = line.DataDirectory.empty() ? DefaultDataDirectory() : line.DataDirectory;
  setup.ContentDirectory = line.SheetsDirectory;
  // The log is state, not data: it stays out of the save's folder unless that was named.
  if (line.DataDirectory.empty()) setup.LogDirectory = DefaultLogDirectory();
  setup.Dev = line.Dev;
  setup.Autosave = true;
  setup.CatchUpPace = FramePacedCatchUp;
  setup.FirstStartLanguage = std::string(game::Texts::LanguageOfLocale(DesktopLocale()));
  // The window's game is the one that plays sound; a machine without a sound output plays on
  // silently after one line in the log.
  setup.OpenSound = [] { return engine::AudioOutput::Open(); };
  // The settings panel's Export copies to the desktop's clipboard and Import reads it; an
  // import restarts the game on the new save between two frames (not while the designer's
  // content reload owns the session).
  std::optional<engine::ExportedSave> pendingImport;
  WindowSaveTransfer transfer;
  transfer.DataDirectory = setup.DataDirectory;
  transfer.SetClipboard = [&window](const std::string& text) { return window.SetClipboardText(text); };
  transfer.GetClipboard = [&window] { return window.ClipboardText(); };
  if (!(line.Dev && !line.SheetsDirectory.empty())) {
    transfer.ReplaceSave = [&pendingImport](engine::ExportedSave save) { pendingImport = std::move(save); };
  }
  setup.SaveTransfer = MakeSaveTransferHooks(transfer);
  // Start-up reads the screen (the safe area, the drag threshold), so it must be the window's.
  auto takeScreen = [&window](engine::Engine& engine) { window.UpdateScreen(engine); };

  // In the editor on a content folder of the designer's own, saving a sheet restarts the
  // scene on the new content; otherwise the session lives as long as the window.
  std::unique_ptr<ContentReload> reload;
  std::unique_ptr<GameSession> plainSession;
  GameSession* session = nullptr;
  if (line.Dev && !line.SheetsDirectory.empty()) {
    reload = std::make_unique<ContentReload>(setup, takeScreen);
    session = reload->Session();
    if (!session) {
      std::fprintf(stderr, "crafter: %s\n", reload->Error().c_str());
      return 1;
    }
  } else {
    GameSession::OpenResult openedSession = GameSession::Open(setup);
    if (!openedSession.Session) {
      std::fprintf(stderr, "crafter: %s\n", openedSession.Error.c_str());
      return 1;
    }
    plainSession = std::move(openedSession.Session);
    session = plainSession.get();
    takeScreen(session->Engine());
    session->Start();
  }
  engine::Engine* engine = &session->Engine();
  window.SetIcon((std::filesystem::path(engine->GetResources().ContentDirectory()) / "sprites/ui/app_icon.svg").string());
  if (!line.SizeGiven) RestoreWindow(window, engine->GetPreferences());
  window.Show();

  int status = 0;
  if (session->StartupFailed()) {
    std::fprintf(stderr, "crafter: the game could not start: %s\n", session->StartupError().c_str());
    ShowMessageOverlay(engine->GetScene(), "Idle Crafter could not start", session->StartupError(), MessageKind::Fatal);
    // A designer who mends the sheet gets the game without starting it again.
    status = reload ? 0 : 1;
  } else if (!session->NoticeForPlayer().empty()) {
    ShowMessageOverlay(engine->GetScene(), "Your save was damaged", session->NoticeForPlayer(), MessageKind::Notice);
  }
  if (line.Bot && !session->StartupFailed()) session->GetGame()->Bot.Enabled = true;

  // A backup of the save as it was at the start (a first run has none to keep), then one an
  // hour of play, never in a frame.
  engine::SystemClock realClock;
  BackupSchedule backups(setup.DataDirectory, session->StoreFile(), realClock);
  if (!session->StoreFile().empty() && !session->StoreIsNew()) backups.Start();

  window.AttachTo(*engine);
  bool minimised = false;
  window.Callbacks.OnMinimized = [&] {
    if (minimised) return;
    minimised = true;
    engine->SendPause(true);
  };
  window.Callbacks.OnRestored = [&] {
    if (!minimised) return;
    minimised = false;
    engine->SendPause(false);
  };
  // Every polite way of ending a program saves first: Ctrl+C, the desktop's stop, the
  // terminal closing, and Ctrl+\.
  constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (int stop : StopSignals) std::signal(stop, RequestStop);

  // A save that fails (a full disk, say) is said on the terminal and in the window; the
  // game goes on, and its next save tries again.
  SaveFailureNotice saveFailures;
  saveFailures.Follow(engine->GetPreferences());

  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  auto previous = started;
  while (!stopRequested && window.IsOpen() && !engine->HasQuit()) {
    if (!window.PumpEvents(*engine)) break;
    saveFailures.Check(*engine);
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - previous).count();
    previous = now;
    if (reload && reload->Update(std::chrono::duration<double>(now - started).count())) {
      session = reload->Session();
      if (!session) {
        std::fprintf(stderr, "crafter: %s\n", reload->Error().c_str());
        status = 1;
        break;
      }
      engine = &session->Engine();
      saveFailures.Follow(engine->GetPreferences());
      window.AttachTo(*engine);
      continue;
    }
    // A minimised game gets no frames, as on a phone in the background.
    if (minimised) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    engine->RunFrame(dt);
    saveFailures.Check(*engine);
    if (!session->StoreFile().empty()) backups.Advance(dt);
    if (pendingImport) {
      engine::ExportedSave save = std::move(*pendingImport);
      pendingImport.reset();
      if (!RestartOnImport(save, setup, window, plainSession, status)) break;
      session = plainSession.get();
      engine = &session->Engine();
      saveFailures.Follow(engine->GetPreferences());
      window.AttachTo(*engine);
      if (line.Bot && !session->StartupFailed()) session->GetGame()->Bot.Enabled = true;
      continue;
    }
    int rate = engine->TargetFrameRate > 0 ? engine->TargetFrameRate : 60;
    auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
  }
  if (session && !session->StartupFailed()) {
    KeepBotStatistics(session->GetGame()->Bot, setup.DataDirectory);
    RememberWindow(window, session->Engine().GetPreferences());
    // A game that quit by itself has written its store already; the window's place follows.
    if (session->Engine().HasQuit()) session->Engine().GetPreferences().Save();
  }
  if (session && !session->Quit()) {
    std::fprintf(stderr, "crafter: %s\n", session->SaveError().c_str());
    status = 1;
  }
  backups.Finish();
  for (int stop : StopSignals) std::signal(stop, SIG_DFL);
  return status;
}

}  // namespace app
