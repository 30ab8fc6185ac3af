// The engine: owns the scene and the services components call on, and runs frames in one
// fixed order. One engine runs at a time; Engine::Current() reaches it.
//
// RunFrame(dt), in order:
//   1. input: this frame's keys and pointer events (the Input phase hooks, such as the
//      event system, turn pointer events into presses; buttons act between frames)
//   2. Start for components that have not started yet
//   3. Update of every component, in creation order
//   4. routines resume
//   5. the Animate phase hooks (tweens) advance with the scaled frame time
//   6. LateUpdate of every component
//   7. pending destroys are applied
//   8. the Layout phase hooks, then the Draw phase hooks (the renderer)
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/Resources.h"

namespace engine {

enum class FramePhase { Input, Animate, Layout, Draw };

enum class RunsInEditor { Yes, No };

struct EngineOptions {
  std::shared_ptr<Clock> TimeSource;             // system clock when empty
  std::unique_ptr<PreferenceStore> Preferences;  // in-memory store when empty
  std::string ContentDirectory;
  std::string DataDirectory;
  RunsInEditor Editor = RunsInEditor::No;
  std::uint64_t RandomSeed = 5489u;
  int ScreenWidth = 540;
  int ScreenHeight = 960;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  Scene& GetScene() { return *scene; }
  Time& GetTime() { return time; }
  Input& GetInput() { return input; }
  Screen& GetScreen() { return screen; }
  Clock& GetClock() { return *clock; }
  const std::shared_ptr<Clock>& GetClockHandle() const { return clock; }
  Random& GetRandom() { return random; }
  RoutineRunner& GetRoutines() { return routines; }
  PreferenceStore& GetPreferences() { return *preferences; }
  Resources& GetResources() { return resources; }

  bool IsEditor() const { return editor; }
  int TargetFrameRate = -1;
  const std::string& DataDirectory() const { return dataDirectory; }

  // Registers a step of an engine system (event system, tweens, layout, renderer). Hooks
  // of one phase run in the order they were added.
  void AddFrameHook(FramePhase phase, std::function<void()> hook);

  // An engine-wide system of a module above the core (the UI toolkit, the tween library),
  // made on first use as T(Engine&) and kept until the engine goes, after the scene. A
  // system registers its own frame hooks in its constructor.
  template <class T>
  T& GetSystem() {
    auto found = systems.find(std::type_index(typeid(T)));
    if (found == systems.end()) {
      // Made before it is stored, so a system whose constructor asks for another one is fine.
      auto made = std::make_shared<T>(*this);
      found = systems.emplace(std::type_index(typeid(T)), std::move(made)).first;
    }
    return *static_cast<T*>(found->second.get());
  }
  template <class T>
  bool HasSystem() const {
    return systems.count(std::type_index(typeid(T))) > 0;
  }

  // Runs one frame of dtSeconds of real time.
  void RunFrame(double dtSeconds);
  // The pause (true) and resume (false) notices; the store is written after a pause notice.
  void SendPause(bool paused);
  // Leaving the game: the quit handlers (the game's exit entry) run, then the store is written.
  void AddQuitHandler(std::function<void()> handler);
  void Quit();
  bool HasQuit() const { return quit; }

 private:
  void RunHooks(FramePhase phase);

  std::shared_ptr<Clock> clock;
  std::unique_ptr<PreferenceStore> preferences;
  Resources resources;
  RoutineRunner routines;
  Time time;
  Input input;
  Screen screen;
  Random random;
  bool editor;
  std::string dataDirectory;
  std::vector<std::function<void()>> hooks[4];
  std::vector<std::function<void()>> quitHandlers;
  bool quit = false;
  Engine* previous;
  std::map<std::type_index, std::shared_ptr<void>> systems;
  // Declared last so that components are destroyed while every service still exists.
  std::unique_ptr<Scene> scene;
};

}  // namespace engine
