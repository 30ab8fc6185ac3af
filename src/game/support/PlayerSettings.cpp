#include "game/support/PlayerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/storage/PreferenceStore.h"

namespace game {

namespace {

std::int32_t NearestTextSize(std::int32_t given) {
  // Brought into the sizes' range first, so that the distances below cannot overflow.
  const std::int32_t percent = std::clamp(given, PlayerSettings::TextSizes.front(), PlayerSettings::TextSizes.back());
  std::int32_t best = PlayerSettings::TextSizes.front();
  for (std::int32_t size : PlayerSettings::TextSizes) {
    if (std::abs(size - percent) < std::abs(best - percent)) best = size;
  }
  return best;
}

}  // namespace

void PlayerSettings::Awake() {
  if (store) Load(*store);
}

void PlayerSettings::Load(const engine::PreferenceStore& store) {
  notation = AmountNotation::FromKey(store.GetString(NotationKey, std::string(AmountNotation::Key(notation))));
  // Every number goes through the store's clamp first: a stored extreme (a hand-edited or
  // damaged save) then reads as the nearest end of its range, and nothing after it overflows.
  reduceMotion = store.GetIntWithin(ReduceMotionKey, reduceMotion ? 1 : 0, 0, 1) != 0;
  textSizePercent = NearestTextSize(
      store.GetIntWithin(TextSizeKey, textSizePercent, TextSizes.front(), TextSizes.back()));
  soundOn = store.GetIntWithin(SoundOnKey, soundOn ? 1 : 0, 0, 1) != 0;
  volumePercent = store.GetIntWithin(VolumeKey, volumePercent, 0, 100);
  languageChosen = store.HasKey(LanguageKey);
  Texts::Current().SetLanguage(store.GetString(LanguageKey, FirstStartLanguage));
  language = Texts::Current().LanguageCode();
  AmountNotation::SetCurrent(notation);
  Changed.Emit();
}

void PlayerSettings::OnDestroy() {
  // The notation is the running game's: the next game (a test's, say) starts from its own.
  AmountNotation::SetCurrent(Notation::Letters);
  Texts::Current().SetLanguage(Texts::English);
}

void PlayerSettings::Store() {
  AmountNotation::SetCurrent(notation);
  if (store) {
    store->SetString(NotationKey, std::string(AmountNotation::Key(notation)));
    store->SetInt(ReduceMotionKey, reduceMotion ? 1 : 0);
    store->SetInt(TextSizeKey, textSizePercent);
    store->SetInt(SoundOnKey, soundOn ? 1 : 0);
    store->SetInt(VolumeKey, volumePercent);
    // A start that follows the locale keeps following it until the player chooses.
    if (languageChosen) store->SetString(LanguageKey, language);
    // A choice is the player's at once: a crash right after must not take it back.
    store->Save();
  }
  Changed.Emit();
}

void PlayerSettings::SetNotation(Notation value) {
  notation = value;
  Store();
}

void PlayerSettings::SetReduceMotion(bool value) {
  reduceMotion = value;
  Store();
}

void PlayerSettings::SetTextSizePercent(std::int32_t percent) {
  textSizePercent = NearestTextSize(percent);
  Store();
}

void PlayerSettings::SetSoundOn(bool value) {
  soundOn = value;
  Store();
}

void PlayerSettings::SetVolumePercent(std::int32_t percent) {
  volumePercent = std::clamp(percent, 0, 100);
  Store();
}

void PlayerSettings::SetLanguage(std::string_view code) {
  Texts::Current().SetLanguage(code);
  language = Texts::Current().LanguageCode();
  languageChosen = true;
  Store();
}

void PlayerSettings::StepLanguage() {
  const auto& languages = Texts::Languages;
  auto at = std::find_if(languages.begin(), languages.end(), [&](const game::Language& l) { return l.Code == language; });
  SetLanguage(at == languages.end() || at + 1 == languages.end() ? languages.front().Code : (at + 1)->Code);
}

void PlayerSettings::StepNotation() {
  switch (notation) {
    case Notation::Letters: SetNotation(Notation::Scientific); return;
    case Notation::Scientific: SetNotation(Notation::Engineering); return;
    case Notation::Engineering: break;
  }
  SetNotation(Notation::Letters);
}

void PlayerSettings::StepTextSize() {
  auto at = std::find(TextSizes.begin(), TextSizes.end(), textSizePercent);
  // The end is tested first, as at + 1 may not be formed from it. 125 goes to 150, and 150 back to
  // 100.
  SetTextSizePercent(at == TextSizes.end() || at + 1 == TextSizes.end() ? TextSizes.front() : *(at + 1));
}

// From 95 the sum is 105, which the setter clamps to 100; the next step gives 0.
void PlayerSettings::StepVolume() { SetVolumePercent(volumePercent >= 100 ? 0 : volumePercent + VolumeStep); }

}  // namespace game
