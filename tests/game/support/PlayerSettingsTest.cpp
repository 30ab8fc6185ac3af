// The player's settings as a save holds them, including what no game ever wrote: every
// whole-number setting at the extremes of its type reads as the nearest end of its range,
// and nothing on the way overflows (which the sanitizer builds of this test would report).
#include "game/support/PlayerSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/Autosave.h"

namespace game {
namespace {

constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();

// A stored value and the setting it must read as, for each key.
struct Extreme {
  engine::PreferenceStore::Value Stored;
  std::int32_t TextSize;
  bool ReducesMotion;
  bool SoundOn;
  std::int32_t Volume;
  int Interval;
};

TEST(PlayerSettingsTest, EveryWholeNumberSettingAtTheExtremesOfItsTypeReadsWithinItsRange) {
  const int shortest = Autosave::MinimumIntervalSeconds;
  const int longest = Autosave::MaximumIntervalSeconds;
  const Extreme extremes[] = {
      {Least, 100, false, false, 0, shortest},
      {Least + 1, 100, false, false, 0, shortest},
      // The first value whose distance from a text size overflowed.
      {-2147483548, 100, false, false, 0, shortest},
      {-1, 100, false, false, 0, shortest},
      {0, 100, false, false, 0, shortest},
      {1, 100, true, true, 1, shortest},
      {112, 100, true, true, 100, 112},
      {113, 125, true, true, 100, 113},
      {Most - 1, 150, true, true, 100, longest},
      {Most, 150, true, true, 100, longest},
      // A value of another type is no value: each keeps its default.
      {std::numeric_limits<float>::quiet_NaN(), 100, false, true, 80, Autosave::DefaultIntervalSeconds},
      {std::string("2147483648"), 100, false, true, 80, Autosave::DefaultIntervalSeconds},
  };
  engine::LogCapture quiet;
  for (const Extreme& extreme : extremes) {
    engine::MemoryPreferenceStore store;
    for (const char* key : {PlayerSettings::TextSizeKey, PlayerSettings::ReduceMotionKey, PlayerSettings::SoundOnKey,
                            PlayerSettings::VolumeKey, Autosave::IntervalKey}) {
      std::visit([&store, key](const auto& value) {
        using Held = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Held, std::int32_t>) store.SetInt(key, value);
        else if constexpr (std::is_same_v<Held, float>) store.SetFloat(key, value);
        else store.SetString(key, value);
      }, extreme.Stored);
    }
    const std::string shown = std::visit([](const auto& value) {
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) return value;
      else return std::to_string(value);
    }, extreme.Stored);
    PlayerSettings settings;
    settings.Load(store);
    EXPECT_EQ(settings.TextSizePercent(), extreme.TextSize) << shown;
    EXPECT_EQ(settings.ReducesMotion(), extreme.ReducesMotion) << shown;
    EXPECT_EQ(settings.SoundOn(), extreme.SoundOn) << shown;
    EXPECT_EQ(settings.VolumePercent(), extreme.Volume) << shown;
    EXPECT_EQ(Autosave::ReadInterval(store), extreme.Interval) << shown;
  }
  // The setters take any number too.
  PlayerSettings settings;
  for (const std::int32_t percent : {Least, Most}) {
    EXPECT_NO_FATAL_FAILURE(settings.SetTextSizePercent(percent));
    EXPECT_NO_FATAL_FAILURE(settings.SetVolumePercent(percent));
  }
  EXPECT_EQ(settings.TextSizePercent(), 150);
  EXPECT_EQ(settings.VolumePercent(), 100);
}

}  // namespace
}  // namespace game
