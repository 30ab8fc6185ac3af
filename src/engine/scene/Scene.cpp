#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

namespace {

void CollectComponents(SceneObject& object, std::vector<Component*>& out) {
  for (int i = 0; i < object.ComponentCount(); ++i) out.push_back(&object.GetComponentAt(i));
  for (int i = 0; i < object.ChildCount(); ++i) CollectComponents(object.GetChild(i), out);
}

template <class T>
void RemoveDestroyed(std::vector<T*>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](T* item) { return item->IsDestroyed(); }), list.end());
}

// Versions are drawn from one counter for all scenes, so that a scene made where an
// earlier one lived never repeats that one's version.
std::uint64_t NextComponentsVersion() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

// Errors that escape a component are reported like common engines do: one error line, and
// the frame goes on with the next component.
template <class Call>
void Scene::Guarded(Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    ReportUncaught(error.what());
  } catch (...) {
    ReportUncaught("unknown error");
  }
}

void Scene::ReportUncaught(const std::string& message) {
  ++uncaughtErrorCount;
  lastUncaughtError = message;
  Log::Error(message);
}

Scene::Scene() : root(std::make_unique<SceneObject>(*this, "Scene")), componentsVersion(NextComponentsVersion()) {}

Scene::~Scene() {
  // Every remaining component hears OnDestroy before the tree goes, as at the end of a frame.
  for (int i = 0; i < root->ChildCount(); ++i) Destroy(root->GetChild(i));
  ApplyPendingDestroys();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  SceneObject* holder = parent ? parent : root.get();
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& created = *object;
  created.parent = holder;
  holder->children.push_back(std::move(object));
  created.RefreshActiveInHierarchy(holder->activeInHierarchy);
  return created;
}

SceneObject& Scene::Instantiate(const Template& recipe, SceneObject* parent) {
  BeginBuild();
  SceneObject& created = CreateObject(recipe.Name(), parent);
  recipe.Build(created);
  EndBuild();
  return created;
}

void Scene::EndBuild() {
  if (buildDepth > 1) {
    --buildDepth;
    return;
  }
  // Wake everything the build made, in creation order; components added by an Awake are
  // woken in the same pass.
  for (size_t i = 0; i < pendingAwake.size(); ++i) {
    Component* component = pendingAwake[i];
    if (!component->IsDestroyed()) Wake(*component);
  }
  pendingAwake.clear();
  buildDepth = 0;
}

void Scene::Register(Component& component) {
  components.push_back(&component);
  componentsVersion = NextComponentsVersion();
  if (buildDepth > 0) {
    pendingAwake.push_back(&component);
  } else {
    Wake(component);
  }
}

void Scene::Wake(Component& component) {
  component.awoken = true;
  pendingStart.push_back(&component);
  Guarded([&] { component.Awake(); });
  if (!component.IsDestroyed() && component.IsActiveAndEnabled()) Guarded([&] { component.OnEnable(); });
}

void Scene::Destroy(SceneObject& object) {
  if (&object == root.get() || object.IsDestroyed()) return;
  object.MarkTreeDestroyed();
  destroyedObjects.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.IsDestroyed()) return;
  if (component.awoken && component.IsActiveAndEnabled()) component.OnDisable();
  component.MarkDestroyed();
  destroyedComponents.push_back(&component);
}

void Scene::RunStarts() {
  size_t count = pendingStart.size();
  std::vector<Component*>& waiting = startsWaiting;
  waiting.clear();
  for (size_t i = 0; i < count; ++i) {
    Component* component = pendingStart[i];
    if (component->IsDestroyed()) continue;
    if (!component->IsActiveAndEnabled()) {
      waiting.push_back(component);
      continue;
    }
    component->started = true;
    Guarded([&] { component->Start(); });
  }
  // Components made during these Start calls wait for the next frame.
  waiting.insert(waiting.end(), pendingStart.begin() + static_cast<long>(count), pendingStart.end());
  pendingStart.swap(waiting);
}

void Scene::RunUpdates() {
  size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component->started && component->IsActiveAndEnabled()) Guarded([&] { component->Update(); });
  }
}

void Scene::RunLateUpdates() {
  size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component->started && component->IsActiveAndEnabled()) Guarded([&] { component->LateUpdate(); });
  }
}

void Scene::SendApplicationPause(bool paused) {
  size_t count = components.size();
  for (size_t i = 0; i < count; ++i) {
    Component* component = components[i];
    if (component->awoken && component->IsActiveAndEnabled()) Guarded([&] { component->OnApplicationPause(paused); });
  }
}

void Scene::ApplyPendingDestroys() {
  // OnDestroy may destroy more; a few rounds settle any reasonable chain.
  for (int round = 0; round < 16 && (!destroyedObjects.empty() || !destroyedComponents.empty()); ++round) {
    std::vector<SceneObject*> objects = std::move(destroyedObjects);
    std::vector<Component*> loose = std::move(destroyedComponents);
    destroyedObjects.clear();
    destroyedComponents.clear();

    // Decide everything while all memory is still valid: which objects head a destroyed
    // subtree, which components go on their own, and what every list must forget.
    std::vector<SceneObject*> tops;
    std::vector<Component*> dying;
    for (SceneObject* object : objects) {
      if (object->parent && object->parent->IsDestroyed()) continue;
      tops.push_back(object);
      CollectComponents(*object, dying);
    }
    std::vector<Component*> looseTops;
    for (Component* component : loose) {
      if (component->owner->IsDestroyed()) continue;
      looseTops.push_back(component);
      dying.push_back(component);
    }
    RemoveDestroyed(components);
    componentsVersion = NextComponentsVersion();
    RemoveDestroyed(pendingStart);
    RemoveDestroyed(pendingAwake);

    for (Component* component : dying) {
      if (component->awoken) Guarded([&] { component->OnDestroy(); });
    }
    for (Component* component : looseTops) component->owner->DetachComponent(*component).reset();
    for (SceneObject* object : tops) object->parent->DetachChild(*object).reset();
  }
  if (!destroyedObjects.empty() || !destroyedComponents.empty()) {
    Log::Warning("Scene: OnDestroy kept destroying more objects; the rest goes at the end of the next frame");
  }
}

SceneObject* Scene::Find(std::string_view path) const { return root->Find(path); }

SceneObject& Instantiate(const Template& recipe, SceneObject& parent) {
  return parent.GetScene().Instantiate(recipe, &parent);
}

void Destroy(SceneObject& object) { object.GetScene().Destroy(object); }

void Destroy(Component& component) { component.GetSceneObject().GetScene().Destroy(component); }

}  // namespace engine
