// Sprites by name, for the inline sprites of labels ("<sprite name=wood>"). Names are
// matched exactly. A fallback can supply sprites on first use; what it gives is kept.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/storage/Sprite.h"

namespace engine {

class SpriteTable {
 public:
  using Fallback = std::function<Sprite(const std::string& name)>;

  void Add(const std::string& name, Sprite sprite) { sprites[name] = std::move(sprite); }
  void SetFallback(Fallback fallback) { this->fallback = std::move(fallback); }
  void Clear() {
    sprites.clear();
    fallback = nullptr;
  }

  // The sprite of that name; an empty sprite when there is none.
  Sprite Find(const std::string& name) const {
    auto found = sprites.find(name);
    if (found != sprites.end()) return found->second;
    if (!fallback) return {};
    Sprite supplied = fallback(name);
    sprites.emplace(name, supplied);
    return supplied;
  }

 private:
  mutable std::map<std::string, Sprite> sprites;
  Fallback fallback;
};

}  // namespace engine
