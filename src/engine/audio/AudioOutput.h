// AudioOutput: opens the machine's sound output for the one command that plays sound (the
// window's game). A machine without one (a server, a CI runner, a display with no sound
// card) gets no device, which the sound player takes as silence, and exactly one log line
// says so. The browser build has its own AudioOutput that opens nothing.
#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioOutput {
 public:
  // The device, or empty when this machine has none to play on.
  static std::unique_ptr<AudioDevice> Open();
  // How many times this process asked for the sound output. The headless commands must
  // never ask: opening it can block on a sound server and waste a CI machine's time.
  static int OpenAttempts();
};

}  // namespace engine
