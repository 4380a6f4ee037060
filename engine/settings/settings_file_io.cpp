#include "engine/settings/settings_file_io.h"

#include <cstdio>
#include <unistd.h>

namespace settingsfile {

bool WriteWhole(const std::string& path, const void* data, size_t size) {
  // The process id keeps two programs that share a file from writing into
  // one temporary file.
  const std::string tmp = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  ok = (std::fflush(f) == 0) && ok;
  ok = (::fsync(::fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(tmp.c_str());
  return ok;
}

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
