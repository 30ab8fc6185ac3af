#include "engine/scene/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// A listener component that writes what it hears into a journal shared with the test.
class Listener : public Component {
 public:
  Listener(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
  void Hear(int value) { journal.push_back(name + ":" + std::to_string(value)); }

 private:
  std::vector<std::string>& journal;
  std::string name;
};

// The owner of a signal of no arguments, for the tests that need one apart from the fixture.
struct Emitter {
  Signal<Emitter> Changed;
  void Emit() const { Changed.Emit(); }
};

struct SignalFixture : ::testing::Test {
  std::vector<std::string> journal;
  // The fixture owns the signal, so it alone emits it; the tests emit through it.
  Signal<SignalFixture, int> changed;

  void Emit(int value) const { changed.Emit(value); }
  void CutEveryone() { changed.DisconnectAll(); }

  Connection Record(std::string name) {
    return changed.Connect([this, name](int value) { journal.push_back(name + ":" + std::to_string(value)); });
  }
};

}  // namespace

TEST_F(SignalFixture, CallsEveryCallbackInConnectionOrderBeforeEmitReturns) {
  Connection first = Record("a");
  Connection second = Record("b");
  Emit(7);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:7", "b:7"}));
  EXPECT_EQ(changed.ConnectionCount(), 2);
}

TEST_F(SignalFixture, HandleDisconnectsWhenDestroyedOrAsked) {
  Connection kept = Record("kept");
  {
    Connection scoped = Record("scoped");
    EXPECT_TRUE(scoped.IsConnected());
  }
  Connection cut = Record("cut");
  cut.Disconnect();
  cut.Disconnect();
  EXPECT_FALSE(cut.IsConnected());

  Emit(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"kept:1"}));
  EXPECT_EQ(changed.ConnectionCount(), 1);
}

TEST_F(SignalFixture, MovedHandleKeepsTheConnectionAndAssigningOverOneCutsIt) {
  Connection moved = Record("a");
  Connection target = std::move(moved);
  EXPECT_FALSE(moved.IsConnected());
  Emit(1);
  target = Record("b");  // cuts "a"
  Emit(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "b:2"}));
}

TEST(Signal, HandleOutlivingItsSignalIsHarmless) {
  Connection connection;
  {
    Emitter signal;
    connection = signal.Changed.Connect([] {});
    EXPECT_TRUE(connection.IsConnected());
  }
  EXPECT_FALSE(connection.IsConnected());
  connection.Disconnect();
}

TEST(Signal, CopyOfTheEmitterStartsWithoutListeners) {
  int calls = 0;
  Emitter original;
  Connection connection = original.Changed.Connect([&] { ++calls; });
  Emitter copy = original;
  copy.Emit();
  EXPECT_EQ(calls, 0);
  original.Emit();
  EXPECT_EQ(calls, 1);
}

// Everyone may connect and count; only the owner may emit or cut every callback off.
template <class Signal>
constexpr bool EmittableFromOutside = requires(const Signal& signal) { signal.Emit(); };
template <class Signal>
constexpr bool CuttableFromOutside = requires(Signal& signal) { signal.DisconnectAll(); };
template <class Signal>
constexpr bool ConnectableFromOutside = requires(Signal& signal) { signal.Connect([] {}); };
static_assert(!EmittableFromOutside<Signal<Emitter>>);
static_assert(!CuttableFromOutside<Signal<Emitter>>);
static_assert(ConnectableFromOutside<Signal<Emitter>>);

// Changes to the list made by a callback while the signal emits.
TEST_F(SignalFixture, CallbacksMayChangeTheListWhileItEmits) {
  Connection later;
  Connection added;
  Connection first = changed.Connect([&](int value) {
    journal.push_back("first:" + std::to_string(value));
    later.Disconnect();                      // not called in this emission
    if (!added.IsConnected()) added = Record("added");  // called from the next one on
  });
  later = Record("later");
  Connection self;
  self = changed.Connect([&](int value) {
    journal.push_back("self:" + std::to_string(value));
    self.Disconnect();
  });

  Emit(1);
  Emit(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:1", "self:1", "first:2", "added:2"}));
}

// An emission inside an emission walks the same list: it calls what was connected when it
// began, the outer one goes on over what it began with, and cutting every callback off
// during an emission stops it at once.
TEST_F(SignalFixture, NestedEmissionsAndCuttingEverythingWhileEmitting) {
  Connection added;
  Connection nesting = changed.Connect([&](int value) {
    journal.push_back("nesting:" + std::to_string(value));
    if (value == 1) {
      added = Record("added");
      Emit(2);
    }
  });
  Connection last = Record("last");
  Emit(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"nesting:1", "nesting:2", "last:2", "added:2", "last:1"}));

  journal.clear();
  Connection cutter = changed.Connect([&](int) { CutEveryone(); });
  Connection after = Record("after");
  Emit(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"nesting:3", "last:3", "added:3"}));
  EXPECT_EQ(changed.ConnectionCount(), 0);
  EXPECT_FALSE(after.IsConnected());
  Emit(4);
  EXPECT_EQ(journal.size(), 3u);
  // The list is usable again once the emission that cut it has ended.
  Connection again = Record("again");
  Emit(5);
  EXPECT_EQ(journal.back(), "again:5");
}

// The callbacks after the one that destroyed the emitter are not called: they would hear
// about an object that no longer exists.
TEST(Signal, CallbackMayDestroyTheEmitter) {
  auto owner = std::make_unique<Emitter>();
  int calls = 0;
  Connection first = owner->Changed.Connect([&] {
    ++calls;
    owner.reset();
  });
  Connection second = owner->Changed.Connect([&] { ++calls; });
  owner->Emit();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(first.IsConnected());
  EXPECT_FALSE(second.IsConnected());
}

TEST_F(SignalFixture, ListenerHeldByRefIsNotCalledOnceDestroyedInTheFrame) {
  Engine engine;
  SceneObject& object = engine.GetScene().CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>(journal, "row");
  Connection connection = changed.Connect(Ref<Listener>(listener), [](Listener& self, int value) { self.Hear(value); });

  Emit(1);
  Destroy(object);  // reads as destroyed now; the memory goes at the end of the frame
  Emit(2);
  engine.RunFrame(0.016);
  Emit(3);

  EXPECT_EQ(journal, (std::vector<std::string>{"row:1"}));
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_EQ(changed.ConnectionCount(), 0);
}

TEST_F(SignalFixture, ListenerDestroyedByAnEarlierCallbackOfTheSameEmissionIsSkipped) {
  Engine engine;
  SceneObject& object = engine.GetScene().CreateObject("listener");
  Listener& listener = object.AddComponent<Listener>(journal, "row");
  Connection destroyer = changed.Connect([&](int) { Destroy(object); });
  Connection connection = changed.Connect(Ref<Listener>(listener), [](Listener& self, int value) { self.Hear(value); });

  Emit(1);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SignalFixture, ConnectingAnEmptyRefGivesAnEmptyHandle) {
  Connection connection = changed.Connect(Ref<Listener>(), [](Listener& self, int value) { self.Hear(value); });
  EXPECT_FALSE(connection.IsConnected());
  EXPECT_EQ(changed.ConnectionCount(), 0);
}
