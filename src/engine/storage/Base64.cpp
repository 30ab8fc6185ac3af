/*
 * Turns bytes into Base64 text and back, three bytes to four characters. Both directions pass
 * through a 24-bit group made of four six-bit digits. The decoding table is built from the
 * encoding alphabet at compile time, so the two cannot disagree.
 */
#include "engine/storage/Base64.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeDigits() {
  std::array<std::int8_t, 256> digits{};
  // -1 marks a character outside the alphabet; "=" is among them, and the decoder handles it
  // apart.
  for (auto& digit : digits) digit = -1;
  for (std::size_t i = 0; i < Alphabet.size(); ++i) digits[static_cast<unsigned char>(Alphabet[i])] = static_cast<std::int8_t>(i);
  return digits;
}

constexpr std::array<std::int8_t, 256> Digits = MakeDigits();

}  // namespace

std::string EncodeBase64(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t left = bytes.size() - at;
    std::uint32_t group = static_cast<std::uint32_t>(bytes[at]) << 16;
    if (left > 1) group |= static_cast<std::uint32_t>(bytes[at + 1]) << 8;
    if (left > 2) group |= bytes[at + 2];
    // The single byte 77 gives the digits 19 and 16, then padding: "TQ==".
    text += Alphabet[(group >> 18) & 63];
    text += Alphabet[(group >> 12) & 63];
    text += left > 1 ? Alphabet[(group >> 6) & 63] : '=';
    text += left > 2 ? Alphabet[group & 63] : '=';
  }
  return text;
}

bool DecodeBase64(std::string_view text, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (text.size() % 4 != 0) return false;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t at = 0; at < text.size(); at += 4) {
    const bool last = at + 4 == text.size();
    int padding = 0;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      const char letter = text[at + i];
      if (letter == '=' && last && i >= 2) {
        ++padding;
        // Shifting in zeros keeps the real digits in place: "TQ==" still has 77 in its top byte,
        // and two paddings mean that only this byte is stored.
        group <<= 6;
        continue;
      }
      const std::int8_t digit = Digits[static_cast<unsigned char>(letter)];
      // A digit after padding, or padding before the end, is no encoding.
      if (digit < 0 || padding > 0) {
        bytes.clear();
        return false;
      }
      group = (group << 6) | static_cast<std::uint32_t>(digit);
    }
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return true;
}

}  // namespace engine
