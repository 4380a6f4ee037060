// On Windows a file's attributes are reset before it is rewritten, and the
// file is deleted when that fails. Here that means: give the owner the write bit.
#pragma once
#include <string>

namespace platform {

enum class WritableResult {
  Absent,     // no such file: nothing to do
  Writable,   // the file is (now) writable by its owner
  Deleted,    // the write bit could not be set, so the file was removed
  Failed,     // neither the write bit nor the delete worked
};

WritableResult MakeWritableOrDelete(const std::string& path);

// Only adds the write bit; never deletes (for files that other programs
// share and that must not vanish). True when the file is writable after.
bool MakeWritable(const std::string& path);

}  // namespace platform
