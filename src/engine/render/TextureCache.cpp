#include "engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <utility>

namespace engine {

bool operator==(const TextureKey& a, const TextureKey& b) {
  return a.Type == b.Type && a.Source == b.Source && a.Width == b.Width && a.Height == b.Height &&
         a.Colour == b.Colour && std::equal(std::begin(a.Detail), std::end(a.Detail), std::begin(b.Detail)) &&
         a.Text == b.Text;
}

std::size_t TextureKeyHash::operator()(const TextureKey& key) const {
  std::size_t hash = std::hash<const void*>()(key.Source);
  auto mix = [&](std::size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
  mix(static_cast<std::size_t>(key.Type));
  mix(static_cast<std::size_t>(key.Width));
  mix(static_cast<std::size_t>(key.Height));
  mix(key.Colour);
  for (int detail : key.Detail) mix(static_cast<std::size_t>(detail));
  if (!key.Text.empty()) mix(std::hash<std::string>()(key.Text));
  return hash;
}

TextureCache::TextureCache(std::size_t budgetBytes) : budget(budgetBytes) {}

TextureCache::~TextureCache() { Clear(); }

std::size_t TextureCache::SizeOf(const Entry& entry) {
  return entry.Texture ? static_cast<std::size_t>(entry.Width) * static_cast<std::size_t>(entry.Height) * 4 : 0;
}

TextureCache::Entry* TextureCache::Find(const TextureKey& key, long long frame) {
  auto found = entries.find(key);
  if (found == entries.end()) return nullptr;
  Order::iterator position = found->second;
  if (position != order.begin()) order.splice(order.begin(), order, position);
  position->second.LastUsed = frame;
  return &position->second;
}

TextureCache::Entry& TextureCache::Insert(TextureKey key, Entry entry, long long frame) {
  auto found = entries.find(key);
  if (found != entries.end()) Release(found->second);
  entry.LastUsed = frame;
  bytes += SizeOf(entry);
  order.emplace_front(std::move(key), std::move(entry));
  entries.emplace(order.front().first, order.begin());
  Shrink(frame);
  return order.front().second;
}

void TextureCache::Release(Order::iterator position) {
  bytes -= SizeOf(position->second);
  if (position->second.Texture) SDL_DestroyTexture(position->second.Texture);
  entries.erase(position->first);
  order.erase(position);
}

void TextureCache::Shrink(long long frame) {
  // The list runs from the most to the least recently drawn, so its tail goes first; an
  // entry of this frame ends the walk, as everything before it was drawn in this frame too.
  while (bytes > budget && !order.empty() && order.back().second.LastUsed < frame) Release(std::prev(order.end()));
}

void TextureCache::DropUsedBefore(long long frame) {
  while (!order.empty() && order.back().second.LastUsed < frame) Release(std::prev(order.end()));
}

void TextureCache::Clear() {
  while (!order.empty()) Release(order.begin());
}

void TextureCache::SetBudgetBytes(std::size_t budgetBytes) {
  // Entries of the frame being drawn may still be in use, so the cache shrinks to a smaller
  // budget at its next insertion, not here.
  budget = budgetBytes;
}

}  // namespace engine
