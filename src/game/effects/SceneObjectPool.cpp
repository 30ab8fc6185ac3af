#include "game/effects/SceneObjectPool.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "game/support/Krel.h"
#include "game/support/Util.h"

namespace game {

engine::Ref<SceneObjectPool> SceneObjectPool::Instance;

void SceneObjectPool::Initialize() { Instance = this; }

Pool* SceneObjectPool::FindPool(const engine::Template& recipe) const {
  auto found = Pools.find(recipe);
  return found == Pools.end() ? nullptr : found->second.get();
}

void SceneObjectPool::PreparePool(const engine::Template& recipe, int count) {
  if (recipe.IsEmpty()) {
    engine::Log::Error("SceneObjectPool: PreparePool needs a template; no pool was made");
    return;
  }
  // Checked before anything is made, so a second call leaves no stray container behind.
  if (FindPool(recipe)) {
    Krel::LogError("A pool for prefab ", recipe.Name(), " already exists; the first one is kept");
    return;
  }
  engine::Scene& scene = GetScene();
  // Made at the world origin and moved under this component keeping that placement, so the
  // container sits at the origin wherever the pool's object is. The spray relies on it: the
  // local coordinates of a free icon are its world coordinates.
  engine::SceneObject& container = scene.CreateObject(recipe.Name() + "_Pool");
  container.SetParent(&GetSceneObject(), engine::KeepWorldPlacement::Yes);

  auto pool = std::make_unique<Pool>(recipe, engine::Ref<engine::SceneObject>(container),
                                     std::vector<engine::Ref<engine::SceneObject>>{});
  if (count > 0) pool->Objects.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) AddInstance(*pool);
  Pools.emplace(recipe, std::move(pool));
}

void SceneObjectPool::AddInstance(Pool& pool) {
  engine::SceneObject& made = engine::Instantiate(pool.Template, *pool.Parent);
  made.SetActive(false);
  pool.Objects.push_back(engine::Ref<engine::SceneObject>(made));
}

engine::Ref<engine::SceneObject> SceneObjectPool::GetInternal(Pool& pool) {
  if (!pool.Parent) {
    Krel::LogError("The container of the pool for prefab ", pool.Template.Name(), " was destroyed");
    return {};
  }
  // The pool itself never destroys an object, but other code may have; such an entry is
  // skipped instead of being handed out as nothing.
  while (true) {
    if (pool.Objects.empty()) {
      for (int i = 0; i < GrowBatch; ++i) AddInstance(pool);
    }
    auto [object, found] = Util::Pop(pool.Objects);
    if (found && object) return object;
  }
}

engine::Ref<engine::SceneObject> SceneObjectPool::Get(const engine::Template& recipe) {
  Pool* pool = FindPool(recipe);
  if (!pool) {
    Krel::LogError("No pool found for prefab ", recipe.Name());
    return {};
  }
  return GetInternal(*pool);
}

void SceneObjectPool::GetMany(const engine::Template& recipe, int needed,
                              std::vector<engine::Ref<engine::SceneObject>>& outList) {
  Pool* pool = FindPool(recipe);
  if (!pool) {
    Krel::LogError("No pool found for prefab ", recipe.Name());
    return;
  }
  for (int i = 0; i < needed; ++i) {
    engine::Ref<engine::SceneObject> object = GetInternal(*pool);
    if (!object) return;
    outList.push_back(std::move(object));
  }
}

void SceneObjectPool::Return(engine::SceneObject& object, const engine::Template& recipe) {
  Pool* pool = FindPool(recipe);
  if (!pool) {
    Krel::LogError("Error getting value from dictionary. Key: ", recipe.Name());
    return;
  }
  // An object that other code destroyed, or a container that is gone, cannot be taken back.
  if (object.IsDestroyed() || !pool->Parent) return;
  object.SetParent(pool->Parent.Get(), engine::KeepWorldPlacement::Yes);
  object.SetActive(false);
  pool->Objects.push_back(engine::Ref<engine::SceneObject>(object));
}

}  // namespace game
