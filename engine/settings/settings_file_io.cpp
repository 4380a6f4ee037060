/*
 * Reads a settings file's first bytes into a caller's buffer, tells whether more follow, and
 * returns -1 on an open or read error.
 */
#include "engine/settings/settings_file_io.h"

#include <cstdio>

namespace settingsfile {

long ReadUpTo(const std::string& path, void* buffer, size_t capacity, bool* longer) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  size_t n = std::fread(buffer, 1, capacity, f);
  if (longer) *longer = n == capacity && std::fgetc(f) != EOF;
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return failed ? -1 : static_cast<long>(n);
}

}  // namespace settingsfile
