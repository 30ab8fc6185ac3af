// The browser build has no SDL2_mixer: the page plays silently, and says so once if asked.
#include "engine/audio/AudioOutput.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<int> openAttempts{0};

}  // namespace

std::unique_ptr<AudioDevice> AudioOutput::Open() {
  ++openAttempts;
  Log::Info("Sound: the browser build plays without sound");
  return nullptr;
}

int AudioOutput::OpenAttempts() { return openAttempts.load(); }

}  // namespace engine
