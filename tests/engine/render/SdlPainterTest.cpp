/*
 * Checks a painter by the pixels it leaves in memory and by the counters of its texture cache.
 * Small helpers build sprites and draw commands by hand, and Picture paints the resulting list
 * with an SDL software renderer on its own surface, so colours can be read back without a window.
 * Several tests paint a run of frames on one Picture, because cached textures carry over between
 * frames, and compare TexturesMade before and after to tell a reused texture from a new one. The
 * last test compares two Pictures instead, one filled directly and one through the renderer.
 */
#include "engine/render/SdlPainter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

// Alpha is left out, so comparisons see only the colour that ended up on the surface.
struct Pixel {
  int R = 0, G = 0, B = 0;
};

// Each call allocates its own pixel data, so two sprites of the same colour are still different
// sprites. They all share one name, which therefore cannot tell them apart. Pixels are opaque,
// four bytes each.
Sprite SolidSprite(int size, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  auto data = std::make_shared<Sprite::Data>();
  data->Name = "solid";
  data->Width = data->Height = size;
  for (int i = 0; i < size * size; ++i) data->Pixels.insert(data->Pixels.end(), {red, green, blue, 255});
  return Sprite(data);
}

// The default white tint leaves the sprite's own colours as they are.
DrawCommand SpriteAt(const Sprite& sprite, Rect bounds, Color tint = Color::White()) {
  DrawCommand command;
  command.Type = DrawCommand::Kind::Sprite;
  command.Image = sprite;
  command.Bounds = bounds;
  command.Tint = tint;
  return command;
}

// Radius keeps its default here; a caller that wants rounded corners sets it on the command after
// adding it to the list.
DrawCommand FillAt(Rect bounds, Color tint, DrawCommand::Kind kind = DrawCommand::Kind::FillRect) {
  DrawCommand command;
  command.Type = kind;
  command.Bounds = bounds;
  command.Tint = tint;
  return command;
}

void AddText(DrawList& list, const std::string& text, Rect bounds, Color tint) {
  TextDraw draw;
  draw.Runs.push_back({RichTextRun::Kind::Text, text});
  // One sprite slot for the single run, left empty because the run is text.
  draw.RunSprites.resize(1);
  draw.PixelSize = 20;
  draw.WordWrap = false;
  DrawCommand command;
  command.Type = DrawCommand::Kind::Text;
  command.Bounds = bounds;
  command.Tint = tint;
  // Taken before the text is appended, so it is the index the text is about to get: 0 for the
  // first one.
  command.TextIndex = static_cast<int>(list.Texts.size());
  list.Texts.push_back(draw);
  list.Commands.push_back(command);
}

// A painter on the software renderer of a small picture, filled directly as the PNG back end
// fills it, or only through the renderer as the window's painter does.
class Picture {
 public:
  enum class Fills { Direct, ThroughRenderer };

  explicit Picture(std::size_t budgetBytes = TextureCache::DefaultBudgetBytes, Fills fills = Fills::Direct,
                   int width = 64, int height = 64) {
    // Four bytes a pixel, which At relies on when it reads the surface as 32-bit values.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    painter = std::make_unique<SdlPainter>(renderer, fills == Fills::Direct ? surface : nullptr, budgetBytes);
  }
  // The order matters: the painter's textures belong to the renderer, and the renderer draws on
  // the surface. Left to the member's own destructor, the painter would go only after both had
  // been freed.
  ~Picture() {
    painter.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }

  // The list is taken by value, so setting its size to the surface's does not alter the caller's
  // list.
  void Paint(DrawList list) {
    list.Width = surface->w;
    list.Height = surface->h;
    painter->Paint(list);
    // SDL may queue drawing commands; without the flush, At could read the surface before they
    // have been carried out.
    SDL_RenderFlush(renderer);
  }

  // The pitch is in bytes, so a quarter of it is the step from row to row in pixels. With a pitch
  // of 256, (16, 16) is value 16 * 64 + 16 = 1040. Coordinates are not checked and must lie inside
  // the surface.
  Pixel At(int x, int y) const {
    std::uint32_t value =
        static_cast<const std::uint32_t*>(surface->pixels)[static_cast<std::size_t>(y) * surface->pitch / 4 + x];
    std::uint8_t r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
  }

