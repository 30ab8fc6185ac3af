// The painter's textures, each made once at the size and colour it is drawn at, so that a
// frame mostly copies pixels one to one without scaling or tinting them. Entries are found
// by what they show (a sprite, a nine-slice, rounded corners or a piece of text, with its
// drawn size and colour); the cache holds at most a budget of bytes and lets the least
// recently drawn entries go first, never one drawn in the current frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/storage/Sprite.h"

struct SDL_Texture;

namespace engine {

struct TextureKey {
  enum class Kind : std::uint8_t { Sprite, Sliced, Corners, Text };
  Kind Type = Kind::Sprite;
  const void* Source = nullptr;  // the sprite's pixels, for sprites and nine-slices
  int Width = 0;                 // drawn size in pixels (for corners: the radius)
  int Height = 0;
  std::uint32_t Colour = 0xffffff;  // the tint's red, green and blue, baked into the pixels
  // Nine-slices: the size of the scaled sprite and its borders; text: weight and pixel size.
  int Detail[6] = {0, 0, 0, 0, 0, 0};
  std::string Text;

  friend bool operator==(const TextureKey& a, const TextureKey& b);
};

struct TextureKeyHash {
  std::size_t operator()(const TextureKey& key) const;
};

class TextureCache {
 public:
  struct Entry {
    SDL_Texture* Texture = nullptr;  // owned by the cache; nullptr when nothing could be made
    int Width = 0;
    int Height = 0;
    long long LastUsed = 0;
    // Holds the sprite's pixels, so that their address, which is part of the key, cannot be
    // taken by another sprite while the entry lives.
    Sprite Keep;
  };

  static constexpr std::size_t DefaultBudgetBytes = 96u << 20;

  explicit TextureCache(std::size_t budgetBytes = DefaultBudgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The entry for a key, marked as drawn in this frame; nullptr when there is none.
  Entry* Find(const TextureKey& key, long long frame);
  // Takes over the entry's texture and marks it as drawn in this frame. Older entries go
  // until the cache fits its budget again; when the entries of this frame alone exceed it,
  // the cache stays over budget until they are no longer drawn.
  Entry& Insert(TextureKey key, Entry entry, long long frame);
  // Lets go of every entry last drawn before the given frame.
  void DropUsedBefore(long long frame);
  void Clear();

  int Count() const { return static_cast<int>(entries.size()); }
  std::size_t Bytes() const { return bytes; }
  std::size_t BudgetBytes() const { return budget; }
  void SetBudgetBytes(std::size_t budgetBytes);

 private:
  using Order = std::list<std::pair<TextureKey, Entry>>;

  static std::size_t SizeOf(const Entry& entry);
  void Release(Order::iterator position);
  void Shrink(long long frame);

  std::size_t budget;
  std::size_t bytes = 0;
  Order order;  // the most recently drawn first
  std::unordered_map<TextureKey, Order::iterator, TextureKeyHash> entries;
};

}  // namespace engine
