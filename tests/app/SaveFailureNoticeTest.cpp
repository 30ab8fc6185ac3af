// The notice that a save failed: said once per run of failures, again after a save that got
// through, and never for a failure from before the store was followed.

#include "app/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/base/Log.h"
#include "engine/storage/TextPreferenceStore.h"

namespace app {
namespace {

// Drives a store whose writes succeed or fail by a flag, and checks which failed saves the notice
// reports and that each report leaves one overlay in the scene. Make builds the engine over a slot
// whose write callback holds this struct's address, so the struct must stay in place and outlive
// that engine. It keeps only a plain pointer to the engine, which Overlays reads, so Make has to
// run first.
struct FlakyStore {
  bool Writable = true;
  engine::Engine* Engine = nullptr;

  std::unique_ptr<engine::Engine> Make() {
    engine::TextSlot slot;
    slot.Name = "a test slot";
    slot.Read = [] { return std::optional<std::string>(); };
    slot.Write = [this](const std::string&) { return Writable; };
    engine::EngineOptions options;
    options.Preferences = engine::TextPreferenceStore::Open(std::move(slot)).Store;
    auto made = std::make_unique<engine::Engine>(std::move(options));
    Engine = made.get();
    return made;
  }

  int Overlays() const {
    int count = 0;
    engine::Scene& scene = Engine->GetScene();
    for (int index = 0; index < scene.RootCount(); ++index) count += scene.GetRoot(index).Name == "MessageOverlay";
    return count;
  }
};

TEST(SaveFailureNotice, OncePerRunOfFailedSaves) {
  engine::LogCapture capture;
  FlakyStore flaky;
  auto engine = flaky.Make();
  engine::PreferenceStore& store = engine->GetPreferences();
  // Dropped before the first save, so that a failure already stands when Follow is called.
  flaky.Writable = false;
  store.SetInt("a", 1);
  store.Save();
  SaveFailureNotice notice;
  notice.Follow(store);
  EXPECT_FALSE(notice.Check(*engine)) << "a failure from before the store was followed";

  struct Step {
    bool Writable;
    bool Told;
    const char* Why;
  };
  const Step steps[] = {
      {false, true, "the first failure is told"},
      {false, false, "the same run of failures is not told again"},
      {true, false, "a save that got through says nothing"},
      {false, true, "a new failure after it is told again"},
  };
  for (const Step& step : steps) {
    flaky.Writable = step.Writable;
    // Raising the value gives the save a change to write.
    store.SetInt("a", store.GetInt("a") + 1);
    store.Save();
    EXPECT_EQ(notice.Check(*engine), step.Told) << step.Why;
  }
  // Only the first and last steps are told, hence two; the failure before Follow must have added
  // none.
  EXPECT_EQ(flaky.Overlays(), 2);
}

}  // namespace
}  // namespace app
