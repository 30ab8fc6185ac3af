// The files a command writes, checked before the command starts: a run that could not write
// its result at the end fails at once instead, before it has opened, let alone written, the
// player's store.
#pragma once

#include <string>

namespace app {

// Empty when `path` can be written: it is a regular file that can be written, or it does
// not exist and the nearest folder above it that does can be written into (the folders in
// between are made when the file is written). Otherwise what stands in the way, as the end
// of a sentence such as "cannot write FILE: ...". Nothing is created or changed.
std::string WhyCannotWrite(const std::string& path);

}  // namespace app
