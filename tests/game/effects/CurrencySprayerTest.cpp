// The currency spray: how many icons a sale shows, what each icon does on its way to the
// money counter, and that every icon is back in the pool when its flight is over.

#include "game/effects/CurrencySprayer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../scene/ScreenHarness.h"
#include "EffectsWorld.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldSprite.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/GameUI.h"
#include "game/ui/GeneratorEntry.h"

namespace game {
namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
using testing::EffectsWorld;
using testing::SmallWorldContent;

// The two z values differ on purpose, so that a test can tell which of them an icon keeps during
// its flight.
const Vector3 Start{-1, -2, 0.5f};
const Vector3 End{1.5f, 4, 0};

// Members are built in the order they are declared: the log capture exists before the world starts
// up, and the content must come before the world, whose constructor takes its path.
class CurrencySprayerTest : public ::testing::Test {
 protected:
  CurrencySprayerTest() : world(content.Path()) {}

  // Writes the account directly instead of depositing, so the balance is exactly the given number
  // whatever was there before.
  void SetMoney(double balance) { world.TheGame().Economy->Account[Economy::MoneyCurrency] = balance; }
  // Idle icons stay children of the pool's container just as flying ones do, so the active flag is
  // what tells them apart.
  std::vector<Ref<SceneObject>> ActiveIcons() {
    std::vector<Ref<SceneObject>> active;
    SceneObject& container = *world.IconPool().Parent;
    for (int i = 0; i < container.ChildCount(); ++i) {
      if (container.GetChild(i).ActiveSelf()) active.emplace_back(container.GetChild(i));
    }
    return active;
  }
  // Every flight takes the same time, so the timeline can be checked frame by frame.
  void FixTimes(float springSeconds, float flightSeconds) {
    // With equal bounds there is only one spring time and one flight time to pick.
    CurrencySprayer& sprayer = world.Sprayer();
    sprayer.MinSprayCircleTime = sprayer.MaxSprayCircleTime = springSeconds;
    sprayer.MinTargetMoveTime = sprayer.MaxTargetMoveTime = flightSeconds;
  }

  engine::LogCapture capture;
  SmallWorldContent content;
  EffectsWorld world;
};

TEST_F(CurrencySprayerTest, StartUpPreparesThirtyIconsAndPublishesThePool) {
  ASSERT_FALSE(world.TheGame().StartupFailed()) << world.TheGame().StartupError();
  EXPECT_EQ(world.FreeIcons(), 30);
  EXPECT_EQ(SceneObjectPool::Instance, &world.ThePool());
  EXPECT_EQ(world.TheGame().Pool, &world.ThePool());
  // Objects holds the icons that are free, so an icon in it must be inactive but already carry its
  // sprite.
  for (const Ref<SceneObject>& icon : world.IconPool().Objects) {
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_NE(icon->GetComponent<engine::WorldSprite>(), nullptr);
  }
}

TEST_F(CurrencySprayerTest, TheIconCountFollowsTheShareOfTheMoneyBalance) {
  struct Case {
    double Balance;  // money after the sale's deposit
    double Earned;
    int Threshold;  // NumEarnedBeforeUsePercentOfBalance
    int Icons;
    const char* Why;
  };
  // The threshold is compared with the balance, not with the amount earned: 29.99 earned at a
  // balance of 9.99 stays under 10 and gives 29, while 1 earned at a balance of 10 reaches it and
  // gives 7. In the last row 3 / 0 has no finite share, so the count is set to that of 100 %.
  const Case cases[] = {
      {5, 7.9, 10, 7, "below the threshold the amount earned is the count, truncated"},
      {9.99, 29.99, 10, 29, "still below the threshold"},
      {100, 30, 10, 11, "30 % of the balance: 5 + 20 x 0.3 = 11"},
      {10, 1, 10, 7, "at the threshold the share rule applies: 5 + 20 x 0.1"},
      {1000, 1, 10, 5, "a tiny share gives the count at 0 %"},
      {100, 100, 10, 25, "the whole balance gives the count at 100 %"},
      {10, 30, 10, 30, "a share of 300 % is not clamped, and HardMax caps 65"},
      {5, 45, 10, 30, "HardMax caps the amount earned too"},
      {5, 1e300, 10, 30, "a huge amount is capped, never overflowed"},
      {5, 0.5, 10, 0, "less than one unit earned shows nothing"},
      {0, 3, 0, 25, "a balance of 0 at a threshold of 0 counts as the whole balance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    world.Sprayer().NumEarnedBeforeUsePercentOfBalance = c.Threshold;
    EXPECT_EQ(world.Sprayer().IconCount(c.Balance, c.Earned), c.Icons);

    SetMoney(c.Balance);
    // No case shows more than the 30 icons made at start-up, and each case waits for its flights
    // to end. The pool therefore never grows here; new batches would add free icons and spoil the
    // subtraction below.
    const int freeBefore = world.FreeIcons();
    capture.Clear();
    world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, c.Earned);
    // The list holds the icons of the latest spray only. The case that shows nothing follows one
    // that shows 30, so a list that was not emptied would fail here.
    EXPECT_EQ(static_cast<int>(world.Sprayer().poolObjectsNonAlloc.size()), c.Icons);
    EXPECT_EQ(static_cast<int>(ActiveIcons().size()), c.Icons);
    EXPECT_EQ(freeBefore - world.FreeIcons(), c.Icons);
    EXPECT_TRUE(capture.Lines().empty()) << "a count of 0 is quiet too";
    world.Play(1.5);  // the longest spring and flight take 1.3 s
    EXPECT_EQ(world.FreeIcons(), freeBefore) << "every icon is back after its flight";
  }
}

TEST_F(CurrencySprayerTest, TheCountUsesTheMoneyBalanceWhateverTheCurrencyShown) {
  SetMoney(100);
  world.TheGame().Economy->Account["wood"] = 1;
  // A wood balance of 1 would give 30 icons under either rule, so 11 can only come from the 100 in
  // money: 5 + 20 x 0.3.
  world.Sprayer().Spray("wood", Start, End, 30);
  EXPECT_EQ(world.Sprayer().poolObjectsNonAlloc.size(), 11u);
}

TEST_F(CurrencySprayerTest, NothingEarnedIsAWarningAndShowsNothing) {
  // NaN compares false with every number, so it needs its own case beside zero and a negative
  // amount; all three must end in the same single warning.
  for (double earned : {0.0, -4.0, std::nan("")}) {
    SCOPED_TRACE(earned);
    capture.Clear();
    world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, earned);
    EXPECT_EQ(capture.Messages(engine::LogLevel::Warning),
              std::vector<std::string>{"Spray called with currencyCount < 0"});
    EXPECT_TRUE(ActiveIcons().empty());
    EXPECT_EQ(world.FreeIcons(), 30);
  }
}

