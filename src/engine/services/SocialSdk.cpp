#include "engine/services/SocialSdk.h"

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {
const char* Given(bool present) { return present ? "given" : "none"; }
}  // namespace

const std::shared_ptr<SocialSdk>& SocialSdk::Shared() {
  static const std::shared_ptr<SocialSdk> shared = std::make_shared<SocialSdk>();
  return shared;
}

bool SocialSdk::IsInitialized() {
  calls.push_back({"IsInitialized", {}});
  return initialized;
}

void SocialSdk::Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame) {
  calls.push_back({"Init", {Given(static_cast<bool>(onInitComplete)), Given(static_cast<bool>(onHideGame))}});
  hideGame = std::move(onHideGame);
  if (initPending) {
    // A second start while the first is under way changes nothing; the first answer stands.
    Log::Warning("Social SDK: initialisation is already under way; call Init once");
    return;
  }
  Log::Record("Social SDK: initialising");
  initPending = true;
  if (!Engine::HasCurrent()) {
    CompleteInit(onInitComplete);
    return;
  }
  RoutineRunner::Current().Start(DeliverInitCompleteNextFrame(std::move(onInitComplete)), GetLifeToken());
}

Routine SocialSdk::DeliverInitCompleteNextFrame(InitCompleteCallback onInitComplete) {
  // When the engine goes away before the next frame, its routines are dropped unfinished;
  // the start then counts as never made, so a later engine can start the SDK again.
  struct DroppedStart {
    SocialSdk* Sdk;
    std::shared_ptr<LifeToken> SdkAlive;
    bool Delivered = false;
    ~DroppedStart() {
      if (!Delivered && SdkAlive->Alive) Sdk->initPending = false;
    }
  } start{this, GetLifeToken()};
  co_await NextFrame{};
  start.Delivered = true;
  CompleteInit(onInitComplete);
}

void SocialSdk::CompleteInit(const InitCompleteCallback& onInitComplete) {
  initPending = false;
  if (initOutcome == InitOutcome::Succeeds) {
    initialized = true;
    Log::Record("Social SDK: initialised");
  } else {
    Log::Record("Social SDK: initialisation did not complete");
  }
  if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
  calls.push_back({"ActivateApp", {}});
  if (!initialized) {
    Log::Warning("Social SDK: app activation reported before the SDK was initialised; it is dropped");
    return;
  }
  ++activations;
  Log::Record("Social SDK: app activation reported");
}

void SocialSdk::ShowOwnScreen() { SendHideGame(false); }

void SocialSdk::HideOwnScreen() { SendHideGame(true); }

void SocialSdk::SendHideGame(bool isGameShown) {
  Log::Record(isGameShown ? "Social SDK: shows the game again" : "Social SDK: covers the game");
  if (hideGame) hideGame(isGameShown);
}

}  // namespace engine
