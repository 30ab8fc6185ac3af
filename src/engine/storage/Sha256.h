// SHA-256 digests for checking that a text arrived as it was written (an exported save).
// The hashing is nettle's, a vetted library; this is only the engine's way to call it.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  Sha256() = delete;
  // The digest of the bytes as 64 lower-case hexadecimal digits.
  static std::string HexDigest(std::string_view bytes);
};

}  // namespace engine
