// A running game with its main screen, driven the way a player drives it: presses of the
// screen's buttons by their object paths, frames on a fake clock, and pictures of a frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../GameTestSupport.h"
#include "../ui/ScreenWorld.h"
#include "engine/BuildConfig.h"
#include "engine/render/PngRenderer.h"
#include "engine/render/DrawnTexts.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/support/PlayerSettings.h"
#include "game/ui/GameUI.h"

namespace game::testing {

// Where a text is drawn last (topmost), or -1 when the frame draws no such text.
inline int DrawnAt(const std::vector<engine::DrawnText>& texts, const std::string& text) {
  for (int i = static_cast<int>(texts.size()) - 1; i >= 0; --i) {
    if (texts[static_cast<std::size_t>(i)].Text == text) return i;
  }
  return -1;
}

// Whether a box lies wholly inside the screen.
inline bool OnScreen(const engine::Rect& box, const engine::Screen& screen) {
  return box.X >= 0 && box.Y >= 0 && box.X + box.Width <= static_cast<float>(screen.Width) + 0.5f &&
         box.Y + box.Height <= static_cast<float>(screen.Height) + 0.5f;
}

class ScreenHarness {
 public:
  explicit ScreenHarness(const std::string& contentDirectory = engine::build::ContentDirectory,
                         std::unique_ptr<engine::PreferenceStore> store = nullptr, double utc = GameHarness::StartUtc,
                         CatchUpPacing catchUpPace = {})
      : harness(contentDirectory, std::move(store), utc, engine::RunsInEditor::No, "", catchUpPace) {}
  ScreenHarness(const GameSceneOptions& scene, std::unique_ptr<engine::PreferenceStore> store)
      : harness(scene, std::move(store)) {}

  GameHarness& Game() { return harness; }
  game::Game& TheGame() { return harness.TheGame(); }
  GameUI& UI() { return *harness.TheGame().UI; }
  Economy& TheEconomy() { return harness.TheEconomy(); }
  Generator& GeneratorById(const std::string& id) { return harness.GeneratorById(id); }
  engine::Engine& Engine() { return harness.Engine(); }
  PlayerSettings& Settings() { return *Engine().GetScene().Find("Game")->GetComponent<PlayerSettings>(); }

  // Frames of dt seconds each, on the UTC clock and the frame clock alike.
  void Frames(int count, double dt = 1.0 / 60) {
    for (int i = 0; i < count; ++i) harness.Frame(dt);
  }

  // Presses a button the way a pointer would; true when it took the press.
  bool Press(const std::string& id) {
    return engine::UiSystem::Of(Engine()).PressButton(id) == engine::PressOutcome::Pressed;
  }
  engine::Button* FindButton(const std::string& id) { return engine::UiSystem::Of(Engine()).FindButton(id); }

  // A finger's tap at the centre of a button, delivered by the event system during the next
  // frame: whatever lies on top at that point gets it.
  void Tap(const std::string& id) {
    engine::UiSystem::Of(Engine()).UpdateLayout();
    engine::Button* button = FindButton(id);
    ASSERT_NE(button, nullptr) << id;
    auto* rect = button->GetSceneObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = engine::Canvas::Of(button->GetSceneObject());
    ASSERT_TRUE(rect && canvas) << id;
    engine::Vector2 at = canvas->View().WorldToScreen(rect->WorldPointAt({0.5f, 0.5f}), Engine().GetScreen());
    engine::EventSystem::QueueTap(Engine().GetInput(), at);
    Frames(1);
  }

  // The texts the next frame draws at the screen's present size, in the order it draws them
  // (later ones lie on top), line breaks and inline sprites read as spaces.
  std::vector<engine::DrawnText> Texts() { return engine::ListDrawnTexts(Engine().GetScene(), Engine().GetScreen(), fonts); }

  // Draws the current state at a screen size and writes it into the tests' output folder.
  std::filesystem::path Shot(const std::string& name, int width, int height) {
    engine::Screen& screen = Engine().GetScreen();
    screen.Width = width;
    screen.Height = height;
    // One frame lets the safe areas and the layout take the new size.
    Frames(1);
    engine::PngRenderer renderer;
    renderer.DrawFrame(Engine().GetScene(), screen);
    std::filesystem::path folder = CRAFTER_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(folder);
    std::filesystem::path file = folder / (name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
    EXPECT_TRUE(renderer.SavePng(file.string())) << file;
    return file;
  }

 private:
  GameHarness harness;
  engine::FontCache fonts;
};

}  // namespace game::testing
