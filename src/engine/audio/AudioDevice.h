// AudioDevice: where the engine's sounds end up. The sound player speaks to this small
// interface only, so the real output (SDL2_mixer, see MixerAudioDevice) and a test's
// recording stand-in are interchangeable, and a game with no device at all is silent
// without a single check elsewhere.
#pragma once

#include <string>

namespace engine {

class AudioDevice {
 public:
  // A loaded sound, valid for the device's life; NoClip names none.
  using ClipId = int;
  static constexpr ClipId NoClip = -1;

  virtual ~AudioDevice() = default;

  // Reads and decodes one sound file. NoClip, with one log line that names the file, when
  // it cannot be read.
  virtual ClipId LoadClip(const std::string& filePath) = 0;
  // Starts the clip over whatever already plays, at a gain from 0 (silent) to 1 (as recorded).
  virtual void PlayClip(ClipId clip, float gain) = 0;
};

}  // namespace engine
