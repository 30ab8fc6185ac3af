/*
 * Finds sprites and texts under the content folder and turns image files into Sprite values.
 * LoadAllSprites lists a folder and sends each image through LoadSprite, which checks the path,
 * tries the file types in turn and picks between decoding the pixels and only noting a declared
 * size. Results are cached by the path as it was asked for, failures included, until the content
 * folder changes.
 */
#include "engine/storage/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/storage/ImageSize.h"

namespace engine {

namespace fs = std::filesystem;

const std::string& Sprite::Name() const {
  // The accessor returns a reference, so an empty sprite needs a string that outlives the call.
  static const std::string none;
  return data ? data->Name : none;
}

const std::string& Sprite::SourcePath() const {
  static const std::string none;
  return data ? data->SourcePath : none;
}

Resources::Resources(std::string contentDirectory) : contentDirectory(std::move(contentDirectory)) {}

void Resources::SetContentDirectory(std::string directory) {
  contentDirectory = std::move(directory);
  // Keys are relative to the content folder, so a kept entry would answer with the old folder's
  // picture.
  cache.clear();
}

std::string Resources::ResolveFolder(const std::string& folder) const {
  fs::path exact = fs::path(contentDirectory) / "sprites" / folder;
  std::error_code error;
  if (fs::is_directory(exact, error)) return exact.string();
  std::string lower = folder;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  // The lower-case path is returned without a check that it exists; LoadAllSprites tests it before
  // listing.
  return (fs::path(contentDirectory) / "sprites" / lower).string();
}

Sprite Resources::DecodeImageFile(const std::string& filePath) {
  SDL_Surface* loaded = IMG_Load(filePath.c_str());
  if (!loaded) return {};
  // One fixed format of four bytes a pixel, whatever the file held, is what the size and copy sums
  // below rely on.
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) return {};
  auto data = std::make_shared<Sprite::Data>();
  data->Name = fs::path(filePath).stem().string();
  data->SourcePath = filePath;
  data->Width = converted->w;
  data->Height = converted->h;
  data->Pixels.resize(static_cast<size_t>(converted->w) * converted->h * 4);
  SDL_LockSurface(converted);
  for (int y = 0; y < converted->h; ++y) {
    // Rows in a surface may be padded, so each starts a pitch apart, while Pixels is packed: an
    // image 3 wide copies 12 bytes a row even if the pitch is 16.
    const auto* row = static_cast<const std::uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
    std::copy(row, row + converted->w * 4, data->Pixels.begin() + static_cast<long>(y) * converted->w * 4);
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return Sprite(std::move(data));
}

Sprite Resources::DeclaredVectorSprite(const std::string& filePath) {
  const DeclaredImageSize size = ReadDeclaredImageSize(filePath);
  // The image library makes a surface of the whole pixels the declaration names.
  const int width = static_cast<int>(size.Width);
  const int height = static_cast<int>(size.Height);
  // An empty sprite here is not final: LoadSprite then decodes the file instead.
  if (!size.Known || width <= 0 || height <= 0) return {};
  // Only name, path and size are filled in; Pixels stays empty, so a user of the sprite cannot
  // count on finding pixels.
  auto data = std::make_shared<Sprite::Data>();
  data->Name = fs::path(filePath).stem().string();
  data->SourcePath = filePath;
  data->Width = width;
  data->Height = height;
  return Sprite(std::move(data));
}

std::vector<Sprite> Resources::LoadAllSprites(const std::string& folder) {
  std::vector<Sprite> sprites;
  std::string directory = ResolveFolder(folder);
  std::error_code error;
  if (!fs::is_directory(directory, error)) return sprites;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    if (!entry.is_regular_file()) continue;
    std::string extension = entry.path().extension().string();
    if (extension == ".png" || extension == ".svg") files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting gives callers the same sequence on each machine.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    Sprite sprite = LoadSprite((fs::path(directory).filename() / file.stem()).string());
    if (sprite) sprites.push_back(sprite);
  }
  return sprites;
}

Sprite Resources::LoadSprite(const std::string& path) {
  auto cached = cache.find(path);
  if (cached != cache.end()) return cached->second;
  Sprite sprite;
  // Sprite paths come from the sheets, which designers edit by hand: a path may only name a
  // file inside the sprites folder, never climb out of it or start from the root.
  fs::path relative(path);
  bool climbs = false;
  // Any ".." part is enough to refuse, even in a path like a/../b that would end up inside the
  // folder.
  for (const fs::path& part : relative) climbs = climbs || part == "..";
  // A root name is tested separately because on Windows a path such as C:x has a drive yet is not
  // absolute.
  if (relative.is_absolute() || relative.has_root_name() || climbs) {
    Log::Warning("Resources: the sprite path '" + path + "' leaves the sprites folder; no sprite is loaded");
    cache.emplace(path, sprite);
    return sprite;
  }
  // A .png wins over a .svg of the same name. The first file that exists settles the matter: if it
  // is refused or cannot be decoded, the other type is not tried.
  for (const char* extension : {".png", ".svg"}) {
    fs::path file = fs::path(contentDirectory) / "sprites" / (path + extension);
    std::error_code error;
    if (!fs::is_regular_file(file, error)) continue;
    if (std::string why = WhySpriteIsRefused(file.string()); !why.empty()) {
      Log::Warning("Resources: the sprite " + file.string() + " is refused: " + why);
      break;
    }
    sprite = std::string(extension) == ".svg" ? DeclaredVectorSprite(file.string()) : Sprite();
    if (!sprite) sprite = DecodeImageFile(file.string());
    if (!sprite) Log::Warning("Resources: cannot decode " + file.string() + ": " + IMG_GetError());
    break;
  }
  // Empty sprites are stored too, so a missing or broken file is searched for and logged once; a
  // file added later under that path is not seen until the cache is cleared.
  cache.emplace(path, sprite);
  return sprite;
}

std::optional<TextAsset> Resources::LoadText(const std::string& path) const {
  // Starts from the content folder itself, not from sprites, and does not use the sprite cache.
  return LoadTextAsset((fs::path(contentDirectory) / path).string());
}

}  // namespace engine
