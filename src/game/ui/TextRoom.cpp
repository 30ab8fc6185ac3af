#include "game/ui/TextRoom.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void TextRoom::LateUpdate() {
  const engine::Canvas* canvas = engine::Canvas::Of(GetSceneObject());
  const float scale = canvas ? canvas->RootCanvas().TextScale : 1.0f;
  if (scale == appliedScale) return;
  // The places at the base size are read once, the first time the scale leaves it, so that
  // stepping through the sizes never adds one step's room onto another's.
  if (bases.size() != Entries.size()) {
    bases.clear();
    for (const Entry& entry : Entries) {
      const engine::RectTransform* rect = entry.Rect.Get();
      bases.push_back(rect ? Base{rect->AnchoredPosition(), rect->SizeDelta()} : Base{});
    }
  }
  appliedScale = scale;
  const float step = scale - 1;
  for (std::size_t i = 0; i < Entries.size(); ++i) {
    engine::RectTransform* rect = Entries[i].Rect.Get();
    if (!rect) continue;
    // Only the height and the line are the room's: a row may move its buttons along the
    // line and widen them in the meantime. A rectangle that only grows keeps the place its
    // layout gives it.
    if (Entries[i].Moves != 0) {
      rect->SetAnchoredPosition({rect->AnchoredPosition().X, bases[i].Position.Y - Entries[i].Moves * step});
    }
    rect->SetSizeDelta({rect->SizeDelta().X, bases[i].Size.Y + Entries[i].Grows * step});
  }
  for (const auto& arrangement : Arrangements) arrangement(scale);
}

}  // namespace game
