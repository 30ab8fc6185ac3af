// Text content the scene hands to components (the data sheets), and plain text files.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct TextAsset {
  std::string Name;  // file name without folder, e.g. "generators.csv"
  std::string Text;
};

// Reads a whole file; nothing when it cannot be read.
std::optional<TextAsset> LoadTextAsset(const std::string& path);

// Writes every line followed by a line feed, replacing the file. Returns false when the
// file cannot be written; the caller reports it.
bool WriteAllLines(const std::string& path, const std::vector<std::string>& lines);
// The same for a whole text, written as it is.
bool WriteTextFile(const std::string& path, const std::string& text);

}  // namespace engine
