// AttributionInit: starts the install-attribution SDK on its first frame. The developer key
// and the application identifier are settings of the build (see CMakeLists.txt), so a
// published build changes them without touching code. Nothing in the game waits for it.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/services/AttributionSdk.h"

namespace game {

class AttributionInit final : public engine::Component {
 public:
  // The SDK to start; the process's shared one when the scene sets none.
  std::shared_ptr<engine::AttributionSdk> Sdk;

  void Start() override;
};

}  // namespace game
