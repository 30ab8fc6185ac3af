/*
 * Works out a sound's playing time from a few short reads of its file and turns size and time into
 * a refusal text. The first twelve bytes choose the WAV or the Ogg reader, and both fetch bytes
 * through one helper that returns a shorter string where the file ends early. A length that cannot
 * be told stays empty and is no reason to refuse.
 */
#include "engine/audio/SoundLength.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// The caller makes sure that at + width lies within bytes. The cast to unsigned char keeps a byte
// of 0x80 or more from sign-extending over the higher ones: 44 AC 00 00 gives 0xAC44, or 44100.
std::uint64_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

std::string ReadRange(std::ifstream& in, std::uint64_t from, std::size_t count) {
  std::string bytes(count, '\0');
  // A read that met the end of the file leaves the stream failed, and the next seek would then do
  // nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(from));
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// RIFF/WAVE: the byte rate of the "fmt " chunk and the size of the "data" chunk.
std::optional<double> WaveSeconds(std::ifstream& in, std::uint64_t fileSize) {
  std::uint64_t byteRate = 0;
  for (std::uint64_t at = 12; at + 8 <= fileSize;) {
    const std::string header = ReadRange(in, at, 8);
    if (header.size() < 8) break;
    const std::uint64_t size = LittleEndian(header, 4, 4);
    if (header.compare(0, 4, "fmt ") == 0) {
      const std::string format = ReadRange(in, at + 8, 16);
      if (format.size() < 16) return std::nullopt;
      byteRate = LittleEndian(format, 8, 4);
    } else if (header.compare(0, 4, "data") == 0) {
      // Without an earlier format chunk there is no rate to divide by.
      if (byteRate == 0) return std::nullopt;
      return static_cast<double>(size) / static_cast<double>(byteRate);
    }
    // Chunk bodies are padded to an even length that size leaves out: a 5-byte body moves on by 8
    // + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return std::nullopt;
}

// Ogg Vorbis: the sample rate of the identification header on the first page, and the
// granule position (the samples played by its end) of the last page.
std::optional<double> VorbisSeconds(std::ifstream& in, std::uint64_t fileSize) {
  const std::string first = ReadRange(in, 0, 4096);
  const std::size_t identification = first.find("\x01vorbis");
  // After the 7-byte mark come a 4-byte version and a channel byte, so the rate fills bytes 12 to
  // 15.
  if (identification == std::string::npos || identification + 16 > first.size()) return std::nullopt;
  const std::uint64_t rate = LittleEndian(first, identification + 12, 4);
  if (rate == 0) return std::nullopt;
  // An Ogg page is at most 65307 bytes, so this tail holds the start of the last one.
  const std::uint64_t tail = fileSize < 65536 ? fileSize : 65536;
  const std::string last = ReadRange(in, fileSize - tail, static_cast<std::size_t>(tail));
  // Searches backwards. At page 0 it must stop, since page - 1 would wrap round and search from
  // the end again.
  for (std::size_t page = last.rfind("OggS"); page != std::string::npos; page = page == 0 ? std::string::npos : last.rfind("OggS", page - 1)) {
    if (page + 14 > last.size() || last[page + 4] != 0) continue;
    const std::uint64_t granule = LittleEndian(last, page + 6, 8);
    // All ones marks a page on which no packet ends; the one before it counts.
    if (granule == ~std::uint64_t{0}) continue;
    return static_cast<double>(granule) / static_cast<double>(rate);
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> ReadDeclaredSoundSeconds(const std::string& filePath) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(filePath, error);
  if (error) return std::nullopt;
  const std::string start = ReadRange(in, 0, 12);
  if (start.size() == 12 && start.compare(0, 4, "RIFF") == 0 && start.compare(8, 4, "WAVE") == 0) {
    return WaveSeconds(in, size);
  }
  if (start.size() >= 4 && start.compare(0, 4, "OggS") == 0) return VorbisSeconds(in, size);
  return std::nullopt;
}

std::string WhySoundIsRefused(const std::string& filePath) {
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(filePath, error);
  if (!error && size > SoundLimits::MaxFileBytes) {
    return "the file is " + std::to_string(size) + " bytes, more than the " + std::to_string(SoundLimits::MaxFileBytes) +
           " bytes a sound may be";
  }
  // Exactly the maximum still passes.
  if (const std::optional<double> seconds = ReadDeclaredSoundSeconds(filePath); seconds && *seconds > SoundLimits::MaxSeconds) {
    char text[96];
    std::snprintf(text, sizeof text, "it plays for %.1f s, more than the %.0f s a sound may last", *seconds,
                  SoundLimits::MaxSeconds);
    return text;
  }
  return "";
}

}  // namespace engine
