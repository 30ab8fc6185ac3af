// TutorialState: what the first-run tutorial lets the rest of the screen know, and the
// query through which it is read. The screen owns the question and the tutorial answers it:
// the scene hands the tutorial's answer to the parts that ask (the main screen, the
// add-generator dialog), so they never reach for the tutorial, which stands above them.
#pragma once

#include <functional>

namespace game {

struct TutorialState {
  // Finished, now or in an earlier run. While false, the add-generator dialog leaves out
  // the generators hidden in the tutorial.
  bool Done = true;
  // The tutorial, not the main screen, decides for now whether the add-generator buttons show.
  bool HoldsAddGeneratorButton = false;
};

// Answers with the tutorial's state of the moment. An empty query is a game without a
// tutorial: done, holding nothing.
using TutorialQuery = std::function<TutorialState()>;

inline TutorialState AskTutorial(const TutorialQuery& query) { return query ? query() : TutorialState{}; }

}  // namespace game
