// Which parts of a frame's draw list can be seen: an opaque fill drawn later hides whatever
// lies under it, so fills are cut down to what stays visible and pictures that are covered
// whole are not drawn at all. Most of a phone screen is panels laid over panels (a row's
// card over its shadow, the rows over the background), and at 1080 x 2340 filling the same
// pixels twice costs more than everything else in a frame.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class Occlusion {
 public:
  // Edges are rounded separately, so neighbouring rectangles meet without gaps or overlaps.
  static RectInt Round(const Rect& rect);
  // The radius a rounded rectangle is drawn with: its own, no more than half its sides.
  static int CornerRadius(const DrawCommand& command, const RectInt& box);

  // Finds the opaque areas of a draw list for a picture of the given size.
  void Build(const DrawList& list, int width, int height);
  // The last opaque fill of the whole picture outside any clip: the clear and every command
  // before it are hidden.
  std::optional<std::size_t> Cover() const { return cover; }
  // The parts of a rectangle drawn by the command at `index` that no later command covers,
  // empty when all of it is hidden. Valid until the next call.
  const std::vector<RectInt>& Visible(const RectInt& box, std::size_t index);
  // Whether one later command covers all of a rectangle.
  bool Hidden(const RectInt& box, std::size_t index) const;

 private:
  struct Solid {
    std::size_t Index;
    RectInt Box;
  };
  void AddSolid(std::size_t index, const RectInt& box, const RectInt& clip);

  std::vector<Solid> solids;  // in the order they are drawn
  std::vector<RectInt> clips;
  std::vector<RectInt> pieces;
  std::vector<RectInt> cut;
  std::optional<std::size_t> cover;
};

}  // namespace engine
