// WorldHost: what the parts of the world ask of the game that runs it. The game's clock can
// hold the player's purchases back while it catches up the time away, and the save chain
// writes the whole game at once; both stand above the world, so the world knows them only
// through this. Game is the one host; a world in a test of one part has none.
#pragma once

namespace game {

class WorldHost {
 public:
  // Whether the player's purchases are taken now: not while a catch-up of time away spans
  // frames (the bot's, made inside the catch-up's own steps, are).
  virtual bool TakesPlayerPurchases() const = 0;
  // Whether the world is in steady play: started without a failure and not catching up the
  // time away. The parts that act by themselves each frame (automatic sales, goals) wait
  // otherwise.
  virtual bool InSteadyPlay() const = 0;
  // Whether start-up failed; a failed game neither plays nor saves.
  virtual bool StartupFailed() const = 0;
  // The whole save chain, written to permanent storage at once (a prestige).
  virtual void SaveAndWrite() = 0;
  // Builds the roster anew at the levels a new game starts with and clears the generators'
  // saved state (a prestige).
  virtual void ResetGenerators() = 0;

 protected:
  ~WorldHost() = default;
};

}  // namespace game
