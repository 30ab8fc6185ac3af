// The loop every sample shares: in a window when there is a display, or headless for a
// given number of frames (how CI runs the samples), optionally saving the last frame.
//
//   sample                     a window; close it to end
//   sample --frames N          N frames of 1/60 s without a window
//   sample --frames N --png F  the same, then the last frame drawn into the PNG file F
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/render/PngRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/runtime/Engine.h"

namespace samples {

// Runs the sample's scene. everyHeadlessFrame, when given, runs before each headless frame
// with the frame's number: what a player would do in the window, a headless run scripts.
inline int RunSample(engine::Engine& engine, int argc, char** argv, const char* title,
                     const std::function<void(int)>& everyHeadlessFrame = {}) {
  int frames = -1;
  std::string png;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--frames" && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (argument == "--png" && i + 1 < argc) {
      png = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--frames N [--png FILE]]\n", argv[0]);
      return 2;
    }
  }
  if (frames < 0) {
    engine::WindowRenderer window;
    engine::WindowOptions options;
    options.Title = title;
    if (window.Open(options)) {
      window.AttachTo(engine);
      window.Callbacks.OnCloseRequested = [&engine] { engine.Quit(); };
      window.Run(engine);
      return 0;
    }
    std::fprintf(stderr, "%s: no window (%s); running 60 frames headless\n", title, window.Error().c_str());
    frames = 60;
  }
  for (int i = 0; i < frames; ++i) {
    if (everyHeadlessFrame) everyHeadlessFrame(i);
    engine.RunFrame(1.0 / 60);
  }
  if (png.empty()) return 0;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(png).parent_path(), ignored);
  engine::PngRenderer renderer;
  renderer.DrawFrame(engine.GetScene(), engine.GetScreen());
  return renderer.SavePng(png) ? 0 : 1;
}

}  // namespace samples
