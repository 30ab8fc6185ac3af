// The object pool: batches of ten, last in first out, inactive objects under the container,
// and the error lines for templates that have no pool.

#include "game/effects/SceneObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace game {
namespace {

using engine::Ref;
using engine::SceneObject;

// Counts how many instances the template has built, so tests see exactly when the pool grows.
struct CoinRecipe {
  // Counts builds across all templates made from this recipe and is not reset, so a test compares
  // it with the total made since the recipe was created.
  int Built = 0;
  engine::Template Make(const std::string& name = "Coin") {
    // The build step captures the recipe's address, so the recipe must stay in place for as long
    // as one of its templates may still build instances. The fixture declares coins before coin
    // for that reason.
    return engine::Template(name, [this](SceneObject&) { ++Built; });
  }
};

// Member order matters: each initializer uses the members above it. The holder and the pool are
// references into the engine's scene, so they are valid only while engine lives.
class SceneObjectPoolTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  SceneObject& holder = engine.GetScene().CreateObject("Effects");
  SceneObjectPool& pool = holder.AddComponent<SceneObjectPool>();
  CoinRecipe coins;
  engine::Template coin = coins.Make();

  // Dereferences what FindPool returns, so call it, like Container below, only for a template that
  // has been prepared.
  int FreeCount(const engine::Template& recipe) const { return static_cast<int>(pool.FindPool(recipe)->Objects.size()); }
  SceneObject& Container(const engine::Template& recipe) const { return *pool.FindPool(recipe)->Parent; }
};

TEST_F(SceneObjectPoolTest, PrepareMakesInactiveInstancesUnderAContainerAtTheWorldOrigin) {
  // The pool's own object is moved and scaled: the container must still sit at the origin
  // with unit world scale, because the spray reads free icons' local coordinates as world ones.
  holder.SetLocalPosition({3, -2, 1});
  // A container merely attached at local defaults would show position (3, -2, 1) and world scale 2
  // here, so the two checks on placement below can fail.
  holder.SetLocalScale({2, 2, 2});
  pool.PreparePool(coin, 30);

  SceneObject& container = Container(coin);
  EXPECT_EQ(container.Name, "Coin_Pool");
  EXPECT_EQ(container.GetParent(), &holder);
  EXPECT_EQ(container.Position(), (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(container.LossyScale(), (engine::Vector3{1, 1, 1}));
  ASSERT_EQ(container.ChildCount(), 30);
  EXPECT_EQ(coins.Built, 30);
  for (const Ref<SceneObject>& free : pool.FindPool(coin)->Objects) {
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->ActiveSelf());
    EXPECT_EQ(free->GetParent(), &container);
    EXPECT_EQ(free->Name, "Coin");
  }
}

// Each case runs its requests against one pool and checks the free count after every call. With 30
// prepared, a request for 25 leaves 5; the next for 10 uses those 5, adds ten, takes 5 of them and
// again leaves 5, with 40 built in all.
TEST_F(SceneObjectPoolTest, AnEmptyPoolGrowsByWholeBatchesOfTen) {
  struct Case {
    int Prepared;
    std::vector<int> Requests;   // GetMany calls, one after the other
    std::vector<int> FreeAfter;  // free objects after each call
    int Built;                   // instances made in all
    const char* Why;
  };
  const Case cases[] = {
      {0, {1}, {9}, 10, "an empty pool makes a batch for the first request"},
      {30, {25, 10}, {5, 5}, 40, "the second request takes the last 5, then one batch, then 5 of it"},
      {30, {30}, {0}, 30, "taking exactly what is there does not grow"},
      {0, {25}, {5}, 30, "a large request on an empty pool grows batch by batch"},
      {5, {0, -3}, {5, 5}, 5, "nothing is taken for 0 or less"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    CoinRecipe counter;
    // Each case makes its own template. All are named "Coin", but pools go by identity, so no case
    // draws on the pool of an earlier one.
    engine::Template recipe = counter.Make();
    pool.PreparePool(recipe, c.Prepared);
    // Kept across the calls of a case, so that the size check shows each request appending to what
    // came before.
    std::vector<Ref<SceneObject>> taken;
    int expectedTaken = 0;
    for (size_t i = 0; i < c.Requests.size(); ++i) {
      pool.GetMany(recipe, c.Requests[i], taken);
      // Clamped because a request for -3 must add nothing: the expected total stays as it was
      // instead of shrinking.
      expectedTaken += std::max(0, c.Requests[i]);
      EXPECT_EQ(static_cast<int>(taken.size()), expectedTaken) << "the list is appended to, not cleared";
      EXPECT_EQ(FreeCount(recipe), c.FreeAfter[i]) << "after request " << i;
    }
    EXPECT_EQ(counter.Built, c.Built);
    // Objects handed out remain children of the container until a caller moves them, so the child
    // count equals the number built even while 25 of them are taken.
    EXPECT_EQ(Container(recipe).ChildCount(), c.Built) << "the pool only grows and never destroys";
    // Equal addresses collapse in the set, so its size falls below that of the list if an object
    // was handed out twice.
    std::set<SceneObject*> distinct;
    for (const Ref<SceneObject>& object : taken) {
      ASSERT_TRUE(object);
      EXPECT_FALSE(object->ActiveSelf()) << "handed out inactive; activating is the caller's job";
      distinct.insert(object.Get());
    }
    EXPECT_EQ(distinct.size(), taken.size()) << "no object is handed out twice";
  }
}

// Growing adds children 0 to 9 in order and Get takes from the end of the free list, hence child 9
// first and nine left.
TEST_F(SceneObjectPoolTest, TheFirstGetOfAnEmptyPoolReturnsTheLastObjectOfItsBatch) {
  pool.PreparePool(coin, 0);
  Ref<SceneObject> first = pool.Get(coin);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.Get(), &Container(coin).GetChild(9));
  EXPECT_EQ(FreeCount(coin), 9);
}

// Three are prepared and two taken, which leaves one at the bottom of the stack. Returning a and
// then b puts b on top, so they come back in the reverse order.
TEST_F(SceneObjectPoolTest, TheObjectReturnedLastIsHandedOutFirst) {
  pool.PreparePool(coin, 3);
  Ref<SceneObject> a = pool.Get(coin);
  Ref<SceneObject> b = pool.Get(coin);
  pool.Return(*a, coin);
  pool.Return(*b, coin);
  EXPECT_EQ(pool.Get(coin), b);
  EXPECT_EQ(pool.Get(coin), a);
  EXPECT_EQ(FreeCount(coin), 1);
}

TEST_F(SceneObjectPoolTest, AReturnedObjectIsInactiveUnderTheContainerWhereverItWas) {
  pool.PreparePool(coin, 1);
  SceneObject& elsewhere = engine.GetScene().CreateObject("Elsewhere");
  elsewhere.SetLocalPosition({5, 5, 0});
  Ref<SceneObject> icon = pool.Get(coin);
  // Activated and moved first, so that the checks after Return see a real change and not the state
  // in which the icon was handed out.
  icon->SetActive(true);
  icon->SetParent(&elsewhere, engine::KeepWorldPlacement::No);
  icon->SetLocalPosition({1, 2, 3});

  // Elsewhere is at (5, 5, 0) and the icon at local (1, 2, 3), which makes (6, 7, 3) in the world.
  // Return must change the parent without changing that sum.
  pool.Return(*icon, coin);
  EXPECT_FALSE(icon->ActiveSelf());
  EXPECT_EQ(icon->GetParent(), &Container(coin));
  EXPECT_EQ(icon->Position(), (engine::Vector3{6, 7, 3})) << "the world placement is kept";
  EXPECT_EQ(FreeCount(coin), 1);
}

TEST_F(SceneObjectPoolTest, TemplatesWithoutAPoolAreReportedAndGiveNothing) {
  engine::Template unknown = coins.Make("Gem");
  pool.PreparePool(coin, 2);
  SceneObject& stray = engine.GetScene().CreateObject("Stray");
  // Starts with one entry, so a list that was cleared can be told from one that was left alone.
  std::vector<Ref<SceneObject>> list{Ref<SceneObject>(stray)};

  // Opened after the pool is prepared, so that it holds only the messages of the calls below. It
  // is cleared between them to check each call by itself.
  engine::LogCapture capture;
  EXPECT_FALSE(pool.Get(unknown));
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error), std::vector<std::string>{"No pool found for prefab Gem"});

  capture.Clear();
  pool.GetMany(unknown, 3, list);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error), std::vector<std::string>{"No pool found for prefab Gem"});
  EXPECT_EQ(list.size(), 1u) << "the list is left as it was";

  capture.Clear();
  pool.Return(stray, unknown);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(stray.GetParent(), nullptr) << "the object stays where it was";
  EXPECT_TRUE(stray.ActiveSelf());
  // The stray object must not end up in the one pool that does exist either.
  EXPECT_EQ(FreeCount(coin), 2);
}

