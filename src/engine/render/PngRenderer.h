// Draws frames into memory with SDL's software renderer, needing no display, and writes the
// last one to a PNG file. The picture always has the engine screen's size at the time of
// drawing, so a shot at 1080 x 2340 is taken by setting the screen to that size.
#pragma once

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class SdlPainter;

struct Rgba {
  std::uint8_t R = 0, G = 0, B = 0, A = 0;
  friend bool operator==(Rgba a, Rgba b) { return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A; }
};

class PngRenderer final : public Renderer {
 public:
  PngRenderer();
  ~PngRenderer() override;

  // Colour the frame is cleared with before the canvases are drawn.
  Color Background = Color::Black();

  void DrawFrame(Scene& scene, const Screen& screen) override;
  // Writes the last frame; false (and one error line naming the file) when it cannot.
  bool SavePng(const std::string& path) const;
  // The last frame as the bytes of a PNG file; false (and one error line) when there is none.
  bool EncodePng(std::string& bytes) const;

  int Width() const;
  int Height() const;
  // A pixel of the last frame, counted from the upper-left corner as in the file.
  Rgba PixelAt(int x, int yFromTop) const;
  const DrawList& LastDrawList() const { return drawList; }

 private:
  void EnsureSize(int width, int height);
  void Release();

  SDL_Surface* surface = nullptr;
  SDL_Renderer* softwareRenderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  DrawList drawList;
};

}  // namespace engine
