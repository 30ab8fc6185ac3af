// Achievements: the goals of the achievements sheet, over what the game already counts (a
// crafter's level or stage, money earned and sold for, managers hired, prestiges, crafters
// automated, days played). Each is checked every frame after the game's step and reached at
// most once: it pays its stars into the prestige shop and emits Unlocked, which the screen
// answers with a toast and a sound. NextGoal names the unmet goal nearest to done, for the
// line under the header.
//
// Saved under "Achievement_<id>" (1 once reached) and "AchievementsSoldTotal" (the money
// goods were ever sold for, which nothing else keeps).
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/config/Achievement.h"

namespace game {

class Configurations;
class World;

class Achievements : public engine::Component {
 public:
  // The world whose progress the goals follow, handed in by the scene; without one (the
  // goals tested on their own) no goal is known and none is reached.
  explicit Achievements(engine::Ref<game::World> world = {});

  static std::string ReachedKey(const std::string& id) { return "Achievement_" + id; }
  static constexpr const char* SoldTotalKey = "AchievementsSoldTotal";

  // A goal was reached, just now; its stars are paid.
  engine::Signal<Achievements, const Achievement&> Unlocked;

  // Restores the goals reached and the money sold for, and starts counting sales.
  void Initialize();
  void SavePlayerData();

  bool IsReached(const std::string& id) const { return reached.contains(id); }
  std::size_t ReachedCount() const { return reached.size(); }
  // How far a goal is, in its own units (a level, an amount of money, a count).
  double Progress(const Achievement& goal) const;
  // The unmet goal with the largest share done, or null when every goal is reached.
  const Achievement* NextGoal() const;
  // What a goal asks, in the player's words: "Get Wood to level 25".
  std::string Describe(const Achievement& goal) const;
  // Reaches every goal whose count has come; the ones reached before stay as they are.
  void Check();

  void Update() override;

 private:
  const Configurations* SheetConfigs() const;
  std::string CrafterName(const std::string& id) const;
  void Reach(const Achievement& goal);

  engine::Ref<game::World> world;
  std::unordered_set<std::string> reached;
  // Whether each goal of the sheet at openFor is still open, as of openReached goals reached.
  std::vector<char> open;
  const Achievement* openFor = nullptr;
  std::size_t openReached = 0;
  double soldTotal = 0;
  engine::Connection sales;
};

}  // namespace game
