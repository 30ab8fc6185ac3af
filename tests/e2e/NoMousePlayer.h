// A player who moves a focus ring and presses, with keys or a game controller, and the first
// session such a player plays: the four steps of the tutorial, then a purchase of the new
// crafter's levels found with the arrows. Each kind of input says how it moves and presses.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../game/scene/ScreenHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "game/economy/Economy.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AddGeneratorModal.h"
#include "game/ui/GameUI.h"
#include "game/ui/Modal.h"

namespace game::testing {

class NoMousePlayer {
 public:
  explicit NoMousePlayer(ScreenHarness& screen) : screen(screen) {}
  virtual ~NoMousePlayer() = default;

  // One step of the ring, then the frames that take it in.
  virtual void Move(engine::FocusMove move) = 0;
  // Presses what the ring is on.
  virtual void Press() = 0;

  engine::FocusNavigator& Focus() { return *engine::FocusNavigator::Of(screen.Engine().GetScene()); }
  engine::Button* Focused() { return Focus().Focused(); }
  std::string FocusedPath() { return Focused() ? Focused()->GetSceneObject().GetPath() : "(none)"; }

  // Moves up, then down, until the ring is on the button; false when neither way reaches it.
  bool MoveTo(const std::string& id) {
    engine::Button* target = screen.FindButton(id);
    if (!target) return false;
    for (engine::FocusMove way : {engine::FocusMove::Up, engine::FocusMove::Down}) {
      for (int step = 0; step < 16 && Focused() != target; ++step) Move(way);
    }
    return Focused() == target;
  }

  // The button under the tutorial's hand is the one the ring is on.
  void ExpectRingOnTheLessonsButton(const std::string& id) {
    engine::Button* lesson = screen.FindButton(id);
    ASSERT_NE(lesson, nullptr) << id;
    EXPECT_EQ(Focused(), lesson) << "the ring is on " << FocusedPath();
    EXPECT_TRUE(Focus().IsRingVisible());
  }

  void PlayFirstSession() {
    Economy& economy = screen.TheEconomy();
    TutorialManager& tutorial = *screen.TheGame().TutorialManager;
    screen.Frames(30);
    ASSERT_FALSE(tutorial.DoneTutorial);
    EXPECT_FALSE(Focus().IsRingVisible()) << "no ring before the first key";

    // The first step of navigation lands on the lesson's button: upgrade wood to level 6.
    Move(engine::FocusMove::Down);
    ExpectRingOnTheLessonsButton("Row_wood/Card/UpgradeButton");
    for (int press = 0; press < 5; ++press) Press();
    EXPECT_EQ(screen.GeneratorById("wood").CurrentLevel(), 6);

    // The hand moves on to the sale, and the ring with it.
    screen.Frames(10);
    ExpectRingOnTheLessonsButton("Row_wood/Card/SellButton");
    for (int sale = 0; sale < 12 && economy.Get("vimble") < 20; ++sale) {
      screen.Frames(120);
      Press();
    }
    ASSERT_GE(economy.Get("vimble"), 20);

    // The new crafter's dialog opens on the offer the lesson points at; buying it ends the lesson.
    screen.Frames(10);
    ExpectRingOnTheLessonsButton("Page_wood/AddGeneratorButton");
    Press();
    screen.Frames(20);
    ASSERT_TRUE(screen.UI().AddGeneratorModal->Modal->IsOpen());
    ExpectRingOnTheLessonsButton("Offer_stick/BuyButton");
    Press();
    screen.Frames(30);
    EXPECT_TRUE(screen.GeneratorById("stick").PlayerOwns);
    EXPECT_FALSE(screen.UI().AddGeneratorModal->Modal->IsOpen());
    EXPECT_TRUE(tutorial.DoneTutorial) << "buying the stick ends the tutorial";
    EXPECT_NE(Focused(), nullptr) << "the closed dialog gave the focus back";

    // Now the arrows find the rows' buttons: sell wood a few times, then buy a stick level.
    ASSERT_TRUE(MoveTo("Row_wood/Card/SellButton")) << FocusedPath();
    for (int sale = 0; sale < 6; ++sale) {
      screen.Frames(180);
      Press();
    }
    ASSERT_TRUE(MoveTo("Row_stick/Card/UpgradeButton")) << FocusedPath();
    const int stickLevel = screen.GeneratorById("stick").CurrentLevel();
    Press();
    EXPECT_GT(screen.GeneratorById("stick").CurrentLevel(), stickLevel);
  }

 protected:
  ScreenHarness& screen;
};

}  // namespace game::testing
