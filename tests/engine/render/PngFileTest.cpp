// The PNG writer: what it writes reads back, through the image library the game loads its
// sprites with, as exactly the pixels it was given, alpha and row padding included; and a
// file it cannot write is reported, not silently skipped.
#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::uint32_t Argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b);
}

// A picture where every pixel differs from its left neighbour in every channel, including
// steps that wrap below zero, and alpha runs from clear to opaque.
std::vector<std::uint32_t> Pattern(int width, int height, int rowLength) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rowLength) * height, Argb(1, 2, 3, 4));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<std::size_t>(y) * rowLength + x] =
          Argb((x * 37 + y * 11) % 256, (255 - x * 53) & 255, (y * 97 + x * 3) & 255, (x * y * 29) & 255);
    }
  }
  return pixels;
}

TEST(PngFile, ReadsBackAsThePixelsGiven) {
  struct Case {
    int Width;
    int Height;
    int RowLength;
    const char* Why;
  };
  const Case cases[] = {
      {1, 1, 1, "a single pixel"},
      {7, 3, 7, "rows that are not a multiple of anything"},
      {5, 4, 8, "rows padded in memory: the padding is not part of the picture"},
      {300, 2, 300, "a row longer than the byte values repeat"},
  };
  const fs::path folder = fs::path(CRAFTER_TEST_OUTPUT_DIR) / "png-file";
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    const std::vector<std::uint32_t> pixels = Pattern(c.Width, c.Height, c.RowLength);
    const fs::path file = folder / (std::to_string(c.Width) + "x" + std::to_string(c.Height) + ".png");
    ASSERT_EQ(WritePngFile(file.string(), pixels.data(), c.Width, c.Height, c.RowLength), "");

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* read = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, c.Width);
    EXPECT_EQ(read->h, c.Height);
    int wrong = 0;
    for (int y = 0; y < read->h && y < c.Height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(read->pixels) + y * read->pitch);
      for (int x = 0; x < read->w && x < c.Width; ++x) {
        if (row[x] != pixels[static_cast<std::size_t>(y) * c.RowLength + x]) ++wrong;
      }
    }
    SDL_FreeSurface(read);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PngFile, SaysWhyItWroteNothing) {
  const std::vector<std::uint32_t> pixels(4, Argb(255, 1, 2, 3));
  EXPECT_NE(WritePngFile("/nonexistent-folder/picture.png", pixels.data(), 2, 2, 2), "");
  EXPECT_NE(WritePngFile((fs::path(CRAFTER_TEST_OUTPUT_DIR) / "empty.png").string(), pixels.data(), 0, 2, 2), "");
  EXPECT_FALSE(fs::exists(fs::path(CRAFTER_TEST_OUTPUT_DIR) / "empty.png"));
}

}  // namespace
}  // namespace engine
