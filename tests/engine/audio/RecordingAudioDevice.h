// A sound output that plays nothing and writes down what it was asked: which files were
// read and which sounds started at what gain. The record outlives the device, which the
// sound player owns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::testing {

struct AudioRecord {
  struct Played {
    std::string Sound;  // the file's name without its folder and extension: "tap"
    float Gain;
  };
  std::vector<std::string> LoadedFiles;
  std::vector<Played> Plays;

  std::vector<std::string> PlayedSounds() const {
    std::vector<std::string> names;
    for (const Played& play : Plays) names.push_back(play.Sound);
    return names;
  }
};

class RecordingAudioDevice final : public AudioDevice {
 public:
  explicit RecordingAudioDevice(std::shared_ptr<AudioRecord> record) : record(std::move(record)) {}

  ClipId LoadClip(const std::string& filePath) override {
    record->LoadedFiles.push_back(filePath);
    names.push_back(std::filesystem::path(filePath).stem().string());
    return static_cast<ClipId>(names.size() - 1);
  }
  void PlayClip(ClipId clip, float gain) override {
    record->Plays.push_back({names.at(static_cast<std::size_t>(clip)), gain});
  }

 private:
  std::shared_ptr<AudioRecord> record;
  std::vector<std::string> names;
};

}  // namespace engine::testing
