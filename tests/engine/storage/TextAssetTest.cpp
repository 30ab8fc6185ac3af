/*
 * Writes small text and SVG files into a temporary folder, then loads them back through
 * LoadTextAsset and a Resources object rooted at that folder. Text is asked for by relative path
 * with its extension, sprites by a path under "sprites" without one. What can't be loaded is
 * checked to come back as an empty result, not as an exception.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/SpriteRaster.h"
#include "engine/storage/Resources.h"

using namespace engine;

TEST(TextAssetTest, WriteAllLinesThenReadBack) {
  // The process id in the name keeps test processes that run side by side out of one another's
  // files.
  auto folder = std::filesystem::temp_directory_path() / ("crafter-text-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sheets");
  auto path = folder / "sheets" / "lines.csv";
  ASSERT_TRUE(WriteAllLines(path.string(), {"Time,GeneratorCount,Balance", "12.5,4,99.46"}));
  auto asset = LoadTextAsset(path.string());
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->Name, "lines.csv");
  // The last line gets its newline too, so two lines written give two '\n' in the text.
  EXPECT_EQ(asset->Text, "Time,GeneratorCount,Balance\n12.5,4,99.46\n");

  Resources resources(folder.string());
  EXPECT_TRUE(resources.LoadText("sheets/lines.csv"));
  EXPECT_FALSE(resources.LoadText("sheets/missing.csv"));
  // WriteAllLines doesn't create the parent folder, so it reports failure here; that is why the
  // folder is made first above.
  EXPECT_FALSE(WriteAllLines((folder / "no-such-folder" / "x.csv").string(), {"a"}));
}

TEST(ResourcesTest, SpritesLoadByFolderAndPathAndMissingIsEmpty) {
  auto folder = std::filesystem::temp_directory_path() / ("crafter-sprites-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sprites" / "currencies");
  ASSERT_TRUE(WriteAllLines((folder / "sprites" / "currencies" / "wood.svg").string(),
                            {"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4' viewBox='0 0 8 4'>",
                             "<rect width='8' height='4' fill='#ff0000'/></svg>"}));
  Resources resources(folder.string());
  // The folder on disk is "currencies", so the capital in the request must not matter.
  std::vector<Sprite> sprites = resources.LoadAllSprites("Currencies");
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].Name(), "wood");
  EXPECT_EQ(sprites[0].Width(), 8);
  EXPECT_EQ(sprites[0].Height(), 4);
  // Loading rasterises nothing; drawn at its own size, the first pixel is opaque red.
  EXPECT_TRUE(sprites[0].Get()->Pixels.empty());
  const std::vector<std::uint8_t> pixels = SpriteRaster::Rasterize(sprites[0], 8, 4);
  // Four bytes a pixel in the order red, green, blue, alpha: 8 * 4 * 4 = 128 bytes.
  ASSERT_EQ(pixels.size(), 8u * 4u * 4u);
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[3], 255);

  EXPECT_EQ(resources.LoadSprite("currencies/wood"), sprites[0]);
  Sprite missing = resources.LoadSprite("currencies/nothing");
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_EQ(missing.Width(), 0);
  EXPECT_TRUE(resources.LoadAllSprites("Nowhere").empty());

  // A vector file that declares no size (no width, height or view box) is decoded at once, at
  // the size the image library finds for it.
  ASSERT_TRUE(WriteAllLines((folder / "sprites" / "currencies" / "stick.svg").string(),
                            {"<svg xmlns='http://www.w3.org/2000/svg'>",
                             "<rect width='6' height='3' fill='#00ff00'/></svg>"}));
  // This file was written after the folder had been listed, so a single lookup must find files
  // that the listing didn't include.
  Sprite undeclared = resources.LoadSprite("currencies/stick");
  ASSERT_TRUE(undeclared);
  EXPECT_GT(undeclared.Width(), 0);
  EXPECT_EQ(undeclared.Get()->Pixels.size(), static_cast<std::size_t>(undeclared.Width()) * undeclared.Height() * 4);

  // A path from a sheet cannot reach outside the sprites folder, even to a real image.
  ASSERT_TRUE(WriteAllLines((folder / "outside.svg").string(),
                            {"<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' height='2'/></svg>"}));
  // Capturing starts only now, so the count of 3 covers just the three refused paths: a leading
  // "..", one in the middle, and an absolute path.
  LogCapture capture;
  EXPECT_TRUE(resources.LoadSprite("../outside").IsEmpty());
  EXPECT_TRUE(resources.LoadSprite("currencies/../../outside").IsEmpty());
  EXPECT_TRUE(resources.LoadSprite((folder / "outside").string()).IsEmpty());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}
