#include "engine/ui/Camera.h"

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"

using namespace engine;

namespace {

// The main camera is the first active and enabled one in creation order. Its look-up is
// kept between frames, so each case changes the cameras and asks again at once and after
// the end of the frame.
TEST(CameraTest, TheMainCameraFollowsCamerasAddedSwitchedAndDestroyed) {
  Engine engine;
  Scene& scene = engine.GetScene();
  EXPECT_EQ(Camera::Main(scene), nullptr);

  SceneObject& firstObject = scene.CreateObject("first");
  auto& first = firstObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), &first);
  auto& second = scene.CreateObject("second").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(scene), &first);

  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(scene), &second) << "a disabled camera is passed by";
  first.SetEnabled(true);
  firstObject.SetActive(false);
  EXPECT_EQ(Camera::Main(scene), &second) << "so is one on an inactive object";
  firstObject.SetActive(true);
  EXPECT_EQ(Camera::Main(scene), &first);

  Destroy(first);
  EXPECT_EQ(Camera::Main(scene), &second) << "a destroyed camera at once";
  engine.RunFrame(0.016);
  EXPECT_EQ(Camera::Main(scene), &second) << "and after it was freed";
  Destroy(second);
  engine.RunFrame(0.016);
  EXPECT_EQ(Camera::Main(scene), nullptr);
}

TEST(CameraTest, EachSceneHasItsOwnMainCamera) {
  Camera* firstMain = nullptr;
  {
    Engine engine;
    firstMain = &engine.GetScene().CreateObject("camera").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine.GetScene()), firstMain);
  }
  // A new scene may be made where the old one was; it starts without a camera.
  Engine engine;
  EXPECT_EQ(Camera::Main(engine.GetScene()), nullptr);
  auto& camera = engine.GetScene().CreateObject("camera").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(engine.GetScene()), &camera);
}

}  // namespace
