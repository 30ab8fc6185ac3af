#include "game/economy/RateSums.h"

#include <algorithm>

#include "game/core/Generator.h"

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
  if (!otherRoster && !everythingChanged && changed.empty()) return false;
  if (otherRoster || everythingChanged) {
    LayOut(roster);
  } else {
    for (const Generator* generator : changed) {
      auto found = placeOf.find(generator);
      if (found == placeOf.end()) continue;
      if (!Price(found->second, *generator)) {
        LayOut(roster);
        break;
      }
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
  for (std::size_t place = 0; place < laidOut.size(); ++place) {
    if (const Generator* generator = laidOut[place].Get()) Price(place, *generator);
  }
  changed.reserve(laidOut.size());
}

bool RateSums::Price(std::size_t place, const Generator& generator) {
  const GeneratorStage& stage = generator.CurrentStage;
  const CurrencyValueList& inputs = *stage.CraftingInputs;
  if ((stage.CraftingOutput ? 1 : 0) + inputs.size() > width) return false;
  const double level = generator.CurrentLevel();
  const double cycle = static_cast<double>(stage.ProductionSpeed);
  Share* row = shares.data() + place * width;
  std::size_t used = 0;
  if (const auto& output = stage.CraftingOutput) row[used++] = {TermOf(output->Currency), output->Value * level / cycle};
  // Added as a negative amount, which rounds exactly as subtracting the positive one does.
  for (const SharedCurrencyValue& input : inputs) {
    row[used++] = {TermOf(input->Currency), -((generator.CurrentLevel() > 0 ? input->Value : 0) / cycle)};
  }
  for (; used < width; ++used) row[used] = Share{};
  return true;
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
