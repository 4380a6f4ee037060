// Strip rows held split (the even dots of a line, then its odd dots) give
// every 720-dpi pass process the same pass rows as raw strip rows: each
// process over a table of cases (odd and even row widths, lines missing from
// the strips, lines marked blank, both strip sets, every pass of a cycle).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/passes/dot_split.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/strip_buffers.h"
#include "tests/engine/passes/pass_test_util.h"

namespace {

struct Process {
  const char* name;
  PassProcess10 run10;
  PassProcess8 run8;
  uint8_t mode;
  uint8_t chanConfig;
  uint32_t colors;
  bool twoCalls;       // called for both halves (second strip set first)
  uint8_t softenMode;  // 3: no soften table
};

struct Case {
  uint32_t B;       // bytes of a pass row (half a strip row)
  uint32_t P;       // passes
  uint32_t lines;   // lines in the list (fewer than a pass reads: the rest are missing)
  bool marks;       // some rows marked blank
};

const Process kProcesses[] = {
    {"HighSpeed_Normal", Zorn_HighSpeedTrue1PassProcess_Normal, nullptr, 1, 0, 6, false, 0},
    {"HighSpeed_TableWhite", Zorn_HighSpeedTrue1PassProcess_TableWhite, nullptr, 1, 1, 6, false, 0},
    {"HighSpeed_Table", nullptr, Zorn_HighSpeedTrue1PassProcess_Table, 1, 0, 4, false, 0},
    {"HighSpeed_TableWindow", nullptr, Zorn_HighSpeedTrue1PassProcess_TableWindow, 1, 0, 4, false, 0},
    {"HighSpeed_White", nullptr, Zorn_HighSpeedTrue1PassProcess_White, 1, 1, 6, false, 0},
    {"HighSpeed_Older", nullptr, Zorn_HighSpeedTrue1PassProcess, 1, 0, 6, false, 3},
    {"HighSpeed_Tav", nullptr, Zorn_HighSpeedTrue1PassProcess_Tav, 1, 0, 6, false, 0},
    {"HighXdpi_Normal", nullptr, Zorn_HighXDPIResolution1PassProcess_Normal, 5, 0, 6, true, 0},
    {"HighXdpi_Table", nullptr, Zorn_HighXDPIResolution1PassProcess_Table, 5, 0, 4, true, 0},
    {"HighXdpi_Table_DX5", nullptr, Zorn_HighXDPIResolution1PassProcess_Table_DX5, 5, 0, 4, true, 0},
    {"HighSpeed_RW", Zorn_HighSpeedPassProcess_RW, nullptr, 10, 0, 6, false, 0},
};

const Case kCases[] = {
    {37, 4, 64, false},  // odd row width, every line there
    {40, 4, 64, true},   // marked blank rows
    {37, 8, 19, true},   // lines missing from the strips, marks among the rest
    {33, 4, 9, false},   // most lines missing
};

constexpr uint32_t kNozzles = 12;
constexpr uint32_t kRows = 64;
constexpr uint32_t kSoftWid = 24;

// Strips of both sets, random rows with some wholly blank, as raw pairs.
struct Strips {
  explicit Strips(uint32_t B, uint32_t seed) : row(2 * B) {
    std::mt19937 rng(seed);
    for (auto& set : data)
      for (auto& s : set) {
        s.assign(static_cast<size_t>(kRows) * row, 0);
        for (uint32_t r = 0; r < kRows; ++r)
          if (r % 7 != 3)
            for (uint32_t i = 0; i < row; ++i) s[static_cast<size_t>(r) * row + i] = static_cast<uint8_t>(rng());
      }
  }
  // Every row as the line input stores it split.
  void Split() {
    std::vector<uint8_t> halves(row);
    for (auto& set : data)
      for (auto& s : set)
        for (uint32_t r = 0; r < kRows; ++r) {
          uint8_t* p = s.data() + static_cast<size_t>(r) * row;
          dotsplit::SplitHalves(halves.data(), p, row / 2);
          std::memcpy(p, halves.data(), row);
        }
  }
  void Point() {
    for (int k = 0; k < 8; ++k) {
      pSrc[k] = data[0][k].data();
      pSrc2[k] = data[1][k].data();
    }
    gStripRowBytes = row;
    gStripRows = kRows;
  }
  uint32_t row;
  std::vector<uint8_t> data[2][8];
};

// The pass buffers and one-pass output buffers after one call of the
// process, for the strips as they stand.
std::vector<uint8_t> RunOnce(const Process& p, const Case& c, uint32_t seq, uint8_t half, uint32_t splitBytes,
                             uint8_t* soften) {
  Zorn_InitLineIndex(c.lines);
  if (c.marks)
    for (int set = 0; set < 2; ++set)
      for (int plane = 0; plane < 8; ++plane)
        for (uint32_t r = static_cast<uint32_t>(plane + set) % 5; r < kRows; r += 5)
          Zorn_MarkStripLine(set, plane, r, true);
  gStripSplitBytes = splitBytes;
  passtest::PassBuffers bufs(2 * kNozzles * c.B);
  std::vector<uint8_t> out[8];
  uint8_t** const outs[8] = {&gPassOutBuf_K, &gPassOutBuf_C, &gPassOutBuf_M,  &gPassOutBuf_Y,
                             &gPassOutBuf_LC, &gPassOutBuf_LM, &gPassOutBuf_W, &gPassOutBuf_V};
  for (int k = 0; k < 8; ++k) {
    out[k].assign(kNozzles * c.B, passtest::kSentinel);
    *outs[k] = out[k].data();
  }
  gPassOutBufBytes = kNozzles * c.B;
  PassInfo info{};
  info.pass = static_cast<uint8_t>(c.P);
  info.rowpasses = 1;
  info.colors = static_cast<uint8_t>(p.colors);
  info.passsec = 1;
  info.bytesperline = c.B;
  info.nozzles = kNozzles;
  info.ydpi = 720;
  info.nozzledpi = 360;
  info.softendots = 2;
  info.softenmode = p.softenMode;
  info.passmode = p.mode;
  info.chanconfig = p.chanConfig;
  info.secondhalf = half;
  info.linesperpass = 4;
  gPassSeq = seq;
  if (p.run10)
    p.run10(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), bufs.p(6), bufs.p(7), soften, &info);
  else
    p.run8(bufs.p(0), bufs.p(1), bufs.p(2), bufs.p(3), bufs.p(4), bufs.p(5), soften, &info);
  std::vector<uint8_t> all;
  for (auto& b : bufs.buf) all.insert(all.end(), b.begin(), b.end());
  for (auto& b : out) all.insert(all.end(), b.begin(), b.end());
  all.push_back(static_cast<uint8_t>(info.shiftdots));
  for (uint8_t** o : outs) *o = nullptr;
  gPassOutBufBytes = 0;
  return all;
}

