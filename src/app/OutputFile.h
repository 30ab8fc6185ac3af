// The files a command writes. Each is checked before the command starts, so that a run that
// could not keep its result fails at once, before it has opened, let alone written, the
// player's store; and each is then written whole or not at all. The name "-" stands for
// standard output in every option that names a file to write, as it does for most tools.
// Every output option goes through CheckOutputFile, which also refuses the game's own files:
// a picture or a table written over the save would lose it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The name that means standard output.
inline constexpr std::string_view StandardOutputName = "-";
bool IsStandardOutput(const std::string& path);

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
// inode. Then WhyCannotWrite decides. Nothing is created or changed.
OutputCheck CheckOutputFile(const std::string& path, const std::string& dataDirectory);

// Empty when `path` can be written: standard output, a regular file that can be written, or
// a file that does not exist yet in a folder that does and can be written into. Otherwise
// what stands in the way, as the end of a sentence such as "cannot write FILE: ..."; a
// missing folder is named, never made. Nothing is created or changed.
std::string WhyCannotWrite(const std::string& path);

// Writes `bytes` to standard output, or in place of the file: into a file beside it that is
// flushed to the disk and then renamed over it, so that a reader sees the old file or the
// new one and never a part. Empty when written, otherwise why not.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

// At most one of a command's outputs can be standard output, or their texts would run into
// each other. An error line naming the options when two or more of `paths` are "-", with
// `names` saying which option each path came from; empty otherwise.
std::string CheckOneStandardOutput(const std::vector<std::string>& paths, const std::vector<std::string>& names);

}  // namespace app
