// Autosave: keeps play that a crash, a power cut or a kill would otherwise lose. Every
// interval of play (a preference, 10 to 300 seconds, 30 by default) and at the end of every
// frame with a purchase in it, the whole save chain runs and the store is written in one
// transaction, shutdown time included, so the next start counts the time away from the last
// autosave. The save chain runs in LateUpdate, after every Update of the frame, never inside
// the simulation step, and the store writes it on a worker thread, so no frame waits for the
// disk. The view shows a mark when Saved is emitted, once the save is on the disk: only for
// the saves of the interval, since a mark that flashed at every tap of a buy button would be
// noise. A purchase's save is quiet.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class Game;

class Autosave final : public engine::Component {
 public:
  // The game whose save chain runs; its world's store and clock keep the save and the interval.
  explicit Autosave(Game& game);

  static constexpr const char* IntervalKey = "AutosaveIntervalSeconds";
  static constexpr int DefaultIntervalSeconds = 30;
  static constexpr int MinimumIntervalSeconds = 10;
  static constexpr int MaximumIntervalSeconds = 300;

  // The stored interval, or the default when none is stored; a stored value out of range is
  // brought into it with one warning.
  static int ReadInterval(const engine::PreferenceStore& store);
  // Stores a new interval (brought into range) and starts counting it from now.
  void SetIntervalSeconds(int seconds);
  int IntervalSeconds() const { return intervalSeconds; }

  // After each save of the interval that reached the disk; a purchase's save is not told.
  engine::Signal<Autosave> Saved;
  int AutosaveCount() const { return autosaves; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void SaveNow(bool ofTheInterval);
  void Announce();

  engine::Ref<Game> game;
  int intervalSeconds = DefaultIntervalSeconds;
  double lastSaveMonotonic = 0;
  bool purchasePending = false;
  // Whether the save on its way to the disk is one of the interval's, which the mark shows.
  bool announceWhenWritten = false;
  std::string announcement;
  int autosaves = 0;
  engine::Connection purchases;
};

}  // namespace game
