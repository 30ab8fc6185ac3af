// ExportedSave: a save written out as a small JSON text that a player can keep, move to
// another machine or paste back in. It holds a format version, the game's version, the UTC
// time of the export, every preference key with its type and value, and a SHA-256 checksum
// of the canonical content, so that a file changed by hand or cut short is refused rather
// than played. Floats are written in their shortest exact form and read back exactly, and
// strings (which hold the balances as text) are kept as they are, so a save that goes out
// and comes back in is bit for bit the one that went out.
//
// The canonical content is the same object without its checksum, written compactly in the
// order and forms Write uses; the checksum is taken of that, so the file's own spacing does
// not count. Which keys and values a game accepts is the game's to say: Read checks only
// the file's shape, version and checksum.
#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

#include "engine/storage/PreferenceStore.h"

namespace engine {

struct ExportedSave {
  static constexpr int FormatVersion = 1;
  // The first member of every export, so that the file says what it is.
  static constexpr const char* FormatName = "idle-crafter save";
  // Exports are small; anything much larger is not one.
  static constexpr std::size_t MaximumBytes = 4 << 20;

  std::string GameVersion;
  double ExportedUtcSeconds = 0;
  tsl::ordered_map<std::string, PreferenceStore::Value> Values;

  struct WriteResult {
    std::string Text;   // empty on failure
    std::string Error;  // a key whose value cannot be written (a float that is not finite)
  };
  WriteResult Write() const;

  struct ReadResult;
  static ReadResult Read(std::string_view text);

  // The canonical content the checksum is taken of.
  std::string CanonicalContent() const;
};

struct ExportedSave::ReadResult {
  bool Ok = false;
  std::string Error;  // what is wrong, with the line and column where there is one
  ExportedSave Save;  // filled when Ok
};

}  // namespace engine
