// PngFile: writes a frame of the software renderer as a PNG file. The frames are flat
// colours and text, written by every shot and by the tests' pictures, and looked at by
// people; each row is filtered by its left neighbour and deflated at zlib's fastest level,
// which keeps such pictures small and takes a fraction of the image library's default, which
// tries every filter on every row and compresses hard.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Pixels are 32-bit words with alpha in the top byte, then red, green and blue (SDL's ARGB8888),
// rowLength words from one row to the next, rows from the top. Empty when the file was
// written, otherwise why not.
std::string WritePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height, int rowLength);
// The same picture as the bytes of a PNG file, into `bytes`.
std::string EncodePng(const std::uint32_t* pixels, int width, int height, int rowLength, std::string& bytes);

}  // namespace engine
