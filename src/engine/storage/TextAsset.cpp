/*
 * Reads and writes whole text files in binary mode, so line ends pass through unchanged.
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
  // An empty file sets the fail state of text, not of file, and so still loads as an asset with
  // empty Text.
  text << file.rdbuf();
  if (file.bad()) return std::nullopt;
  return TextAsset{std::filesystem::path(path).filename().string(), text.str()};
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text;
  // Flushed first so that a failed write shows in the returned state.
  file.flush();
  return static_cast<bool>(file);
}

bool WriteAllLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return WriteTextFile(path, text);
}

}  // namespace engine
