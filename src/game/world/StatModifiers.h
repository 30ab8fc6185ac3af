// StatModifiers: the boosts recorded for each generator, and the boosted stage derived from
// them. A boost is a triple (cycle divisor, price divisor, output multiplier) recorded under
// a modifier id: the id of a manager list, or "Prestige". A generator's stage in force is
// always derived afresh from its sheet stage, applying every triple in the order its id was
// first recorded, so processing twice gives the same stage and the sheet is never changed.
//
// Nothing here is saved: the managers and the prestige level record their boosts again when
// the game starts.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/config/GeneratorStage.h"
#include "game/config/ModificationData.h"

namespace game {

class Generator;
class World;

class StatModifiers : public engine::Component {
 public:
  // The world whose generators the boosts act on, handed in by the scene; without one (the
  // boosts tested on their own) a boost is recorded and acts on nothing.
  explicit StatModifiers(engine::Ref<game::World> world = {}) : world(std::move(world)) {}

  using ModifierMap = tsl::ordered_map<std::string, ModificationData>;

  // There is nothing to prepare; the start-up sequence calls it all the same.
  void Initialize();
  // Records data (each field raised to at least 1) for the generator under modifierId,
  // replacing a triple recorded before under that id in its place, and re-derives the
  // generator's stage.
  void ApplyStatModifier(const std::string& generatorId, const std::string& modifierId, ModificationData data);
  // Re-derives the generator's stage in force from its sheet stage and its recorded boosts.
  // A generator without boosts is left as it is.
  void ProcessGenerator(Generator& generator);
  // Forgets every boost of every generator. No stage is re-derived here.
  void ResetStatMods();

  // The boosts recorded for a generator, in the order they apply; nullptr when there are none.
  const ModifierMap* GetModifiers(const std::string& generatorId) const;

 private:
  engine::Ref<game::World> world;
  // A generator's boosted stages, derived for every one of its sheet stages at once after
  // its boosts were recorded: a level bought later, even one that reaches the next stage,
  // only puts a derived stage in force again and allocates nothing. Each generator's
  // stages follow its own boosts, so recording another generator's leaves them as they are.
  struct DerivedStage {
    GeneratorStage Sheet;
    GeneratorStage Boosted;
  };
  struct DerivedStages {
    std::uint64_t RecordedVersion = 0;  // boostsVersion when this generator's boosts were last recorded
    std::uint64_t DerivedVersion = 0;   // the RecordedVersion the stages were derived under
    std::vector<DerivedStage> Stages;
  };
  static GeneratorStage Derive(const GeneratorStage& sheet, const ModifierMap& boosts);
  static const DerivedStage* Find(const DerivedStages& stages, const GeneratorStage& sheet);
  static bool SameStage(const GeneratorStage& a, const GeneratorStage& b);

  tsl::ordered_map<std::string, ModifierMap> modifiers;
  std::unordered_map<std::string, DerivedStages> derived;
  std::uint64_t boostsVersion = 0;  // grows with every recorded boost and every reset
};

}  // namespace game
