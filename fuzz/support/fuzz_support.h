// What every fuzz target shares: the entry-point macro, a reader over the
// fuzzer's bytes, files written under the system root, and invariant checks.
//
// Built as a fuzzer (LUMORA_FUZZ_STANDALONE), a target's entry is libFuzzer's
// LLVMFuzzerTestOneInput; built into the corpus test, each target's entry
// gets its own name (LumoraFuzz_<target>) so all of them link together.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifdef LUMORA_FUZZ_STANDALONE
#define LUMORA_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput
#else
#define LUMORA_FUZZ_TARGET(name) int LumoraFuzz_##name
#endif

namespace fuzz {

// Reads the input front to back; past its end every read gives zeros.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t U16() { return static_cast<uint16_t>(U8() | U8() << 8); }
  uint32_t U32() { return static_cast<uint32_t>(U16()) | static_cast<uint32_t>(U16()) << 16; }
  // The next n bytes (fewer when the input ends).
  std::vector<uint8_t> Bytes(size_t n);
  // Everything not read yet.
  std::vector<uint8_t> Rest();
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// Writes `bytes` to a path as the program names it ("c:\\Prnlog\\x" lands
// under the system root), creating its folder. Aborts when it cannot.
void WriteDesignFile(const char* designPath, const std::vector<uint8_t>& bytes);

// Aborts with `what` when an invariant of the code under test fails, so the
// fuzzer reports the input and the corpus test fails.
void Check(bool ok, const char* what);

// Little-endian helpers for targets that patch sums and markers into input.
inline void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v) {
  Put16(p, static_cast<uint16_t>(v));
  Put16(p + 2, static_cast<uint16_t>(v >> 16));
}

}  // namespace fuzz
