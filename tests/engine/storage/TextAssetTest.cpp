#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/runtime/Log.h"
#include "engine/storage/Resources.h"

using namespace engine;

TEST(TextAssetTest, WriteAllLinesThenReadBack) {
  auto folder = std::filesystem::temp_directory_path() / ("crafter-text-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sheets");
  auto path = folder / "sheets" / "lines.csv";
  ASSERT_TRUE(WriteAllLines(path.string(), {"Time,GeneratorCount,Balance", "12.5,4,99.46"}));
  auto asset = LoadTextAsset(path.string());
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->Name, "lines.csv");
  EXPECT_EQ(asset->Text, "Time,GeneratorCount,Balance\n12.5,4,99.46\n");

  Resources resources(folder.string());
  EXPECT_TRUE(resources.LoadText("sheets/lines.csv"));
  EXPECT_FALSE(resources.LoadText("sheets/missing.csv"));
  EXPECT_FALSE(WriteAllLines((folder / "no-such-folder" / "x.csv").string(), {"a"}));
}

TEST(ResourcesTest, SpritesLoadByFolderAndPathAndMissingIsEmpty) {
  auto folder = std::filesystem::temp_directory_path() / ("crafter-sprites-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "sprites" / "currencies");
  ASSERT_TRUE(WriteAllLines((folder / "sprites" / "currencies" / "wood.svg").string(),
                            {"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4' viewBox='0 0 8 4'>",
                             "<rect width='8' height='4' fill='#ff0000'/></svg>"}));
  Resources resources(folder.string());
  std::vector<Sprite> sprites = resources.LoadAllSprites("Currencies");
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].Name(), "wood");
  EXPECT_EQ(sprites[0].Width(), 8);
  EXPECT_EQ(sprites[0].Height(), 4);
  // The first pixel is opaque red.
  const auto& pixels = sprites[0].Get()->Pixels;
  EXPECT_EQ(pixels[0], 255);
  EXPECT_EQ(pixels[1], 0);
  EXPECT_EQ(pixels[3], 255);

  EXPECT_EQ(resources.LoadSprite("currencies/wood"), sprites[0]);
  Sprite missing = resources.LoadSprite("currencies/nothing");
  EXPECT_TRUE(missing.IsEmpty());
  EXPECT_EQ(missing.Width(), 0);
  EXPECT_TRUE(resources.LoadAllSprites("Nowhere").empty());

  // A path from a sheet cannot reach outside the sprites folder, even to a real image.
  ASSERT_TRUE(WriteAllLines((folder / "outside.svg").string(),
                            {"<svg xmlns='http://www.w3.org/2000/svg' width='2' height='2'><rect width='2' height='2'/></svg>"}));
  LogCapture capture;
  EXPECT_TRUE(resources.LoadSprite("../outside").IsEmpty());
  EXPECT_TRUE(resources.LoadSprite("currencies/../../outside").IsEmpty());
  EXPECT_TRUE(resources.LoadSprite((folder / "outside").string()).IsEmpty());
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}
