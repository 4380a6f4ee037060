// A lock that serialises threads of this process and, through an advisory
// flock on "<folder>/<name>.lock", other processes that use the same name.
#pragma once
#include <mutex>
#include <string>

namespace platform {

class NamedLock final {
 public:
  NamedLock(const std::string& name, const std::string& folder);
  ~NamedLock();
  NamedLock(const NamedLock&) = delete;
  NamedLock& operator=(const NamedLock&) = delete;

  // False when the lock file could not be opened; lock() then still
  // serialises this process's threads.
  bool valid() const { return fd_ >= 0; }
  void lock();
  void unlock();

 private:
  std::mutex mutex_;
  int fd_ = -1;
};

}  // namespace platform
