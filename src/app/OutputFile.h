// The files a command writes. Each is checked before the command starts, so that a run that
// could not keep its result fails at once, before it has opened, let alone written, the
// player's store; and each is then written whole or not at all. The name "-" stands for
// standard output in every option that names a file to write, as it does for most tools.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// The name that means standard output.
inline constexpr std::string_view StandardOutputName = "-";
bool IsStandardOutput(const std::string& path);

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
