// Whole-file reads of the binary settings files. They are written through
// platform::WriteFileAtomically, so a reader (this program or another one
// sharing the file) never sees half a record.
#pragma once
#include <cstddef>
#include <string>

namespace settingsfile {

// Reads at most `capacity` bytes from the start of `path`. Returns the
// number of bytes read, or -1 when the file cannot be opened or read. `*longer` (when
// given) tells whether the file holds more than `capacity` bytes.
long ReadUpTo(const std::string& path, void* buffer, size_t capacity, bool* longer = nullptr);

}  // namespace settingsfile
