// CatchUpOverlay: what the screen shows while a long absence is caught up over several
// frames: a small card with a line of text and a bar that fills as the world runs towards
// the present, over a shade that takes every tap, so nothing is bought or made in a world
// that has not yet arrived. It appears with the first slice that leaves work for a later
// frame and goes the moment the catch-up is over, when the welcome-back dialog takes its
// place.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine

namespace game {

class CatchUpOverlay : public engine::Component {
 public:
  static constexpr const char* CaptionId = "catch_up.caption";

  // Set in the scene. The fill is pinned at the track's left end; FullWidth is its width
  // when the catch-up is done.
  engine::Ref<engine::CanvasGroup> Group;
  engine::Ref<engine::RectTransform> Fill;
  engine::Ref<engine::Label> Percent;
  float FullWidth = 0;
  // The fill never gets narrower than this, so its rounded ends stay round.
  float MinimumWidth = 0;

  // Shows the catch-up at a progress in 0..1; progress 1 (or more) takes the overlay away.
  void SetProgress(float progress);
  bool IsShown() const { return shown; }
  float ShownProgress() const { return progress; }

 private:
  bool shown = false;
  float progress = 0;
};

}  // namespace game
