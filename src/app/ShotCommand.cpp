#include "app/ShotCommand.h"

#include <cstdio>

#include "app/ButtonPress.h"
#include "app/GameSession.h"
#include "app/MessageOverlay.h"
#include "app/OutputFile.h"
#include "app/WindowSaveTransfer.h"
#include "engine/render/PngRenderer.h"
#include "engine/runtime/KeyNames.h"

namespace app {

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;
// Pictures are made on a fixed date, so two shots of the same presses are the same picture.
constexpr double ShotStartUtc = 1'800'000'000.0;

}  // namespace

ShotResult TakeShot(const ShotSettings& settings) {
  // The picture is written at the end: it is checked first, so a shot that could not be
  // kept neither starts nor touches the player's store.
  if (OutputCheck output = CheckOutputFile(settings.OutPath, settings.DataDirectory); !output.Ok()) {
    return {output.ExitStatus, output.Message};
  }
  double startUtc = settings.StartUtc ? *settings.StartUtc
                    : settings.DataDirectory.empty() ? ShotStartUtc
                                                     : engine::SystemClock().UtcSecondsNow();
  auto clock = std::make_shared<engine::FakeClock>(startUtc);
  SessionSetup setup;
  setup.DataDirectory = settings.DataDirectory;
  setup.ContentDirectory = settings.ContentDirectory;
  setup.Dev = settings.Dev;
  setup.TimeSource = clock;
  setup.ScreenWidth = settings.Width;
  setup.ScreenHeight = settings.Height;
  // A picture has no clipboard: Export writes its file next to the save alone, and Import,
  // which needs the window to restart the game, says so.
  WindowSaveTransfer transfer;
  transfer.DataDirectory = settings.DataDirectory;
  setup.SaveTransfer = MakeSaveTransferHooks(transfer);
  // A phone-like density, so the drag threshold and text sizes are those of a phone.
  setup.ScreenDpi = 420;
  GameSession::OpenResult opened = GameSession::Open(setup);
  if (!opened.Session) return {1, opened.Error};
  GameSession& session = *opened.Session;
  engine::Engine& engine = session.Engine();
  if (!session.Start()) {
    ShowMessageOverlay(engine.GetScene(), "Idle Crafter could not start", session.StartupError(), MessageKind::Fatal);
  } else if (!session.NoticeForPlayer().empty()) {
    ShowMessageOverlay(engine.GetScene(), "Your save was damaged", session.NoticeForPlayer(), MessageKind::Notice);
  }

  engine::PngRenderer renderer;
  std::vector<ShotInput> inputs = settings.Inputs;
  if (inputs.empty()) {
    for (const std::string& id : settings.Presses) inputs.push_back({ShotInput::Kind::Press, id});
  }
  // Presses and keys are spread over the frames: each one goes in after the frame before it
  // has laid out the screen, so a button that a press makes appear can be pressed next.
  size_t next = 0;
  int frames = std::max(settings.Frames, static_cast<int>(inputs.size()) + 1);
  for (int frame = 0; frame < frames; ++frame) {
    if (frame > 0 && next < inputs.size()) {
      const ShotInput& input = inputs[next++];
      if (input.What == ShotInput::Kind::Key) {
        std::optional<engine::KeyStroke> stroke = engine::KeyStrokeFromName(input.Name);
        if (!stroke) return {2, "cannot press the key " + input.Name + ": known keys are " + engine::KnownKeyNames()};
        // Down and up within one frame, as a quick tap of the key.
        engine.GetInput().QueueKeyDown(stroke->Main, stroke->Control, stroke->Shift);
        engine.GetInput().QueueKeyUp(stroke->Main);
      } else if (input.What == ShotInput::Kind::Pad) {
        std::optional<engine::PadButton> button = engine::PadButtonFromName(input.Name);
        if (!button) return {2, "cannot press the button " + input.Name + ": known buttons are " + engine::KnownPadNames()};
        // A picture's controller is plugged in from its first button on, so the game shows
        // what it shows a player with one.
        engine.GetInput().QueuePadsConnected(1);
        engine.GetInput().QueuePadButton(*button, true);
        engine.GetInput().QueuePadButton(*button, false);
      } else {
        PressResult pressed = QueuePress(engine, input.Name);
        // A press that cannot be made is a shot of something else than was asked for: the
        // command stops here, before any picture or save is written. An id that names
        // nothing at all is a mistake in the command itself.
        if (!pressed.Queued) return {pressed.UnknownId ? 2 : 1, "cannot press: " + pressed.Error};
      }
    }
    clock->Advance(FrameSeconds);
    engine.RunFrame(FrameSeconds);
  }
  renderer.DrawFrame(engine.GetScene(), engine.GetScreen());
  if (IsStandardOutput(settings.OutPath)) {
    std::string bytes;
    if (!renderer.EncodePng(bytes)) return {1, "cannot write the picture to standard output"};
    if (std::string why = WriteOutputFile(settings.OutPath, bytes); !why.empty()) return {1, why};
  } else if (!renderer.SavePng(settings.OutPath)) {
    return {1, "cannot write " + settings.OutPath};
  }
  if (session.StartupFailed()) return {1, "the game could not start: " + session.StartupError()};
  if (!session.Quit()) return {1, session.SaveError()};
  return {0, ""};
}

int RunShotCommand(const CommandLine& line) {
  ShotSettings settings;
  settings.OutPath = line.OutPath;
  settings.DataDirectory = line.DataDirectory;
  settings.ContentDirectory = line.SheetsDirectory;
  settings.Dev = line.Dev;
  settings.Frames = line.Frames;
  settings.Presses = line.Presses;
  settings.Inputs = line.Inputs;
  settings.Width = line.Width;
  settings.Height = line.Height;
  settings.StartUtc = line.ClockUtc;
  ShotResult result = TakeShot(settings);
  if (result.Status != 0) {
    std::fprintf(stderr, "crafter: %s\n", result.Error.c_str());
  } else if (!line.Quiet && !IsStandardOutput(settings.OutPath)) {
    std::printf("crafter: wrote %s (%dx%d)\n", settings.OutPath.c_str(), settings.Width, settings.Height);
  }
  return result.Status;
}

}  // namespace app
