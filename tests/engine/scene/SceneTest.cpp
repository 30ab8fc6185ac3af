/*
 * Exercises the scene through a running engine: the order of component calls, delayed destruction,
 * look-ups, templates, transforms, reparenting and references. Recorder components append their
 * calls to the fixture's journal; a test clears it where calls from the set-up would get in the
 * way, runs a frame and compares what was written. RunFrame starts and updates components and at
 * its end frees what Destroy has marked, so the same question can have different answers before
 * and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// Writes every call it receives into a shared journal, so tests can check the order.
class Recorder : public Component {
 public:
  // Only a reference to the journal is kept, so the journal must outlive the component.
  Recorder(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
  void Awake() override { journal.push_back(name + ".Awake"); }
  void Start() override { journal.push_back(name + ".Start"); }
  void Update() override { journal.push_back(name + ".Update"); }
  void LateUpdate() override { journal.push_back(name + ".LateUpdate"); }
  void OnApplicationPause(bool paused) override { journal.push_back(name + (paused ? ".Pause" : ".Resume")); }
  void OnDestroy() override { journal.push_back(name + ".OnDestroy"); }

 private:
  std::vector<std::string>& journal;
  std::string name;
};

class Marker : public Component {};

struct SceneFixture : ::testing::Test {
  // The journal outlives the engine: components write OnDestroy into it while the scene goes.
  std::vector<std::string> journal;
  Engine engine;
  // Must stay below engine: members are initialised in the order of their declaration, and this
  // one is bound to the engine's scene.
  Scene& scene = engine.GetScene();
};

}  // namespace

TEST_F(SceneFixture, FrameCallsFollowCreationOrderAndPhases) {
  SceneObject& first = scene.CreateObject("first");
  first.AddComponent<Recorder>(journal, "a");
  SceneObject& second = scene.CreateObject("second");
  second.AddComponent<Recorder>(journal, "b");
  // Awake has run although there was no frame yet; Start waits for the first one.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake"}));
  journal.clear();

  engine.RunFrame(0.016);
  // Each phase ends for both components before the next begins, so a LateUpdate can count on both
  // Updates having run. Start belongs to the first frame alone, as the second list shows.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate"}));
  journal.clear();
  engine.RunFrame(0.016);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneFixture, BuildScopeDelaysAwakeUntilFieldsAreSet) {
  // While the build is open, an added component does not get its Awake, which leaves time to set
  // the fields Awake reads; EndBuild makes the delayed call.
  scene.BeginBuild();
  SceneObject& object = scene.CreateObject("built");
  object.AddComponent<Recorder>(journal, "inner");
  EXPECT_TRUE(journal.empty());
  scene.EndBuild();
  EXPECT_EQ(journal, (std::vector<std::string>{"inner.Awake"}));
}

TEST_F(SceneFixture, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
  SceneObject& parent = scene.CreateObject("parent");
  SceneObject& child = scene.CreateObject("child", &parent);
  child.AddComponent<Recorder>(journal, "child");
  auto& disabled = scene.CreateObject("other").AddComponent<Recorder>(journal, "disabled");
  disabled.SetEnabled(false);
  parent.SetActive(false);
  // Both components have had their Awake by now, and that is all this removes: Start is still to
  // come.
  journal.clear();

  engine.RunFrame(0.016);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag is untouched by its parent's, so activating the parent again is enough to
  // bring the child back.
  EXPECT_TRUE(child.ActiveSelf());

  parent.SetActive(true);
  engine.RunFrame(0.016);
  // Start was held back rather than lost, and comes in the first frame in which the child is
  // active. The component disabled by itself stays silent.
  EXPECT_EQ(journal, (std::vector<std::string>{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(SceneFixture, DestroyReadsAsDestroyedAtOnceAndFreesAtFrameEnd) {
  SceneObject& object = scene.CreateObject("doomed");
  SceneObject& child = scene.CreateObject("child", &object);
  auto& recorder = child.AddComponent<Recorder>(journal, "r");
  Ref<SceneObject> objectRef(object);
  Ref<Recorder> componentRef(recorder);
  // Gets Start and the first updates over with, so that the journal can later hold OnDestroy
  // alone.
  engine.RunFrame(0.016);
  journal.clear();

  // The mark reaches down to the child's component: both references read as empty at once, while
  // the object still counts as a root until the frame ends.
  Destroy(object);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(componentRef);
  EXPECT_EQ(objectRef.Get(), nullptr);
  EXPECT_TRUE(journal.empty()) << "OnDestroy waits for the end of the frame";
  EXPECT_EQ(scene.RootCount(), 1);

  engine.RunFrame(0.016);
  // No Update or LateUpdate appears, since a component marked before the frame gets only its
  // OnDestroy.
  EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDestroy"}));
  EXPECT_EQ(scene.RootCount(), 0);
  EXPECT_FALSE(objectRef);
}

TEST_F(SceneFixture, DestroyDuringUpdateLetsTheFrameFinish) {
  struct Killer : Component {
    SceneObject* victim = nullptr;
    void Update() override {
      if (victim) Destroy(*victim);
      // The pointer is a plain one and would dangle after the end of this frame, when the victim
      // is freed.
      victim = nullptr;
    }
  };
  SceneObject& victim = scene.CreateObject("victim");
  victim.AddComponent<Recorder>(journal, "victim");
  auto& killer = scene.CreateObject("killer").AddComponent<Killer>();
  killer.victim = &victim;
  // The killer comes after the victim, so the victim's Update of this frame already ran.
  engine.RunFrame(0.016);
  // LateUpdate is missing: the mark silences the victim for the rest of the frame, and OnDestroy
  // follows at its end.
  EXPECT_EQ(journal, (std::vector<std::string>{"victim.Awake", "victim.Start", "victim.Update", "victim.OnDestroy"}));
}

TEST_F(SceneFixture, ComponentDestroyedAloneLeavesItsObject) {
  SceneObject& object = scene.CreateObject("holder");
  auto& recorder = object.AddComponent<Recorder>(journal, "r");
  object.AddComponent<Marker>();
  Destroy(recorder);
  // The component already reads as absent here; the count is taken after the frame, once it has
  // really been removed.
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  engine.RunFrame(0.016);
  EXPECT_EQ(object.ComponentCount(), 1);
  EXPECT_NE(object.GetComponent<Marker>(), nullptr);
}

// Answers of GetComponent are remembered per type; every change of the object's components
// must show in the next answer, at once and after the end of the frame.
TEST_F(SceneFixture, ComponentLookUpsFollowEveryAdditionAndDestroy) {
  SceneObject& object = scene.CreateObject("holder");
  auto& marker = object.AddComponent<Marker>();
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
  // Asking for the base class matches a component of whatever type, so the answer is the first one
  // added.
  EXPECT_EQ(object.GetComponent<Component>(), &marker);

  auto& first = object.AddComponent<Recorder>(journal, "first");
  EXPECT_EQ(object.GetComponent<Recorder>(), &first) << "a component added after a look-up that found none";
  auto& second = object.AddComponent<Recorder>(journal, "second");
  EXPECT_EQ(object.GetComponent<Recorder>(), &first) << "the first added still comes first";

  Destroy(first);
  EXPECT_EQ(object.GetComponent<Recorder>(), &second) << "a destroyed answer gives way at once";
  engine.RunFrame(0.016);
  EXPECT_EQ(object.GetComponent<Recorder>(), &second) << "and after the frame that freed it";
  EXPECT_EQ(object.GetComponent<Marker>(), &marker);

  Destroy(marker);
  Destroy(second);
  // The marker and the second recorder are marked but not yet freed, and the look-up must pass
  // over both.
  EXPECT_EQ(object.GetComponent<Component>(), nullptr);
  engine.RunFrame(0.016);
  EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
  auto& again = object.AddComponent<Marker>();
  EXPECT_EQ(object.GetComponent<Marker>(), &again);
  EXPECT_EQ(object.GetComponent<Component>(), &again);
}

TEST_F(SceneFixture, PauseNoticesReachComponentsAndSaveTheStore) {
  scene.CreateObject("o").AddComponent<Recorder>(journal, "r");
  journal.clear();
  int saves = engine.GetPreferences().SaveCount();
  // Gives the store something unsaved; the last pause of this test shows that without a change
  // there is no save.
  engine.GetPreferences().SetInt("changed", 1);
  engine.SendPause(true);
  engine.SendPause(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Pause", "r.Resume"}));
  EXPECT_EQ(engine.GetPreferences().SaveCount(), saves + 1);
  // Nothing changed since: the next pause leaves the file alone.
  engine.SendPause(true);
  EXPECT_EQ(engine.GetPreferences().SaveCount(), saves + 1);
}

TEST_F(SceneFixture, QuitRunsHandlersThenSaves) {
  std::vector<int> order;
  engine.AddQuitHandler([&] {
    // Reading 0 here proves that the handler runs before the save, so a value set in it is still
    // in time to be written.
    order.push_back(engine.GetPreferences().SaveCount());
    engine.GetPreferences().SetInt("saved_on_exit", 1);
  });
  engine.Quit();
  // Quitting twice must neither run the handler again nor save again.
  engine.Quit();
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(engine.GetPreferences().SaveCount(), 1);
}

TEST_F(SceneFixture, ErrorsEscapingAComponentAreLoggedAndTheFrameGoesOn) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("broken update"); }
  };
  LogCapture capture;
  // Created before the good object, so the error comes first and would cost the recorder its
  // Update if it ended the phase.
  scene.CreateObject("bad").AddComponent<Thrower>();
  scene.CreateObject("good").AddComponent<Recorder>(journal, "good");
  engine.RunFrame(0.016);
  EXPECT_TRUE(capture.Contains("broken update"));
  EXPECT_EQ(scene.UncaughtErrorCount(), 1);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "good.Update"), journal.end());
}

TEST_F(SceneFixture, TemplateInstantiatesNamedObjectAndSharesIdentity) {
  // The recipe runs when the template is instantiated and fills in the new object it is handed. It
  // captures the scene by reference, so the template must not be used after the scene is gone.
  Template recipe("Row", [&](SceneObject& object) {
    scene.CreateObject("Label", &object);
    object.AddComponent<Recorder>(journal, "row");
  });
  Template copy = recipe;
  EXPECT_EQ(copy.Identity(), recipe.Identity());
  // An equal name is not enough: copies share an identity, while a template built separately has
  // its own.
  EXPECT_NE(Template("Row", nullptr).Identity(), recipe.Identity());

  SceneObject& parent = scene.CreateObject("List");
  SceneObject& row = Instantiate(recipe, parent);
  EXPECT_EQ(row.Name, "Row");
  EXPECT_EQ(row.GetParent(), &parent);
  EXPECT_NE(row.FindChild("Label"), nullptr);
  // Paths join the names with slashes from the root object down, and GetPath gives back the same
  // text that Find accepts.
  EXPECT_EQ(scene.Find("List/Row/Label"), row.FindChild("Label"));
  EXPECT_EQ(row.FindChild("Label")->GetPath(), "List/Row/Label");
  EXPECT_EQ(journal, (std::vector<std::string>{"row.Awake"}));
}

TEST_F(SceneFixture, LookupsInParentAndChildren) {
  SceneObject& top = scene.CreateObject("top");
  top.AddComponent<Marker>();
  SceneObject& middle = scene.CreateObject("middle", &top);
  SceneObject& leaf = scene.CreateObject("leaf", &middle);
  auto& deep = leaf.AddComponent<Recorder>(journal, "deep");
  // The middle object has no marker either, so the search climbs two levels; the search through
  // the children below likewise goes past it.
  EXPECT_EQ(leaf.GetComponentInParent<Marker>(), top.GetComponent<Marker>());
  EXPECT_EQ(top.GetComponentInChildren<Recorder>(), &deep);
  EXPECT_EQ(middle.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(deep.GetComponent<Recorder>(), &deep);
}

TEST_F(SceneFixture, TransformChainsPositionsAndScales) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalScale({2, 2, 1});
  SceneObject& child = scene.CreateObject("child", &parent);
  child.SetLocalPosition({1, 1, 0});
  // The parent's scale applies to the local position before the parent's own position is added: x
  // is 1 + 2 * 1 = 3 and y is 2 + 2 * 1 = 4.
  EXPECT_EQ(child.Position(), (Vector3{3, 4, 0}));
  EXPECT_EQ(child.LossyScale(), (Vector3{2, 2, 1}));
  child.SetPosition({5, 6, 0});
  // Setting a world position works the chain backwards: x is (5 - 1) / 2 = 2 and y is (6 - 2) / 2
  // = 2.
  EXPECT_EQ(child.LocalPosition(), (Vector3{2, 2, 0}));
}

TEST_F(SceneFixture, ReparentingKeepsWorldPlacementOrLocalPlacement) {
  SceneObject& left = scene.CreateObject("left");
  left.SetLocalPosition({-4, 0, 0});
  SceneObject& right = scene.CreateObject("right");
  right.SetLocalPosition({4, 0, 0});
  right.SetLocalScale({2, 2, 2});
  SceneObject& item = scene.CreateObject("item", &left);
  item.SetLocalPosition({1, 0, 0});

  item.SetParent(&right, KeepWorldPlacement::Yes);
  // The item stood at -4 + 1 = -3 and stays there. Under the new parent that takes a local x of
  // (-3 - 4) / 2 = -3.5 and a local scale of 0.5, which the parent's 2 brings back to 1.
  EXPECT_EQ(item.Position(), (Vector3{-3, 0, 0}));
  EXPECT_EQ(item.LossyScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(item.GetParent(), &right);

  item.SetParent(&left, KeepWorldPlacement::No);
  // The local x of -3.5 is carried over as it is, so this time the item moves in the world, from
  // -3 to -4 - 3.5 = -7.5.
  EXPECT_EQ(item.LocalPosition(), (Vector3{-3.5f, 0, 0}));
  EXPECT_EQ(right.ChildCount(), 0);

  item.SetParent(nullptr);
  EXPECT_EQ(item.GetParent(), nullptr);
  // Without a parent the item becomes a root itself, next to left and right.
  EXPECT_EQ(scene.RootCount(), 3);
}

TEST_F(SceneFixture, ReparentingUnderOwnDescendantIsRefused) {
  SceneObject& top = scene.CreateObject("top");
  SceneObject& below = scene.CreateObject("below", &top);
  LogCapture capture;
  top.SetParent(&below);
  // Accepting the move would close a loop of parents, so top stays a root and the refusal is
  // logged as one error.
  EXPECT_EQ(top.GetParent(), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(SceneFixture, ReparentingUnderAnInactiveParentDeactivates) {
  SceneObject& hidden = scene.CreateObject("hidden");
  hidden.SetActive(false);
  SceneObject& item = scene.CreateObject("item");
  item.SetParent(&hidden);
  // The item's own flag was never changed; being under an inactive parent is enough.
  EXPECT_FALSE(item.ActiveInHierarchy());
}

TEST(RefTest, EmptyAfterTargetFreedAndComparesByTarget) {
  Ref<Object> ref;
  EXPECT_FALSE(ref);
  {
    auto object = std::make_unique<Object>();
    ref = Ref<Object>(object.get());
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref, object.get());
  }
  // A Ref does not keep its target alive: the unique pointer freed the object at the end of the
  // block, and the reference reads as empty instead of dangling.
  EXPECT_FALSE(ref);
  // A reference that lost its target equals one that never had any.
  EXPECT_EQ(ref, Ref<Object>());
}
