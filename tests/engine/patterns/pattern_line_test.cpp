// The bounded row writer and the dot-run writer of pattern raster lines.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "engine/patterns/pattern_line.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One SetDotRun case: the line before, a run of `count` dots starting at dot `firstDot`, and the
// bytes expected after. Each byte holds four two-bit dots, with the first dot in the top two bits.
struct DotRunCase {
  const char* name;
  Bytes before;
  int64_t firstDot;
  int64_t count;
  uint8_t dotBits;
  Bytes after;
};

// A run ORs its size into every dot, so dots already set can only grow. 0x40, 0x80 and 0xC0 are
// used as given, and the cases show 0x00 and 0x41 giving 0xC0. Worked: first dot 1 with count 14
// sets dots 1 to 14, giving 0x3F, 0xFF, 0xFF, 0xFC.
TEST(PatternLine, SetDotRunSetsDotsByOr) {
  const DotRunCase cases[] = {
      {"count 0 changes nothing", {0x00, 0x00}, 2, 0, 0x80, {0x00, 0x00}},
      {"negative count changes nothing", {0x00, 0x00}, 2, -3, 0x80, {0x00, 0x00}},
      {"dotBits 0 sets large dots", {0x00, 0x00}, 0, 3, 0x00, {0xFC, 0x00}},
      {"other dotBits set large dots", {0x00, 0x00}, 4, 1, 0x41, {0x00, 0xC0}},
      {"medium run over a byte boundary", {0x00, 0x00}, 2, 4, 0x80, {0x0A, 0xA0}},
      {"partial bytes keep their other dots", {0xC3, 0x3C}, 2, 4, 0x40, {0xC7, 0x7C}},
      {"medium OR small gives large", {0x80}, 0, 1, 0x40, {0xC0}},
      {"whole bytes inside a run", {0x00, 0x00, 0x00, 0x00}, 1, 14, 0xC0, {0x3F, 0xFF, 0xFF, 0xFC}},
      {"small dots across whole bytes", {0x00, 0x00}, 0, 8, 0x40, {0x55, 0x55}},
  };
  for (const auto& c : cases) {
    // Each case writes into its own copy, so no case sees another case's dots.
    Bytes line = c.before;
    SetDotRun(PatternLine(line.data(), static_cast<int64_t>(line.size())), c.firstDot, c.count, c.dotBits);
    EXPECT_EQ(line, c.after) << c.name;
  }
}

// Every write outside [0, BytesPerLine) is dropped: the line sits between two
// sentinel bytes that no operation may touch.
TEST(PatternLine, DropsEverythingOutsideTheLine) {
  // Eight bytes hold 32 dots, so only dots 0 to 31 are in range; dot 32 and dot -1 fall where the
  // sentinels lie.
  constexpr int64_t kBytes = 8;
  const uint8_t src[4] = {0x11, 0x22, 0x33, 0x44};
  struct Case {
    const char* name;
    std::function<void(PatternLine)> write;
    Bytes after;
  };
  const Bytes zero(kBytes, 0);
  // The INT64_MIN and INT64_MAX cases check that a position plus a count cannot wrap back into the
  // line. Worked: dots -3 to 1 keep only dots 0 and 1 (0xF0), and dots 30 to 39 keep only 30 and
  // 31 (0x0A).
  const Case cases[] = {
      {"store below 0", [](PatternLine l) { l.Store(-1, 0xFF); }, zero},
      {"store at BytesPerLine", [](PatternLine l) { l.Store(kBytes, 0xFF); }, zero},
      {"store far out", [](PatternLine l) { l.Store(INT64_MIN, 0xFF); l.Store(INT64_MAX, 0xFF); l.Store(1LL << 40, 0xFF); }, zero},
      {"or below 0 and at the end", [](PatternLine l) { l.Or(-1, 0xFF); l.Or(kBytes, 0xFF); }, zero},
      {"store and or inside", [](PatternLine l) { l.Store(0, 0x81); l.Or(7, 0x03); l.Or(7, 0x30); },
       {0x81, 0, 0, 0, 0, 0, 0, 0x33}},
      {"fill entirely before", [](PatternLine l) { l.Fill(-5, 5, 0xFF); }, zero},
      {"fill from the end", [](PatternLine l) { l.Fill(kBytes, 100, 0xFF); l.Fill(INT64_MAX - 1, 10, 0xFF); }, zero},
      {"fill clipped at both edges", [](PatternLine l) { l.Fill(-3, 5, 0xAA); l.Fill(6, 1LL << 62, 0x55); },
       {0xAA, 0xAA, 0, 0, 0, 0, 0x55, 0x55}},
      {"fill of huge count from far below", [](PatternLine l) { l.Fill(INT64_MIN, INT64_MAX, 0xFF); }, zero},
      {"copy clipped at both edges", [&src](PatternLine l) { l.StoreBytes(-2, src, 4); l.StoreBytes(6, src, 4); },
       {0x33, 0x44, 0, 0, 0, 0, 0x11, 0x22}},
      {"dot run clipped at both edges", [](PatternLine l) { SetDotRun(l, -3, 5, 0xC0); SetDotRun(l, 30, 10, 0x80); },
       {0xF0, 0, 0, 0, 0, 0, 0, 0x0A}},
      {"dot run far out", [](PatternLine l) { SetDotRun(l, INT64_MAX - 2, 10, 0xC0); SetDotRun(l, INT64_MIN, 8, 0xC0); }, zero},
      {"single dots at the edges", [](PatternLine l) { l.SetDot(-1, 3); l.SetDot(32, 3); l.SetDot(0, 2); l.SetDot(31, 1); },
       {0x80, 0, 0, 0, 0, 0, 0, 0x01}},
  };
  for (const auto& c : cases) {
    Bytes buf(kBytes + 2, 0);
    buf.front() = 0x5A;
    buf.back() = 0xA5;
    // The line starts one byte in, so the sentinels sit just before index 0 and just after index
    // kBytes - 1.
    c.write(PatternLine(buf.data() + 1, kBytes));
    EXPECT_EQ(buf.front(), 0x5A) << c.name;
    EXPECT_EQ(buf.back(), 0xA5) << c.name;
    EXPECT_EQ(Bytes(buf.begin() + 1, buf.end() - 1), c.after) << c.name;
  }
}

// SetDot replaces the two bits of one dot instead of ORing them in. Worked: 0xFF becomes 0xCF when
// dot 1 is set to 0, then 0xCB when dot 2 is set to 2.
TEST(PatternLine, SetDotReplacesOnlyItsDot) {
  Bytes line = {0xFF, 0x00};
  PatternLine l(line.data(), 2);
  l.SetDot(1, 0);  // second dot of byte 0 cleared
  l.SetDot(2, 2);  // third dot of byte 0 from 3 to 2
  l.SetDot(7, 2);  // last dot of byte 1
  EXPECT_EQ(line, (Bytes{0xCB, 0x02}));
}

// Reads the two shared atomics as they stand when this test runs; a test in the same process that
// stored to them first would change what is read here.
TEST(PatternLine, BaseSettingsStartAtPlaneKAndLargeDot) {
  EXPECT_EQ(gBaseColorPlane.load(), 3);
  EXPECT_EQ(gBaseDotSize.load(), 3);
}

}  // namespace
