// Sprites and text assets found under one content folder. Sprites are decoded once (PNG
// and SVG through SDL2_image) and shared; a path that names nothing gives an empty sprite.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Sprite.h"
#include "engine/storage/TextAsset.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::string contentDirectory = "");

  const std::string& ContentDirectory() const { return contentDirectory; }
  void SetContentDirectory(std::string directory);

  // Every sprite directly inside sprites/<folder> (the folder name is matched as given,
  // then in lower case), in file-name order.
  std::vector<Sprite> LoadAllSprites(const std::string& folder);
  // One sprite by its path under sprites/, without extension ("ui/panel"); empty when missing.
  Sprite LoadSprite(const std::string& path);
  // A text asset by its path under the content folder ("sheets/generators.csv").
  std::optional<TextAsset> LoadText(const std::string& path) const;

  // Decodes one image file; empty when it cannot be read.
  static Sprite DecodeImageFile(const std::string& filePath);
  // A vector sprite of the size its file declares, with no pixels: it is drawn from its file
  // at the size it is shown (SpriteRaster), so loading rasterises nothing, and an icon that is
  // never shown costs nothing. Empty when the file declares no size, which is then decoded.
  static Sprite DeclaredVectorSprite(const std::string& filePath);

 private:
  std::string ResolveFolder(const std::string& folder) const;

  std::string contentDirectory;
  std::map<std::string, Sprite> cache;
};

}  // namespace engine
