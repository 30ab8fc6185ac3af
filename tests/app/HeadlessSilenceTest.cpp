// Only the window's game asks for a sound output. The headless commands never do (a CI
// runner or a server has none, and asking can wait on a sound server), and a window on a
// machine without one plays on silently after one line in its log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../game/GameTestSupport.h"
#include "ShellCommand.h"
#include "app/ShotCommand.h"
#include "app/SimCommand.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundPlayer.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;

TEST(HeadlessSilence, ShotAndSimNeverAskForTheSoundOutput) {
  engine::LogCapture quiet;
  const int attempts = engine::AudioOutput::OpenAttempts();
  TemporaryFolder folder;

  // A shot that presses what would make every sound of the game.
  app::ShotSettings shot;
  shot.OutPath = (folder.Path() / "shot.png").string();
  shot.Frames = 4;
  shot.Presses = {"MainScreen/TopBar/MultiplierButton", "MainScreen/TopBar/SettingsButton",
                  "SettingsDialog/Panel/CloseButton", "Row_wood/Card/UpgradeButton"};
  const app::ShotResult result = app::TakeShot(shot);
  EXPECT_EQ(result.Status, 0) << result.Error;

  // A balance run, with and without the screen, whose bot buys and sells.
  for (game::ScenePresentation presentation : {game::ScenePresentation::None, game::ScenePresentation::MainScreen}) {
    app::SimSettings settings;
    settings.Presentation = presentation;
    app::Simulation run(settings);
    ASSERT_TRUE(run.Started()) << run.StartError();
    run.RunUntil(120);
    ASSERT_FALSE(run.Purchases().empty());
    EXPECT_FALSE(engine::SoundPlayer::Of(engine::Engine::Current()).HasDevice());
  }
  EXPECT_EQ(engine::AudioOutput::OpenAttempts(), attempts);
  EXPECT_FALSE(quiet.Contains("Sound:")) << "not even the line that there is no sound";
}

// The sound output is the window's own business: whatever the machine has, the terminal and
// the log each get one line about it and none of the sound libraries' own chatter.
TEST(HeadlessSilence, AWindowSaysInOneLineWhatItPlaysOnAndWithoutAnOutputPlaysOnSilently) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  struct Case {
    const char* Environment;
    const char* Line;  // the start of the one line about sound; empty: either of the two
    const char* Why;
  };
  const Case cases[] = {
      // A driver that no machine has: the same as a machine without any sound output.
      {"SDL_AUDIODRIVER=crafter-no-such-driver", "Sound: no audio device (", "no output at all"},
      {"", "", "whatever this machine has; without a sound card ALSA's own complaints stay unsaid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    TemporaryFolder folder;
    const std::string script = std::string(c.Environment) + " ASAN_OPTIONS=detect_leaks=0 " + CRAFTER_BINARY +
                               " play --data-dir " + folder.Path().string() +
                               " & game=$!; sleep 3; kill -TERM $game; wait $game";
    const testing_shell::CommandOutput out = testing_shell::RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
    EXPECT_EQ(out.Status, 0) << out.Text;
    auto soundLines = [&c](std::istream& text) {
      std::string line;
      int count = 0;
      while (std::getline(text, line)) {
        if (line.find("Sound") == std::string::npos && line.find("ALSA") == std::string::npos) continue;
        ++count;
        const std::string expected = *c.Line ? c.Line : "Sound: ";
        const bool known = line.find(expected) != std::string::npos &&
                           (line.find("Sound: no audio device (") != std::string::npos ||
                            line.find("Sound: playing through ") != std::string::npos);
        EXPECT_TRUE(known) << line;
      }
      return count;
    };
    std::istringstream terminal(out.Text);
    EXPECT_EQ(soundLines(terminal), 1) << out.Text;
    std::ifstream log(folder.Path() / "crafter.log");
    EXPECT_EQ(soundLines(log), 1);
  }
}

}  // namespace