  // Pixels of a region that are not the background (black).
  int Inked(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        Pixel p = At(x, y);
        // The threshold keeps the faintest edge pixels out: a grey of 20, 20, 20 sums to exactly
        // 60 and is not counted.
        count += (p.R + p.G + p.B) > 60 ? 1 : 0;
      }
    }
    return count;
  }

  // Compares exactly, with no tolerance, over this picture's size; the other must be at least as
  // large.
  bool SameAs(const Picture& other) const {
    for (int y = 0; y < surface->h; ++y) {
      for (int x = 0; x < surface->w; ++x) {
        Pixel a = At(x, y);
        Pixel b = other.At(x, y);
        if (a.R != b.R || a.G != b.G || a.B != b.B) return false;
      }
    }
    return true;
  }

  SdlPainter& Painter() { return *painter; }

 private:
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
};

}  // namespace

// Each case paints one frame, then the same frame again (which makes no texture), then a
// changed one, which must show the change rather than the picture made for the first.
TEST(SdlPainterTest, AChangedTintSizeOrTextIsDrawnAnewAndAnUnchangedFrameMakesNothing) {
  const Sprite white = SolidSprite(4, 255, 255, 255);
  struct Case {
    const char* why;
    std::function<DrawList(bool changed)> frame;
    // Gets the same flag as the frame, so one check covers both states, including that the change
    // is not yet visible in the first.
    std::function<bool(const Picture&, bool changed)> shows;
  };
  const Case cases[] = {
      {"a new tint gives the sprite its colour",
       [&](bool changed) {
         DrawList list;
         list.Commands.push_back(SpriteAt(white, {8, 8, 16, 16}, changed ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1}));
         return list;
       },
       [](const Picture& p, bool changed) { return changed ? p.At(16, 16).B > 250 && p.At(16, 16).R < 5 : p.At(16, 16).R > 250; }},
      {"a new size fills the new box",
       [&](bool changed) {
         DrawList list;
         // The small box ends at 8 + 16 = 24 and the large one at 48, so (40, 40) is covered only
         // after the change, while (12, 12) is covered in both.
         list.Commands.push_back(SpriteAt(white, {8, 8, changed ? 40.0f : 16.0f, changed ? 40.0f : 16.0f}));
         return list;
       },
       [](const Picture& p, bool changed) { return (p.At(40, 40).R > 250) == changed && p.At(12, 12).R > 250; }},
      {"new text is laid and drawn anew",
       [&](bool changed) {
         DrawList list;
         AddText(list, changed ? "WWW" : ".", {2, 20, 60, 24}, Color::White());
         return list;
       },
       [](const Picture& p, bool changed) { return (p.Inked(20, 20, 62, 44) > 20) == changed; }},
      {"a new text colour colours the text",
       [&](bool changed) {
         DrawList list;
         AddText(list, "WWW", {2, 20, 60, 24}, changed ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
         return list;
       },
       [](const Picture& p, bool changed) {
         // Counting both colours also proves that nothing of the other frame's colour is left.
         int green = 0;
         int red = 0;
         for (int y = 20; y < 44; ++y) {
           for (int x = 2; x < 62; ++x) {
             green += p.At(x, y).G > 128 ? 1 : 0;
             red += p.At(x, y).R > 128 ? 1 : 0;
           }
         }
         return changed ? green > 20 && red == 0 : red > 20 && green == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new picture for each case, so the texture count starts without those of the case before.
    Picture picture;
    picture.Paint(c.frame(false));
    EXPECT_TRUE(c.shows(picture, false));
    const long long made = picture.Painter().TexturesMade();
    EXPECT_GT(made, 0);
    picture.Paint(c.frame(false));
    EXPECT_EQ(picture.Painter().TexturesMade(), made);
    picture.Paint(c.frame(true));
    EXPECT_TRUE(c.shows(picture, true));
    EXPECT_GT(picture.Painter().TexturesMade(), made);
  }
}

// One texture must serve all three alphas, so the alpha has to be applied when drawing. Over
// black, red at 0.5 gives about 127.5 and at 0.25 about 63.8, hence the tolerance of 3.
TEST(SdlPainterTest, AFadeReusesTheTextureAndBlendsIt) {
  const Sprite red = SolidSprite(4, 255, 0, 0);
  Picture picture;
  long long made = 0;
  for (float alpha : {1.0f, 0.5f, 0.25f}) {
    DrawList list;
    list.Commands.push_back(SpriteAt(red, {8, 8, 16, 16}, Color::White().WithAlpha(alpha)));
    picture.Paint(list);
    // Zero means no frame has been counted yet; the count after the first frame is the one later
    // frames must not raise.
    if (made == 0) made = picture.Painter().TexturesMade();
    EXPECT_NEAR(picture.At(16, 16).R, 255 * alpha, 3) << alpha;
  }
  EXPECT_EQ(picture.Painter().TexturesMade(), made);
}

TEST(SdlPainterTest, TexturesStayWithinTheirBudgetAndWhatWasLetGoIsMadeAgain) {
  constexpr int Side = 16;
  // Counted by the 16 x 16 box drawn, not the 2 x 2 sprite: 1024 bytes, so the budget of 3072 has
  // room for three.
  constexpr std::size_t OneTexture = Side * Side * 4;
  Picture picture(3 * OneTexture);
  const Sprite first = SolidSprite(2, 0, 255, 0);
  auto frameOf = [&](const Sprite& sprite) {
    DrawList list;
    list.Commands.push_back(SpriteAt(sprite, {0, 0, Side, Side}));
    return list;
  };
  picture.Paint(frameOf(first));
  for (int i = 0; i < 20; ++i) {
    picture.Paint(frameOf(SolidSprite(2, 255, static_cast<std::uint8_t>(i), 0)));
    EXPECT_LE(picture.Painter().CachedTextureBytes(), 3 * OneTexture);
  }
  EXPECT_EQ(picture.Painter().CachedTextureCount(), 3);
  // The first sprite's texture went long ago; it is made again and shows its own colour.
  const long long made = picture.Painter().TexturesMade();
  picture.Paint(frameOf(first));
  EXPECT_EQ(picture.Painter().TexturesMade(), made + 1);
  EXPECT_EQ(picture.At(4, 4).G, 255);
  EXPECT_EQ(picture.At(4, 4).R, 0);
}

TEST(SdlPainterTest, AFrameThatNeedsMoreThanTheBudgetKeepsAllItsTexturesUntilItIsDrawn) {
  // Room for one 16 x 16 texture, while the frame below needs three.
  Picture picture(16 * 16 * 4);
  DrawList list;
  const Sprite sprites[] = {SolidSprite(2, 255, 0, 0), SolidSprite(2, 0, 255, 0), SolidSprite(2, 0, 0, 255)};
  for (int i = 0; i < 3; ++i) list.Commands.push_back(SpriteAt(sprites[i], {i * 20.0f, 0, 16, 16}));
  picture.Paint(list);
  EXPECT_EQ(picture.At(8, 8).R, 255);
  EXPECT_EQ(picture.At(28, 8).G, 255);
  EXPECT_EQ(picture.At(48, 8).B, 255);
  // Drawn again, no texture of the frame is let go in the middle of it.
  const long long made = picture.Painter().TexturesMade();
  picture.Paint(list);
  EXPECT_EQ(picture.Painter().TexturesMade(), made);
  // Once it is no longer drawn, the cache shrinks back to its budget.
  DrawList one;
  // An 8 x 8 box needs only 256 bytes, so this frame by itself fits the budget.
  one.Commands.push_back(SpriteAt(sprites[0], {0, 0, 8, 8}));
  picture.Paint(one);
  EXPECT_LE(picture.Painter().CachedTextureBytes(), 16u * 16 * 4);
}

TEST(SdlPainterTest, ASpriteThatIsGoneIsNotDrawnForItsSuccessor) {
  Picture picture;
  auto frameOf = [](const Sprite& sprite) {
    DrawList list;
    list.Commands.push_back(SpriteAt(sprite, {8, 8, 16, 16}));
    return list;
  };
  {
    Sprite red = SolidSprite(4, 255, 0, 0);
    picture.Paint(frameOf(red));
    EXPECT_EQ(picture.At(16, 16).R, 255);
  }
  // The red sprite is gone; a new one of the same size must show its own pixels, even if
  // its pixels were put where the red ones were.
  Sprite blue = SolidSprite(4, 0, 0, 255);
  picture.Paint(frameOf(blue));
  EXPECT_EQ(picture.At(16, 16).B, 255);
  EXPECT_EQ(picture.At(16, 16).R, 0);
  // Textures not drawn for a while are let go with the sprites they hold.
  for (int i = 0; i < SdlPainter::KeepUnusedFrames + 30; ++i) picture.Paint(frameOf(blue));
  EXPECT_EQ(picture.Painter().CachedTextureCount(), 1);
}

// Fills written into the picture directly, cut down to what later fills leave visible, must
// give the very pixels of the renderer's own fills of everything.
TEST(SdlPainterTest, CoveredAndDirectFillsLookLikeFillingEverything) {
  const Sprite white = SolidSprite(4, 255, 255, 255);
  DrawList list;
  list.Background = Color{0.2f, 0.3f, 0.4f, 1};
  list.Commands.push_back(FillAt({0, 0, 64, 64}, Color{0.9f, 0.1f, 0.1f, 1}));
  list.Commands.push_back(FillAt({4, 4, 40, 30}, Color{0.1f, 0.8f, 0.2f, 1}, DrawCommand::Kind::RoundedRect));
  list.Commands.back().Radius = 6;
  // Half transparent, so what lies beneath still shows and must not be cut away as covered.
  list.Commands.push_back(FillAt({10, 10, 30, 30}, Color{0.1f, 0.1f, 0.9f, 0.5f}));
  list.Commands.push_back(SpriteAt(white, {20, 20, 10, 10}, Color{1, 1, 0, 1}));
  DrawCommand clip;
  clip.Type = DrawCommand::Kind::PushClip;
  clip.Bounds = {30, 30, 20, 20};
  list.Commands.push_back(clip);
  // Reaches beyond the clip on both sides; only x 30 to 50 and y 30 to 45 may be painted, and the
  // fills beneath must survive elsewhere.
  list.Commands.push_back(FillAt({0, 25, 64, 20}, Color{0.5f, 0.5f, 0.5f, 1}));
  list.Commands.push_back(FillAt({28, 28, 30, 30}, Color{0.7f, 0.2f, 0.7f, 1}, DrawCommand::Kind::RoundedRect));
  list.Commands.back().Radius = 5;
  DrawCommand pop;
  pop.Type = DrawCommand::Kind::PopClip;
  list.Commands.push_back(pop);
  list.Commands.push_back(FillAt({2, 40, 30, 20}, Color{0.95f, 0.9f, 0.8f, 1}, DrawCommand::Kind::RoundedRect));
  list.Commands.back().Radius = 8;

  Picture direct;
  Picture throughRenderer(TextureCache::DefaultBudgetBytes, Picture::Fills::ThroughRenderer);
  direct.Paint(list);
  throughRenderer.Paint(list);
  EXPECT_TRUE(direct.SameAs(throughRenderer));

  // Without the fill of the whole picture the clear shows, in the background's colour.
  list.Commands.erase(list.Commands.begin());
  direct.Paint(list);
  throughRenderer.Paint(list);
  EXPECT_TRUE(direct.SameAs(throughRenderer));
  // No remaining command reaches (60, 2), so it shows the background: 0.2 * 255 = 51 and 0.4 * 255
  // = 102.
  EXPECT_EQ(direct.At(60, 2).R, 51);
  EXPECT_EQ(direct.At(60, 2).B, 102);
}
