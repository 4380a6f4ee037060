// Job settings by pattern number: the resolution tables, the width rule and
// the settings of the numbers the pages and the engine rely on.
#include <gtest/gtest.h>

#include "engine/patterns/pattern_settings.h"

namespace {

using T = PatternXdpiTable;

// Under either encoder type a table gives the same value for each index from 4 up, and indices 8,
// 9 and 255 all give 300 in every table; the second call passes EncType 3 as the nonzero case.
// Worked case: index 2 in table B stays 450 with a nonzero type, while tables A, C and D move to
// 540.
TEST(PatternSettings, ResolutionTablesByIndexAndEncoder) {
  struct Case {
    uint32_t index;
    uint32_t enc0[4];  // tables A, B, C, D with EncType 0
    uint32_t enc1[4];  // with a nonzero EncType
  };
  const Case cases[] = {
      {0, {225, 225, 225, 225}, {225, 225, 225, 225}},
      {1, {300, 300, 360, 300}, {360, 360, 360, 360}},
      {2, {450, 450, 540, 450}, {540, 450, 540, 540}},
      {3, {600, 600, 600, 600}, {720, 720, 720, 720}},
      {4, {900, 900, 1080, 300}, {900, 900, 1080, 300}},
      {5, {1200, 1200, 1200, 300}, {1200, 1200, 1200, 300}},
      {6, {1800, 1800, 1800, 300}, {1800, 1800, 1800, 300}},
      {7, {2400, 2400, 2400, 300}, {2400, 2400, 2400, 300}},
      {8, {300, 300, 300, 300}, {300, 300, 300, 300}},
      {9, {300, 300, 300, 300}, {300, 300, 300, 300}},
      {255, {300, 300, 300, 300}, {300, 300, 300, 300}},
  };
  // Ordered as the columns of enc0 and enc1, so t picks the matching expected value from both.
  const T tables[] = {T::A, T::B, T::C, T::D};
  for (const Case& c : cases)
    for (int t = 0; t < 4; ++t) {
      EXPECT_EQ(PatternXdpi(tables[t], c.index, 0), c.enc0[t]) << "index " << c.index << " table " << t;
      EXPECT_EQ(PatternXdpi(tables[t], c.index, 3), c.enc1[t]) << "index " << c.index << " table " << t;
    }
}

// Width is xdpi × mm / 25.4 raised to a multiple of 32 dots, and bytes is a quarter of width, four
// 2-bit dots to a byte. Worked case: 300 dpi × 300 mm / 25.4 = 3543.3, raised to 3552 = 111 × 32,
// which gives 888 bytes.
TEST(PatternSettings, WidthRule) {
  struct Case {
    uint32_t xdpi;
    uint64_t mm;
    uint32_t width, bytes;
  };
  const Case cases[] = {
      {300, 300, 3552, 888},      // 3543.3 raised to a multiple of 32
      {360, 150, 2144, 536},      // 2125.98
      {254, 32, 320, 80},         // exactly 320: a multiple of 32 stays
      {360, 0, 0, 0},
      {2400, 102000, 9637824, 2409456},  // 255 x 400 mm at 2400 dpi, the widest a count gives
  };
  for (const Case& c : cases) {
    // Both outputs start at 1, so the 0 mm case shows that PatternWidth writes zeros rather than
    // leaving its outputs as they were.
    uint32_t w = 1, b = 1;
    PatternWidth(c.xdpi, c.mm, &w, &b);
    EXPECT_EQ(w, c.width) << c.xdpi << " dpi " << c.mm << " mm";
    EXPECT_EQ(b, c.bytes) << c.xdpi << " dpi " << c.mm << " mm";
  }
}

// Baseline inputs for one encoder type and nozzle count; each case copies it and changes a single
// field. The fixed startTime reappears as PaperWidth for the nozzle check, number 1.
PatternJobInputs Inputs(uint8_t enc, uint32_t n) {
  PatternJobInputs in;
  in.encType = enc;
  in.nozzles = n;
  in.nozzleYdpi = 180;
  in.boardPrintMode = 1;
  in.startTime = 1715933000u;
  return in;
}

// Each row holds one pattern number's full expected settings. PaperWidth follows Width for most
// numbers, holds the start time for number 1 and is 0 for number 32.
TEST(PatternSettings, SettingsOfTheNumbers) {
  struct Case {
    const char* what;
    uint8_t id;
    PatternJobInputs in;
    uint8_t dir, speed;
    uint32_t xdpi, ydpi, height, width, bytes, paperWidth, pass, vsd;
  };
  PatternJobInputs step = Inputs(1, 180);
  PatternJobInputs qx = Inputs(1, 360);
  qx.boardQX = true;
  PatternJobInputs oldBoard = Inputs(1, 180);
  oldBoard.boardPrintMode = 0;
  oldBoard.request.resolutionIndex = 3;
  PatternJobInputs speedy = Inputs(1, 180);
  // Only the low byte, 5, reaches speed, as the bidirectional case expects.
  speedy.request.speed = 0x0105;
  PatternJobInputs index9 = Inputs(1, 180);
  // Index 9 gives 300 dpi for number 32, the same fallback the first test checks in every table.
  index9.request.resolutionIndex = 9;
  PatternJobInputs mech = Inputs(1, 360);
  // Count 24 on the vertical test is 24 × 400 mm = 9600 mm; at 360 dpi that is 136063 dots, raised
  // to 136064, which gives 34016 bytes. Count 25 is refused as too wide in the next test.
  mech.request.count = 24;
  const Case cases[] = {
      {"nozzle check, EncType 0", 1, Inputs(0, 180), 10, 7, 300, 180, 180, 3552, 888, 1715933000u, 1, 1},
      {"nozzle check, both heads", 1, Inputs(1, 360), 10, 7, 360, 180, 360, 4256, 1064, 1715933000u, 1, 1},
      {"step pattern", 4, step, 11, 7, 360, 720, 3240, 2144, 536, 2144, 4, 1},
      {"bidirectional, speed low byte", 2, speedy, 11, 5, 360, 180, 360, 2560, 640, 2560, 1, 1},
      {"vsd 2", 15, Inputs(1, 180), 11, 7, 360, 180, 360, 2560, 640, 2560, 1, 2},
      {"vsd 4", 14, Inputs(1, 180), 11, 7, 360, 180, 360, 2560, 640, 2560, 1, 4},
      {"blank rows", 8, Inputs(1, 180), 10, 7, 360, 360, 360, 8512, 2128, 8512, 1, 1},
      {"fill test, old board", 10, oldBoard, 11, 7, 360, 360, 12600, 17024, 4256, 17024, 1, 1},
      {"comb lines, fixed values", 11, Inputs(1, 180), 11, 7, 720, 1080, 8640, 5696, 1424, 5696, 1, 1},
      {"comb lines, old board", 11, oldBoard, 11, 7, 360, 1080, 8640, 2848, 712, 2848, 1, 1},
      {"channel registration", 18, Inputs(1, 360), 10, 7, 360, 180, 1080, 1984, 496, 1984, 1, 1},
      {"row interleave, one head", 20, Inputs(1, 180), 10, 7, 360, 180, 180, 5696, 1424, 5696, 1, 1},
      {"row interleave, both heads", 20, Inputs(1, 360), 10, 7, 360, 360, 360, 5696, 1424, 5696, 1, 1},
      {"channel stair, one head", 24, Inputs(1, 180), 10, 7, 360, 180, 180, 5696, 1424, 5696, 1, 1},
      {"step fine-tune on QX", 28, qx, 10, 7, 360, 180, 720, 2560, 640, 2560, 1, 1},
      {"step fine-tune elsewhere", 28, Inputs(1, 360), 10, 7, 360, 180, 2880, 2560, 640, 2560, 1, 1},
      {"mechanism test, count 3", 29, Inputs(1, 180), 11, 7, 360, 180, 360, 8512, 2128, 8512, 1, 1},
      {"vertical test, count 24", 7, mech, 11, 7, 360, 180, 2880, 136064, 34016, 136064, 1, 1},
      {"horizontal line test", 30, Inputs(1, 180), 11, 5, 360, 180, 360, 5344, 1336, 5344, 1, 1},
      {"gear ratio", 32, Inputs(1, 360), 10, 7, 360, 180, 720, 2848, 712, 0, 1, 1},
      {"index 9", 32, index9, 10, 7, 300, 180, 360, 2368, 592, 0, 1, 1},
  };
  for (const Case& c : cases) {
    PatternJobSettings s;
    // ASSERT ends the case on a refusal, so the checks below never read settings that were left
    // unset.
    ASSERT_EQ(PatternJobSettingsOf(c.id, c.in, &s), PatternJobRefusal::None) << c.what;
    EXPECT_EQ(s.dir, c.dir) << c.what;
    EXPECT_EQ(s.speed, c.speed) << c.what;
    // Signature, Colors, Bits and Reserved are the same for every number listed.
    EXPECT_EQ(s.job.Signature, 0x5555u) << c.what;
    EXPECT_EQ(s.job.XDPI, c.xdpi) << c.what;
    EXPECT_EQ(s.job.YDPI, c.ydpi) << c.what;
    EXPECT_EQ(s.job.Height, c.height) << c.what;
    EXPECT_EQ(s.job.Width, c.width) << c.what;
    EXPECT_EQ(s.job.BytesPerLine, c.bytes) << c.what;
    EXPECT_EQ(s.job.PaperWidth, c.paperWidth) << c.what;
    EXPECT_EQ(s.job.Colors, 6u) << c.what;
    EXPECT_EQ(s.job.Bits, 2u) << c.what;
    EXPECT_EQ(s.job.Pass, c.pass) << c.what;
    EXPECT_EQ(s.job.VsdMode, c.vsd) << c.what;
    EXPECT_EQ(s.job.Reserved, 0xABCEu) << c.what;
    // Only number 10 sets countFill and only number 11 sets combLines.
    EXPECT_EQ(s.countFill, c.id == 10 ? 1 : 0) << c.what;
    EXPECT_EQ(s.combLines, c.id == 11 ? 1 : 0) << c.what;
  }
}

// A refused number returns its reason and writes nothing. There is no generator for 0, 9, 33 to 35
// and 255, zero width for count 0 on 7 and 29, too wide for count 25 on 7, and no resolution for
// hori2Pass 5 on 11.
TEST(PatternSettings, NumbersWithoutAJob) {
  PatternJobInputs zero = Inputs(1, 180);
  zero.request.count = 0;
  PatternJobInputs wide = Inputs(1, 180);
  wide.request.count = 25;  // 10 m at 360 dpi: 35,440 bytes a row
  PatternJobInputs badPass = Inputs(1, 180);
  badPass.request.hori2Pass = 5;
  struct Case {
    uint8_t id;
    const PatternJobInputs* in;
    PatternJobRefusal why;
  };
  const PatternJobInputs plain = Inputs(1, 180);
  const Case cases[] = {
      {0, &plain, PatternJobRefusal::NoGenerator},   {9, &plain, PatternJobRefusal::NoGenerator},
      {33, &plain, PatternJobRefusal::NoGenerator},  {34, &plain, PatternJobRefusal::NoGenerator},
      {35, &plain, PatternJobRefusal::NoGenerator},  {255, &plain, PatternJobRefusal::NoGenerator},
      {7, &zero, PatternJobRefusal::ZeroWidth},      {29, &zero, PatternJobRefusal::ZeroWidth},
      {7, &wide, PatternJobRefusal::TooWide},        {11, &badPass, PatternJobRefusal::NoResolution},
  };
  for (const Case& c : cases) {
    PatternJobSettings s;
    // A marker value that must survive every refused call, showing the output was never written.
    s.dir = 99;
    EXPECT_EQ(PatternJobSettingsOf(c.id, *c.in, &s), c.why) << int{c.id};
    EXPECT_EQ(s.dir, 99) << "untouched for " << int{c.id};
  }
  // Count 0 still gives the patterns with a fixed part of their length.
  PatternJobSettings s;
  // The width rule applied: 425.2 dots rise to 448, the next multiple of 32.
  EXPECT_EQ(PatternJobSettingsOf(30, zero, &s), PatternJobRefusal::None);
  EXPECT_EQ(s.job.Width, 448u);  // 30 mm at 360 dpi: 425.2 dots
}

}  // namespace
