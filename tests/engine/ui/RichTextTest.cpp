/*
 * Checks rich text in two steps: how a string is split into runs of text, sprites and line breaks,
 * and how a label turns a sprite's name into a sprite. The lookup goes from the label's own table
 * to the shared one and then to the fallback; a name unknown to all gives an empty sprite and one
 * warning.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/base/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

using Kind = RichTextRun::Kind;

// Expected is compared as a whole, so an extra, missing or needlessly split run fails too.
struct RichCase {
  const char* Why;
  const char* Text;
  std::vector<RichTextRun> Expected;
};

}  // namespace

TEST(RichTextTest, SplitsTextSpritesAndLineFeeds) {
  const RichCase cases[] = {
      {"plain text is one run", "Upgrade x1", {{Kind::Text, "Upgrade x1"}}},
      {"a currency string", "<sprite name=vimble> 1.50K", {{Kind::Sprite, "vimble"}, {Kind::Text, " 1.50K"}}},
      {"a quoted name", "<sprite name=\"wood\">", {{Kind::Sprite, "wood"}}},
      {"other attributes after the name", "<sprite name=wood tint=1>x", {{Kind::Sprite, "wood"}, {Kind::Text, "x"}}},
      {"a line feed splits lines", "Manage:\n<sprite name=vimble> 5",
       {{Kind::Text, "Manage:"}, {Kind::LineBreak, ""}, {Kind::Sprite, "vimble"}, {Kind::Text, " 5"}}},
      {"carriage returns vanish", "a\r\nb", {{Kind::Text, "a"}, {Kind::LineBreak, ""}, {Kind::Text, "b"}}},
      {"unknown tags stay text", "<b>bold</b>", {{Kind::Text, "<b>bold</b>"}}},
      {"an unclosed tag stays text", "<sprite name=wood", {{Kind::Text, "<sprite name=wood"}}},
      {"a sprite tag without a name stays text", "<sprite name=>", {{Kind::Text, "<sprite name=>"}}},
      {"empty text has no runs", "", {}},
  };
  for (const RichCase& c : cases) {
    // Adds the case's reason to a failure message, which would otherwise not tell the cases apart.
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(ParseRichText(c.Text), c.Expected);
  }
}

TEST(RichTextTest, LabelsFindInlineSpritesInTheirOwnTableFirstAndReportAMissingOneOnce) {
  engine::testing::UiScene ui;
  // The sprite carries nothing but a name, which is enough to tell which source answered.
  auto made = [](const char* name) {
    auto data = std::make_shared<Sprite::Data>();
    data->Name = name;
    return Sprite(data);
  };
  // The same key gets a differently named sprite in the label's own table below, so the name that
  // comes back shows which table won.
  UiSystem::Of(ui.engine).InlineSprites().Add("wood", made("shared wood"));
  int asked = 0;
  UiSystem::Of(ui.engine).InlineSprites().SetFallback([&](const std::string& name) {
    ++asked;
    return name == "stick" ? made("stick from the fallback") : Sprite();
  });
  Canvas& canvas = UiFactory::CreateCanvas(ui.scene, "Canvas");
  Label& label = UiFactory::CreateLabel(canvas.GetSceneObject(), "Money", "", 30);
  auto own = std::make_shared<SpriteTable>();
  own->Add("wood", made("own wood"));
  label.Sprites = own;

  EXPECT_EQ(label.FindSprite("wood").Name(), "own wood");
  EXPECT_EQ(label.FindSprite("stick").Name(), "stick from the fallback");
  EXPECT_EQ(label.FindSprite("stick").Name(), "stick from the fallback");
  EXPECT_EQ(asked, 1);  // what the fallback gave is kept
  // Captures from here on; two failed lookups must leave a single warning, which names the label
  // by its path.
  LogCapture capture;
  EXPECT_FALSE(label.FindSprite("plank"));
  EXPECT_FALSE(label.FindSprite("plank"));
  EXPECT_EQ(capture.Messages(LogLevel::Warning),
            std::vector<std::string>{"UI: no sprite named 'plank' for the inline sprite of Canvas/Money"});
}
