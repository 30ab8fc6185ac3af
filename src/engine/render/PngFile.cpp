/*
 * Encodes 32-bit pixels as a PNG in memory: the rows are filtered into one buffer, deflated by
 * zlib in one go and wrapped in chunks behind the signature. WritePngFile encodes first and then
 * writes the bytes to disk. Both report by string, empty for success.
 */
#include "engine/render/PngFile.h"

#include <zlib.h>

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace engine {

namespace {

// 258 becomes the bytes 0, 0, 1, 2, whatever the byte order of the machine.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A chunk: its length, its type and data, and the check sum of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
  PutBigEndian(out, static_cast<std::uint32_t>(size));
  // An offset and not a pointer, because the inserts below may move the vector's memory.
  const std::size_t typeAt = out.size();
  // The array is five long for its terminating zero, which must stay out of the file.
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  const uLong sum = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
  PutBigEndian(out, static_cast<std::uint32_t>(sum));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string EncodePng(const std::uint32_t* pixels, int width, int height, int rowLength, std::string& bytes) {
  if (!pixels || width <= 0 || height <= 0 || rowLength < width) return "no picture to write";
  // Each row: its filter type (1: each byte less the same byte of the pixel to its left),
  // then red, green, blue and alpha of every pixel.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 + 1;
  // A picture 2 wide and 3 high takes 3 rows of 9 bytes, 27 in all.
  std::vector<std::uint8_t> filtered(rowBytes * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(rowLength);
    std::uint8_t* out = filtered.data() + static_cast<std::size_t>(y) * rowBytes;
    *out++ = 1;
    // Starts again at zero on each row, as PNG counts the pixel before the first one as zero.
    std::array<std::uint8_t, 4> left{0, 0, 0, 0};
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = row[x];
      // The word 0xFF102030 is taken apart into 10, 20, 30, FF in hex, the order PNG stores.
      const std::array<std::uint8_t, 4> pixel{static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                                              static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 24)};
      // The difference wraps modulo 256, which a reader undoes by adding: 3 after 250 is stored as
      // 9, and 250 + 9 wraps back to 3.
      for (int channel = 0; channel < 4; ++channel) *out++ = static_cast<std::uint8_t>(pixel[channel] - left[channel]);
      left = pixel;
    }
  }

  // compressBound gives the worst case for the buffer; compress2 then sets packedSize to the bytes
  // really used, and only those go into IDAT.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK) {
    return "the picture could not be compressed";
  }

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel, colour with alpha, the one compression and filter method, no interlace.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutChunk(file, "IHDR", header.data(), header.size());
  PutChunk(file, "IDAT", packed.data(), packedSize);
  PutChunk(file, "IEND", nullptr, 0);

  bytes.assign(file.begin(), file.end());
  return "";
}

std::string WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int rowLength) {
  std::string file;
  // A picture that cannot be encoded returns before fopen, so a file already at the path keeps its
  // content.
  if (std::string why = EncodePng(pixels, width, height, rowLength, file); !why.empty()) return why;
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) return "the file cannot be opened for writing";
  if (std::fwrite(file.data(), 1, file.size(), out.get()) != file.size()) return "the file could not be written whole";
  // fclose writes out what is still buffered and can fail on it, so its result is checked; release
  // keeps FileCloser from closing the file again.
  if (std::fclose(out.release()) != 0) return "the file could not be written whole";
  return "";
}

}  // namespace engine
