/*
 * Records each call before acting on it, then updates the matching field and logs. Init compares
 * its key with the one SetDeveloperKey kept but does not store it, so DeveloperKey() still returns
 * the earlier value.
 */
#include "engine/services/AttributionSdk.h"

#include "engine/base/Log.h"

namespace engine {

const std::shared_ptr<AttributionSdk>& AttributionSdk::Shared() {
  // Created on the first call, once even if several threads arrive together.
  static const std::shared_ptr<AttributionSdk> shared = std::make_shared<AttributionSdk>();
  return shared;
}

void AttributionSdk::SetDeveloperKey(const std::string& key) {
  calls.push_back({"SetDeveloperKey", {key}});
  developerKey = key;
  // The key identifies the game's account, so the log names only its length.
  Log::Record("Attribution SDK: developer key set (" + std::to_string(key.size()) + " characters)");
}

void AttributionSdk::SetAppId(const std::string& identifier) {
  calls.push_back({"SetAppId", {identifier}});
  appIdentifier = identifier;
  Log::Record("Attribution SDK: application identifier set to " + identifier);
}

void AttributionSdk::Init(const std::string& key, const std::string& callbackObjectName) {
  calls.push_back({"Init", {key, callbackObjectName}});
  // Both key checks only warn; the SDK counts as started either way. Without an earlier key there
  // is nothing to compare.
  if (key.empty()) {
    Log::Warning("Attribution SDK: started without a developer key; set one in the build configuration");
  } else if (!developerKey.empty() && key != developerKey) {
    Log::Warning("Attribution SDK: started with a developer key other than the one set before");
  }
  started = true;
  Log::Record("Attribution SDK: started, callbacks go to " + callbackObjectName);
}

}  // namespace engine
