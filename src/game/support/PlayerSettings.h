// PlayerSettings: the player's choices of how the game looks and sounds: the language, the
// notation of amounts, less motion, larger text and the sound. Each is kept in the preference store
// under its own key, read once when the game wakes and written at once when it changes, so
// a choice survives a restart and a crash alike. The notation and the language are applied
// here, as every amount is formatted by AmountNotation and every text comes from Texts; whoever applies another setting listens to
// Changed, and the settings know nothing of the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Signal.h"
#include "game/support/AmountNotation.h"
#include "game/support/Texts.h"

namespace engine {
class PreferenceStore;
}

namespace game {

class PlayerSettings : public engine::Component {
 public:
  // The store the choices are kept in, the engine's; without one (settings tested on their
  // own) they are read by Load and kept nowhere.
  explicit PlayerSettings(engine::PreferenceStore* store = nullptr) : store(store) {}

  static constexpr const char* NotationKey = "SettingNotation";
  static constexpr const char* ReduceMotionKey = "SettingReduceMotion";
  static constexpr const char* TextSizeKey = "SettingTextSizePercent";
  static constexpr const char* SoundOnKey = "SettingSoundOn";
  static constexpr const char* VolumeKey = "SettingVolumePercent";
  // The language's code ("de"); absent until the player chooses one.
  static constexpr const char* LanguageKey = "SettingLanguage";
  // The purchase multiplier last chosen on the main screen (its share, or the next-stage
  // ratio); the screen reads and writes it.
  static constexpr const char* UpgradeMultiplierKey = "SettingUpgradeMultiplier";

  // The text sizes on offer, in percent of the designed size.
  static constexpr std::array<std::int32_t, 3> TextSizes = {100, 125, 150};
  static constexpr std::int32_t VolumeStep = 10;

  // The language of a start before the player chose one: the desktop's locale or the
  // browser's language, as whoever starts the game found it. Set before the settings wake.
  std::string FirstStartLanguage{Texts::English};

  // Emitted after any setting changed, and once when they were read.
  engine::Signal<PlayerSettings> Changed;

  Notation GetNotation() const { return notation; }
  bool ReducesMotion() const { return reduceMotion; }
  std::int32_t TextSizePercent() const { return textSizePercent; }
  float TextScale() const { return static_cast<float>(textSizePercent) / 100.0f; }
  bool SoundOn() const { return soundOn; }
  std::int32_t VolumePercent() const { return volumePercent; }
  // The language the texts are shown in: one on offer, English when the chosen one is not.
  const std::string& Language() const { return language; }

  void SetNotation(Notation value);
  void SetReduceMotion(bool value);
  // A size that is not on offer takes the nearest one that is.
  void SetTextSizePercent(std::int32_t percent);
  void SetSoundOn(bool value);
  // Clamped to 0 .. 100.
  void SetVolumePercent(std::int32_t percent);
  // Shows every text in the language at once; one not on offer gives English.
  void SetLanguage(std::string_view code);

  // The next choice of each setting, as one press of its row in the settings panel gives:
  // the notations in turn, the text sizes in turn, the volume up in steps and round to 0.
  void StepNotation();
  void StepTextSize();
  void StepVolume();
  void StepLanguage();

  // Reads every setting from the store; a missing or unreadable one keeps its default.
  void Load(const engine::PreferenceStore& store);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Store();

  engine::PreferenceStore* store;
  Notation notation = Notation::Letters;
  bool reduceMotion = false;
  std::int32_t textSizePercent = 100;
  bool soundOn = true;
  std::int32_t volumePercent = 80;
  std::string language{Texts::English};
  bool languageChosen = false;
};

}  // namespace game
