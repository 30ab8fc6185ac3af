#include "engine/audio/SoundPlayer.h"

#include "engine/audio/SoundLength.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/runtime/Engine.h"

namespace engine {

namespace {

// Compressed first: it is what the content ships. A plain wave file is the designer's draft.
constexpr const char* Extensions[] = {".ogg", ".wav"};

}  // namespace

SoundPlayer::SoundPlayer(Engine& engine) : engine(engine) {}

SoundPlayer& SoundPlayer::Of(Engine& engine) { return engine.GetSystem<SoundPlayer>(); }

void SoundPlayer::Attach(std::unique_ptr<AudioDevice> output) {
  clips.clear();
  device = std::move(output);
  looked = true;
}

void SoundPlayer::SetVolume(float level) {
  // A not-a-number volume (a damaged store, say) is silence rather than a loud surprise.
  volume = std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f);
}

bool SoundPlayer::Load(std::string_view name) { return Clip(name) != AudioDevice::NoClip; }

void SoundPlayer::Play(std::string_view name) {
  if (!device || !enabled || volume <= 0) return;
  const AudioDevice::ClipId clip = Clip(name);
  if (clip != AudioDevice::NoClip) device->PlayClip(clip, volume);
}

AudioDevice::ClipId SoundPlayer::Clip(std::string_view name) {
  if (!device) return AudioDevice::NoClip;
  if (auto known = clips.find(name); known != clips.end()) return known->second;
  AudioDevice::ClipId clip = AudioDevice::NoClip;
  // A name is a file name, never a path: "../x" or "a/b" would reach outside sounds/.
  const bool plainName = !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." &&
                         name != "..";
  const std::filesystem::path folder = std::filesystem::path(engine.GetResources().ContentDirectory()) / "sounds";
  bool found = false;
  for (const char* extension : Extensions) {
    if (!plainName) break;
    const std::filesystem::path file = folder / (std::string(name) + extension);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    found = true;
    if (std::string why = WhySoundIsRefused(file.string()); !why.empty()) {
      Log::Warning("Sound: " + file.string() + " is refused: " + why + "; it plays as silence");
    } else {
      clip = device->LoadClip(file.string());
    }
    break;
  }
  if (!found) Log::Warning("Sound: there is no sound named \"" + Log::Excerpt(name) + "\" in " + folder.string());
  clips.emplace(std::string(name), clip);
  return clip;
}

}  // namespace engine
