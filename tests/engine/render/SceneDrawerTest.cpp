#include "engine/render/SceneDrawer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ui/UiTestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteTable.h"

using namespace engine;
using engine::testing::UiScene;

namespace {

Sprite NamedSprite(const char* name) {
  auto data = std::make_shared<Sprite::Data>();
  data->Name = name;
  data->Width = data->Height = 2;
  data->Pixels.assign(2 * 2 * 4, 255);
  return Sprite(data);
}

// What a painter reads of a text: its runs and the sprites of its sprite runs.
struct SeenText {
  std::vector<RichTextRun> Runs;
  std::vector<const void*> Sprites;
  bool operator==(const SeenText&) const = default;
};

std::vector<SeenText> TextsOf(const DrawList& list) {
  std::vector<SeenText> seen;
  for (const TextDraw& text : list.Texts) {
    SeenText one{text.Runs, {}};
    for (const Sprite& sprite : text.RunSprites) one.Sprites.push_back(sprite.Get());
    seen.push_back(one);
  }
  return seen;
}

struct TwoLabels {
  UiScene ui;
  std::shared_ptr<SpriteTable> sprites = std::make_shared<SpriteTable>();
  SceneObject& canvas = ui.MakeCanvas();
  Label& first = AddLabel("First");
  Label& second = AddLabel("Second");

  TwoLabels() { sprites->Add("coin", NamedSprite("coin")); }

  Label& AddLabel(const std::string& name) {
    RectTransform& rect = ui.MakeRect(canvas, name, {300, 60});
    Label& label = rect.GetSceneObject().AddComponent<Label>();
    label.Sprites = sprites;
    return label;
  }
};

}  // namespace

TEST(SceneDrawer, AListBuiltAgainSaysWhatANewListSays) {
  // A list keeps the room of its texts from frame to frame. What a text of the last frame held
  // (a sprite, more runs) must not show through in the text that takes its place.
  struct Case {
    const char* First;
    const char* Second;
  };
  const Case frames[] = {
      {"<sprite name=coin> 12", "plain"},
      {"plain", "<sprite name=coin> 12 and more words"},
      {"x", ""},
      {"<sprite name=coin>\n<sprite name=coin>", "two\nlines"},
  };
  TwoLabels scene;
  DrawList reused;
  for (const Case& frame : frames) {
    scene.first.Text = frame.First;
    scene.second.Text = frame.Second;
    SceneDrawer::Build(scene.ui.scene, scene.ui.engine.GetScreen(), reused);
    DrawList fresh;
    SceneDrawer::Build(scene.ui.scene, scene.ui.engine.GetScreen(), fresh);
    EXPECT_EQ(TextsOf(reused), TextsOf(fresh)) << frame.First << " / " << frame.Second;
    ASSERT_EQ(reused.Commands.size(), fresh.Commands.size());
    for (std::size_t i = 0; i < fresh.Commands.size(); ++i) EXPECT_EQ(reused.Commands[i].TextIndex, fresh.Commands[i].TextIndex);
  }
}

TEST(SceneDrawer, CanvasesDrawInSortOrderAndInCreationOrderAmongEquals) {
  UiScene ui;
  // Made in this order; drawn by sort order, and in the order made where it is the same.
  const int orders[] = {2, 0, 2, -1, 0};
  std::vector<Canvas*> made;
  for (int i = 0; i < 5; ++i) {
    SceneObject& object = ui.MakeCanvas("Canvas" + std::to_string(i));
    Canvas* canvas = object.GetComponent<Canvas>();
    canvas->SortOrder = orders[i];
    made.push_back(canvas);
  }
  DrawList list;
  SceneDrawer::Build(ui.scene, ui.engine.GetScreen(), list);
  const std::vector<Canvas*> expected = {made[3], made[1], made[4], made[0], made[2]};
  EXPECT_EQ(list.RootCanvases, expected);
}
