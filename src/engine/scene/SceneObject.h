// A node of the scene tree. It owns its children and its components, and carries the
// transform: a local position and scale relative to its parent, from which the world
// position and scale follow. Root objects belong to the Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class Scene;

// Whether re-parenting keeps the object where it is in the world or keeps its local placement.
enum class KeepWorldPlacement { Yes, No };

class SceneObject final : public Object {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string Name;

  Scene& GetScene() const { return *scene; }

  // Parent, or nullptr for a root object.
  SceneObject* GetParent() const;
  // Moves this object under newParent (nullptr: to the scene's roots), as its last child.
  void SetParent(SceneObject* newParent, KeepWorldPlacement keep = KeepWorldPlacement::Yes);
  int ChildCount() const { return static_cast<int>(children.size()); }
  SceneObject& GetChild(int index) const { return *children.at(index); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // The direct child with that name, or nullptr.
  SceneObject* FindChild(std::string_view name) const;
  // A descendant by a path of names separated by "/", or nullptr.
  SceneObject* Find(std::string_view path) const;
  // The names from the root down to this object, separated by "/".
  std::string GetPath() const;

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  void SetActive(bool value);

  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 value) { localPosition = value; }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 value) { localScale = value; }
  Vector3 Position() const;
  void SetPosition(Vector3 world);
  // The product of the local scales from the root down to this object.
  Vector3 LossyScale() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    Attach(std::move(component));
    return result;
  }
  // The first component, in the order they were added, that is a T and not destroyed.
  // Layout, drawing and input ask every object for the same few types in every frame, and
  // a cast of each component costs string comparisons of type names, so each type's answer
  // is kept until a component is added or removed; an answer that was destroyed since is
  // looked up again.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const ComponentLookup& known : componentLookups) {
      if (known.Type == type && (!known.Found || !known.Found->IsDestroyed())) return static_cast<T*>(known.Typed);
    }
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* found = dynamic_cast<T*>(component.get())) {
        RememberLookup(type, component.get(), const_cast<void*>(static_cast<const void*>(found)));
        return found;
      }
    }
    RememberLookup(type, nullptr, nullptr);
    return nullptr;
  }
  // Calls visit with each live component that is a T, in the order they were added, without
  // listing them first: the form for walks that run every frame. visit must not add or
  // remove components of this object.
  template <class T, class Visit>
  void ForEachComponent(Visit&& visit) const {
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) visit(*typed);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
      if (component->IsDestroyed()) continue;
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
    }
    return found;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* at = this; at; at = at->GetParent()) {
      if (T* found = at->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object first, then its descendants depth first, in child order.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : children) {
      if (child->IsDestroyed()) continue;
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out) const {
    for (T* found : GetComponents<T>()) out.push_back(found);
    for (const auto& child : children) {
      if (!child->IsDestroyed()) child->GetComponentsInChildren<T>(out);
    }
  }
  int ComponentCount() const { return static_cast<int>(components.size()); }
  Component& GetComponentAt(int index) const { return *components.at(index); }

 private:
  friend class Scene;

  // One remembered answer of GetComponent: the component found (null for none) and the
  // same component as the type asked for.
  struct ComponentLookup {
    const std::type_info* Type;
    Component* Found;
    void* Typed;
  };
  void RememberLookup(const std::type_info* type, Component* found, void* typed) const;

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  void MarkTreeDestroyed();
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
  std::unique_ptr<Component> DetachComponent(Component& component);

  Scene* scene;
  SceneObject* parent = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
  // Forgotten whenever components is changed.
  mutable std::vector<ComponentLookup> componentLookups;
  bool activeSelf = true;
  bool activeInHierarchy = true;
  Vector3 localPosition;
  Vector3 localScale = Vector3::One();
};

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

}  // namespace engine
