// The desktop's sound output: SDL2_mixer on whatever driver SDL finds (PipeWire, PulseAudio,
// ALSA, ...; SDL_AUDIODRIVER chooses one).
#include "engine/audio/AudioOutput.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "engine/audio/MixerAudioDevice.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::atomic<int> openAttempts{0};

// The sound libraries under SDL (ALSA above all) write their own complaints straight to
// standard error while SDL probes its drivers: eight lines on a machine without a sound
// card, where one line of ours says all there is to say. Standard error points at
// /dev/null while this lives. It is made only at start-up, before any other thread runs.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved = ::dup(STDERR_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) ::dup2(nowhere, STDERR_FILENO);
    if (nowhere >= 0) ::close(nowhere);
  }
  ~QuietStandardError() {
    std::fflush(stderr);
    if (saved < 0) return;
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved = -1;
};

}  // namespace

std::unique_ptr<AudioDevice> AudioOutput::Open() {
  ++openAttempts;
  std::string problem;
  std::unique_ptr<MixerAudioDevice> device;
  {
    QuietStandardError quiet;
    device = MixerAudioDevice::Open(&problem);
  }
  if (!device) {
    Log::Info("Sound: no audio device (" + problem + "); the game plays without sound");
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("Sound: playing through ") + (driver ? driver : "an unnamed driver"));
  return device;
}

int AudioOutput::OpenAttempts() { return openAttempts.load(); }

}  // namespace engine
