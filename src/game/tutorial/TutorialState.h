// TutorialState: what the first-run tutorial lets the rest of the screen know, and the
// query through which it is read. The scene hands the query to the parts that need it (the
// main screen, the add-generator dialog), so they ask without reaching for the tutorial.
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