TEST_F(CurrencySprayerTest, AnIconSpringsOutThenFliesToTheTargetAndFadesAsItArrives) {
  // Spring 0.25 s, flight 0.5 s, fade over the last half of the flight: 0.5 s to 0.75 s.
  FixTimes(0.25f, 0.5f);
  world.Sprayer().StartFadePercentage = 0.5f;
  // A balance of 5 is below the default threshold, so 3 earned shows 3 icons; the share rule would
  // give 5 + 20 x 0.6 = 17.
  SetMoney(5);
  world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, 3);
  std::vector<Ref<SceneObject>> icons = world.Sprayer().poolObjectsNonAlloc;
  ASSERT_EQ(icons.size(), 3u);
  const auto& vimble = *world.TheGame().Configs->Currencies.at(Economy::MoneyCurrency);
  // Without this check, the sprite comparison below could pass with two empty icons.
  ASSERT_TRUE(vimble.Icon);

  for (const Ref<SceneObject>& icon : icons) {
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(icon->Position(), Start);
    EXPECT_EQ(icon->LocalScale(), (Vector3{0, 0, 0}));
    const auto& sprite = *icon->GetComponent<engine::WorldSprite>();
    EXPECT_EQ(sprite.Sprite, vimble.Icon);
    EXPECT_EQ(sprite.Color, engine::Color::White());
  }

  // The end of the spring. Where in the circle an icon lands is not fixed, so only its distance
  // from the start is checked, with a little room for float rounding.
  world.Play(0.25);
  for (const Ref<SceneObject>& icon : icons) {
    const Vector3 at = icon->Position();
    EXPECT_LE(std::hypot(at.X - Start.X, at.Y - Start.Y), world.Sprayer().SprayCircleRange + 1e-5f)
        << "sprung into the circle around the start";
    EXPECT_FLOAT_EQ(at.Z, Start.Z);
    EXPECT_FLOAT_EQ(icon->LocalScale().X, world.Sprayer().TargetScale);
  }

  // Now at 0.5 s, exactly where the fade begins: 0.25 s of spring plus half of the 0.5 s flight.
  // Alpha must still be 1.
  world.Play(0.25);
  for (const Ref<SceneObject>& icon : icons) {
    EXPECT_EQ(icon->GetComponent<engine::WorldSprite>()->Color.A, 1) << "no fade before its start";
  }
  // At 0.625 s the fade is half over. Only the open range is checked, so the test does not depend
  // on the shape of the fade.
  world.Play(0.125);
  for (const Ref<SceneObject>& icon : icons) {
    const float alpha = icon->GetComponent<engine::WorldSprite>()->Color.A;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    EXPECT_TRUE(icon->ActiveSelf()) << "still flying";
  }

  // At 0.75 s the flight ends and the icons go back. They keep their last position, scale and
  // alpha of 0 while idle, so the next spray has to set these anew.
  world.Play(0.125);
  EXPECT_EQ(world.FreeIcons(), 30);
  for (const Ref<SceneObject>& icon : icons) {
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(icon->GetParent(), world.IconPool().Parent.Get());
    const Vector3 at = icon->Position();
    EXPECT_FLOAT_EQ(at.X, End.X);
    EXPECT_FLOAT_EQ(at.Y, End.Y);
    EXPECT_FLOAT_EQ(at.Z, Start.Z) << "z keeps the start's";
    EXPECT_FLOAT_EQ(icon->LocalScale().X, world.Sprayer().TargetScale);
    EXPECT_EQ(icon->GetComponent<engine::WorldSprite>()->Color.A, 0);
  }
}

