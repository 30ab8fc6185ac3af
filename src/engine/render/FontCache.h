// The engine's two fonts (regular and bold, from the build configuration) opened at each
// pixel size asked for, kept open while the cache lives. Each font file is read into memory
// once and every size is opened from those bytes: the font library reads a face in many
// small pieces, which from a file cost two system calls each and, over the dozen sizes a
// screen asks for at start-up, thousands.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  // The bytes of a weight's font file, read at its first use; empty when it could not be read.
  const std::vector<unsigned char>& FileBytes(FontWeight weight);

  // Declared before the fonts opened from them, which must close first.
  std::map<FontWeight, std::vector<unsigned char>> files;
  std::map<std::pair<FontWeight, int>, TTF_Font*> fonts;
  bool initialised = false;
  bool reportedFailure = false;
};

}  // namespace engine
