/*
 * Reads and writes whole text files in binary mode, so line ends pass through unchanged on every
 * platform.
 */
#include "engine/storage/TextAsset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<TextAsset> LoadTextAsset(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return TextAsset{std::filesystem::path(path).filename().string(), text.str()};
}

bool WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (const std::string& line : lines) file << line << '\n';
  // Flushed before the check, because a failed write of buffered text, as on a full disk, would
  // otherwise show up only when the file closes.
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace engine
