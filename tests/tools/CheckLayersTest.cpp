// tools/check-layers: it names every broken rule of a small fixture tree, one line each, and
// fails on them; it passes the repository as it stands.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "../game/GameTestSupport.h"

namespace {

using game::testing::TemporaryFolder;
using game::testing::WriteFile;

// One finished run of the tool: its exit code and everything it printed. Status stays at -1 when
// the shell could not be started or did not exit by itself, so such a run never matches the 0, 1
// or 2 that the tests expect.
struct CheckRun {
  int Status = -1;
  std::string Output;
};

// Runs the tool as a separate process on the tree at root and waits for it to end. The path stands
// between single quotes in the shell command, so it may hold spaces but no single quote of its
// own.
CheckRun RunCheckLayers(const std::string& root) {
  // A pipe opened with "r" carries standard output only; 2>&1 sends the error stream down it as
  // well, so Output holds messages from both.
  const std::string command = std::string(CRAFTER_SOURCE_DIR) + "/tools/check-layers '" + root + "' 2>&1";
  CheckRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // A line longer than 511 characters arrives in several pieces, which are joined again unchanged.
  // The loop reads to the end before pclose, since a tool that still had text to write could
  // otherwise die on the closed pipe.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.Output += buffer;
  // pclose returns a wait status, not the exit code: an exit with 1 comes back as 256 on Linux, so
  // it has to be unpacked before a test can compare it.
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// This runs on the real source tree, so a change anywhere in it that breaks a layer rule fails
// here, with the tool's findings as the failure message.
TEST(CheckLayers, TheRepositoryKeepsEveryRule) {
  const CheckRun run = RunCheckLayers(CRAFTER_SOURCE_DIR);
  EXPECT_EQ(run.Status, 0) << run.Output;
}

// Each case is a tree of a single file, so the exit code and the output can only come from that
// file. The headers named in the includes do not exist in the tree: the tool has to judge by the
// path as it is written.
TEST(CheckLayers, EveryBrokenRuleIsNamedOnItsOwnLine) {
  struct Case {
    const char* File;
    // The whole content of the file, less its last line feed. Where it is empty and a finding is
    // expected, the file's place or its ending alone must be what breaks the rule.
    const char* Text;
    const char* Finding;  // empty: allowed
  };
  const Case cases[] = {
      // Upward includes, each layer into one above it.
      {"src/game/core/Game.cpp", "#include \"game/ui/GameUI.h\"",
       "src/game/core/Game.cpp:1: the model includes the view: includes game/ui/GameUI.h"},
      {"src/game/bot/Bot.h", "#include \"game/effects/Spray.h\"",
       "src/game/bot/Bot.h:1: the model includes the view: includes game/effects/Spray.h"},
      {"src/game/economy/Economy.cpp", "#include \"game/tutorial/Steps.h\"",
       "src/game/economy/Economy.cpp:1: the model includes the view: includes game/tutorial/Steps.h"},
      {"src/game/progression/Prestige.cpp", "#include \"game/scene/GameScene.h\"",
       "src/game/progression/Prestige.cpp:1: the model includes the view: includes game/scene/GameScene.h"},
      // The SDK starters are part of the model too.
      {"src/game/services/SocialSdkInit.cpp", "#include \"game/ui/Toast.h\"",
       "src/game/services/SocialSdkInit.cpp:1: the model includes the view: includes game/ui/Toast.h"},
      {"src/game/ui/Row.cpp", "#include \"app/Commands.h\"",
       "src/game/ui/Row.cpp:1: the game includes the app: includes app/Commands.h"},
      {"src/engine/ui/Button.cpp", "#include \"game/core/Game.h\"",
       "src/engine/ui/Button.cpp:1: the engine includes the game or the app: includes game/core/Game.h"},
      // Ways round the quoted form with a path from src/.
      {"src/engine/runtime/Log.cpp", "#include <app/GameSession.h>",
       "src/engine/runtime/Log.cpp:1: our header in angle brackets, not quotes: includes <app/GameSession.h>"},
      {"src/game/ui/Row.cpp", "#include <game/ui/Row.h>",
       "src/game/ui/Row.cpp:1: our header in angle brackets, not quotes: includes <game/ui/Row.h>"},
      {"src/game/core/Game.cpp", "#include \"../ui/GameUI.h\"",
       "src/game/core/Game.cpp:1: relative include, not a path from src/: includes ../ui/GameUI.h"},
      {"src/game/ui/Row.cpp", "#include \"Row.h\"",
       "src/game/ui/Row.cpp:1: relative include, not a path from src/: includes Row.h"},
      // Folders and files outside the rules.
      {"src/game/widgets/Dial.cpp", "", "src/game/widgets: unknown folder: it is in no layer"},
      {"src/engine/physics/Body.h", "", "src/engine/physics: unknown folder: it is in no layer"},
      {"src/tools/Helper.cpp", "", "src/tools: unknown folder: it is in no layer"},
      {"src/game/core/Roster.hpp", "", "src/game/core/Roster.hpp: not a .h or .cpp file"},
      {"src/game/core/Steps.inl", "", "src/game/core/Steps.inl: not a .h or .cpp file"},
      // Downward and sideways includes are what the layers are for; system headers are
      // not ours; the app may group its files in folders.
      {"src/game/ui/GameUI.cpp", "#include \"game/core/Game.h\"", ""},
      {"src/game/scene/Links.cpp", "#include \"game/ui/GameUI.h\"", ""},
      {"src/game/world/Generator.cpp", "#include \"game/economy/Economy.h\"", ""},
      {"src/game/scene/Links.cpp", "#include \"game/services/SocialSdkInit.h\"", ""},
      {"src/app/Main.cpp", "#include \"game/scene/GameScene.h\"", ""},
      {"src/app/window/Keys.cpp", "#include \"app/saves/Backups.h\"", ""},
      {"src/game/ui/Row.cpp", "#include \"engine/BuildConfig.h\"", ""},
      {"src/engine/storage/Store.cpp", "#include <sqlite3.h>\n#include <tsl/ordered_map.h>", ""},
  };
  for (const Case& c : cases) {
    // A new tree for each case, because several cases write the same path, such as
    // src/game/ui/Row.cpp, and one case's file must not answer for another's.
    TemporaryFolder tree;
    WriteFile(tree.Path() / c.File, std::string(c.Text) + "\n");
    const CheckRun run = RunCheckLayers(tree.Path().string());
    // An empty string's first character is its terminating zero, so this is false exactly for the
    // allowed cases.
    if (*c.Finding) {
      EXPECT_EQ(run.Status, 1) << c.File;
      // A search for part of the output, so other lines may stand around the finding. How many
      // findings are counted is tested further down, on a file with two of them.
      EXPECT_NE(run.Output.find(c.Finding), std::string::npos) << c.File << ": " << run.Output;
    } else {
      EXPECT_EQ(run.Status, 0) << c.File << ": " << run.Output;
    }
  }
}

// A pair of folders is one finding however many includes join it, with one include quoted for each
// direction.
TEST(CheckLayers, TwoFoldersThatIncludeEachOtherAreNamedOnceWithAnIncludeEachWay) {
  TemporaryFolder tree;
  WriteFile(tree.Path() / "src/game/core/Game.cpp", "#include \"game/progression/Prestige.h\"\n");
  // A second include from core to progression. A tool that reported the pair for every include
  // would name it twice here.
  WriteFile(tree.Path() / "src/game/core/Roster.cpp", "#include \"game/progression/Managers.h\"\n");
  WriteFile(tree.Path() / "src/game/progression/Prestige.cpp", "#include \"game/core/Game.h\"\n");
  // One way only is a folder standing on another, which is allowed.
  WriteFile(tree.Path() / "src/game/economy/Economy.cpp", "#include \"game/config/Currency.h\"\n");
  const CheckRun run = RunCheckLayers(tree.Path().string());
  EXPECT_EQ(run.Status, 1);
  // The line feed at the end of the expected text matters: it shows that the line stops after one
  // include each way and does not go on to list Managers.h.
  EXPECT_NE(run.Output.find("game/core and game/progression include each other: src/game/core/Game.cpp:1 includes "
                            "game/progression/Prestige.h; src/game/progression/Prestige.cpp:1 includes game/core/Game.h\n"),
            std::string::npos)
      << run.Output;
  // The inner search finds the first mention and the outer one starts a character after it, so any
  // hit is a second mention. With no mention at all this would pass too; the check above is what
  // proves the first. Other findings may appear, since progression including core also goes
  // against the folder order.
  EXPECT_EQ(run.Output.find("include each other", run.Output.find("include each other") + 1), std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("game/config"), std::string::npos) << run.Output;
}

// Read together, the refused cases give the order from the bottom up: support, config, economy,
// world, progression, core. The bot's folder is below core and may include progression. Moving a
// folder in the tool's order means changing the cases here as well.
TEST(CheckLayers, TheModelsFoldersStandInOneOrder) {
  struct Case {
    const char* File;
    // Only the path; the directive and the quotes are added when the file is written, so the same
    // text can be used again in the expected finding.
    const char* Include;
    // The finding, or empty for an include the order allows.
    const char* Finding;
  };
  const Case cases[] = {
      // Upwards in the order, even where nothing includes back.
      {"src/game/world/Generator.cpp", "game/progression/PrestigeShop.h", "game/world is below game/progression"},
      {"src/game/economy/Economy.cpp", "game/world/World.h", "game/economy is below game/world"},
      {"src/game/progression/Prestige.cpp", "game/core/Game.h", "game/progression is below game/core"},
      {"src/game/bot/Bot.cpp", "game/core/Game.h", "game/bot is below game/core"},
      {"src/game/config/Sheets.cpp", "game/economy/Economy.h", "game/config is below game/economy"},
      {"src/game/support/Krel.cpp", "game/config/Currency.h", "game/support is below game/config"},
      // Downwards.
      {"src/game/core/Game.cpp", "game/bot/Bot.h", ""},
      {"src/game/bot/Bot.cpp", "game/progression/Managers.h", ""},
      {"src/game/progression/Managers.cpp", "game/world/World.h", ""},
      {"src/game/economy/Economy.cpp", "game/support/NumberText.h", ""},
  };
  for (const Case& c : cases) {
    TemporaryFolder tree;
    WriteFile(tree.Path() / c.File, "#include \"" + std::string(c.Include) + "\"\n");
    const CheckRun run = RunCheckLayers(tree.Path().string());
    if (*c.Finding) {
      EXPECT_EQ(run.Status, 1) << c.File;
      // For the first case the pieces join to "src/game/world/Generator.cpp:1: the model's folders
      // stand in one order, and game/world is below game/progression: includes
      // game/progression/PrestigeShop.h".
      EXPECT_NE(run.Output.find(std::string(c.File) + ":1: the model's folders stand in one order, and " + c.Finding +
                                ": includes " + c.Include),
                std::string::npos)
          << c.File << ": " << run.Output;
    } else {
      EXPECT_EQ(run.Status, 0) << c.File << ": " << run.Output;
    }
  }
}

TEST(CheckLayers, CountsEveryFindingAndReadsIndentedIncludes) {
  TemporaryFolder tree;
  WriteFile(tree.Path() / "src/game/core/Game.cpp",
            "#include \"game/core/Game.h\"\n"
            "  #  include \"game/ui/GameUI.h\"\n"
            "// #include \"game/ui/Modal.h\" is only a comment\n"
            "#include \"game/ui/Modal.h\"\n");
  const CheckRun run = RunCheckLayers(tree.Path().string());
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Output.find("Game.cpp:2: the model includes the view: includes game/ui/GameUI.h"), std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("Game.cpp:4: the model includes the view: includes game/ui/Modal.h"), std::string::npos)
      << run.Output;
  EXPECT_EQ(run.Output.find("Game.cpp:3"), std::string::npos) << run.Output;
  // The total must agree with the lines printed: neither the allowed include nor the comment adds
  // to it.
  EXPECT_NE(run.Output.find("2 finding(s)"), std::string::npos) << run.Output;
}

// A root without src gets an exit code of its own, 2, so a mistyped path is neither a pass (0) nor
// a broken rule (1).
TEST(CheckLayers, AFolderWithoutSourcesIsAUsageError) {
  TemporaryFolder empty;
  const CheckRun run = RunCheckLayers(empty.Path().string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Output.find("no src folder"), std::string::npos) << run.Output;
}

}  // namespace
