/*
 * Looks a text up by a hash of its rounded settings and its runs, then confirms the hit by
 * comparing them in full. A miss lays the text out and stores copies of what the layout was made
 * from. Each use stamps the entry with the frame number, and DropUsedBefore erases by that stamp.
 */
#include "engine/render/LayoutCache.h"

#include <cmath>
#include <functional>
#include <string_view>

namespace engine {

namespace {

// The old hash feeds into each step, so the order of the values counts as well as the values.
void Mix(std::size_t& hash, std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); }

}  // namespace

// Sizes count in eighths of a pixel: 20.0 and 20.05 both give 160 and can share a layout, while
// 20.1 gives 161.
LayoutCache::Numbers LayoutCache::SettingsOf(const TextDraw& text, float width, float height) {
  return {static_cast<long>(text.Weight),
          std::lround(text.PixelSize * 8),
          std::lround(text.MinPixelSize * 8),
          text.AutoSize ? 1L : 0L,
          text.WordWrap ? 1L : 0L,
          static_cast<long>(text.HorizontalAlign),
          static_cast<long>(text.VerticalAlign),
          std::lround(text.LineSpacing * 100),
          std::lround(text.SpriteScale * 100),
          std::lround(width),
          std::lround(height)};
}

std::size_t LayoutCache::HashOf(const Numbers& settings, const TextDraw& text) {
  std::size_t hash = 0;
  for (long number : settings) Mix(hash, static_cast<std::size_t>(number));
  for (std::size_t i = 0; i < text.Runs.size(); ++i) {
    const RichTextRun& run = text.Runs[i];
    Mix(hash, static_cast<std::size_t>(run.Type));
    Mix(hash, std::hash<std::string_view>()(run.Value));
    if (run.Type == RichTextRun::Kind::Sprite && i < text.RunSprites.size()) {
      Mix(hash, std::hash<const void*>()(text.RunSprites[i].Get()));
    }
  }
  return hash;
}

bool LayoutCache::Matches(const Entry& entry, const Numbers& settings, const TextDraw& text) {
  if (entry.Settings != settings || entry.Runs != text.Runs || entry.RunSprites.size() != text.RunSprites.size()) return false;
  for (std::size_t i = 0; i < text.RunSprites.size(); ++i) {
    if (entry.RunSprites[i].Get() != text.RunSprites[i].Get()) return false;
  }
  return true;
}

const TextLayoutResult& LayoutCache::Find(const TextDraw& text, float width, float height, FontCache& fonts,
                                          long long frame) {
  const Numbers settings = SettingsOf(text, width, height);
  const std::size_t hash = HashOf(settings, text);
  auto [first, last] = entries.equal_range(hash);
  for (auto at = first; at != last; ++at) {
    if (!Matches(at->second, settings, text)) continue;
    at->second.LastUsed = frame;
    return at->second.Layout;
  }
  Entry made;
  made.Settings = settings;
  made.Runs = text.Runs;
  made.RunSprites = text.RunSprites;
  // Lay gets the unrounded box, so texts that round to the same numbers share the layout of
  // whichever came first.
  made.Layout = TextLayout::Lay(text, width, height, fonts);
  made.LastUsed = frame;
  // The reference outlives later insertions, since a rehash does not move the elements of an
  // unordered_multimap; it ends when DropUsedBefore erases the entry.
  return entries.emplace(hash, std::move(made))->second.Layout;
}

void LayoutCache::DropUsedBefore(long long frame) {
  for (auto at = entries.begin(); at != entries.end();) {
    // erase returns the entry after the erased one, so the loop never steps on from a dead
    // iterator.
    at = at->second.LastUsed < frame ? entries.erase(at) : std::next(at);
  }
}

}  // namespace engine
