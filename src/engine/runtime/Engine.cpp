/*
 * Builds the services with their fallbacks, then drives the scene, routines and hooks through each
 * frame on one shared Time. The newest engine is the current one, and each remembers the engine it
 * replaced, so a nested engine hands back to the outer one when it goes. Pausing and quitting both
 * let game code run first and then save preferences that changed.
 */
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineOptions options)
    : clock(options.TimeSource ? std::move(options.TimeSource) : std::make_shared<SystemClock>()),
      preferences(options.Preferences ? std::move(options.Preferences) : std::make_unique<MemoryPreferenceStore>()),
      resources(std::move(options.ContentDirectory)),
      random(options.RandomSeed),
      editor(options.Editor == RunsInEditor::Yes),
      dataDirectory(std::move(options.DataDirectory)),
      previous(currentEngine) {
  screen.Width = options.ScreenWidth;
  screen.Height = options.ScreenHeight;
  // Set before the scene is made, so code run while building it can already use Current().
  currentEngine = this;
  scene = std::make_unique<Scene>();
}

Engine::~Engine() {
  // The scene goes while this engine is still current, so components being destroyed can reach it
  // through Current().
  scene.reset();
  if (currentEngine == this) currentEngine = previous;
}

Engine& Engine::Current() {
  assert(currentEngine && "No engine exists: make an Engine first");
  return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
  hooks[static_cast<int>(phase)].push_back(std::move(hook));
}

void Engine::RunHooks(FramePhase phase) {
  auto& list = hooks[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Engine::RunFrame(double dtSeconds) {
  // Negative time counts as 0, and a long stall is cut to MaximumDeltaTime before scaling: 0.02 s
  // at a TimeScale of 0.5 gives a DeltaTime of 0.01.
  float unscaled = std::min(static_cast<float>(std::max(dtSeconds, 0.0)), Time::MaximumDeltaTime);
  time.UnscaledDeltaTime = unscaled;
  time.DeltaTime = unscaled * time.TimeScale;
  time.TimeSinceStart += time.DeltaTime;
  ++time.FrameCount;

  input.BeginFrame();
  RunHooks(FramePhase::Input);
  scene->RunStarts();
  scene->RunUpdates();
  routines.ResumeAll();
  RunHooks(FramePhase::Animate);
  scene->RunLateUpdates();
  scene->ApplyPendingDestroys();
  RunHooks(FramePhase::Layout);
  RunHooks(FramePhase::Draw);
}

void Engine::SendPause(bool paused) {
  scene->SendApplicationPause(paused);
  // Writing contents that did not change would only wear the disk, and a game that failed
  // to start must leave the player's file exactly as it was.
  if (paused && preferences->HasUnsavedChanges()) preferences->Save();
}

void Engine::AddQuitHandler(std::function<void()> handler) { quitHandlers.push_back(std::move(handler)); }

void Engine::Quit() {
  // The flag is set before the handlers run, so a handler that calls Quit() again returns here at
  // once.
  if (quit) return;
  quit = true;
  for (auto& handler : quitHandlers) handler();
  if (preferences->HasUnsavedChanges()) preferences->Save();
}

}  // namespace engine
