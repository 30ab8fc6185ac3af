// Tells the player when the game could not be saved (a full disk, a browser that keeps no
// site data), in the window and on the page alike. One notice per run of failed saves: a
// save that keeps failing every autosave says so once, and says so again only after a save
// got through in between, so the notice never stands in the way of play.
#pragma once

#include <string>

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace app {

class SaveFailureNotice {
 public:
  static constexpr const char* Title = "Your progress could not be saved";

  // Counts from the store's present: failures before now were told already, or never will be.
  void Follow(const engine::PreferenceStore& store);
  // Called once a frame: shows the notice over the scene when a save failed since the last
  // call and none failed just before it. True when it showed the notice.
  bool Check(engine::Engine& engine);
  // The notice said right away, for a store known to be unwritable from the start; later
  // failures of the same run are then not told again.
  void ShowNow(engine::Engine& engine, const std::string& why);

 private:
  int failedSeen = 0;
  int savedSeen = 0;
  bool told = false;
};

}  // namespace app
