#include "app/ContentSearch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/BuildConfig.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// A content folder is one that holds the sheets; a missing sprite is only a warning later,
// but without sheets the game has nothing to run.
bool IsContentFolder(const fs::path& folder) {
  std::error_code error;
  return fs::is_directory(folder / "sheets", error);
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, error);
}

}  // namespace

ContentSearchInputs CurrentContentSearchInputs(const std::string& sheetsOption) {
  ContentSearchInputs inputs;
  inputs.SheetsOption = sheetsOption;
  std::error_code error;
  inputs.ExecutablePath = fs::read_symlink("/proc/self/exe", error).string();
  if (const char* directories = std::getenv("XDG_DATA_DIRS")) inputs.DataDirectories = directories;
#ifdef __EMSCRIPTEN__
  inputs.SourceContent = engine::build::ContentDirectory;
#else
  // A program in its build folder: the build left the source content's name beside it.
  const fs::path folder = fs::path(inputs.ExecutablePath).parent_path();
  if (!folder.empty()) {
    std::ifstream marker(folder / engine::build::SourceContentMarker);
    std::string content;
    if (marker && std::getline(marker, content) && !content.empty()) {
      inputs.BuildDirectory = folder.string();
      inputs.SourceContent = content;
    }
  }
#endif
  inputs.ContentFromBinary = engine::build::InstalledContentFromBinary;
  return inputs;
}

ContentSearchResult FindContentDirectory(const ContentSearchInputs& inputs) {
  ContentSearchResult result;
  if (!inputs.SheetsOption.empty()) {
    std::error_code error;
    if (fs::is_directory(inputs.SheetsOption, error)) {
      result.Directory = inputs.SheetsOption;
    } else {
      result.Looked.push_back(inputs.SheetsOption);
      result.Error = "--sheets: " + inputs.SheetsOption + " is not a folder";
    }
    return result;
  }

  std::vector<fs::path> candidates;
  fs::path programFolder = fs::path(inputs.ExecutablePath).parent_path();
  if (!programFolder.empty()) {
    candidates.push_back((programFolder / inputs.ContentFromBinary).lexically_normal());
    if (SameFolder(programFolder, inputs.BuildDirectory)) candidates.push_back(inputs.SourceContent);
  } else {
    // A program that has no path of its own (the browser build, whose content is packed
    // into the page at the build's content path) can only use the build's content.
    candidates.push_back(inputs.SourceContent);
  }
  // An unset or empty list means the standard one.
  std::string directories = inputs.DataDirectories.empty() ? "/usr/local/share:/usr/share" : inputs.DataDirectories;
  std::istringstream list(directories);
  for (std::string entry; std::getline(list, entry, ':');) {
    // Relative entries are to be ignored, so that the working folder never decides.
    if (!entry.empty() && entry[0] == '/') candidates.push_back(fs::path(entry) / "idle-crafter");
  }

  for (const fs::path& candidate : candidates) {
    result.Looked.push_back(candidate.string());
    if (IsContentFolder(candidate)) {
      result.Directory = candidate.string();
      return result;
    }
  }
  std::string places;
  for (const std::string& place : result.Looked) places += (places.empty() ? "" : ", ") + place;
  result.Error = "cannot find the game's content (a folder with sheets/ and sprites/); looked in " + places +
                 "; --sheets DIR names another";
  return result;
}

}  // namespace app
