// The autosave: every interval of play and at the end of a frame with a purchase, the whole
// save chain reaches the store; the interval is a preference kept within its bounds.
#include "game/core/Autosave.h"

#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "game/support/NumberText.h"

namespace game {
namespace {

using testing::SmallWorldContent;

// The real scene with the autosave on, as the window's game runs it, on a store in memory
// that counts its saves.
class AutosavedGame {
 public:
  explicit AutosavedGame(const std::string& content, int storedInterval = 0)
      : clock(std::make_shared<engine::FakeClock>(testing::GameHarness::StartUtc)) {
    auto store = std::make_unique<engine::MemoryPreferenceStore>();
    if (storedInterval > 0) store->SetInt(Autosave::IntervalKey, storedInterval);
    engine::EngineOptions options;
    options.TimeSource = clock;
    options.Preferences = std::move(store);
    options.ContentDirectory = content;
    engineInstance = std::make_unique<engine::Engine>(std::move(options));
    GameSceneOptions scene{content};
    scene.Presentation = ScenePresentation::None;
    scene.Autosave = true;
    game = BuildGameScene(*engineInstance, scene);
    auto found = engineInstance->GetScene().FindComponents<Autosave>();
    autosave = found.empty() ? nullptr : found.front();
  }

  void Frame(double seconds) {
    clock->Advance(seconds);
    engineInstance->RunFrame(seconds);
  }
  engine::PreferenceStore& Store() { return engineInstance->GetPreferences(); }
  Game& TheGame() { return *game; }
  Autosave& TheAutosave() { return *autosave; }
  double Now() const { return clock->UtcSecondsNow(); }

 private:
  std::shared_ptr<engine::FakeClock> clock;
  std::unique_ptr<engine::Engine> engineInstance;
  engine::Ref<Game> game;
  Autosave* autosave = nullptr;
};

double StoredShutdown(const engine::PreferenceStore& store) {
  double value = 0;
  EXPECT_TRUE(NumberText::TryParseStoredDouble(store.GetString(Game::ClosedGameTimeKey), value));
  return value;
}

}  // namespace

TEST(Autosave, TheStoredIntervalIsKeptWithinItsBounds) {
  struct Case {
    int Stored;  // 0: nothing stored
    int Interval;
    bool Warned;
  } cases[] = {
      {0, 30, false},    // the default
      {10, 10, false},   // the shortest
      {300, 300, false}, // the longest
      {120, 120, false},
      {5, 10, true},     // too short: a save every frame would wear the disk
      {-1, 10, true},
      {301, 300, true},  // too long: a crash would cost more than five minutes
  };
  for (const Case& c : cases) {
    engine::LogCapture capture;
    engine::MemoryPreferenceStore store;
    if (c.Stored != 0) store.SetInt(Autosave::IntervalKey, c.Stored);
    EXPECT_EQ(Autosave::ReadInterval(store), c.Interval) << c.Stored;
    EXPECT_EQ(capture.Lines().size(), c.Warned ? 1u : 0u) << c.Stored;
  }
}

TEST(Autosave, SavesTheWholeChainEveryIntervalOfPlay) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  AutosavedGame play(content.Path(), 10);
  ASSERT_FALSE(play.TheGame().StartupFailed()) << play.TheGame().StartupError();
  ASSERT_EQ(play.TheAutosave().IntervalSeconds(), 10);
  const int before = play.Store().SaveCount();
  for (int second = 1; second < 10; ++second) play.Frame(1);
  EXPECT_EQ(play.Store().SaveCount(), before) << "nothing is written before the interval has passed";
  play.Frame(1);
  EXPECT_EQ(play.Store().SaveCount(), before + 1);
  EXPECT_EQ(play.TheAutosave().AutosaveCount(), 1);
  // The shutdown time is the autosave's: a crash now counts as leaving the game then.
  EXPECT_EQ(StoredShutdown(play.Store()), play.Now());
  for (int second = 0; second < 10; ++second) play.Frame(1);
  EXPECT_EQ(play.TheAutosave().AutosaveCount(), 2);
}

TEST(Autosave, APurchaseIsWrittenAtTheEndOfItsFrameNotInsideTheStep) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  AutosavedGame play(content.Path(), 300);
  play.Frame(0.1);
  play.TheGame().Economy->Deposit("vimble", 1000);
  int savesAtPurchase = -1;
  engine::Connection watch =
      play.TheGame().PurchaseMade.Connect([&] { savesAtPurchase = play.Store().SaveCount(); });
  const int before = play.Store().SaveCount();
  ASSERT_TRUE(play.TheGame().Purchase("wood"));
  EXPECT_EQ(savesAtPurchase, before) << "the purchase itself writes nothing";
  const int level = play.TheGame().Generators.at("wood")->CurrentLevel();
  play.Frame(0.1);
  EXPECT_EQ(play.Store().SaveCount(), before + 1);
  EXPECT_EQ(play.Store().GetInt(Game::LevelKey("wood")), level);
  play.Frame(0.1);
  EXPECT_EQ(play.Store().SaveCount(), before + 1) << "one purchase, one save";
}

// The bot buys through the player's own purchase, so what it bought in a frame is in the
// save at the end of that frame, as a press would be.
TEST(Autosave, TheBotsPurchasesAreWrittenAtTheEndOfTheirFrame) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  AutosavedGame play(content.Path(), 300);
  play.Frame(0.1);
  play.TheGame().Economy->Deposit("vimble", 1000);
  play.TheGame().Bot.Enabled = true;
  int framesWithPurchases = 0;
  for (int frame = 0; frame < 20; ++frame) {
    const std::size_t before = play.TheGame().Bot.Events().size();
    play.Frame(0.1);
    if (play.TheGame().Bot.Events().size() > before) ++framesWithPurchases;
    for (const auto& generator : play.TheGame().GeneratorsList) {
      EXPECT_EQ(play.Store().GetInt(Game::LevelKey(generator->Id())), generator->CurrentLevel())
          << generator->Id() << " after frame " << frame;
    }
  }
  EXPECT_GT(framesWithPurchases, 0) << "the bot bought something to save";
}

TEST(Autosave, ANewIntervalIsStoredAndCountsFromNow) {
  engine::LogCapture quiet;
  SmallWorldContent content;
  AutosavedGame play(content.Path());
  EXPECT_EQ(play.TheAutosave().IntervalSeconds(), Autosave::DefaultIntervalSeconds);
  play.Frame(25);
  play.TheAutosave().SetIntervalSeconds(1000);
  EXPECT_EQ(play.TheAutosave().IntervalSeconds(), Autosave::MaximumIntervalSeconds);
  EXPECT_EQ(play.Store().GetInt(Autosave::IntervalKey), Autosave::MaximumIntervalSeconds);
  play.Frame(10);
  EXPECT_EQ(play.TheAutosave().AutosaveCount(), 0);
}

}  // namespace game
