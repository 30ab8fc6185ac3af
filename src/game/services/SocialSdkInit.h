// SocialSdkInit: starts the social-network SDK when the scene loads and reports the app's
// activation to it, once per scene load. Inside the editor it leaves the SDK alone. While
// the SDK covers the game with its own screen, the engine's time scale is 0, so tweens and
// frame-timed counters stand still; the simulation reads wall-clock time and goes on.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/services/SocialSdk.h"

namespace engine {
class Engine;
}

namespace game {

class SocialSdkInit final : public engine::Component {
 public:
  // The engine whose time the SDK's screen stops, and which says whether this is the editor.
  explicit SocialSdkInit(engine::Engine& engine) : engine(engine) {}

  // The SDK to start; the process's shared one when the scene sets none.
  std::shared_ptr<engine::SocialSdk> Sdk;

  void Awake() override;

  // The SDK's answers, on the main thread.
  void InitCallback();
  void OnHideGame(bool isGameShown);

 private:
  engine::Engine& engine;
  // The SDK chosen at creation; the callbacks talk to the same one.
  std::shared_ptr<engine::SocialSdk> activeSdk;
};

}  // namespace game
