// Looking up a UIParent's entries, with the error lines for a missing table or id.
#include "game/ui/UIParent.h"

#include <string>

#include "engine/runtime/Log.h"

namespace game {

bool UIParent::Lookup(std::string_view id, engine::Object*& found) const {
  if (!Children) {
    engine::Log::Error("no children set for " + GetSceneObject().Name);
    return false;
  }
  for (const UIChildEntry& entry : *Children) {
    if (entry.ID != id) continue;
    found = entry.Object.Get();
    return true;
  }
  engine::Log::Error("no child '" + std::string(id) + "' found on " + GetSceneObject().Name);
  return false;
}

}  // namespace game
