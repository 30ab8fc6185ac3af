/*
 * Keeps the links, placement and active state of the scene tree's nodes. Ownership runs downwards
 * through the unique_ptr lists, while parent is a plain pointer back up. World position and scale
 * are worked out by walking up the parents on each call, but activeInHierarchy is stored, so a
 * change of parent or of activeSelf has to be pushed down through RefreshActiveInHierarchy.
 * Destroying takes two steps: MarkTreeDestroyed marks the subtree at once, and Scene later
 * detaches the marked objects and components to free them.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : Name(std::move(name)), scene(&scene) {}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole.
  children.clear();
  componentLookups.clear();
  components.clear();
  componentLookups.clear();
}

// The scene's root holder is reported as no parent, so walks such as GetPath end at the root
// object and never include the holder.
SceneObject* SceneObject::GetParent() const {
  if (parent == &scene->RootHolder()) return nullptr;
  return parent;
}

void SceneObject::SetParent(SceneObject* newParent, KeepWorldPlacement keep) {
  if (newParent == nullptr) newParent = &scene->RootHolder();
  if (newParent == parent) {
    SetAsLastSibling();
    return;
  }
  // The walk starts at newParent itself, so moving an object under itself is refused too. Without
  // it the object would end up owned by its own subtree, cut off from the scene.
  for (const SceneObject* at = newParent; at; at = at->parent) {
    if (at == this) {
      Log::Error("SceneObject: cannot move '" + Name + "' under its own descendant '" + newParent->Name + "'");
      return;
    }
  }
  // Read before the move, because both values depend on the current parent.
  Vector3 world = Position();
  Vector3 worldScale = LossyScale();
  std::unique_ptr<SceneObject> self = parent->DetachChild(*this);
  parent = newParent;
  newParent->children.push_back(std::move(self));
  if (keep == KeepWorldPlacement::Yes) {
    Vector3 parentScale = newParent->LossyScale();
    // A world scale of 6 under a parent scale of 2 becomes a local 3; on an axis where the
    // parent's scale is 0, the world scale is stored as it is.
    auto safeDivide = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale = {safeDivide(worldScale.X, parentScale.X), safeDivide(worldScale.Y, parentScale.Y),
                  safeDivide(worldScale.Z, parentScale.Z)};
    SetPosition(world);
  }
  RefreshActiveInHierarchy(newParent->activeInHierarchy);
}

int SceneObject::GetSiblingIndex() const {
  const auto& siblings = parent->children;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  auto& siblings = parent->children;
  int current = GetSiblingIndex();
  // The index counts positions after the removal: with A, B, C, moving A to 1 gives B, A, C, and
  // an index of 9 becomes 2.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<SceneObject> self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent->children.size()) - 1); }

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (const auto& child : children) {
    if (!child->IsDestroyed() && child->Name == name) return child.get();
  }
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* at = this;
  while (at && !path.empty()) {
    // For "A/B" this finds A, then looks for B below it. An empty path returns this object, and a
    // trailing slash is ignored.
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    at = at->FindChild(name);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::GetPath() const {
  const SceneObject* up = GetParent();
  return up ? up->GetPath() + "/" + Name : Name;
}

void SceneObject::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  bool parentActive = parent ? parent->activeInHierarchy : true;
  RefreshActiveInHierarchy(parentActive);
}

void SceneObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf && !IsDestroyed();
  bool changed = now != activeInHierarchy;
  // Stored before the callbacks, so ActiveInHierarchy already gives the new value inside OnEnable
  // and OnDisable.
  activeInHierarchy = now;
  if (changed) {
    for (const auto& component : components) {
      // Components not yet awoken are skipped, since Scene::Wake calls their OnEnable after Awake.
      if (component->IsDestroyed() || !component->enabled || !component->awoken) continue;
      if (now) {
        component->OnEnable();
      } else {
        component->OnDisable();
      }
    }
  }
  for (const auto& child : children) child->RefreshActiveInHierarchy(activeInHierarchy);
}

Vector3 SceneObject::Position() const {
  if (!parent) return localPosition;
  // With the parent at 10 and scaled by 2, a local 3 lies at 16.
  return parent->Position() + parent->LossyScale() * localPosition;
}

void SceneObject::SetPosition(Vector3 world) {
  if (!parent) {
    localPosition = world;
    return;
  }
  Vector3 parentScale = parent->LossyScale();
  Vector3 offset = world - parent->Position();
  // Where the parent's scale is 0 the local offset becomes 0, as every local value lands on the
  // parent's position there.
  auto safeDivide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  localPosition = {safeDivide(offset.X, parentScale.X), safeDivide(offset.Y, parentScale.Y),
                   safeDivide(offset.Z, parentScale.Z)};
}

Vector3 SceneObject::LossyScale() const {
  if (!parent) return localScale;
  return parent->LossyScale() * localScale;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner = this;
  Component& attached = *component;
  components.push_back(std::move(component));
  // Must precede Register, which may run Awake at once: a remembered "none" would hide the new
  // component from GetComponent.
  componentLookups.clear();
  scene->Register(attached);
}

void SceneObject::RememberLookup(const std::type_info* type, Component* found, void* typed) const {
  // Overwriting the type's stale entry keeps the list from growing with each repeated lookup.
  for (ComponentLookup& known : componentLookups) {
    if (known.Type == type) {
      known = {type, found, typed};
      return;
    }
  }
  componentLookups.push_back({type, found, typed});
}

void SceneObject::MarkTreeDestroyed() {
  if (IsDestroyed()) return;
  bool wasActive = activeInHierarchy;
  for (const auto& component : components) {
    if (!component->IsDestroyed()) {
      // OnDisable runs before the mark, so the component and this object still read as live during
      // the call.
      if (wasActive && component->enabled && component->awoken) component->OnDisable();
      component->MarkDestroyed();
    }
  }
  MarkDestroyed();
  activeInHierarchy = false;
  for (const auto& child : children) child->MarkTreeDestroyed();
}

// The caller receives ownership: SetParent puts the child in another list, while Scene drops the
// pointer to free it. The child's parent field is left unchanged.
std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
  assert(it != children.end());
  std::unique_ptr<SceneObject> detached = std::move(*it);
  children.erase(it);
  return detached;
}

std::unique_ptr<Component> SceneObject::DetachComponent(Component& component) {
  auto it = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &component; });
  assert(it != components.end());
  std::unique_ptr<Component> detached = std::move(*it);
  components.erase(it);
  // Forgets the plain pointers to this component before the caller can free it.
  componentLookups.clear();
  return detached;
}

}  // namespace engine
