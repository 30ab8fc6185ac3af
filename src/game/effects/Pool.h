// Pool: the free objects of one template. The end of Objects is the top of the stack:
// objects are taken from and given back to the end, so the most recently returned object
// is the next one handed out.
#pragma once

#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

namespace game {

class Pool {
 public:
  Pool(engine::Template recipe, engine::Ref<engine::SceneObject> parent,
       std::vector<engine::Ref<engine::SceneObject>> objects)
      : Template(std::move(recipe)), Parent(std::move(parent)), Objects(std::move(objects)) {}

  engine::Template Template;
  // The container every free object of this pool lives under.
  engine::Ref<engine::SceneObject> Parent;
  // The free objects, all inactive. Objects in use are not tracked.
  std::vector<engine::Ref<engine::SceneObject>> Objects;
};

}  // namespace game
