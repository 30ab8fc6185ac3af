// SceneObjectPool: ready-made, inactive scene objects for each template an effect uses, so
// that effects can show many short-lived objects without creating and destroying them.
// Objects are handed out inactive (activating them is the caller's job) and taken back
// deactivated. The pool never destroys an object and only grows, by batches of
// GrowBatch when a template's free list runs dry.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/effects/Pool.h"

namespace game {

class SceneObjectPool : public engine::Component {
 public:
  // How many objects an empty pool makes at once.
  static constexpr int GrowBatch = 10;

  // The single published pool.
  static engine::Ref<SceneObjectPool> Instance;

  struct TemplateHash {
    std::size_t operator()(const engine::Template& recipe) const {
      return std::hash<const void*>()(recipe.Identity());
    }
  };
  // One pool per prepared template, keyed by the template's identity.
  std::unordered_map<engine::Template, std::unique_ptr<Pool>, TemplateHash> Pools;

  // Publishes this component as Instance.
  void Initialize();
  // Makes the pool of a template: a container named after it with "_Pool", holding count
  // inactive instances. A template can be prepared only once.
  void PreparePool(const engine::Template& recipe, int count);
  // One inactive object of the template's pool, or an empty ref when it has no pool.
  engine::Ref<engine::SceneObject> Get(const engine::Template& recipe);
  // Appends needed inactive objects to outList, which is not cleared first.
  void GetMany(const engine::Template& recipe, int needed, std::vector<engine::Ref<engine::SceneObject>>& outList);
  // Takes an object back: under the pool's container, deactivated, on top of the free list.
  void Return(engine::SceneObject& object, const engine::Template& recipe);

  // The pool of a template, or nullptr when it has none (for callers that want to look).
  Pool* FindPool(const engine::Template& recipe) const;

 private:
  // Takes the top object of a pool, first growing it by a batch when it is empty.
  engine::Ref<engine::SceneObject> GetInternal(Pool& pool);
  // Makes one inactive instance under the pool's container and puts it on the free list.
  static void AddInstance(Pool& pool);
};

}  // namespace game
