// crafter shot: the real scene headless, drawn by the software renderer into a PNG. It
// runs on a fresh store in memory (or --data-dir), on a clock that moves one frame's
// length per frame, presses the named buttons between frames, and writes the last frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace app {

struct ShotSettings {
  std::string OutPath;
  std::string DataDirectory;     // empty: a fresh store in memory
  std::string ContentDirectory;  // empty: the shipped content
  bool Dev = false;
  int Frames = 1;
  std::vector<std::string> Presses;  // pressed in order, one between each pair of frames
  // Presses and keys in order, one between each pair of frames; when given, Presses is not read.
  std::vector<ShotInput> Inputs;
  int Width = 540;
  int Height = 960;
  // Where the clock starts (UTC seconds). Unset: real time on a data folder, whose save
  // holds real times; a fixed date in memory, so two shots of the same presses match.
  std::optional<double> StartUtc;
};

struct ShotResult {
  int Status = 0;     // 0 written, 1 something failed, 2 a press names no object at all or the
                      // picture would overwrite one of the game's own files
  std::string Error;  // one line when it failed
};

ShotResult TakeShot(const ShotSettings& settings);
int RunShotCommand(const CommandLine& line);

}  // namespace app
