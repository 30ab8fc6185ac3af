// TutorialManager: guides a new player through the first loop of the game in four steps:
// upgrade wood, sell wood, open the add-generator dialog, buy the stick generator. At each
// step a pointer sits on the one button to press and the buttons not yet part of the lesson
// are hidden. The steps advance by themselves when the game state shows the player did what
// was asked. Finishing stores "FinishedTutorial", and every later start skips the tutorial.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutorialState.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class GameUI;
class World;

class TutorialManager : public engine::Component {
 public:
  // The engine the component runs in (its clock, input, store and screen), handed in by the
  // scene that makes it; the engine outlives every object of its scene.
  engine::Engine* Engine = nullptr;
  static constexpr const char* FinishedTutorialKey = "FinishedTutorial";
  // The tutorial's fixed cast.
  static constexpr const char* WoodId = "wood";
  static constexpr const char* StickId = "stick";
  static constexpr const char* WoodTab = "wood";
  // Step 1 ends once wood is above this level; step 2 once this much money is held.
  static constexpr int WoodLevelToReach = 5;
  static constexpr double MoneyToReach = 20;

  // The pointer placed for one target rectangle. The entry stays after HidePointer, holding
  // a destroyed pointer, until ShowPointer for the same rectangle replaces it.
  struct PointerEntry {
    engine::Ref<engine::RectTransform> Target;
    engine::Ref<engine::SceneObject> Pointer;
    // Where the pointer was placed: on the layer, following the target, or under the target.
    bool OnLayer = false;
  };

  // Finished, now or in an earlier run. While false, the add-generator dialog leaves out
  // generators hidden in the tutorial.
  bool DoneTutorial = false;
  // While true, the tutorial and not the main screen decides whether the add-generator
  // button is shown.
  bool AuthorityOverAddGenButton = false;
  // The pointer (hand) shown on the button to press; its look and motion are the template's.
  engine::Template PointerTemplate;
  // A layer over the main screen (below the dialogs) that holds the pointers of the screen's
  // own buttons, so that no later control of the screen is drawn over the hand; the pointer
  // follows its button there. A button on a canvas above the layer (a dialog's) keeps its
  // pointer under it. Empty: every pointer sits under its button.
  engine::Ref<engine::RectTransform> PointerLayer;
  // The world the lessons watch and the main screen whose buttons they point at, handed in
  // by the scene; without both the lessons do not start.
  engine::Ref<game::World> World;
  engine::Ref<GameUI> Screen;
  // Entries in the order their rectangles were first pointed at. Not a hashed map: a
  // destroyed rectangle must still be found (as empty) rather than break the lookup.
  std::vector<PointerEntry> PointerMap;

  // Starts the tutorial unless it was finished before; true when it was started. The first
  // step is set up before this returns.
  bool TryStartTutorial();
  // Places a pointer on rect (or on the target its TutorialPointerReceiver names), with a
  // short line of words beside it, given by its text id and kept in the player's language.
  void ShowPointer(const engine::Ref<engine::RectTransform>& rect, const std::string& wordsId = "");
  // Destroys the pointer placed for rect. For a rectangle that is gone, destroys the
  // pointers left behind by every rectangle that is gone.
  void HidePointer(const engine::Ref<engine::RectTransform>& rect);

  // The entry for rect, or nullptr.
  PointerEntry* FindPointer(const engine::RectTransform* rect);

  // Keeps every pointer on the layer at its button, shown while the button is, and its words
  // on the side of the screen that has room.
  void LateUpdate() override;

  // What the screen may know of the tutorial now.
  TutorialState State() const { return {DoneTutorial, AuthorityOverAddGenButton}; }

 private:
  // How far the words keep from the fingertip below it, or from the button above it.
  static constexpr float WordsBelowHand = 170;
  static constexpr float WordsAboveTarget = 130;

  engine::Routine TutorialSteps();
  void PlaceWords(engine::SceneObject& pointer);
  // Whether the pointer placed for rect is still on screen.
  bool LivePointer(const engine::Ref<engine::RectTransform>& rect);
  // Stores the key and lets the dialog offer everything from now on.
  void Finish();
  // The lesson cannot go on: the tutorial gives back what it hid and finishes, so it never
  // holds content back for good.
  void FinishEarly(const std::string& reason);

  // The buttons the lesson hides for now, shown again when it ends early.
  std::vector<engine::Ref<engine::RectTransform>> hiddenButtons;
  // The wait of each step: over at once when check already holds, else tested once a frame.
  static engine::WaitUntil WaitUntil(std::function<bool()> check);
};

}  // namespace game
