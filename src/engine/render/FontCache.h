// The engine's two fonts (regular and bold, from the build configuration) opened at each
// pixel size asked for, kept open while the cache lives.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "engine/ui/Label.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The font at a size in whole pixels (at least 1); nullptr when the font file cannot be
  // opened, which is logged once.
  TTF_Font* Get(FontWeight weight, int pixelSize);
  // Width in pixels of a piece of text in one line.
  int MeasureWidth(FontWeight weight, int pixelSize, const std::string& text);

 private:
  std::map<std::pair<FontWeight, int>, TTF_Font*> fonts;
  bool initialised = false;
  bool reportedFailure = false;
};

}  // namespace engine
