// The painter's text layouts, each laid out once and kept while it is drawn. A layout is found
// by everything it follows from (the runs, their sprites, the size, weight, alignment and
// spacing, and the box) without building a key for the search, so a frame that draws the
// texts of the frame before allocates nothing here. What has not been drawn for a while is
// let go.
#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextLayout.h"

namespace engine {

class FontCache;

class LayoutCache {
 public:
  // The layout of a text in a box of that many pixels, marked as drawn in this frame; laid
  // out when none of the kept ones fits.
  const TextLayoutResult& Find(const TextDraw& text, float width, float height, FontCache& fonts, long long frame);
  // Lets go of every layout last drawn before the given frame.
  void DropUsedBefore(long long frame);
  int Count() const { return static_cast<int>(entries.size()); }

 private:
  // The numbers a layout follows from, rounded as finely as the layout can tell them apart.
  using Numbers = std::array<long, 11>;
  struct Entry {
    Numbers Settings{};
    std::vector<RichTextRun> Runs;
    // Held, so that another sprite cannot take the address a run is compared by.
    std::vector<Sprite> RunSprites;
    TextLayoutResult Layout;
    long long LastUsed = 0;
  };

  static Numbers SettingsOf(const TextDraw& text, float width, float height);
  static std::size_t HashOf(const Numbers& settings, const TextDraw& text);
  static bool Matches(const Entry& entry, const Numbers& settings, const TextDraw& text);

  // By hash; texts that share one are told apart by Matches.
  std::unordered_multimap<std::size_t, Entry> entries;
};

}  // namespace engine
