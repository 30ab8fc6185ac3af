#include "game/world/RateSums.h"

#include <algorithm>

#include "game/world/Generator.h"

namespace game {

void RateSums::NoteChanged(const Generator& generator) {
  if (everythingChanged) return;
  // Room for one entry per generator was set aside; past it, a full pricing is as cheap.
  if (changed.size() >= laidOut.size()) {
    everythingChanged = true;
    changed.clear();
    return;
  }
  changed.push_back(&generator);
}

bool RateSums::Sum(const Roster& roster) {
  // A rebuilt roster frees every generator, so a first entry that is gone or another one
  // means the table is of an earlier roster.
  const bool otherRoster = !summed || laidOut.size() != roster.size() ||
                           (!roster.empty() && (!laidOut.front() || laidOut.front() != roster.begin()->second));
  if (otherRoster || everythingChanged) {
    LayOut(roster);
  } else {
    bool layOut = false;
    for (const Generator* generator : changed) {
      auto found = placeOf.find(generator);
      if (found != placeOf.end() && !Price(found->second, *generator)) layOut = true;
    }
    const bool moved = PriceMovedManualCrafters(layOut);
    if (layOut) {
      LayOut(roster);
    } else if (changed.empty() && !moved) {
      return false;
    }
  }
  changed.clear();
  everythingChanged = false;
  std::fill(termRates.begin(), termRates.end(), 0.0);
  for (const Share& share : shares) {
    if (share.Term != NoTerm) termRates[share.Term] += share.Amount;
  }
  summed = true;
  return true;
}

void RateSums::Write() const {
  for (std::size_t term = 0; term < termRates.size(); ++term) termCurrencies[term]->Rate = termRates[term];
}

void RateSums::LayOut(const Roster& roster) {
  // The currencies are met again from the start: one that no generator of the roster makes
  // or consumes is not written, and keeps whatever rate it was last given.
  termCurrencies.clear();
  termRates.clear();
  termOfIndex.clear();
  termOfUnindexed.clear();
  laidOut.clear();
  placeOf.clear();
  width = 1;
  for (const auto& [id, handle] : roster) {
    placeOf[handle.Get()] = static_cast<std::uint32_t>(laidOut.size());
    laidOut.push_back(handle);
    if (const Generator* generator = handle.Get()) {
      const std::size_t needed = (generator->CurrentStage.CraftingOutput ? 1 : 0) + generator->CraftingInputs().size();
      width = std::max(width, needed);
    }
  }
  placeOf.erase(nullptr);
  shares.assign(laidOut.size() * width, Share{});
  counted.assign(laidOut.size(), Counted::Always);
  manualPlaces.clear();
  for (std::size_t place = 0; place < laidOut.size(); ++place) {
    if (const Generator* generator = laidOut[place].Get()) Price(place, *generator);
  }
  changed.reserve(laidOut.size());
}

bool RateSums::Price(std::size_t place, const Generator& generator) {
  const GeneratorStage& stage = generator.CurrentStage;
  const CurrencyValueList& inputs = *stage.CraftingInputs;
  if ((stage.CraftingOutput ? 1 : 0) + inputs.size() > width) return false;
  const Counted how = CountedOf(generator);
  if (how != Counted::Always && counted[place] == Counted::Always) manualPlaces.push_back(static_cast<std::uint32_t>(place));
  counted[place] = how;
  // A standing manual crafter adds nothing, and a sum that starts at 0 and gains a 0 is the
  // same to the bit as one that never met it; its currencies are met all the same.
  const bool counts = how != Counted::ManualStanding;
  const double level = generator.CurrentLevel();
  const double cycle = static_cast<double>(stage.ProductionSpeed);
  Share* row = shares.data() + place * width;
  std::size_t used = 0;
  if (const auto& output = stage.CraftingOutput) {
    row[used++] = {TermOf(output->Currency), counts ? output->Value * level / cycle : 0.0};
  }
  // Added as a negative amount, which rounds exactly as subtracting the positive one does.
  for (const SharedCurrencyValue& input : inputs) {
    row[used++] = {TermOf(input->Currency), counts ? -((generator.CurrentLevel() > 0 ? input->Value : 0) / cycle) : 0.0};
  }
  for (; used < width; ++used) row[used] = Share{};
  return true;
}

RateSums::Counted RateSums::CountedOf(const Generator& generator) {
  if (generator.Managed || !generator.PlayerOwns) return Counted::Always;
  return generator.Crafting ? Counted::ManualRunning : Counted::ManualStanding;
}

bool RateSums::PriceMovedManualCrafters(bool& layOut) {
  bool moved = false;
  // Walked by index: pricing may add a place, and a crafter automated since leaves the list.
  for (std::size_t entry = 0; entry < manualPlaces.size();) {
    const std::uint32_t place = manualPlaces[entry];
    const Generator* generator = laidOut[place].Get();
    if (generator && CountedOf(*generator) != counted[place]) {
      if (!Price(place, *generator)) layOut = true;
      moved = true;
    }
    if (counted[place] == Counted::Always) {
      manualPlaces[entry] = manualPlaces.back();
      manualPlaces.pop_back();
    } else {
      ++entry;
    }
  }
  return moved;
}

std::uint32_t RateSums::TermOf(const std::shared_ptr<Currency>& currency) {
  // A sheet record is found by its index; a copy of it carries the same index but is a
  // currency of its own, and it and any record made by hand are found by their address.
  const std::uint32_t index = currency->Index;
  std::uint32_t* place = nullptr;
  if (index != Currency::NoIndex) {
    if (termOfIndex.size() <= index) termOfIndex.resize(static_cast<std::size_t>(index) + 1, NoTerm);
    place = &termOfIndex[index];
    if (*place != NoTerm && termCurrencies[*place] != currency) place = nullptr;
  }
  if (!place) place = &termOfUnindexed.try_emplace(currency.get(), NoTerm).first->second;
  if (*place == NoTerm) {
    *place = static_cast<std::uint32_t>(termCurrencies.size());
    termCurrencies.push_back(currency);
    termRates.push_back(0);
  }
  return *place;
}

}  // namespace game
