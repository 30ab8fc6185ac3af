// The page's sound output: the browser's Web Audio, with the same Ogg files the desktop plays
// through SDL2_mixer. Each clip is decoded once, as soon as it is loaded, by an offline audio
// context (which needs no permission); the context that plays is only made at the player's
// first touch, click or key, as browsers let a page make sound only after one. A sound asked
// for before that gesture is skipped rather than queued, so no burst of old sounds greets the
// first tap. While the page is hidden the context is suspended, so a tab in the background
// holds no audio output open.
#include <emscripten.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/base/Log.h"

namespace {

std::atomic<int> openAttempts{0};

// Sets up the page's side once: the clips, the gesture that makes the context, and what the
// page's tests may ask (its state). 0 when the browser has no Web Audio.
EM_JS(int, StartWebAudio, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  if (!Context || !Offline) return 0;
  if (Module.crafterSound) return 1;
  const sound = {
    context: null,
    buffers: [],
    decoder: null,
    started: 0,
    skipped: 0,
    lastGain: 0,
    hidden: false,
    state() {
      return { context: this.context ? this.context.state : "none", started: this.started, skipped: this.skipped,
               decoded: this.buffers.filter((buffer) => buffer).length, lastGain: this.lastGain };
    },
  };
  Module.crafterSound = sound;
  const unlock = () => {
    if (!sound.context) {
      try {
        sound.context = new Context();
      } catch (error) {
        console.warn("Sound: the browser refused an audio context: " + error);
        return;
      }
    }
    if (sound.context.state === "suspended" && !sound.hidden) sound.context.resume().catch(() => {});
  };
  for (const name of ["pointerdown", "touchend", "mousedown", "keydown"]) {
    window.addEventListener(name, unlock, { capture: true, passive: true });
  }
  document.addEventListener("visibilitychange", () => {
    sound.hidden = document.hidden;
    if (!sound.context) return;
    if (document.hidden) sound.context.suspend().catch(() => {});
    else sound.context.resume().catch(() => {});
  });
  return 1;
});

// Hands a clip's encoded bytes to the page, which decodes them in the background.
EM_JS(void, DecodeClip, (int clip, const unsigned char* bytes, int size, const char* name), {
  const sound = Module.crafterSound;
  const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
  if (!sound.decoder) sound.decoder = new Offline(1, 1, 48000);
  const copy = HEAPU8.slice(bytes, bytes + size).buffer;
  const file = UTF8ToString(name);
  sound.buffers[clip] = null;
  sound.decoder.decodeAudioData(copy).then((buffer) => { sound.buffers[clip] = buffer; },
    (error) => console.warn("Sound: " + file + " could not be decoded by this browser: " + error));
});

EM_JS(void, StartClip, (int clip, float gain), {
  const sound = Module.crafterSound;
  const buffer = sound.buffers[clip];
  if (!sound.context || sound.context.state !== "running" || !buffer) {
    sound.skipped++;
    return;
  }
  const source = sound.context.createBufferSource();
  source.buffer = buffer;
  const level = sound.context.createGain();
  level.gain.value = gain;
  source.connect(level).connect(sound.context.destination);
  source.start();
  sound.started++;
  sound.lastGain = gain;
});

class WebAudioDevice final : public engine::AudioDevice {
 public:
  ClipId LoadClip(const std::string& filePath) override {
    std::ifstream file(filePath, std::ios::binary);
    if (!file) {
      engine::Log::Warning("Sound: " + filePath + " cannot be read; it plays as silence");
      return NoClip;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
      engine::Log::Warning("Sound: " + filePath + " is empty; it plays as silence");
      return NoClip;
    }
    const ClipId clip = nextClip++;
    DecodeClip(clip, bytes.data(), static_cast<int>(bytes.size()), filePath.c_str());
    return clip;
  }

  void PlayClip(ClipId clip, float gain) override {
    if (clip < 0 || clip >= nextClip) return;
    StartClip(clip, gain);
  }

 private:
  ClipId nextClip = 0;
};

}  // namespace

namespace engine {

std::unique_ptr<AudioDevice> AudioOutput::Open() {
  ++openAttempts;
  if (!StartWebAudio()) {
    Log::Info("Sound: this browser has no Web Audio; the game plays without sound");
    return nullptr;
  }
  Log::Info("Sound: playing through the browser's Web Audio, from the first touch or key");
  return std::make_unique<WebAudioDevice>();
}

int AudioOutput::OpenAttempts() { return openAttempts.load(); }

}  // namespace engine
