// The welcome-back dialog as the scene fills it: the sentence, then the time away, how much
// of it counted and what the goods are worth.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ScreenWorld.h"
#include "ScreenHarness.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Label.h"
#include "game/core/Game.h"
#include "game/support/NumberText.h"
#include "game/ui/Modal.h"

namespace game {
namespace {

using testing::ScreenHarness;

std::string MoreAfterAway(double secondsAway) {
  auto store = testing::StoreWithLevels({{"wood", 20}});
  store->SetString(Game::ClosedGameTimeKey, NumberText::RoundTrip(testing::GameHarness::StartUtc - secondsAway));
  ScreenHarness screen(engine::build::ContentDirectory, std::move(store));
  screen.Frames(5);
  EXPECT_TRUE(screen.TheGame().IdleProgressModal->IsOpen());
  engine::SceneObject* more = screen.Engine().GetScene().Find("IdleProgressDialog/Panel/More");
  return more ? more->GetComponent<engine::Label>()->Text : "(no line)";
}

TEST(WelcomeBack, SaysHowLongTheCapAndTheWorth) {
  struct Case {
    double SecondsAway;
    const char* Expected;
    const char* Why;
  };
  const Case cases[] = {
      {2 * 3600 + 5 * 60, "Away 2 h 05 min, all of it counted.", "under the cap, all counts"},
      {30 * 3600, "Away 1 d 6 h; crafters work at most 6 h 00 min unattended, so 6 h 00 min counted.",
       "over the cap, said plainly"},
  };
  for (const Case& test : cases) {
    engine::LogCapture capture;
    const std::string more = MoreAfterAway(test.SecondsAway);
    EXPECT_EQ(more.rfind(test.Expected, 0), 0u) << test.Why << ": " << more;
    EXPECT_NE(more.find("\nWorth <sprite name=vimble> "), std::string::npos) << more;
    EXPECT_NE(more.find(" at sale value."), std::string::npos) << more;
    EXPECT_EQ(more.find("Worth <sprite name=vimble> 0 "), std::string::npos) << "wood was made and sells: " << more;
  }
}

}  // namespace
}  // namespace game
