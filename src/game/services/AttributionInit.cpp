/*
 * Passes the build's developer key and application identifier to the attribution SDK, and only
 * then initializes it, so both are already set.
 */
#include "game/services/AttributionInit.h"

#include <string>

#include "engine/BuildConfig.h"

namespace game {

void AttributionInit::Start() {
  engine::AttributionSdk& sdk = Sdk ? *Sdk : *engine::AttributionSdk::Shared();
  const std::string developerKey = engine::build::AttributionDeveloperKey;
  sdk.SetDeveloperKey(developerKey);
  sdk.SetAppId(engine::build::AppPackageIdentifier);
  sdk.Init(developerKey, engine::AttributionSdk::CallbackObjectName);
}

}  // namespace game