TEST(SplitStrips, EveryHalfReaderWritesTheRowsOfRawStrips) {
  passtest::SetSettings(0);
  std::mt19937 rng(11);
  std::vector<uint8_t> soften(737280);  // the job's soften area
  for (auto& b : soften) b = static_cast<uint8_t>(rng() | rng());
  const uint32_t softWid = g_SoftWid, softenLines = g_softenlines;
  g_SoftWid = kSoftWid;
  g_softenlines = 4;
  gImageByteFirst = 3;
  gPassLinesBlank = 0;
  int compared = 0;
  for (const Process& p : kProcesses) {
    ASSERT_TRUE(Zorn_PassesReadDotHalves(p.mode)) << p.name;
    for (const Case& c : kCases) {
      gImageByteWidth = c.B - 7;
      Strips raw(c.B, c.B * 31 + c.P), split(c.B, c.B * 31 + c.P);
      split.Split();
      for (uint32_t seq = 0; seq < c.P; ++seq)
        for (uint8_t half = 0; half < (p.twoCalls ? 2 : 1); ++half) {
          raw.Point();
          const std::vector<uint8_t> want = RunOnce(p, c, seq, half, 0, soften.data());
          split.Point();
          const std::vector<uint8_t> got = RunOnce(p, c, seq, half, c.B, soften.data());
          ASSERT_EQ(got, want) << p.name << " B " << c.B << " P " << c.P << " lines " << c.lines << " seq " << seq
                               << " half " << int{half};
          ++compared;
        }
    }
  }
  EXPECT_GT(compared, 100);
  for (auto& s : pSrc) s = nullptr;
  for (auto& s : pSrc2) s = nullptr;
  gStripRows = 0;
  Zorn_InitLineIndex(0);
  g_SoftWid = softWid;
  g_softenlines = softenLines;
}

// Print modes whose processes read whole strip bytes keep raw rows.
TEST(SplitStrips, OnlyTheHalvingModesReadHalves) {
  for (uint8_t mode : {0, 2, 6, 9}) EXPECT_FALSE(Zorn_PassesReadDotHalves(mode)) << int{mode};
  for (uint8_t mode : {1, 5, 10}) EXPECT_TRUE(Zorn_PassesReadDotHalves(mode)) << int{mode};
}

}  // namespace
