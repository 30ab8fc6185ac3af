/*
 * DrawFrame makes the surface, software renderer and painter fit the screen, builds the draw list
 * from the scene and paints it into the surface. The surface holds that frame until the next one,
 * and saving, encoding and PixelAt read it from there. Without a surface, saving and encoding log
 * an error and PixelAt gives an empty pixel.
 */
#include "engine/render/PngRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SdlPainter.h"
#include "engine/runtime/Screen.h"

namespace engine {

PngRenderer::PngRenderer() = default;

PngRenderer::~PngRenderer() { Release(); }

void PngRenderer::Release() {
  // Taken down from user to used: the painter was made from the renderer, and the renderer draws
  // into the surface.
  painter.reset();
  if (softwareRenderer) SDL_DestroyRenderer(softwareRenderer);
  if (surface) SDL_FreeSurface(surface);
  // Cleared so that the destructor's Release, after a failed EnsureSize, frees nothing twice.
  softwareRenderer = nullptr;
  surface = nullptr;
}

void PngRenderer::EnsureSize(int width, int height) {
  if (surface && surface->w == width && surface->h == height) return;
  Release();
  // The format matches the word layout that the PNG encoder takes apart.
  surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    Log::Error(std::string("Render: cannot make a frame of ") + std::to_string(width) + " x " + std::to_string(height) +
               ": " + SDL_GetError());
    return;
  }
  softwareRenderer = SDL_CreateSoftwareRenderer(surface);
  if (!softwareRenderer) {
    Log::Error(std::string("Render: cannot start the software renderer: ") + SDL_GetError());
    return;
  }
  painter = std::make_unique<SdlPainter>(softwareRenderer, surface);
}

void PngRenderer::DrawFrame(Scene& scene, const Screen& screen) {
  // A screen without area leaves the last frame as it was.
  if (screen.Width <= 0 || screen.Height <= 0) return;
  EnsureSize(screen.Width, screen.Height);
  if (!painter) return;
  SceneDrawer::Build(scene, screen, drawList);
  // Set after Build, which starts by clearing the list.
  drawList.Background = Background;
  painter->Paint(drawList);
  // SDL may batch drawing commands, so the flush brings them into the surface before its pixels
  // are read.
  SDL_RenderFlush(softwareRenderer);
}

bool PngRenderer::SavePng(const std::string& path) const {
  if (!surface) {
    Log::Error("Render: no frame was drawn, so none can be written to " + path);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The browser build has no zlib of its own; its image library writes the rare picture.
  if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("Render: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
#else
  SDL_LockSurface(surface);
  // pitch counts bytes and rowLength counts 4-byte pixels: a pitch of 4320 is 1080 pixels.
  const std::string why = WritePngFile(path, static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                       surface->pitch / 4);
  SDL_UnlockSurface(surface);
  if (!why.empty()) {
    Log::Error("Render: cannot write " + path + ": " + why);
    return false;
  }
#endif
  return true;
}

bool PngRenderer::EncodePng(std::string& bytes) const {
  if (!surface) {
    Log::Error("Render: no frame was drawn, so none can be encoded");
    return false;
  }
#ifdef __EMSCRIPTEN__
  Log::Error("Render: the browser build writes pictures only to files");
  return false;
#else
  SDL_LockSurface(surface);
  // The qualifier is needed because the member of the same name hides the free function.
  const std::string why = engine::EncodePng(static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
                                            surface->pitch / 4, bytes);
  SDL_UnlockSurface(surface);
  if (!why.empty()) {
    Log::Error("Render: cannot encode the picture: " + why);
    return false;
  }
  return true;
#endif
}

int PngRenderer::Width() const { return surface ? surface->w : 0; }

int PngRenderer::Height() const { return surface ? surface->h : 0; }

Rgba PngRenderer::PixelAt(int x, int yFromTop) const {
  // Outside the picture the result is all zeros, the same as a fully transparent black pixel.
  if (!surface || x < 0 || yFromTop < 0 || x >= surface->w || yFromTop >= surface->h) return {};
  SDL_LockSurface(surface);
  // The row is found in bytes, since pitch may include padding after the last pixel.
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(yFromTop) * surface->pitch;
  std::uint32_t value = reinterpret_cast<const std::uint32_t*>(row)[x];
  SDL_UnlockSurface(surface);
  Rgba pixel;
  SDL_GetRGBA(value, surface->format, &pixel.R, &pixel.G, &pixel.B, &pixel.A);
  return pixel;
}

}  // namespace engine
