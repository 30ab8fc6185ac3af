/*
 * Flattens a laid-out scene into a list of draw commands in pixels, with y growing downwards. Each
 * enabled root canvas is walked depth first by a CanvasWalker, which hands opacity and the
 * surrounding paint down the tree and adds clips, images and labels in drawing order. The focus
 * ring follows the canvas that holds the focused control, and the world sprites come last.
 * Commands refer to texts by their index in the same list, so the commands and texts of one Build
 * belong together.
 */
#include "engine/render/SceneDrawer.h"

#include <algorithm>

#include <cmath>
#include <optional>

#include "engine/runtime/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTraversal.h"
#include "engine/ui/WorldSprite.h"

namespace engine {

namespace {

Color WithAlpha(Color color, float alpha) { return {color.R, color.G, color.B, color.A * alpha}; }

class CanvasWalker {
 public:
  // Keeps references to the screen and the list, so both must outlive the walker.
  CanvasWalker(const Screen& screen, CameraView view, DrawList& out, float textScale = 1)
      : screen(screen), view(view), out(out), textScale(textScale) {
    worldPerPixel = view.WorldUnitsPerPixel(screen);
  }

  // The whole screen: the paint that texts lie on when no object above them has any.
  Rect WholeScreen() const { return {0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height)}; }

