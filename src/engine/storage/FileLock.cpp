#include "engine/storage/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept
    : descriptor(std::exchange(other.descriptor, -1)),
      outcome(std::exchange(other.outcome, Outcome::None)),
      errorNumber(std::exchange(other.errorNumber, 0)),
      path(std::move(other.path)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor = std::exchange(other.descriptor, -1);
    outcome = std::exchange(other.outcome, Outcome::None);
    errorNumber = std::exchange(other.errorNumber, 0);
    path = std::move(other.path);
  }
  return *this;
}

FileLock FileLock::TryAcquire(const std::string& path) {
  // Close-on-exec keeps a child program from inheriting, and so prolonging, the lock.
  int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A lock file that another user made can still be locked through a descriptor for
  // reading: flock needs no write permission.
  if (descriptor < 0 && errno == EACCES) descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return Lock(path, descriptor);
}

FileLock FileLock::TryAcquireFolder(const std::string& folder) {
  return Lock(folder, ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

FileLock FileLock::Lock(const std::string& path, int descriptor) {
  FileLock lock;
  lock.path = path;
  lock.descriptor = descriptor;
  if (lock.descriptor < 0) {
    lock.errorNumber = errno;
    lock.outcome = Outcome::Failed;
    return lock;
  }
  int result;
  do {
    result = ::flock(lock.descriptor, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    lock.outcome = Outcome::Acquired;
    return lock;
  }
  lock.errorNumber = errno;
  lock.outcome = lock.errorNumber == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unsupported;
  ::close(lock.descriptor);
  lock.descriptor = -1;
  return lock;
}

void FileLock::Release() {
  if (descriptor >= 0) ::close(descriptor);  // closing the descriptor drops the lock
  descriptor = -1;
  if (outcome == Outcome::Acquired) outcome = Outcome::None;
}

}  // namespace engine
