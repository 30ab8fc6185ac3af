/*
 * Hashes all the bytes in one pass with nettle and spells the digest as text.
 */
#include "engine/storage/Sha256.h"

#include <nettle/sha2.h>

namespace engine {

std::string Sha256::HexDigest(std::string_view bytes) {
  sha256_ctx context;
  sha256_init(&context);
  sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context, SHA256_DIGEST_SIZE, digest);
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * SHA256_DIGEST_SIZE);
  for (std::uint8_t byte : digest) {
    // The high half goes first, so the byte 0x0a becomes 0a, keeping its leading zero.
    hex += Digits[byte >> 4];
    hex += Digits[byte & 0x0f];
  }
  return hex;
}

}  // namespace engine
