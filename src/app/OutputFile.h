// The files a command writes, checked before the command starts: a run that could not write
// its result at the end fails at once instead, before it has opened, let alone written, the
// player's store. Every output option goes through CheckOutputFile, which also refuses the
// game's own files: a picture or a table written over the save would lose it.
#pragma once

#include <string>

namespace app {

struct OutputCheck {
  // 0 when the file can be written; 2 (a usage error) when it is no file to write, such as
  // the save or a backup; 1 when it cannot be written.
  int ExitStatus = 0;
  // One line naming the file and what stands in the way, for "crafter: ...".
  std::string Message;
  bool Ok() const { return ExitStatus == 0; }
};

// Checks the file an output option names. The game's own files are refused whatever name
// leads to them (a link, a hard link, another spelling of the folder): the store, its journal
// and its lock, the log and its older copies, and anything under backups/, in the data
// folder given (empty: none) and in the default data and log folders, compared by device and
// inode. Nothing is created or changed.
OutputCheck CheckOutputFile(const std::string& path, const std::string& dataDirectory);

// Empty when `path` can be written: it is a regular file that can be written, or it does
// not exist and the nearest folder above it that does can be written into (the folders in
// between are made when the file is written). Otherwise what stands in the way, as the end
// of a sentence such as "cannot write FILE: ...". Nothing is created or changed.
std::string WhyCannotWrite(const std::string& path);

}  // namespace app
