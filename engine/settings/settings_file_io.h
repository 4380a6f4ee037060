// Whole-file reads and writes of the binary settings files.
//
// A file is never rewritten in place: the bytes go to a temporary file
// beside it, which then replaces the file by a rename, so a failed or
// interrupted write leaves the old file as it was and a reader (this
// program or another one sharing the file) never sees half a record.
#pragma once
#include <cstddef>
#include <string>

namespace settingsfile {

// Writes `size` bytes as the whole content of `path` (a path on this
// system). True only when every byte reached the file and the rename
// succeeded; on failure the temporary file is removed and `path` is untouched.
bool WriteWhole(const std::string& path, const void* data, size_t size);

// Reads at most `capacity` bytes from the start of `path`. Returns the
// number of bytes read, or -1 when the file cannot be opened or read. `*longer` (when
// given) tells whether the file holds more than `capacity` bytes.
long ReadUpTo(const std::string& path, void* buffer, size_t capacity, bool* longer = nullptr);

}  // namespace settingsfile
