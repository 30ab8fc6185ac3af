// The real sound output, on SDL's dummy driver (which plays into nothing, on any machine),
// and the shipped sounds decoded by it; and a machine without any output, which must mean
// silence and one line.
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/BuildConfig.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Chooses SDL's audio driver for one test and puts the caller's choice back after it.
class AudioDriverChoice {
 public:
  explicit AudioDriverChoice(const char* driver) {
    if (const char* before = std::getenv("SDL_AUDIODRIVER")) previous = before;
    ::setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriverChoice() {
    if (previous) {
      ::setenv("SDL_AUDIODRIVER", previous->c_str(), 1);
    } else {
      ::unsetenv("SDL_AUDIODRIVER");
    }
  }

 private:
  std::optional<std::string> previous;
};

std::vector<fs::path> ShippedSounds() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(build::ContentDirectory) / "sounds")) {
    if (entry.path().extension() == ".ogg") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(AudioOutputTest, NoOutputToPlayOnIsSilenceAndExactlyOneLine) {
  AudioDriverChoice none("crafter-test-no-such-driver");
  LogCapture log;
  const int attempts = AudioOutput::OpenAttempts();
  EXPECT_EQ(AudioOutput::Open(), nullptr);
  EXPECT_EQ(AudioOutput::OpenAttempts(), attempts + 1);
  const std::vector<LogLine> lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Level, LogLevel::Information) << "a machine without sound is nothing to warn about";
  EXPECT_EQ(lines[0].Message.rfind("Sound: no audio device (", 0), 0u) << lines[0].Message;
  EXPECT_NE(lines[0].Message.find("plays without sound"), std::string::npos) << lines[0].Message;
}

TEST(MixerAudioDeviceTest, OpensLoadsAndPlaysOnTheDummyDriver) {
  AudioDriverChoice dummy("dummy");
  LogCapture log;
  std::string problem;
  std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(&problem);
  ASSERT_NE(device, nullptr) << problem;

  const std::vector<fs::path> sounds = ShippedSounds();
  ASSERT_FALSE(sounds.empty());
  for (const fs::path& sound : sounds) {
    const AudioDevice::ClipId clip = device->LoadClip(sound.string());
    ASSERT_NE(clip, AudioDevice::NoClip) << sound;
    // More at once than there are channels: the extra ones are skipped, nothing breaks.
    for (int copy = 0; copy < MixerAudioDevice::Channels + 2; ++copy) device->PlayClip(clip, 0.5f);
  }
  device->PlayClip(AudioDevice::NoClip, 1);
  device->PlayClip(12345, 1);

  const fs::path notSound = fs::temp_directory_path() / "crafter-not-a-sound.ogg";
  std::ofstream(notSound) << "this is text, not Ogg Vorbis";
  EXPECT_EQ(device->LoadClip(notSound.string()), AudioDevice::NoClip);
  fs::remove(notSound);
  const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("crafter-not-a-sound.ogg"), std::string::npos) << warnings[0];
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Every shipped sound is short and quiet, as a sound heard a hundred times an hour must be,
// and none is silent by mistake. The levels are of the decoded samples, as the player hears them.
TEST(MixerAudioDeviceTest, TheShippedSoundsAreShortAndQuiet) {
  AudioDriverChoice dummy("dummy");
  std::string problem;
  std::unique_ptr<MixerAudioDevice> device = MixerAudioDevice::Open(&problem);
  ASSERT_NE(device, nullptr) << problem;
  int rate = 0;
  Uint16 format = 0;
  int channels = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  ASSERT_EQ(format, AUDIO_S16SYS);

  for (const fs::path& sound : ShippedSounds()) {
    SCOPED_TRACE(sound.filename().string());
    EXPECT_LE(fs::file_size(sound), 12u * 1024) << "a few KiB";
    Mix_Chunk* chunk = Mix_LoadWAV(sound.string().c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    const std::size_t count = chunk->alen / sizeof(Sint16);
    int peak = 0;
    for (std::size_t index = 0; index < count; ++index) peak = std::max(peak, std::abs(static_cast<int>(samples[index])));
    const double seconds = static_cast<double>(count) / channels / rate;
    Mix_FreeChunk(chunk);
    EXPECT_GT(seconds, 0.02);
    EXPECT_LT(seconds, 1.0) << "a cue, not a tune";
    EXPECT_LT(peak, 32768 / 4) << "at most a quarter of full scale (-12 dB)";
    EXPECT_GT(peak, 32768 / 100) << "audible (above -40 dB)";
  }
}

}  // namespace
}  // namespace engine
