/*
 * Serialises callers with the in-process mutex first, then an exclusive flock when the file
 * opened; unlock releases them in reverse order.
 */
#include "platform/named_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

NamedLock::NamedLock(const std::string& name, const std::string& folder) {
  const std::string path = folder + "/" + name + ".lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

NamedLock::~NamedLock() {
  if (fd_ >= 0) ::close(fd_);
}

void NamedLock::lock() {
  mutex_.lock();
  if (fd_ >= 0) {
    // Retries only after a signal interrupted the wait.
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
}

void NamedLock::unlock() {
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  mutex_.unlock();
}

}  // namespace platform
