/*
 * Finds what would stop a file from being written by asking the file system for status and access
 * alone, first of the file itself, then of the closest existing folder.
 */
#include "app/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

std::string WhyCannotWrite(const std::string& path) {
  std::error_code error;
  // Made absolute so that a bare name such as "out.csv" has a folder above it to climb from.
  fs::path file = fs::absolute(path, error);
  if (error) return error.message();
  const fs::file_status status = fs::status(file, error);
  if (fs::exists(status)) {
    if (fs::is_directory(status)) return "it is a folder";
    if (!fs::is_regular_file(status)) return "it is not a regular file";
    if (::access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
  }
  // The nearest folder above that exists decides: everything below it will be made.
  fs::path folder = file.parent_path();
  while (!fs::exists(fs::status(folder, error)) && folder.has_relative_path()) folder = folder.parent_path();
  if (!fs::is_directory(fs::status(folder, error))) return folder.string() + " is not a folder";
  // Adding an entry to a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "the folder " + folder.string() + " cannot be written (" + std::strerror(errno) + ")";
  }
  return "";
}

}  // namespace app
