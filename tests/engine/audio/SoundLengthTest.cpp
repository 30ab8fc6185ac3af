// Sounds bounded before they are decoded: the length a WAV or an Ogg Vorbis file declares is
// read from its headers, and a file that is too large or plays too long is refused, so two
// hours of silence in a few megabytes never become gigabytes of samples.
#include "engine/audio/SoundLength.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bytes past the eighth are zero: a 64-bit value has no more, and shifting it further is undefined.
std::string Little(std::uint64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>(i < 8 ? (value >> (8 * i)) & 0xFF : 0);
  return bytes;
}

// A wave file's headers for 16-bit stereo at 44.1 kHz declaring `seconds` of data, with only
// `dataBytes` of it really there.
std::string Wave(double seconds, std::size_t dataBytes) {
  const std::uint64_t declared = static_cast<std::uint64_t>(seconds * 44100 * 4);
  return "RIFF" + Little(36 + declared, 4) + "WAVE" + "fmt " + Little(16, 4) + Little(1, 2) + Little(2, 2) +
         Little(44100, 4) + Little(44100 * 4, 4) + Little(4, 2) + Little(16, 2) + "data" + Little(declared, 4) +
         std::string(dataBytes, '\0');
}

// An Ogg page with the given granule position around a packet.
std::string OggPage(std::uint64_t granule, const std::string& packet) {
  return "OggS" + std::string(1, '\0') + std::string(1, '\x02') + Little(granule, 8) + Little(1, 4) + Little(0, 4) +
         Little(0, 4) + std::string(1, '\x01') + std::string(1, static_cast<char>(packet.size())) + packet;
}

// A Vorbis stream at 44.1 kHz whose last page says `seconds` of samples have played.
std::string Vorbis(double seconds) {
  const std::string identification = "\x01vorbis" + Little(0, 4) + std::string(1, '\x02') + Little(44100, 4) +
                                     Little(0, 12) + std::string(1, '\x0b') + std::string(1, '\x01');
  return OggPage(0, identification) + OggPage(static_cast<std::uint64_t>(seconds * 44100), "audio");
}

TEST(SoundLengthTest, LongOrLargeSoundsAreRefusedBeforeTheyAreDecoded) {
  const fs::path folder = fs::temp_directory_path() / ("crafter-sound-length-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  struct Case {
    const char* Name;
    std::string Bytes;
    std::optional<double> Seconds;
    const char* Refused;  // empty: it may be decoded
  };
  const Case cases[] = {
      {"cue.wav", Wave(0.5, 88200), 0.5, ""},
      {"two-hours.wav", Wave(7200, 64), 7200, "it plays for 7200.0 s, more than the 10 s"},
      {"cue.ogg", Vorbis(1.5), 1.5, ""},
      {"two-hours.ogg", Vorbis(7200), 7200, "it plays for 7200.0 s"},
      {"large.raw", std::string(SoundLimits::MaxFileBytes + 1, '\0'), std::nullopt, "more than the 1048576 bytes"},
      {"unknown.ogg", "x", std::nullopt, ""},
      {"cut.wav", Wave(1, 0).substr(0, 30), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const fs::path file = folder / c.Name;
    std::ofstream(file, std::ios::binary) << c.Bytes;
    const std::optional<double> seconds = ReadDeclaredSoundSeconds(file.string());
    ASSERT_EQ(seconds.has_value(), c.Seconds.has_value()) << c.Name;
    if (seconds) EXPECT_NEAR(*seconds, *c.Seconds, 1e-6) << c.Name;
    const std::string why = WhySoundIsRefused(file.string());
    if (*c.Refused == '\0') {
      EXPECT_EQ(why, "") << c.Name;
    } else {
      EXPECT_NE(why.find(c.Refused), std::string::npos) << c.Name << ": " << why;
    }
  }
  // The game's own sounds are all short enough.
  for (const auto& entry : fs::directory_iterator(fs::path(CRAFTER_SOURCE_DIR) / "content" / "sounds")) {
    EXPECT_EQ(WhySoundIsRefused(entry.path().string()), "") << entry.path();
    const std::optional<double> seconds = ReadDeclaredSoundSeconds(entry.path().string());
    ASSERT_TRUE(seconds) << entry.path();
    EXPECT_GT(*seconds, 0.01) << entry.path();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