  // Adds the object and everything under it. paint is the innermost painted box around it.
  void Walk(const SceneObject& object, float alpha, const Rect& paint) {
    // Returns before a clip is pushed, so pushes and pops stay paired; the whole subtree is
    // skipped.
    if (!object.ActiveInHierarchy() || !UiTraversal::CanvasesAllowDrawing(object)) return;
    // alpha is this call's own copy, so siblings are not affected. A group of 0.4 under 0.5 gives
    // 0.2, or 0.4 when it ignores its parents.
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
      if (!group.IsEnabled()) return;
      alpha = group.IgnoreParentGroups ? group.Alpha : alpha * group.Alpha;
    });
    const auto* rect = object.GetComponent<RectTransform>();
    bool clips = false;
    // The clip goes in ahead of the object's own graphics, so a mask cuts these as well as its
    // children.
    if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->IsEnabled() && rect) {
      DrawCommand clip;
      clip.Type = DrawCommand::Kind::PushClip;
      clip.Bounds = ToPixels(rect->WorldRect());
      out.Commands.push_back(clip);
      clips = true;
    }
    // The texts of this object and of those under it lie on its paint, when it has some.
    bool painted = false;
    if (rect) object.ForEachComponent<Image>([&](const Image& image) { painted = painted || image.IsEnabled(); });
    // painted can only be true when rect is set, so the pointer is valid here.
    const Rect inner = painted ? ToPixels(rect->WorldRect()) : paint;
    // At alpha 0 only the object's own graphics are left out. The children are still walked,
    // because a group below that ignores its parents can be visible again.
    if (rect && alpha > 0) {
      object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
        if (!graphic.IsEnabled()) return;
        if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
          AddImage(*image, *rect, alpha);
        } else if (const auto* label = dynamic_cast<const Label*>(&graphic)) {
          AddLabel(*label, *rect, alpha, inner);
        }
      });
    }
    // Children come after their parent's graphics and in child order, so later ones lie on top.
    for (int i = 0; i < object.ChildCount(); ++i) Walk(object.GetChild(i), alpha, inner);
    if (clips) {
      DrawCommand pop;
      pop.Type = DrawCommand::Kind::PopClip;
      out.Commands.push_back(pop);
    }
  }

  // World y grows upwards, so the upper edge gives the pixel Y: on a screen 960 high, edges at 100
  // and 300 from the bottom become Y 660 and height 200.
  Rect ToPixels(const Rect& world) const {
    Vector2 lowerLeft = view.WorldToScreen({world.X, world.Y, 0}, screen);
    Vector2 upperRight = view.WorldToScreen({world.XMax(), world.YMax(), 0}, screen);
    return {lowerLeft.X, static_cast<float>(screen.Height) - upperRight.Y, upperRight.X - lowerLeft.X,
            upperRight.Y - lowerLeft.Y};
  }

  // A scale of 0.01 at 0.005 world units per pixel gives 2 pixels per unit. The absolute value
  // keeps a mirrored object's sizes positive, and a view without a usable scale gives 0 instead of
  // a division by zero.
  float PixelsPerUnit(const SceneObject& object) const {
    return worldPerPixel > 0 ? std::abs(object.LossyScale().Y) / worldPerPixel : 0.0f;
  }

 private:
  void AddImage(const Image& image, const RectTransform& rect, float alpha) {
    Color tint = WithAlpha(image.DrawnColor(), alpha);
    if (tint.A <= 0) return;
    DrawCommand command;
    command.Bounds = ToPixels(rect.WorldRect());
    command.Tint = tint;
    const Sprite& sprite = image.ActiveSprite();
    float perUnit = PixelsPerUnit(image.GetSceneObject());
    if (!sprite) {
      command.Radius = image.CornerRadius * perUnit;
      // A corner of half a pixel or less would not show, so the box becomes a plain fill, which
      // Occlusion counts as solid over its whole area.
      command.Type = command.Radius > 0.5f ? DrawCommand::Kind::RoundedRect : DrawCommand::Kind::FillRect;
    } else if (image.Type == ImageType::Sliced) {
      command.Type = DrawCommand::Kind::SlicedSprite;
      command.Image = sprite;
      // The order left, bottom, right, top holds for both arrays. SourceBorders stays in the
      // sprite's own measure while Borders is in screen pixels: 12 at BorderScale 0.5 and 2 pixels
      // per unit gives 12.
      const float source[4] = {image.Borders.Left, image.Borders.Bottom, image.Borders.Right, image.Borders.Top};
      for (int i = 0; i < 4; ++i) {
        command.SourceBorders[i] = source[i];
        command.Borders[i] = source[i] * image.BorderScale * perUnit;
      }
    } else {
      command.Type = DrawCommand::Kind::Sprite;
      command.Image = sprite;
      command.PreserveAspect = image.PreserveAspect;
    }
    out.Commands.push_back(command);
  }

  void AddLabel(const Label& label, const RectTransform& rect, float alpha, const Rect& paint) {
    Color tint = WithAlpha(label.DrawnColor(), alpha);
    if (tint.A <= 0 || label.Text.empty()) return;
    float perUnit = PixelsPerUnit(label.GetSceneObject());
    const int textIndex = static_cast<int>(out.Texts.size());
    // Filled in over a text of an earlier frame, whose runs keep their room.
    TextDraw& text = out.AddText();
    text.Runs = label.Runs();
    // Kept parallel to Runs, since LayoutCache looks sprites up by the run's index. Other runs get
    // an empty Sprite, which also clears out what an earlier text left there.
    text.RunSprites.resize(text.Runs.size());
    for (size_t i = 0; i < text.Runs.size(); ++i) {
      const bool sprite = text.Runs[i].Type == RichTextRun::Kind::Sprite;
      text.RunSprites[i] = sprite ? label.FindSprite(text.Runs[i].Value) : Sprite();
    }
    // Below the screen's smallest readable size a text is drawn at that size, which may
    // fill its box more tightly than its layout planned.
    const float floor = std::ceil(screen.MinimumTextPixels);
    text.PixelSize = std::max(label.FontSize * perUnit, floor);
    text.MinPixelSize = std::max(label.MinFontSize * perUnit, floor);
    text.AutoSize = label.AutoSize;
    // The unscaled size must be kept as the minimum before PixelSize is multiplied. At 20 pixels
    // and a scale of 1.5, a label without AutoSize gets a range from 20 to 30. A label with
    // AutoSize keeps its own minimum, and a scale of 1 or less changes nothing.
    if (textScale > 1) {
      if (!label.AutoSize) text.MinPixelSize = text.PixelSize;
      text.PixelSize *= textScale;
      text.AutoSize = true;
    }
    text.Weight = label.Weight;
    text.HorizontalAlign = label.HorizontalAlign;
    text.VerticalAlign = label.VerticalAlign;
    text.WordWrap = label.WordWrap;
    text.LineSpacing = label.LineSpacing;
    text.SpriteScale = label.SpriteScale;
    DrawCommand command;
    command.Type = DrawCommand::Kind::Text;
    command.Bounds = ToPixels(rect.WorldRect());
    command.Frame = paint;
    command.Tint = tint;
    command.TextIndex = textIndex;
    out.Commands.push_back(command);
  }

  const Screen& screen;
  CameraView view;
  DrawList& out;
  float textScale = 1;
  float worldPerPixel = 0;
};

