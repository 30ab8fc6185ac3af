#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "engine/BuildConfig.h"
#include "engine/runtime/Log.h"

namespace engine {

FontCache::FontCache() {
  initialised = TTF_Init() == 0;
  if (!initialised) Log::Error(std::string("Render: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (initialised) TTF_Quit();
}

TTF_Font* FontCache::Get(FontWeight weight, int pixelSize) {
  if (!initialised) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_pair(weight, pixelSize);
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  const char* path = weight == FontWeight::Bold ? build::BoldFontPath : build::FontPath;
  TTF_Font* font = TTF_OpenFont(path, pixelSize);
  if (!font && !reportedFailure) {
    reportedFailure = true;
    Log::Error(std::string("Render: cannot open the font ") + path + ": " + TTF_GetError());
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts.emplace(key, font);
  return font;
}

int FontCache::MeasureWidth(FontWeight weight, int pixelSize, const std::string& text) {
  TTF_Font* font = Get(weight, pixelSize);
  if (!font || text.empty()) return 0;
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

}  // namespace engine
