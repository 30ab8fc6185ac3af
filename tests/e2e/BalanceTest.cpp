// The balance the whole-loop bot was tuned to (its sheets in tests/data/loop), as it plays it
// for a day of game time on the real, headless game: the first purchase within 2 minutes, five generators within the first
// hour, every generator within 24 hours (but those the content's guide names as out of the
// bot's reach), and never more than 2 hours between two purchases.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/SimCommand.h"
#include "engine/BuildConfig.h"
#include "engine/base/Log.h"
#include "LoopContent.h"

namespace app {
namespace {

// The ids the content's guide lists on its line "Unreachable by design: ..." ("none" for none).
std::vector<std::string> UnreachableByDesign() {
  std::ifstream guide(std::filesystem::path(engine::build::ContentDirectory) / "README.md");
  const std::string marker = "Unreachable by design:";
  for (std::string line; std::getline(guide, line);) {
    if (line.rfind(marker, 0) != 0) continue;
    std::vector<std::string> ids;
    std::istringstream list(line.substr(marker.size()));
    for (std::string id; std::getline(list, id, ',');) {
      id.erase(0, id.find_first_not_of(" `."));
      id.erase(id.find_last_not_of(" `.") + 1);
      if (!id.empty() && id != "none") ids.push_back(id);
    }
    return ids;
  }
  ADD_FAILURE() << "content/README.md has no line starting with \"" << marker << "\"";
  return {};
}

TEST(Balance, TheLoopSheetsPlayThroughInADayOfGameTime) {
  if (CRAFTER_SANITIZED_BUILD) {
    // The balance is a property of the sheets, which the plain build checks. Under the
    // sanitizers a whole day of game time takes many minutes and runs no code that the
    // hour-long runs of the sim's own tests leave out.
    GTEST_SKIP() << "a day of game time is checked by the plain build";
  }
  game::testing::TemporaryFolder folder;
  SimSettings settings;
  settings.ContentDirectory = MakeLoopContent(folder.Path()).string();
  engine::LogCapture log;
  Simulation run(settings);
  ASSERT_TRUE(run.Started()) << run.StartError();
  run.RunUntil(24 * 3600.0);

  const std::vector<SimPurchase>& purchases = run.Purchases();
  ASSERT_FALSE(purchases.empty());
  EXPECT_LE(purchases.front().GameSeconds, 120) << "first purchase: " << purchases.front().GeneratorId;

  const int ownedAtStart = purchases.front().GeneratorCount - 1;
  double fiveOwnedAt = -1;
  for (const SimPurchase& purchase : purchases) {
    if (purchase.GeneratorCount >= 5) {
      fiveOwnedAt = purchase.GameSeconds;
      break;
    }
  }
  if (ownedAtStart < 5) {
    ASSERT_GE(fiveOwnedAt, 0) << "five generators are never owned";
    EXPECT_LE(fiveOwnedAt, 3600);
  }

  std::vector<std::string> notOwned = run.NotOwned();
  std::vector<std::string> unreachable = UnreachableByDesign();
  std::sort(notOwned.begin(), notOwned.end());
  std::sort(unreachable.begin(), unreachable.end());
  EXPECT_EQ(notOwned, unreachable) << "after 24 hours, exactly the generators the guide calls unreachable are not owned";

  double previous = 0;
  std::string previousId = "the start";
  for (const SimPurchase& purchase : purchases) {
    EXPECT_LE(purchase.GameSeconds - previous, 7200) << "from " << previousId << " to " << purchase.GeneratorId;
    previous = purchase.GameSeconds;
    previousId = purchase.GeneratorId;
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a day of play logs no error";
}

}  // namespace
}  // namespace app
