// The SDL2_mixer output: one opened mixer, its decoded clips, and a free channel per sound.
#include "engine/audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundLength.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// CD rate in stereo, the mixer's usual choice; the clips are converted to it once, on loading.
constexpr int OutputRate = 44100;
constexpr int OutputChannels = 2;
// Samples per mixing block: about 12 ms at the output rate, so a tap follows the press.
constexpr int BlockSamples = 512;

}  // namespace

void MixerAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open(std::string* problem) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (problem) *problem = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, OutputChannels, BlockSamples) != 0) {
    if (problem) *problem = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(Channels);
  return std::unique_ptr<MixerAudioDevice>(new MixerAudioDevice());
}

MixerAudioDevice::~MixerAudioDevice() {
  // Every channel stops before its clip is freed: the mixer reads the clips on its own thread.
  Mix_HaltChannel(-1);
  clips.clear();
  Mix_CloseAudio();
  // The decoders the clips needed are unloaded too; a later device loads them again.
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::ClipId MixerAudioDevice::LoadClip(const std::string& filePath) {
  Mix_Chunk* chunk = Mix_LoadWAV(filePath.c_str());
  if (!chunk) {
    Log::Warning("Sound: cannot read " + filePath + ": " + Mix_GetError());
    return NoClip;
  }
  // A file whose headers said too little to be refused before decoding is still bounded.
  const double seconds = static_cast<double>(chunk->alen) / (OutputRate * OutputChannels * 2);
  if (seconds > SoundLimits::MaxSeconds) {
    Mix_FreeChunk(chunk);
    Log::Warning("Sound: " + filePath + " plays for longer than the " + std::to_string(static_cast<int>(SoundLimits::MaxSeconds)) +
                 " s a sound may last; it plays as silence");
    return NoClip;
  }
  clips.emplace_back(chunk);
  return static_cast<ClipId>(clips.size() - 1);
}

void MixerAudioDevice::PlayClip(ClipId clip, float gain) {
  if (clip < 0 || static_cast<std::size_t>(clip) >= clips.size()) return;
  // The gain goes on the channel before the clip starts there, so the first block already
  // has it; a clip's own volume would change its copies that are still playing too.
  const int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return;
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  Mix_PlayChannel(channel, clips[static_cast<std::size_t>(clip)].get(), 0);
}

}  // namespace engine
