// A small table, filled in a template, that finds named parts of a scene object by id, so
// code that instantiates the template need not know the template's inner layout.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "game/ui/UIChildEntry.h"

namespace game {

class UIParent : public engine::Component {
 public:
  // Absent when the template sets no table at all, which is reported apart from an empty one.
  std::optional<std::vector<UIChildEntry>> Children;

  // The object filed under id (exact, case-sensitive; the first entry with that id) if it is
  // a T, or nullptr. A missing table or id writes an error line; an object of another kind
  // is nullptr without one.
  template <class T>
  T* Get(std::string_view id) const {
    engine::Object* found = nullptr;
    if (!Lookup(id, found)) return nullptr;
    return dynamic_cast<T*>(found);
  }

 private:
  bool Lookup(std::string_view id, engine::Object*& found) const;
};

}  // namespace game
