// Where the game's content (sheets/ and sprites/) is found at run time, so that an installed
// or moved program finds its own: --sheets first, then share/idle-crafter beside the
// program's folder (an install, a DESTDIR tree or a moved one), then the source content when
// the program runs from the folder it was built in (or has no path of its own, as in the
// browser), then idle-crafter in each folder of $XDG_DATA_DIRS.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ContentSearchInputs {
  std::string SheetsOption;      // --sheets, or empty
  std::string ExecutablePath;    // the running program
  std::string DataDirectories;   // $XDG_DATA_DIRS as given (may be empty)
  std::string BuildDirectory;    // where the program was built, when it runs from there
  std::string SourceContent;     // the source tree's content folder, then
  std::string ContentFromBinary; // the installed content relative to the program's folder
};

struct ContentSearchResult {
  std::string Directory;            // empty when nothing was found
  std::vector<std::string> Looked;  // every folder tried, in order
  std::string Error;                // one line when nothing was found
};

// The inputs of this process: its own path, the environment and the build's settings.
ContentSearchInputs CurrentContentSearchInputs(const std::string& sheetsOption);
ContentSearchResult FindContentDirectory(const ContentSearchInputs& inputs);

}  // namespace app
