// SoundPlayer: the engine's sounds, one player per engine (Engine::GetSystem). A sound is
// named after its file in the content folder's sounds/ without the extension: "tap" plays
// sounds/tap.ogg (or sounds/tap.wav). Each file is read once, on first use or by Load.
//
// Until a device is attached the player is silent, and so it stays for the headless
// commands, which never attach one. Switched off, or at volume 0, it does not even touch
// the device. The volume scales every sound as it starts.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Engine;

class SoundPlayer {
 public:
  explicit SoundPlayer(Engine& engine);
  static SoundPlayer& Of(Engine& engine);

  // Takes the device to play on; an empty one leaves the player silent. Clips read for an
  // earlier device are read again for the new one.
  void Attach(std::unique_ptr<AudioDevice> output);
  bool HasDevice() const { return device != nullptr; }
  // True once an output was looked for and none was found (a machine without sound): what a
  // sound setting should tell the player. A player that was never given one (a headless run)
  // has not looked.
  bool FoundNoDevice() const { return looked && !device; }

  void SetEnabled(bool on) { enabled = on; }
  bool IsEnabled() const { return enabled; }
  // From 0 (silent) to 1 (each sound as recorded); clamped.
  void SetVolume(float level);
  float Volume() const { return volume; }

  // Reads the sound now, so its first play does not wait for the file. False when there is
  // no device or no such sound.
  bool Load(std::string_view name);
  // Starts the sound, over whatever already plays.
  void Play(std::string_view name);

 private:
  AudioDevice::ClipId Clip(std::string_view name);

  Engine& engine;
  std::unique_ptr<AudioDevice> device;
  bool looked = false;
  bool enabled = true;
  float volume = 1;
  // NoClip for a name that was looked for and not found, so the miss is logged once.
  std::map<std::string, AudioDevice::ClipId, std::less<>> clips;
};

}  // namespace engine
