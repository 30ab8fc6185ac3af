/*
 * Lets a component reach its scene, start routines tied to its life token, and be switched on and
 * off.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::GetScene() const { return owner->GetScene(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  // Taken before the flag changes, so the hooks fire only when the effective state flips, not
  // under an inactive object.
  bool wasActive = IsActiveAndEnabled();
  enabled = value;
  if (!awoken) return;
  bool nowActive = IsActiveAndEnabled();
  if (nowActive && !wasActive) OnEnable();
  if (!nowActive && wasActive) OnDisable();
}

bool Component::IsActiveAndEnabled() const { return !IsDestroyed() && enabled && owner->ActiveInHierarchy(); }

void Component::StartRoutine(Routine routine) { RoutineRunner::Current().Start(std::move(routine), GetLifeToken()); }

}  // namespace engine
