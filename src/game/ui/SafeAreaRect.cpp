// Turning the screen's safe area into anchors.
#include "game/ui/SafeAreaRect.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

void SafeAreaRect::Awake() {
  Panel = GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeAreaRect::Update() { Refresh(); }

void SafeAreaRect::Refresh() {
  const engine::Screen& screen = engine::Engine::Current().GetScreen();
  const engine::Rect area = screen.GetSafeArea();
  // The canvas may be a column narrower than the screen: the safe area is taken within it.
  engine::Rect canvasArea{0, 0, static_cast<float>(screen.Width), static_cast<float>(screen.Height)};
  if (const engine::Canvas* canvas = engine::Canvas::Of(GetSceneObject())) {
    const engine::CanvasScaler* scaler = canvas->RootCanvas().GetComponent<engine::CanvasScaler>();
    if (scaler && scaler->IsEnabled()) canvasArea = scaler->PixelRectFor(screen);
  }
  if (area == LastSafeArea && canvasArea == lastCanvasArea) return;
  LastSafeArea = area;
  lastCanvasArea = canvasArea;
  engine::RectTransform* panel = Panel.Get();
  // A screen of no size (a window being minimised) has no fractions to give.
  if (!panel || canvasArea.Width <= 0 || canvasArea.Height <= 0) return;
  auto fraction = [](float at, float start, float length) { return std::clamp((at - start) / length, 0.0f, 1.0f); };
  panel->SetAnchors({fraction(area.X, canvasArea.X, canvasArea.Width), fraction(area.Y, canvasArea.Y, canvasArea.Height)},
                    {fraction(area.X + area.Width, canvasArea.X, canvasArea.Width),
                     fraction(area.Y + area.Height, canvasArea.Y, canvasArea.Height)});
}

}  // namespace game
