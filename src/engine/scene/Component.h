// The base of every behaviour attached to a scene object. The engine calls the virtual
// steps in one documented order (see Engine::RunFrame): Awake once at creation, Start once
// before the first frame the component takes part in, then Update and LateUpdate every
// frame while the component is enabled and its object active, OnApplicationPause on pause
// and resume notices, and OnDestroy once, at the end of the frame it was destroyed in.
#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class Scene;
class Routine;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& GetSceneObject() const { return *owner; }
  Scene& GetScene() const;

  // A disabled component gets no frame calls; its object and the other components stay as they are.
  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled, not destroyed, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component: it runs its first stretch at once, and is
  // dropped without resuming when this component is destroyed.
  void StartRoutine(Routine routine);

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;

  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
};

}  // namespace engine

// Users of components nearly always need their objects too.
#include "engine/scene/SceneObject.h"
