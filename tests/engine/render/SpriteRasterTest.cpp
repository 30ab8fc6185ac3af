#include "engine/render/SpriteRaster.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 6 x 6 picture whose pixels tell where they came from: red is the column, green the row.
std::vector<std::uint8_t> Numbered(int width, int height) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    }
  }
  return pixels;
}

int ColumnAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  return pixels[(static_cast<size_t>(y) * width + x) * 4];
}
int RowAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
  return pixels[(static_cast<size_t>(y) * width + x) * 4 + 1];
}

}  // namespace

TEST(SpriteRasterTest, ASliceKeepsItsCornersAndStretchesItsMiddle) {
  const std::vector<std::uint8_t> source = Numbered(6, 6);
  const int borders[4] = {2, 2, 2, 2};  // left, bottom, right, top
  const std::vector<std::uint8_t> sliced = SpriteRaster::Slice(source, 6, 6, borders, 12, 8);
  ASSERT_EQ(sliced.size(), 12u * 8 * 4);
  // Corners are copied as they are.
  EXPECT_EQ(ColumnAt(sliced, 12, 0, 0), 0);
  EXPECT_EQ(ColumnAt(sliced, 12, 11, 7), 5);
  EXPECT_EQ(RowAt(sliced, 12, 11, 7), 5);
  EXPECT_EQ(ColumnAt(sliced, 12, 10, 1), 4);
  // The middle two columns stretch over eight: four pixels each.
  for (int x = 2; x < 10; ++x) EXPECT_EQ(ColumnAt(sliced, 12, x, 4), x < 6 ? 2 : 3) << x;
  // The middle two rows stretch over four: two pixels each.
  for (int y = 2; y < 6; ++y) EXPECT_EQ(RowAt(sliced, 12, 0, y), y < 4 ? 2 : 3) << y;
}

TEST(SpriteRasterTest, ASliceWhoseBordersDoNotFitIsEmpty) {
  const std::vector<std::uint8_t> source = Numbered(6, 6);
  const int borders[4] = {3, 1, 3, 1};
  EXPECT_TRUE(SpriteRaster::Slice(source, 6, 6, borders, 5, 6).empty());
  EXPECT_FALSE(SpriteRaster::Slice(source, 6, 6, borders, 6, 2).empty());
  EXPECT_TRUE(SpriteRaster::Slice({}, 6, 6, borders, 6, 6).empty());
}

TEST(SpriteRasterTest, TintMultipliesColourAndLeavesAlpha) {
  std::vector<std::uint8_t> pixels = {255, 128, 1, 200, 10, 20, 30, 0};
  SpriteRaster::Tint(pixels, 128, 255, 0);
  // As a tinted copy rounds: 255 * 128 / 255 = 128, 128 * 255 / 255 = 128, 10 * 128 / 255 = 5.
  const std::vector<std::uint8_t> expected = {128, 128, 0, 200, 5, 20, 0, 0};
  EXPECT_EQ(pixels, expected);
}
