// Sprites are refused on the size they declare and the size of their file before anything
// decodes them: a few bytes of SVG or PNG header can ask for a picture of gigabytes.

#include "engine/storage/ImageSize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../game/GameTestSupport.h"
#include "engine/base/Log.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using game::testing::TemporaryFolder;
using game::testing::WriteFile;

// A PNG signature and IHDR chunk declaring the given size; nothing after it.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  // The hex escape ends at 'P', which is no hex digit, and the signature holds no NUL, so a plain
  // literal is enough here.
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The explicit length keeps the leading NULs, which would otherwise end the string at once. 0x0d
  // is the 13 data bytes of IHDR: two 4-byte sizes and the five bytes added last.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (std::uint32_t value : {width, height}) {
    // PNG stores sizes with the highest byte first: 20000 is 0x4e20 and goes out as 00 00 4e 20.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
  }
  return bytes + std::string("\x08\x06\0\0\0", 5);
}

// The attributes land in the root tag. The inner rect has its own width and height of 4, so a
// reader that took sizes from any element would report 4 x 4 where the cases expect an unknown
// size.
std::string Svg(const std::string& attributes) {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
         "><rect width=\"4\" height=\"4\"/></svg>";
}

TEST(ImageSize, TheDeclaredSizeIsReadFromTheHeader) {
  struct Case {
    std::string Name;
    std::string Bytes;
    bool Known;
    double Width;
    double Height;
  };
  // An inch counts as 96 pixels, so 1in by 2in gives 96 x 192. A percentage gives no size of its
  // own, and stroke-width and data-height merely end in the right words.
  const Case cases[] = {
      {"a.png", PngHeader(20000, 20000), true, 20000, 20000},
      {"b.png", PngHeader(64, 32), true, 64, 32},
      {"c.svg", Svg("width=\"30000\" height=\"30000\""), true, 30000, 30000},
      {"d.svg", Svg("width='64px' height='48px'"), true, 64, 48},
      {"e.svg", Svg("width=\"1in\" height=\"2in\""), true, 96, 192},
      {"f.svg", Svg("viewBox=\"0 0 5000,6000\""), true, 5000, 6000},
      {"g.svg", Svg("width=\"100%\" height=\"100%\""), false, 0, 0},
      {"h.svg", Svg("stroke-width=\"3\" data-height=\"9\""), false, 0, 0},
      {"i.txt", "not a picture", false, 0, 0},
  };
  TemporaryFolder folder;
  for (const Case& c : cases) {
    WriteFile(folder.Path() / c.Name, c.Bytes);
    const DeclaredImageSize size = ReadDeclaredImageSize(folder / c.Name);
    EXPECT_EQ(size.Known, c.Known) << c.Name;
    EXPECT_EQ(size.Width, c.Width) << c.Name;
    EXPECT_EQ(size.Height, c.Height) << c.Name;
  }
}

TEST(ImageSize, AHugeSpriteIsOneWarningAndNoSprite) {
  struct Case {
    std::string File;
    std::string Bytes;
    const char* Why;
  };
  // The heavy file declares a harmless 8 x 8, so only its length can refuse it: 117 bytes of SVG
  // plus 4194304 spaces make 4194421. Changing the text in Svg changes that number.
  const Case cases[] = {
      {"huge.svg", Svg("width=\"30000\" height=\"30000\""), "it declares 30000 x 30000 pixels, more than 2048 a side"},
      {"tall.png", PngHeader(16, 20000), "it declares 16 x 20000 pixels, more than 2048 a side"},
      {"heavy.svg", Svg("width=\"8\" height=\"8\"") + std::string(SpriteLimits::MaxFileBytes, ' '),
       "the file is 4194421 bytes, more than the 4194304 a sprite may have"},
  };
  TemporaryFolder content;
  for (const Case& c : cases) WriteFile(content.Path() / "sprites" / "ui" / c.File, c.Bytes);
  WriteFile(content.Path() / "sprites" / "ui" / "fine.svg", Svg("width=\"8\" height=\"8\""));
  Resources resources(content.Path().string());
  for (const Case& c : cases) {
    // A fresh capture for each sprite keeps the count of one warning from including earlier
    // refusals.
    LogCapture capture;
    const std::string stem = fs::path(c.File).stem().string();
    EXPECT_FALSE(resources.LoadSprite("ui/" + stem)) << c.File;
    const std::vector<std::string> warnings = capture.Messages(LogLevel::Warning);
    // This must stop the test on failure, since the next check indexes the first warning.
    ASSERT_EQ(warnings.size(), 1u) << c.File;
    EXPECT_EQ(warnings[0], "Resources: the sprite " + (content.Path() / "sprites" / "ui" / c.File).string() +
                               " is refused: " + c.Why);
  }
  // The same Resources object still loads a small sprite after the refusals, and without a
  // warning.
  LogCapture capture;
  EXPECT_TRUE(resources.LoadSprite("ui/fine"));
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace engine
