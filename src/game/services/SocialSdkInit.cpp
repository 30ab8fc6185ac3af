#include "game/services/SocialSdkInit.h"

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Ref.h"

namespace game {

void SocialSdkInit::Awake() {
  if (engine.IsEditor()) return;
  activeSdk = Sdk ? Sdk : engine::SocialSdk::Shared();
  if (activeSdk->IsInitialized()) {
    activeSdk->ActivateApp();
    return;
  }
  // The SDK may answer after this component is gone (the scene was unloaded meanwhile);
  // the refs make such a late answer do nothing.
  engine::Ref<SocialSdkInit> self(this);
  activeSdk->Init(
      [self] {
        if (self) self->InitCallback();
      },
      [self](bool isGameShown) {
        if (self) self->OnHideGame(isGameShown);
      });
}

void SocialSdkInit::InitCallback() {
  if (!activeSdk) return;
  if (activeSdk->IsInitialized()) {
    activeSdk->ActivateApp();
  } else {
    // The game goes on without the SDK; this is not an error of the game.
    engine::Log::Record("Failed to initialize the social SDK");
  }
}

void SocialSdkInit::OnHideGame(bool isGameShown) {
  engine.GetTime().TimeScale = isGameShown ? 1.0f : 0.0f;
}

}  // namespace game