TEST_F(CurrencySprayerTest, AReusedIconStartsFreshAfterAnEarlierFlight) {
  FixTimes(0.25f, 0.5f);
  SetMoney(5);
  world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, 1);
  Ref<SceneObject> icon = world.Sprayer().poolObjectsNonAlloc.at(0);
  world.Play(1);
  ASSERT_FALSE(icon->ActiveSelf());

  // Start and target are swapped, so arriving at Start cannot be left over from the first flight.
  // The colour check matters because that flight left the icon at alpha 0.
  world.Sprayer().Spray(Economy::MoneyCurrency, End, Start, 1);
  ASSERT_EQ(world.Sprayer().poolObjectsNonAlloc.at(0), icon) << "the icon returned last comes out first";
  EXPECT_EQ(icon->GetComponent<engine::WorldSprite>()->Color, engine::Color::White());
  EXPECT_EQ(icon->Position(), End);
  world.Play(1);
  EXPECT_FLOAT_EQ(icon->Position().X, Start.X);
  EXPECT_FLOAT_EQ(icon->Position().Y, Start.Y);
}

TEST_F(CurrencySprayerTest, OverlappingSpraysGrowThePoolByWholeBatches) {
  SetMoney(5);
  world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, 25);
  // Short enough that all 25 icons are still out when the second spray asks for 17.
  world.Play(0.125);
  world.Sprayer().Spray(Economy::MoneyCurrency, Start, End, 17);
  EXPECT_EQ(ActiveIcons().size(), 42u);
  EXPECT_EQ(world.FreeIcons(), 8) << "the last 5, then two batches of 10 for the other 12";
  world.Play(1.5);
  // The pool does not shrink again: icons added for a busy moment stay free for later sprays.
  EXPECT_EQ(world.FreeIcons(), 50) << "the 30 made at start-up and both batches";
  EXPECT_TRUE(ActiveIcons().empty());
}

TEST_F(CurrencySprayerTest, AnUnknownCurrencyReportsTheLookupAndGivesTheIconsBack) {
  SetMoney(5);
  // With a known currency this would show 4 icons. The failed lookup must be logged once and leave
  // no icon active or missing from the pool.
  world.Sprayer().Spray("gold", Start, End, 4);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error),
            std::vector<std::string>{"Error getting value from dictionary. Key: gold"});
  EXPECT_TRUE(ActiveIcons().empty());
  EXPECT_EQ(world.FreeIcons(), 30);
}

TEST(CurrencySpraySale, ASoldStockFliesFromTheSellButtonToTheMoneyCounter) {
  engine::LogCapture capture;
  SmallWorldContent content;
  auto store = std::make_unique<engine::MemoryPreferenceStore>();
  // Set before the harness is built, because the store is handed over to it on construction.
  store->SetInt(TutorialManager::FinishedTutorialKey, 1);  // the sell button is shown from the start
  testing::ScreenHarness screen(content.Path(), std::move(store));
  ASSERT_FALSE(screen.TheGame().StartupFailed()) << screen.TheGame().StartupError();
  // 50 wood at 1 each on top of the 10 to start with: 50 / 60 of the balance, 5 + 20 x 0.833.
  screen.TheEconomy().Account["wood"] = 50;
  screen.Frames(2);  // the row takes in the stock and offers the sale
  CurrencySprayer& sprayer = *screen.TheGame().CurrencySprayer;
  // Both positions are taken before the press, while the row still offers the sale.
  const Vector3 from = screen.UI().AllGenerators.at("wood")->SellButtonRoot->GetSceneObject().Position();
  const Vector3 to = screen.UI().VimbleSprayLerpTarget->GetSceneObject().Position();

  ASSERT_TRUE(screen.Press("Row_wood/Card/SellButton")) << ::testing::PrintToString(capture.Messages(engine::LogLevel::Warning));
  std::vector<Ref<SceneObject>> icons = sprayer.poolObjectsNonAlloc;
  // The share works out at 5 + 16.67 = 21.67, and the fraction is dropped.
  ASSERT_EQ(icons.size(), 21u);
  for (const Ref<SceneObject>& icon : icons) EXPECT_EQ(icon->Position(), from);

  screen.Frames(90);  // 1.5 s, longer than the longest spring and flight
  for (const Ref<SceneObject>& icon : icons) {
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_NEAR(icon->Position().X, to.X, 1e-4f);
    EXPECT_NEAR(icon->Position().Y, to.Y, 1e-4f);
  }
  // The 21 icons fitted into the 30 made at start-up, so exactly 30 are free again: none lost and
  // no batch added.
  EXPECT_EQ(screen.TheGame().Pool->FindPool(sprayer.CurrencyObjectTemplate)->Objects.size(), 30u);
}

}  // namespace
}  // namespace game
