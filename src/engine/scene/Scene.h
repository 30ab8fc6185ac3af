// The scene: the tree of objects, the registry of components in creation order, and the
// queues that keep changes made during a frame from disturbing the frame's walk. Objects
// are created at once; destroying is deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace engine {

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Makes a new object under parent (nullptr: a root object).
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // Makes an object named after the template under parent and lets the template build it.
  // Awake runs for every component the build added once the build is complete.
  SceneObject& Instantiate(const Template& recipe, SceneObject* parent = nullptr);

  // The object and its subtree read as destroyed and inactive at once; OnDestroy and the
  // freeing happen at the end of the frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  int RootCount() const { return root->ChildCount(); }
  SceneObject& GetRoot(int index) const { return root->GetChild(index); }
  // A root object by name, or an object by a path that starts with a root's name.
  SceneObject* Find(std::string_view path) const;
  SceneObject& RootHolder() const { return *root; }

  // While a build scope is open, Awake of new components waits until the outermost scope
  // closes, so that a build function can set a component's fields before it wakes up.
  void BeginBuild() { ++buildDepth; }
  void EndBuild();

  // Frame steps, called by the engine in this order.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void SendApplicationPause(bool paused);
  // Applies the destroys queued during the frame: OnDestroy, then freeing.
  void ApplyPendingDestroys();

  // Errors that escaped a component's step are logged and counted here.
  int UncaughtErrorCount() const { return uncaughtErrorCount; }
  const std::string& LastUncaughtError() const { return lastUncaughtError; }
  void ReportUncaught(const std::string& message);

  // Changes whenever a component joins the registry or leaves it, to a value no scene of
  // this process has had before: a system may keep what it found in the registry for as
  // long as the version stays the same.
  std::uint64_t ComponentsVersion() const { return componentsVersion; }

  // Calls visit with every live component that is a T, in creation order, without listing
  // them first. visit must not add or remove components.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (Component* component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) visit(*typed);
    }
  }
  // Every live component in creation order (for engine systems that walk them).
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> found;
    for (Component* component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
  }

 private:
  friend class SceneObject;

  template <class Call>
  void Guarded(Call&& call);
  void Register(Component& component);
  void Wake(Component& component);

  std::unique_ptr<SceneObject> root;
  std::vector<Component*> components;
  std::vector<Component*> pendingAwake;
  std::vector<Component*> pendingStart;
  // The components whose Start waits for a later frame, gathered by RunStarts; kept between
  // frames so that gathering them allocates nothing once it has had its room.
  std::vector<Component*> startsWaiting;
  std::vector<SceneObject*> destroyedObjects;
  std::vector<Component*> destroyedComponents;
  int buildDepth = 0;
  std::uint64_t componentsVersion;
  int uncaughtErrorCount = 0;
  std::string lastUncaughtError;
};

// Shorthands for the scene a parent belongs to.
SceneObject& Instantiate(const Template& recipe, SceneObject& parent);
void Destroy(SceneObject& object);
void Destroy(Component& component);

}  // namespace engine
