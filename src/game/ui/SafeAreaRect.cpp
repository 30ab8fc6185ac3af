// Turning the screen's safe area into anchors.
#include "game/ui/SafeAreaRect.h"

#include "engine/runtime/Engine.h"

namespace game {

void SafeAreaRect::Awake() {
  Panel = GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeAreaRect::Update() { Refresh(); }

void SafeAreaRect::Refresh() {
  const engine::Screen& screen = engine::Engine::Current().GetScreen();
  const engine::Rect area = screen.GetSafeArea();
  if (area == LastSafeArea) return;
  LastSafeArea = area;
  engine::RectTransform* panel = Panel.Get();
  // A screen of no size (a window being minimised) has no fractions to give.
  if (!panel || screen.Width <= 0 || screen.Height <= 0) return;
  const float width = static_cast<float>(screen.Width);
  const float height = static_cast<float>(screen.Height);
  panel->SetAnchors({area.X / width, area.Y / height}, {(area.X + area.Width) / width, (area.Y + area.Height) / height});
}

}  // namespace game
