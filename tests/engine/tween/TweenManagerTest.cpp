// Less motion: with the manager set to jump, tweens end at once and endless ones hold still.

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

TEST(TweenJumpToEnd, FiniteTweensEndAtOnceAndEndlessOnesHoldTheirFirstPose) {
  Engine engine;
  SceneObject& moving = engine.GetScene().CreateObject("Moving");
  SceneObject& swaying = engine.GetScene().CreateObject("Swaying");
  TweenManager& tweens = TweenManager::Current();
  tweens.SetJumpToEnd(true);

  bool completed = false;
  Tweens::MoveX(moving, 10.0f, 2.0f).SetDelay(0.5f).OnComplete([&] { completed = true; });
  Tweens::MoveX(swaying, 5.0f, 1.0f).SetLoops(-1);
  tweens.Advance(1.0f / 60);
  EXPECT_FLOAT_EQ(moving.Position().X, 10.0f) << "a slide is at its end after one frame";
  EXPECT_TRUE(completed) << "and its completion has run, so what waits for it goes on";
  for (int frame = 0; frame < 30; ++frame) tweens.Advance(1.0f / 60);
  EXPECT_FLOAT_EQ(swaying.Position().X, 0.0f) << "an endless sway stays at its start";

  // Motion comes back for the tweens made once the setting is off again.
  tweens.SetJumpToEnd(false);
  Tweens::MoveX(moving, 0.0f, 2.0f);
  tweens.Advance(1.0f);
  EXPECT_GT(moving.Position().X, 0.0f);
  EXPECT_LT(moving.Position().X, 10.0f);
}

}  // namespace
}  // namespace engine
