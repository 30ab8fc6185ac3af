// The engine's sound player: silent with no device, plays a content folder's sounds by name
// at the player's volume, reads each file once and says once what it cannot find.
#include "engine/audio/SoundPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "RecordingAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::AudioRecord;
using testing::RecordingAudioDevice;

// A content folder with sounds/ holding "tap" as both .ogg and .wav, "chime" as .wav only,
// and a folder that is named like a sound.
struct SoundFolder : ::testing::Test {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folders.
  fs::path content = fs::temp_directory_path() / ("crafter-sounds-" + std::to_string(::getpid()));
  std::unique_ptr<Engine> engine;
  std::shared_ptr<AudioRecord> record = std::make_shared<AudioRecord>();
  // Capturing starts when the fixture is built, before SetUp makes the engine, so a line logged
  // during engine start would also count in the tests that expect none or an exact number.
  LogCapture log;

  void SetUp() override {
    // A run that ended before TearDown may have left a folder under the same process id.
    fs::remove_all(content);
    fs::create_directories(content / "sounds" / "folder.ogg");
    // One byte is enough: the recording device never decodes a file, it only notes the path.
    for (const char* file : {"tap.ogg", "tap.wav", "chime.wav"}) std::ofstream(content / "sounds" / file) << "x";
    EngineOptions options;
    options.ContentDirectory = content.string();
    engine = std::make_unique<Engine>(std::move(options));
  }
  void TearDown() override {
    // The engine goes before the folder its content directory points to. Its player and the
    // attached device go with it, while the fixture's shared pointer keeps the record.
    engine.reset();
    fs::remove_all(content);
  }
  SoundPlayer& Player() { return SoundPlayer::Of(*engine); }
  void AttachRecorder() { Player().Attach(std::make_unique<RecordingAudioDevice>(record)); }
};

TEST_F(SoundFolder, WithoutADeviceEverythingIsSilentAndNothingIsRead) {
  EXPECT_FALSE(Player().HasDevice());
  EXPECT_FALSE(Player().Load("tap"));
  Player().Play("tap");
  // Even an unknown name logs nothing here; the warning for a missing sound is expected only once
  // a device is attached.
  Player().Play("no-such-sound");
  EXPECT_TRUE(log.Lines().empty()) << "silence is no mistake: not a single line";
}

TEST_F(SoundFolder, PlaysByNameTheCompressedFileFirstAndReadsEachOnce) {
  AttachRecorder();
  Player().Play("tap");
  Player().Play("chime");
  Player().Play("tap");
  ASSERT_EQ(record->LoadedFiles.size(), 2u);
  EXPECT_EQ(fs::path(record->LoadedFiles[0]).filename(), "tap.ogg");
  EXPECT_EQ(fs::path(record->LoadedFiles[1]).filename(), "chime.wav") << "a wave file where there is no .ogg";
  // The recorder numbers clips in load order, tap 0 and chime 1, so the third play has to reuse
  // clip 0 to be written down as "tap" without a third load.
  EXPECT_EQ(record->PlayedSounds(), (std::vector<std::string>{"tap", "chime", "tap"}));
  EXPECT_TRUE(Player().Load("tap"));
  EXPECT_EQ(record->LoadedFiles.size(), 2u) << "Load of a known sound reads nothing again";
}

