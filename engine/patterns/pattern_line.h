// Pattern raster lines: one row of one colour plane of a calibration pattern,
// two bits a dot, four dots a byte, dot d in byte d / 4 with the first dot of
// a byte in its two most significant bits. The generators and the two label
// writers draw into a line only through PatternLine, which drops every write
// that falls outside the line, so a large pattern count or a label near an
// edge can never reach past the buffer.
#pragma once
#include <atomic>
#include <cstdint>

// The line buffer the swath feeder hands to the generators; only the first
// BytesPerLine bytes are printed.
constexpr int64_t kPatternLineBufferBytes = 35433;

// Two-bit dot values.
constexpr uint8_t kDotNone = 0;
constexpr uint8_t kDotSmall = 1;
constexpr uint8_t kDotMedium = 2;
constexpr uint8_t kDotLarge = 3;

// The plane and dot value most patterns draw with. The base set-up page
// writes them on the GUI thread; a pattern job reads whatever they hold while
// it prints. Both start at 3 (plane K, large dot): a pattern job started
// before that page exists (headless, by a RIP or a test) still draws.
extern std::atomic<uint8_t> gBaseColorPlane;
extern std::atomic<uint8_t> gBaseDotSize;

// A line and its length. Positions are bytes (Store, Or, Fill, StoreBytes)
// or dots (SetDot) counted from the line's first byte; anything outside
// [0, BytesPerLine) is dropped.
class PatternLine final {
 public:
  PatternLine(uint8_t* line, int64_t bytesPerLine)
      : m_line(line), m_bytesPerLine(bytesPerLine > 0 && line ? bytesPerLine : 0) {}

  uint8_t* Data() const { return m_line; }
  int64_t BytesPerLine() const { return m_bytesPerLine; }

  void Store(int64_t pos, uint8_t value) {
    if (pos >= 0 && pos < m_bytesPerLine) m_line[pos] = value;
  }
  void Or(int64_t pos, uint8_t value) {
    if (pos >= 0 && pos < m_bytesPerLine) m_line[pos] |= value;
  }
  // count bytes from pos set to value.
  void Fill(int64_t pos, int64_t count, uint8_t value);
  // count bytes from pos copied from src (the part inside the line).
  void StoreBytes(int64_t pos, const uint8_t* src, int64_t count);
  // Dot d replaced by the low two bits of value.
  void SetDot(int64_t dot, uint8_t value) {
    if (dot < 0 || dot >= 4 * m_bytesPerLine) return;
    const int shift = 6 - 2 * static_cast<int>(dot & 3);
    uint8_t& b = m_line[dot >> 2];
    b = static_cast<uint8_t>((b & ~(3 << shift)) | ((value & 3) << shift));
  }

 private:
  // [begin, end) of the run [pos, pos + count) that lies inside the line;
  // false when none does.
  bool Clip(int64_t pos, int64_t count, int64_t* begin, int64_t* end) const;

  uint8_t* m_line;
  int64_t m_bytesPerLine;
};

// Sets count dots from firstDot to one dot size, by OR: dotBits is the dot
// value in the two most significant bits (0x40 small, 0x80 medium, 0xC0
// large; any other value counts as 0xC0). Dots already set in the touched
// bytes stay set.
void SetDotRun(PatternLine line, int64_t firstDot, int64_t count, uint8_t dotBits);