// The focus ring: a bright band around the focused control with a dark edge on both sides,
// so that it reads on the lightest and the darkest backgrounds alike. Its width grows with
// the screen, about three pixels of band on a 540 x 960 window.
void AddFocusRing(const Rect& control, const FocusNavigator& focus, const Screen& screen, DrawList& out) {
  // The shorter side decides: 1080 x 2340 gives 6 pixels, and 270 x 480 gives 1.5, rounded to 2,
  // which is also the least.
  const float band = std::max(2.0f, std::round(std::min(screen.Width, screen.Height) / 180.0f));
  auto frame = [&](float outset, float width, Color color) {
    const Rect outer{control.X - outset, control.Y - outset, control.Width + 2 * outset, control.Height + 2 * outset};
    // The left and right sides leave out the corners that the top and bottom already fill, so a
    // translucent colour is not laid on twice there.
    const Rect sides[4] = {{outer.X, outer.Y, outer.Width, width},
                           {outer.X, outer.YMax() - width, outer.Width, width},
                           {outer.X, outer.Y + width, width, outer.Height - 2 * width},
                           {outer.XMax() - width, outer.Y + width, width, outer.Height - 2 * width}};
    for (const Rect& side : sides) {
      DrawCommand command;
      command.Type = DrawCommand::Kind::FillRect;
      command.Bounds = side;
      command.Tint = color;
      out.Commands.push_back(command);
    }
  };
  // With a band of 3, the dark edge lies 9 to 6 pixels outside the control, the bright band 6 to 3
  // and the inner edge 3 to 0, so the control itself stays uncovered.
  frame(3 * band, band, focus.RingEdgeColor);
  frame(2 * band, band, focus.RingColor);
  frame(band, band, focus.RingEdgeColor);
}

}  // namespace

void SceneDrawer::Build(Scene& scene, const Screen& screen, DrawList& out) {
  out.Clear();
  out.Width = screen.Width;
  out.Height = screen.Height;
  // Layout runs before the focus ring and the rectangles are read, so both come from this frame's
  // positions.
  UiLayout::LayoutScene(scene, screen);

  const FocusNavigator* focus = FocusNavigator::Of(scene);
  // A ring exists only when focus is not null, which makes the dereference in the canvas loop
  // valid.
  const std::optional<FocusNavigator::Ring> ring = focus ? focus->VisibleRing() : std::nullopt;
  int layer = 0;
  UiTraversal::RootCanvasesInDrawOrder(scene, out.RootCanvases);
  for (const Canvas* canvas : out.RootCanvases) {
    // A disabled canvas takes no layer number, so the numbers have no gaps.
    if (!canvas->IsEnabled()) continue;
    const std::size_t first = out.Commands.size();
    CanvasWalker walker(screen, canvas->View(), out, canvas->TextScale);
    walker.Walk(canvas->GetSceneObject(), CanvasGroup::AlphaAt(canvas->GetSceneObject()), walker.WholeScreen());
    // Above the focused control and the rest of its canvas, below the canvases on top.
    if (ring && ring->RootCanvas == canvas) AddFocusRing(walker.ToPixels(ring->WorldRect), *focus, screen, out);
    // Stamped once the canvas is complete, so its clips and the focus ring get the same layer as
    // its graphics.
    for (std::size_t i = first; i < out.Commands.size(); ++i) out.Commands[i].Layer = layer;
    ++layer;
  }

  CameraView worldView = CameraView::Of(Camera::Main(scene));
  // Used only for its conversion to pixels; the sprites are visited directly, not by Walk.
  CanvasWalker mapper(screen, worldView, out);
  scene.ForEachComponent<WorldSprite>([&](const WorldSprite& sprite) {
    if (!sprite.IsActiveAndEnabled() || !sprite.Sprite || sprite.Color.A <= 0) return;
    const SceneObject& object = sprite.GetSceneObject();
    Vector3 centre = object.Position();
    Vector3 scale = object.LossyScale();
    // A mirrored object has a negative scale, which would otherwise make the box fail the size
    // test below.
    float width = std::abs(sprite.Size.X * scale.X);
    float height = std::abs(sprite.Size.Y * scale.Y);
    if (width <= 0 || height <= 0) return;
    DrawCommand command;
    command.Type = DrawCommand::Kind::Sprite;
    command.Image = sprite.Sprite;
    command.Tint = sprite.Color;
    command.PreserveAspect = true;
    // Position is the middle of the sprite, while a Rect starts at its lower left: centre 5 and
    // width 2 start at 4.
    command.Bounds = mapper.ToPixels({centre.X - width / 2, centre.Y - height / 2, width, height});
    // World sprites share the number after the last canvas: with three enabled canvases on 0 to 2,
    // they get 3.
    command.Layer = layer;
    out.Commands.push_back(command);
  });
}

}  // namespace engine
