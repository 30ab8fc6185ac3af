// Base64: bytes as text, for a store that keeps only numbers and strings. A value packed
// into bytes (a ring of samples, say) goes into one string key a third larger than the bytes,
// where the same numbers written out in decimal would take three times as much.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The standard alphabet with "=" padding.
std::string EncodeBase64(const std::vector<std::uint8_t>& bytes);
// False for text that no encoding gives: a length that is not a multiple of four, a character
// outside the alphabet, or padding anywhere but at the end. bytes is then left empty.
bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes);

}  // namespace engine