TEST_F(SoundFolder, TheVolumeScalesEachSoundAndSwitchingOffOrZeroIsSilence) {
  AttachRecorder();
  struct Case {
    bool On;
    float Volume;
    bool Plays;
    float Gain;
    const char* Why;
  };
  // The cases run in order on one player, so each sets both the switch and the volume. NaN needs
  // its own row because it compares false with both bounds, and a plain clamp would pass it on as
  // the gain.
  const Case cases[] = {
      {true, 1.0f, true, 1.0f, "full volume plays the sound as recorded"},
      {true, 0.4f, true, 0.4f, "the volume is the gain"},
      {true, 7.0f, true, 1.0f, "above 1 is clamped"},
      {true, -3.0f, false, 0, "below 0 is clamped to silence"},
      {true, 0.0f, false, 0, "at 0 the device is not even asked"},
      {true, std::numeric_limits<float>::quiet_NaN(), false, 0, "a volume that is no number is silence"},
      {false, 0.8f, false, 0, "switched off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    // Only the plays are cleared: the clip stays loaded from the first audible case on.
    record->Plays.clear();
    Player().SetEnabled(c.On);
    Player().SetVolume(c.Volume);
    Player().Play("tap");
    ASSERT_EQ(record->Plays.size(), c.Plays ? 1u : 0u);
    if (c.Plays) {
      EXPECT_FLOAT_EQ(record->Plays[0].Gain, c.Gain);
    }
  }
}

TEST_F(SoundFolder, AMissingSoundIsSaidOnceAndANameNeverLeavesTheFolder) {
  AttachRecorder();
  // Seven plays of six different names. "../sounds/tap" would lead back to the real tap.ogg if
  // simply joined to the folder, so it must be refused for its form, not for being absent.
  // "folder" matches folder.ogg, which exists but is a directory, so a check for existence alone
  // would let it through.
  for (const char* name : {"missing", "missing", "../sounds/tap", "sounds/tap", "..", "", "folder"}) Player().Play(name);
  EXPECT_TRUE(record->LoadedFiles.empty()) << "no path, no folder, nothing outside sounds/ is read";
  const std::vector<std::string> warnings = log.Messages(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 6u) << "one line for each name, none for its repeat";
  EXPECT_NE(warnings[0].find("no sound named \"missing\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find((content / "sounds").string()), std::string::npos) << "the line names the folder";
}

TEST_F(SoundFolder, ANewDeviceReadsItsOwnClips) {
  AttachRecorder();
  Player().Play("tap");
  auto second = std::make_shared<AudioRecord>();
  // Clip numbers are indexes into one device's own list. If the player kept number 0 from the
  // first device, the second, with nothing loaded, would throw from names.at(0).
  Player().Attach(std::make_unique<RecordingAudioDevice>(second));
  Player().Play("tap");
  EXPECT_EQ(second->LoadedFiles.size(), 1u) << "a clip of the first device means nothing to the second";
  EXPECT_EQ(second->PlayedSounds(), std::vector<std::string>{"tap"});
  Player().Attach(nullptr);
  Player().Play("tap");
  EXPECT_EQ(second->Plays.size(), 1u) << "detached, the player is silent again";
}

// A sound that would decode to far more than a cue (two hours declared in its header) is
// refused with one warning and plays as silence; the others still play.
TEST_F(SoundFolder, ALongSoundIsRefusedBeforeItIsReadAndPlaysAsSilence) {
  // A 44-byte header with no samples after it. The data size is 0x10000000 = 268435456 bytes and
  // the byte rate 176400 (44100 Hz, 2 channels, 2 bytes each), which gives the 1521.7 s expected
  // below. The explicit lengths matter: without them each string would end at its first zero byte.
  const std::string header = std::string("RIFF") + std::string("\x24\x00\x00\x10", 4) + "WAVEfmt " +
                             std::string("\x10\x00\x00\x00\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00", 20) +
                             "data" + std::string("\x00\x00\x00\x10", 4);
  // The temporary stream closes at the end of this statement, so the whole header is on disk
  // before the first Play.
  std::ofstream(content / "sounds" / "drone.wav", std::ios::binary) << header;
  AttachRecorder();
  Player().Play("drone");
  Player().Play("drone");
  Player().Play("chime");
  ASSERT_EQ(record->LoadedFiles.size(), 1u);
  EXPECT_EQ(fs::path(record->LoadedFiles[0]).filename(), "chime.wav");
  EXPECT_EQ(record->PlayedSounds(), (std::vector<std::string>{"chime"}));
  const auto warnings = log.Messages(LogLevel::Warning);
  // The second Play of drone adds no line, so the refusal is remembered like a missing name.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("drone.wav is refused: it plays for 1521.7 s"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine
