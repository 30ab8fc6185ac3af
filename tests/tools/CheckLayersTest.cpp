// tools/check-layers: it names every upward include of a small fixture tree, one line each,
// and fails on them; it passes the repository as it stands.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "../game/GameTestSupport.h"

namespace {

using game::testing::TemporaryFolder;
using game::testing::WriteFile;

// Status stays -1 when the command could not be started or did not exit normally, so such a run
// matches none of the codes the tests expect (0, 1 and 2).
struct CheckRun {
  int Status = -1;
  std::string Output;
};

// The root goes to the shell inside single quotes, so a path with spaces stays one argument, but
// it must not contain a single quote itself. The 2>&1 folds the error stream into Output, so a
// test finds a message whichever stream the tool wrote it to.
CheckRun RunCheckLayers(const std::string& root) {
  const std::string command = std::string(CRAFTER_SOURCE_DIR) + "/tools/check-layers '" + root + "' 2>&1";
  CheckRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.Output += buffer;
  // pclose waits for the command and returns a wait status, not the exit code: on Linux an exit
  // with 1 arrives here as 256, hence the decoding below. The output is read to its end first,
  // since closing the pipe early could end the tool with SIGPIPE.
  const int status = pclose(pipe);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(CheckLayers, TheRepositoryHasNoUpwardInclude) {
  const CheckRun run = RunCheckLayers(CRAFTER_SOURCE_DIR);
  EXPECT_EQ(run.Status, 0) << run.Output;
}

TEST(CheckLayers, EveryUpwardIncludeIsNamedOnItsOwnLine) {
  struct Case {
    const char* File;
    const char* Include;
    const char* Finding;  // empty: allowed
  };
  const Case cases[] = {
      {"src/game/core/Game.cpp", "game/ui/GameUI.h", "src/game/core/Game.cpp:1: the model includes the view: includes game/ui/GameUI.h"},
      {"src/game/bot/Bot.h", "game/effects/Spray.h", "src/game/bot/Bot.h:1: the model includes the view: includes game/effects/Spray.h"},
      {"src/game/economy/Economy.cpp", "game/tutorial/Steps.h", "src/game/economy/Economy.cpp:1: the model includes the view: includes game/tutorial/Steps.h"},
      {"src/game/progression/Prestige.cpp", "game/scene/GameScene.h", "src/game/progression/Prestige.cpp:1: the model includes the view: includes game/scene/GameScene.h"},
      {"src/game/ui/Row.cpp", "app/Commands.h", "src/game/ui/Row.cpp:1: the game includes the app: includes app/Commands.h"},
      {"src/engine/ui/Button.cpp", "game/core/Game.h", "src/engine/ui/Button.cpp:1: the engine includes the game or the app: includes game/core/Game.h"},
      // Downward and sideways includes are what the layers are for.
      {"src/game/ui/GameUI.cpp", "game/core/Game.h", ""},
      {"src/game/scene/Links.cpp", "game/ui/GameUI.h", ""},
      {"src/game/core/Generator.cpp", "game/economy/Economy.h", ""},
      {"src/app/Main.cpp", "game/scene/GameScene.h", ""},
  };
  for (const Case& c : cases) {
    // Each case gets its own tree with a single file, so the exit status judges that one include
    // alone.
    TemporaryFolder tree;
    // The include is the file's first line, which is why every expected finding carries ":1:".
    WriteFile(tree.Path() / c.File, std::string("#include \"") + c.Include + "\"\n");
    const CheckRun run = RunCheckLayers(tree.Path().string());
    if (*c.Finding) {
      EXPECT_EQ(run.Status, 1) << c.File;
      // The added newline pins the end of the finding: extra text after the included path would
      // fail the case.
      EXPECT_NE(run.Output.find(std::string(c.Finding) + "\n"), std::string::npos) << run.Output;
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
  EXPECT_NE(run.Output.find("2 upward include(s)"), std::string::npos) << run.Output;
}

// Status 2 keeps a mistyped root apart from both a passing tree (0) and one with findings (1).
TEST(CheckLayers, AFolderWithoutSourcesIsAUsageError) {
  TemporaryFolder empty;
  const CheckRun run = RunCheckLayers(empty.Path().string());
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Output.find("no src folder"), std::string::npos) << run.Output;
}

}  // namespace
