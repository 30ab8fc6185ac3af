// Looking up a UIParent's entries, with the error lines for a missing table or id.
#include "game/ui/UIParent.h"

#include "game/support/Krel.h"

namespace game {

bool UIParent::Lookup(std::string_view id, engine::Object*& found) const {
  if (!Children) {
    Krel::LogError("no children set for ", GetSceneObject().Name);
    return false;
  }
  for (const UIChildEntry& entry : *Children) {
    if (entry.ID != id) continue;
    found = entry.Object.Get();
    return true;
  }
  Krel::LogError("no child '", id, "' found on ", GetSceneObject().Name);
  return false;
}

}  // namespace game