TEST_F(SceneObjectPoolTest, PoolsKeyOnTheTemplatesIdentityNotItsName) {
  engine::Template copy = coin;
  engine::Template sameName = coins.Make("Coin");
  pool.PreparePool(coin, 2);
  EXPECT_TRUE(pool.Get(copy)) << "a copy of a template is the same template";
  engine::LogCapture capture;
  EXPECT_FALSE(pool.Get(sameName)) << "another template of the same name has no pool";
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST_F(SceneObjectPoolTest, PreparingATemplateTwiceKeepsTheFirstPool) {
  pool.PreparePool(coin, 2);
  engine::LogCapture capture;
  // A different size the second time makes the outcome clear: 2 free means the first pool was
  // kept, where 7 or 9 would mean it was replaced or enlarged.
  pool.PreparePool(coin, 7);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(FreeCount(coin), 2);
  EXPECT_EQ(holder.ChildCount(), 1) << "no second container is left behind";
  EXPECT_EQ(coins.Built, 2);
}

TEST_F(SceneObjectPoolTest, AFreeObjectDestroyedByOtherCodeIsSkipped) {
  pool.PreparePool(coin, 2);
  // The back of the list is what Get would take next, so destroying it forces Get to meet the dead
  // entry first.
  Ref<SceneObject> top = pool.FindPool(coin)->Objects.back();
  engine::Destroy(*top);
  Ref<SceneObject> handed = pool.Get(coin);
  ASSERT_TRUE(handed);
  EXPECT_NE(handed, top);
  // Both entries are gone, one dropped and one handed out. A count of 9 would mean that a new
  // batch was built although a live object was still free.
  EXPECT_EQ(FreeCount(coin), 0);
}

TEST_F(SceneObjectPoolTest, InitializePublishesTheInstance) {
  // Instance is shared by the whole process. It is cleared first to prove that Initialize sets it,
  // and again at the end so that no later test finds a pointer to this fixture's destroyed pool.
  SceneObjectPool::Instance = nullptr;
  pool.Initialize();
  EXPECT_EQ(SceneObjectPool::Instance, &pool);
  SceneObjectPool::Instance = nullptr;
}

}  // namespace
}  // namespace game
