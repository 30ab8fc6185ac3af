// Stand-in for the install-attribution SDK. The real service learns, from the developer key
// and the application identifier, which campaign brought a player to the game; this one
// keeps every call made on it, in order, and writes one log line per call, so the game's
// start-up can be checked without a network. It never fails: the game observes no failure
// of this SDK.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/SdkCall.h"

namespace engine {

class AttributionSdk {
 public:
  // The name of the scene object that receives the SDK's callbacks. That object belongs to
  // the SDK's own set-up; the game only passes its name on.
  static constexpr const char* CallbackObjectName = "AttributionSdkCallbacks";

  // The process's one SDK, used by whoever was not handed another instance.
  static const std::shared_ptr<AttributionSdk>& Shared();

  void SetDeveloperKey(const std::string& developerKey);
  void SetAppId(const std::string& appIdentifier);
  // Starts the SDK; its callbacks will be sent to the scene object of that name.
  void Init(const std::string& developerKey, const std::string& callbackObjectName);

  bool IsStarted() const { return started; }
  const std::string& DeveloperKey() const { return developerKey; }
  const std::string& AppId() const { return appIdentifier; }
  const std::vector<SdkCall>& Calls() const { return calls; }
  void ClearCalls() { calls.clear(); }

 private:
  std::vector<SdkCall> calls;
  std::string developerKey;
  std::string appIdentifier;
  bool started = false;
};

}  // namespace engine
