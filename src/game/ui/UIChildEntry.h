// One row of a UIParent's table: an id and the engine object filed under it.
#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace game {

struct UIChildEntry {
  std::string ID;
  // A scene object, a component or any other engine object; empty once it is destroyed.
  engine::Ref<engine::Object> Object;
};

}  // namespace game
