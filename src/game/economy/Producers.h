// Producers: what the economy knows of the world that owns it, the sheets and the generators,
// without knowing what a generator is. The economy asks it for the currency sheet and has it
// sum every currency's production rate over its generators, and keeps the balances in its store; the World is the one, handed to
// the economy at construction. So the balances stand below the roster that pays into them.
#pragma once

#include "engine/scene/Component.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class Configurations;
class Generator;

class Producers : public engine::Component {
 public:
  // The sheets the balances are kept for, or null before there are any.
  virtual Configurations* Sheets() const = 0;
  // The store the balances are saved in.
  virtual engine::PreferenceStore& Store() const = 0;
  // Sums the production rates where something changed since the last sum (see RateSums),
  // writes every currency's Rate from the sums and returns whether it summed anew.
  virtual bool SumRates() = 0;
  // A generator's level, stage or automation changed: its rates are summed again next time.
  virtual void NoteRatesChanged(const Generator& generator) = 0;
};

}  // namespace game
