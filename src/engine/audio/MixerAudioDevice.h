// MixerAudioDevice: the sound output through SDL2_mixer. Each clip is decoded once into the
// output's format; a press plays it on any free mixing channel, so a sound can overlap
// itself and others. Made only by AudioOutput::Open.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioDevice final : public AudioDevice {
 public:
  // Sounds that may play at once; a further one takes no channel and is skipped.
  static constexpr int Channels = 16;

  // Opens SDL's audio and the mixer; empty, with the reason in *problem, when either fails.
  static std::unique_ptr<MixerAudioDevice> Open(std::string* problem);
  ~MixerAudioDevice() override;
  MixerAudioDevice(const MixerAudioDevice&) = delete;
  MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

  ClipId LoadClip(const std::string& filePath) override;
  void PlayClip(ClipId clip, float gain) override;

 private:
  MixerAudioDevice() = default;

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  std::vector<std::unique_ptr<Mix_Chunk, ChunkDeleter>> clips;
};

}  // namespace engine
