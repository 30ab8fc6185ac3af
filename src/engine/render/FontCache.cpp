/*
 * Opens fonts on demand and keeps one for each pair of weight and pixel size, while a font file's
 * bytes are read once per weight and shared by its sizes. Failures are remembered like successes,
 * so a missing file is not tried again at each request. The cache owns the fonts it returns:
 * callers must not close them or use them after it is gone.
 */
#include "engine/render/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>

#include "engine/BuildConfig.h"
#include "engine/base/Log.h"

namespace engine {

FontCache::FontCache() {
  initialised = TTF_Init() == 0;
  if (!initialised) Log::Error(std::string("Render: cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts are closed before TTF_Quit, and while the bytes they read from still exist, since
  // members are destroyed after this body. Failed openings left null entries.
  for (auto& [key, font] : fonts) {
    if (font) TTF_CloseFont(font);
  }
  if (initialised) TTF_Quit();
}

TTF_Font* FontCache::Get(FontWeight weight, int pixelSize) {
  if (!initialised) return nullptr;
  // Clamped before the key is made, so sizes 0 and 1 share one font.
  pixelSize = std::clamp(pixelSize, 1, 1000);
  auto key = std::make_pair(weight, pixelSize);
  auto found = fonts.find(key);
  if (found != fonts.end()) return found->second;
  const char* path = weight == FontWeight::Bold ? build::BoldFontPath : build::FontPath;
  // An open font goes on reading from this buffer, so it must not be changed or dropped before the
  // font is closed.
  const std::vector<unsigned char>& bytes = FileBytes(weight);
  TTF_Font* font = nullptr;
  std::string why = "the file cannot be read";
  if (!bytes.empty()) {
    // The stream is freed with the font; the bytes it reads stay in the cache.
    font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, pixelSize);
    if (!font) why = TTF_GetError();
  }
  // One report serves the whole cache, whatever the weight or size, so a broken font does not fill
  // the log every frame.
  if (!font && !reportedFailure) {
    reportedFailure = true;
    Log::Error(std::string("Render: cannot open the font ") + path + ": " + why);
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A null font is stored too, which makes the lookup above return it without another attempt.
  fonts.emplace(key, font);
  return font;
}

const std::vector<unsigned char>& FontCache::FileBytes(FontWeight weight) {
  auto found = files.find(weight);
  if (found != files.end()) return found->second;
  const char* path = weight == FontWeight::Bold ? build::BoldFontPath : build::FontPath;
  std::vector<unsigned char> bytes;
  // Opened at its end, so that tellg gives the size; a file that does not open counts as -1 and
  // leaves the bytes empty.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
  if (size > 0) {
    bytes.resize(static_cast<std::size_t>(size));
    // A file that cannot be read to its end reads as not read at all, so no font is opened
    // from half a face.
    if (!file.seekg(0) || !file.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
  }
  return files.emplace(weight, std::move(bytes)).first->second;
}

int FontCache::MeasureWidth(FontWeight weight, int pixelSize, const std::string& text) {
  TTF_Font* font = Get(weight, pixelSize);
  // Without a font the width is 0, so callers can't tell a failure from an empty text.
  if (!font || text.empty()) return 0;
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
  return width;
}

}  // namespace engine
