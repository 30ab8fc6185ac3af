// An advisory lock on a file, the way one copy of a program claims a folder so that a second
// copy can tell it is not alone. The lock is a kernel flock on an open descriptor: it is
// released when the holder closes it or dies, however it dies, so it can never go stale.
#pragma once

#include <string>

namespace engine {

class FileLock {
 public:
  enum class Outcome {
    None,           // no lock was asked for, or it has been released
    Acquired,       // this process holds the lock until the FileLock goes away
    HeldElsewhere,  // another open descriptor (another process, or another lock here) holds it
    Unsupported,    // the file system keeps no such locks; nothing is held
    Failed,         // the lock file could not be created or opened; see ErrorNumber
  };

  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Creates the lock file if it is missing and tries to lock it without waiting. The file is
  // never removed: removing a lock file lets two copies lock two different files.
  static FileLock TryAcquire(const std::string& path);
  // Locks the folder itself. A folder cannot be deleted from under a running game the way a
  // lock file can, so this claim holds whatever happens to the files inside.
  static FileLock TryAcquireFolder(const std::string& folder);

  Outcome Result() const { return outcome; }
  bool IsHeld() const { return outcome == Outcome::Acquired; }
  int ErrorNumber() const { return errorNumber; }
  const std::string& Path() const { return path; }
  // Gives the lock up early; the destructor does the same.
  void Release();

 private:
  static FileLock Lock(const std::string& path, int descriptor);

  int descriptor = -1;
  Outcome outcome = Outcome::None;
  int errorNumber = 0;
  std::string path;
};

}  // namespace engine
