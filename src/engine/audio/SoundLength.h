// How long a sound file says it plays, read from its headers without decoding it. Sounds are
// bounded as sprites are: a short file can decode to gigabytes (two hours of silence in a
// few megabytes of Vorbis), so a file that is too large, or that declares more than a few
// seconds, is refused before the mixer decodes it and plays as silence.
#pragma once

#include <optional>
#include <string>

namespace engine {

struct SoundLimits {
  static constexpr unsigned long long MaxFileBytes = 1024 * 1024;
  // The game's sounds are cues of a second or two; this leaves room for a longer jingle.
  static constexpr double MaxSeconds = 10;
};

// The length a WAV file's format and data chunks, or an Ogg Vorbis file's identification
// header and last page, declare; empty when the file does not say or is of another kind.
std::optional<double> ReadDeclaredSoundSeconds(const std::string& filePath);

// Empty when the file may be decoded as a sound; otherwise why not, for a warning.
std::string WhySoundIsRefused(const std::string& filePath);

}  // namespace engine
