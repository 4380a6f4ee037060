/*
 * Reads fuzzer input in order through a cursor that cuts each request down to the bytes left. It
 * writes test files under their mapped design paths, and aborts on a failed invariant so the run
 * stops at that input.
 */
#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "platform/paths.h"

namespace fuzz {

// A request past the end returns only the bytes left, possibly none, and moves the cursor to the
// end, so every later read returns empty.
std::vector<uint8_t> Input::Bytes(size_t n) {
  if (n > size_ - at_) n = size_ - at_;
  std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
  at_ += n;
  return out;
}

std::vector<uint8_t> Input::Rest() { return Bytes(size_ - at_); }

// The design path is mapped and its folder created before writing; an empty vector still creates
// an empty file.
void WriteDesignFile(const char* designPath, const std::vector<uint8_t>& bytes) {
  const std::string path = platform::MapPath(designPath);
  platform::EnsureDir(platform::DirName(path));
  std::FILE* f = std::fopen(path.c_str(), "wb");
  Check(f != nullptr, "cannot create the input file");
  if (!bytes.empty()) Check(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(), "short write");
  std::fclose(f);
}

// Failures go to stderr because standard output may have been sent to /dev/null.
void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
