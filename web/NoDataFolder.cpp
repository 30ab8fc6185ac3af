// The browser build has no data folders: a page keeps its save in local storage
// (web/BrowserStorage.h), and under node a --data-dir is refused in one line.
#include "app/DataFolderStore.h"

namespace app {

DataFolderStore OpenDataFolderStore(const std::string& folder) {
  DataFolderStore result;
  result.Error = "the browser build keeps no data folder; " + folder + " was not opened";
  return result;
}

}  // namespace app
