// The balance bot buying in the window saves its purchases at the end of their frame, as
// every other buyer does: `crafter play --autoplay` killed with SIGKILL right after the log
// says a purchase was saved restarts on a store that holds that purchase.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../app/ShellCommand.h"
#include "Figures.h"
#include "engine/base/Clock.h"
#include "engine/storage/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

struct LoggedSave {
  double Shutdown = 0;
  int Levels = 0;
};

std::vector<LoggedSave> LoggedSaves(const fs::path& log) {
  std::vector<LoggedSave> saves;
  std::ifstream in(log);
  const std::string marker = "Autosave: saved at ";
  for (std::string line; std::getline(in, line);) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    std::istringstream words(line.substr(at + marker.size()));
    LoggedSave save;
    std::string with;
    if (words >> save.Shutdown >> with >> save.Levels) saves.push_back(save);
  }
  return saves;
}

TEST(BotPurchaseKillTest, ABotPurchaseSurvivesAKillRightAfterItsFrame) {
  if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "Skipped: no xvfb-run to give the window a display";
  const fs::path root = fs::temp_directory_path() / ("crafter-bot-kill-" + std::to_string(::getpid()));
  constexpr int Trials = 3;
  int survived = 0;
  for (int trial = 0; trial < Trials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const fs::path data = root / std::to_string(trial);
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string log = (data / "crafter.log").string();
    // A new game owns its two starting generators at level 1 and saves on its own only after
    // the 30 s interval, so a save within seconds that holds more levels is the frame of the
    // bot's first purchases. The kill follows it at once.
    const double started = engine::SystemClock().UtcSecondsNow();
    const std::string script = "ASAN_OPTIONS=detect_leaks=0 " + std::string(CRAFTER_BINARY) + " play --autoplay --data-dir " +
                               data.string() + " > " + (data / "out.txt").string() +
                               " 2>&1 & game=$!; i=0; n=0; while [ ${n:-0} -lt 1 ] && [ $i -lt 1200 ]; do "
                               "sleep 0.01; i=$((i+1)); n=$(grep -c \"Autosave: saved at\" " + log +
                               " 2>/dev/null); done; kill -KILL $game; wait $game";
    testing_shell::RunShell("xvfb-run -a sh -c '" + script + "' 2>&1");
    const std::vector<LoggedSave> saves = LoggedSaves(log);
    ASSERT_FALSE(saves.empty()) << "nothing was saved in 12 s";
    EXPECT_GT(saves.front().Levels, 2) << "the first save holds the bot's purchase";
    EXPECT_LT(saves.front().Shutdown - started, 25) << "a purchase's save, not the interval's";
    auto store = engine::SqlitePreferenceStore::Open((data / "preferences.sqlite").string(),
                                                     engine::SqlitePreferenceStore::Access::ReadOnly);
    ASSERT_TRUE(store.Store) << store.Error;
    int levels = 0;
    for (const auto& [key, value] : store.Store->Values()) {
      if (key.size() > 6 && key.ends_with("_Level")) levels += store.Store->GetInt(key);
    }
    // The store holds the purchase's save, or one made after it before the kill landed.
    EXPECT_GE(levels, saves.back().Levels);
    if (levels >= saves.back().Levels && saves.back().Levels > 2) ++survived;
  }
  reliability::ReportFigure("bot-purchase-kills", std::to_string(survived) + " of " + std::to_string(Trials) +
                                                      " kills right after a bot purchase kept it");
  fs::remove_all(root);
}

}  // namespace
