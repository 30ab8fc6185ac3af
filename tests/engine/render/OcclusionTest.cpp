/*
 * Builds an Occlusion from small draw lists and checks its three answers: which pieces of a box
 * stay visible, which command covers the whole picture, and whether a box is hidden outright.
 * Build must come first, with the list and the picture's size. Each question about a box names a
 * command by its index in the list, and only commands after that index can hide anything. Push and
 * pop clip commands take up indices of their own.
 */
#include "engine/render/Occlusion.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Every command is white, so opacity depends on alpha alone, and leaving it out gives an opaque
// one.
DrawCommand Command(DrawCommand::Kind kind, Rect bounds, float alpha = 1, float radius = 0) {
  DrawCommand command;
  command.Type = kind;
  command.Bounds = bounds;
  command.Tint = Color::White().WithAlpha(alpha);
  command.Radius = radius;
  return command;
}

DrawCommand Fill(Rect bounds, float alpha = 1) { return Command(DrawCommand::Kind::FillRect, bounds, alpha); }

// Adds up the pieces as they come. Overlapping pieces would be counted twice, so an exact total
// also speaks against overlap.
long long VisibleArea(Occlusion& occlusion, const RectInt& box, std::size_t index) {
  long long area = 0;
  for (const RectInt& piece : occlusion.Visible(box, index)) area += piece.Area();
  return area;
}

}  // namespace

// A 100 x 100 fill first, then one later command over it; what of the first stays visible.
TEST(OcclusionTest, LaterOpaqueFillsCutEarlierOnesDownToWhatShows) {
  struct Case {
    const char* why;
    DrawCommand later;
    bool clipped;  // the later command lies inside a clip of 50 x 100 on the left
    long long visible;
  };
  // In the rounded case the cross is 6000 + 2 x 1200 = 8400, which leaves four corner squares of
  // 20 x 20, or 1600. An alpha of 0.999 is 254.7 of 255 and so rounds to fully opaque.
  const Case cases[] = {
      {"an opaque fill over the right half", Fill({50, 0, 50, 100}), false, 5000},
      {"an opaque fill over the middle leaves a frame", Fill({10, 10, 80, 80}), false, 10000 - 6400},
      {"a translucent fill hides nothing", Fill({0, 0, 100, 100}, 0.5f), false, 10000},
      {"an almost opaque fill that rounds to opaque hides", Fill({0, 0, 100, 100}, 0.999f), false, 0},
      {"a fill beside it hides nothing", Fill({100, 0, 50, 100}), false, 10000},
      {"a clip limits what a later fill hides", Fill({0, 0, 100, 100}), true, 5000},
      // The cross between the corners: 100 x 60 across and 60 x 20 above and below.
      {"a rounded rectangle hides all but its corners", Command(DrawCommand::Kind::RoundedRect, {0, 0, 100, 100}, 1, 20),
       false, 4 * 20 * 20},
      {"pictures hide nothing", Command(DrawCommand::Kind::Sprite, {0, 0, 100, 100}), false, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    DrawList list;
    list.Commands.push_back(Fill({0, 0, 100, 100}));
    if (c.clipped) list.Commands.push_back(Command(DrawCommand::Kind::PushClip, {0, 0, 50, 100}));
    list.Commands.push_back(c.later);
    if (c.clipped) list.Commands.push_back(Command(DrawCommand::Kind::PopClip, {}));
    Occlusion occlusion;
    // The picture is larger than every box used here, so its edges cut nothing and only the later
    // command can reduce the area.
    occlusion.Build(list, 200, 200);
    EXPECT_EQ(VisibleArea(occlusion, {0, 0, 100, 100}, 0), c.visible);
    // The pieces left never overlap the cover nor one another.
    long long sum = 0;
    const RectInt first{0, 0, 100, 100};
    for (const RectInt& piece : occlusion.Visible(first, 0)) {
      EXPECT_TRUE(first.Contains(piece));
      sum += piece.Area();
    }
    EXPECT_EQ(sum, c.visible);
    // The later command itself is never hidden by what came before it.
    const std::size_t last = c.clipped ? 2 : 1;
    // With a clip the list is fill 0, push 1, later command 2, pop 3. Asked at its own index, the
    // later command has nothing but the pop behind it, so all 10000 remain.
    EXPECT_EQ(VisibleArea(occlusion, {0, 0, 100, 100}, last), 10000);
  }
}

TEST(OcclusionTest, OnlyAnOpaqueFillOfTheWholePictureOutsideAnyClipCoversIt) {
  struct Case {
    const char* why;
    DrawList list;
    std::optional<std::size_t> cover;
  };
  DrawList clipped;
  clipped.Commands = {Command(DrawCommand::Kind::PushClip, {0, 0, 10, 10}), Fill({0, 0, 64, 48}),
                      Command(DrawCommand::Kind::PopClip, {})};
  DrawList two;
  // The first and the last both cover 64 x 48: the last runs from -2 to 68 across and from -2 to
  // 48 down. The later one is expected, as it hides everything before it, and the small fill
  // between them does not count.
  two.Commands = {Fill({0, 0, 64, 48}), Fill({5, 5, 5, 5}), Fill({-2, -2, 70, 50})};
  DrawList translucent;
  translucent.Commands = {Fill({0, 0, 64, 48}, 0.5f)};
  DrawList small;
  // Starting at row 1, this fill leaves row 0 of the picture open.
  small.Commands = {Fill({0, 1, 64, 47})};
  const Case cases[] = {
      {"the last of two", two, 2},
      {"inside a clip", clipped, std::nullopt},
      {"translucent", translucent, std::nullopt},
      {"one row short", small, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Occlusion occlusion;
    occlusion.Build(c.list, 64, 48);
    EXPECT_EQ(occlusion.Cover(), c.cover);
  }
}

TEST(OcclusionTest, APictureIsHiddenOnlyWhenOneLaterFillCoversAllOfIt) {
  DrawList list;
  // The sprite spans 10 to 30 across, and the fills meet at 25, so each covers only part of it.
  list.Commands = {Command(DrawCommand::Kind::Sprite, {10, 10, 20, 20}), Fill({0, 0, 25, 100}),
                   Fill({25, 0, 25, 100})};
  Occlusion occlusion;
  occlusion.Build(list, 100, 100);
  // Two fills side by side cover it together, but neither alone: it is drawn.
  EXPECT_FALSE(occlusion.Hidden({10, 10, 20, 20}, 0));
  // This box ends at 20, well inside the first fill, which alone covers it.
  EXPECT_TRUE(occlusion.Hidden({0, 10, 20, 20}, 0));
  // Asked at index 1, the first fill no longer counts as later, and the second begins at 25,
  // beyond the box.
  EXPECT_FALSE(occlusion.Hidden({0, 10, 20, 20}, 1));
  // An empty box is reported as not hidden, even though any fill could be said to contain it.
  EXPECT_FALSE(occlusion.Hidden({}, 0));
}
