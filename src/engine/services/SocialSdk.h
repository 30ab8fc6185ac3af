// Stand-in for the social-network SDK. The game starts it, reports app activations to it,
// and lets it cover the game with its own screens (a login or share dialog). This one keeps
// every call made on it, in order, writes one log line per call, and can be set up as
// already initialised (another part of the app started it) or as failing its
// initialisation, so every start-up path can be driven from a test.
//
// Callbacks arrive on the main thread. The init-complete callback comes on the next frame,
// when the engine resumes its routines (after that frame's Update calls), as an SDK that
// starts asynchronously would deliver it; without a running engine it comes at once. The
// hide-or-show callback comes inside ShowOwnScreen and HideOwnScreen.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/services/SdkCall.h"

namespace engine {

class SocialSdk final : public Object {
 public:
  enum class InitOutcome { Succeeds, Fails };

  using InitCompleteCallback = std::function<void()>;
  // Called with false when the SDK is about to cover the game, with true when it is shown again.
  using HideGameCallback = std::function<void(bool isGameShown)>;

  // The process's one SDK, used by whoever was not handed another instance.
  static const std::shared_ptr<SocialSdk>& Shared();

  // Set-up of the stand-in, for tests and tools; not calls of the game, so not recorded.
  void SetAlreadyInitialized(bool value) { initialized = value; }
  void SetInitOutcome(InitOutcome outcome) { initOutcome = outcome; }

  bool IsInitialized();
  // The short form: the application id, client token, flags and locale come from the SDK's
  // own settings, and there is no authentication response.
  void Init(InitCompleteCallback onInitComplete, HideGameCallback onHideGame);
  // Reports that the app was opened.
  void ActivateApp();

  // The SDK covering the game with one of its own screens, and closing it again: each hands
  // the hide-or-show callback given to Init false, then true.
  void ShowOwnScreen();
  void HideOwnScreen();

  bool HasPendingInitCallback() const { return initPending; }
  int ActivationCount() const { return activations; }
  const std::vector<SdkCall>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }

 private:
  Routine DeliverInitCompleteNextFrame(InitCompleteCallback onInitComplete);
  void CompleteInit(const InitCompleteCallback& onInitComplete);
  void SendHideGame(bool isGameShown);

  std::vector<SdkCall> calls;
  HideGameCallback hideGame;
  InitOutcome initOutcome = InitOutcome::Succeeds;
  bool initialized = false;
  bool initPending = false;
  int activations = 0;
};

}  // namespace engine
