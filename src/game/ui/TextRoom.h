// TextRoom: makes room in a control for larger text. Each entry moves a rectangle down and
// grows it by so many reference units for every step of the canvas's text scale above one,
// so that at 150 % a name, a rate or a count is drawn larger instead of being shrunk back
// into the box it had at 100 %. The control's own rectangle is usually one of the entries,
// so a row of the list grows with its texts and the list lays the rows below further down.
// Where growing is not enough (a header that needs a line more for larger text), an
// arrangement places its rectangles anew whenever the scale changes.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class TextRoom : public engine::Component {
 public:
  struct Entry {
    engine::Ref<engine::RectTransform> Rect;
    float Moves = 0;  // down, in the parent's units, at twice the base text size
    float Grows = 0;  // taller, likewise; negative gives room to a neighbour
  };
  std::vector<Entry> Entries;
  // Each is called with the canvas's text scale when it changes, after the entries are applied.
  std::vector<std::function<void(float textScale)>> Arrangements;

  void Add(engine::RectTransform& rect, float moves, float grows) { Entries.push_back({&rect, moves, grows}); }
  void Arrange(std::function<void(float textScale)> arrangement) { Arrangements.push_back(std::move(arrangement)); }
  void LateUpdate() override;

 private:
  struct Base {
    engine::Vector2 Position;
    engine::Vector2 Size;
  };
  std::vector<Base> bases;
  float appliedScale = 1;
};

}  // namespace game
