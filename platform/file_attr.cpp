/*
 * Makes a file writable by its owner by adding only the owner write bit to its existing mode, and
 * falls back to unlinking the file when that cannot be done.
 */
#include "platform/file_attr.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool MakeWritable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  if (st.st_mode & S_IWUSR) return ::access(path.c_str(), W_OK) == 0 || ::geteuid() == 0;
  return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

WritableResult MakeWritableOrDelete(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return WritableResult::Absent;
  if (MakeWritable(path)) return WritableResult::Writable;
  return ::unlink(path.c_str()) == 0 ? WritableResult::Deleted : WritableResult::Failed;
}

}  // namespace platform
