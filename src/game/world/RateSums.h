// RateSums: every currency's net production per second, summed over the roster from the
// generators' levels and stages. Each generator's terms (its output times its level over
// its cycle, minus each input over its cycle) are kept in one flat table in roster order,
// and only the generators that changed since the last sum are priced again; a sum is then
// one pass over that table. A manual crafter counts only while one of its cycles runs (its
// currencies still have a rate, so a row whose crafter stands shows "0/s"), and a cycle of
// one that started or ended since the last sum asks for a new sum by itself. So ten thousand generators cost per generator about what three
// hundred do, and each currency's sum still adds its terms in roster order, to the last bit
// what a walk over the generators themselves gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/scene/Ref.h"
#include "game/config/Currency.h"

namespace game {

class Generator;

class RateSums {
 public:
  using Roster = tsl::ordered_map<std::string, engine::Ref<Generator>>;

  // A generator's level, stage or automation changed: its terms are priced again at the next
  // sum. Allocates nothing once the table is laid out.
  void NoteChanged(const Generator& generator);
  // Sums the rates of the roster when something changed since the last sum (or the roster
  // is another one) and returns whether it did.
  bool Sum(const Roster& roster);
  // Writes the last sums into Rate of every currency that some generator of the roster made
  // or consumed since the table was laid out (0 for one that none does any more).
  void Write() const;

 private:
  static constexpr std::uint32_t NoTerm = UINT32_MAX;
  // One currency's share of one generator, added into that currency's sum.
  struct Share {
    std::uint32_t Term = NoTerm;
    double Amount = 0;
  };

  void LayOut(const Roster& roster);
  // Prices the shares of the generator at that place of the roster; false when it has more
  // than the table's width.
  bool Price(std::size_t place, const Generator& generator);
  std::uint32_t TermOf(const std::shared_ptr<Currency>& currency);

  // The roster as laid out: each generator's place and width shares from place * width on.
  std::vector<engine::Ref<Generator>> laidOut;
  std::unordered_map<const Generator*, std::uint32_t> placeOf;
  std::vector<Share> shares;
  std::size_t width = 0;
  // Every currency met since the table was laid out, with its sum, found by its sheet index
  // or, for any other record, by its address. Apart, so that a sum runs over plain numbers.
  std::vector<std::shared_ptr<Currency>> termCurrencies;
  std::vector<double> termRates;
  std::vector<std::uint32_t> termOfIndex;
  std::unordered_map<const Currency*, std::uint32_t> termOfUnindexed;
  // How a generator at a place counted when it was last priced, and the places of the
  // manual crafters among them, which are watched for a cycle that starts or ends.
  enum class Counted : std::uint8_t { Always, ManualStanding, ManualRunning };
  static Counted CountedOf(const Generator& generator);
  // Prices again every watched crafter whose cycle started or ended; false when none did.
  // Sets layOut when one no longer fits the table's width.
  bool PriceMovedManualCrafters(bool& layOut);
  std::vector<Counted> counted;
  std::vector<std::uint32_t> manualPlaces;
  // What changed since the last sum; everything once more than the roster holds.
  std::vector<const Generator*> changed;
  bool everythingChanged = true;
  bool summed = false;
};

}  // namespace game
