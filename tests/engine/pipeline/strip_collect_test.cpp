// The line input's strip rows held split: each row is the even/odd dot
// split of the row the raw layout holds, bars, layer masks, short planes,
// the second strip set and the job end's blank lines included.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/passes/dot_split.h"
#include "engine/passes/pass_setup.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/layer_density_mask.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/job_record.h"

namespace {

struct Case {
  const char* name;
  uint8_t stripMode;     // 2, 3: leading bars; 1, 3: trailing bars
  uint32_t barWidth, barGap;
  uint32_t shortBy;      // the plane this much shorter than the row
  uint8_t chanConfig;    // 1: planes 4 and 5 through the white layer mask
  uint32_t colours;
  uint8_t passMode;      // 5: the second set written too
  bool jobEnd;           // blank planes of the job end (marked, not written)
};

const Case kCases[] = {
    {"plane is the row", 0, 0, 0, 0, 0, 6, 5, false},
    {"both bars, masks", 3, 50, 6, 0, 1, 6, 1, false},
    {"lead bars, short plane", 2, 41, 3, 9, 0, 4, 5, false},
    {"trail bars, odd gap", 1, 23, 5, 0, 0, 8, 10, false},
    {"short plane", 0, 0, 0, 13, 0, 6, 1, false},
    {"masks, no bars, short plane", 0, 0, 0, 7, 1, 6, 5, false},
    {"masks, no bars, whole row", 0, 0, 0, 0, 1, 8, 1, false},
    {"job end blank lines", 0, 0, 0, 0, 0, 6, 5, true},
    {"job end with bars", 3, 12, 2, 0, 0, 4, 5, true},
};

constexpr uint32_t kHalf = 401;  // odd: the halves end inside a word; the rows span the layer mask row twice
constexpr uint32_t kRow = 2 * kHalf;
constexpr uint32_t kRows = 24;

struct Saved {
  JobProp job = gJobProp;
  PassInfo info = gPassInfo;
  uint32_t totalLines = gTotalLines, lineInPtr = gLineInPtr, linesPerStrip = gLinesPerStrip;
  uint32_t rowBytes = gStripRowBytes, rows = gStripRows;
  const uint8_t* white = gWhiteMaskTable;
  ~Saved() {
    gJobProp = job;
    gPassInfo = info;
    gTotalLines = totalLines;
    gLineInPtr = lineInPtr;
    gLinesPerStrip = linesPerStrip;
    gStripRowBytes = rowBytes;
    gStripRows = rows;
    gWhiteMaskTable = white;
    gJobEndBlankLines = 0;
    for (auto& p : pSrc) p = nullptr;
    for (auto& p : pSrc2) p = nullptr;
    Zorn_InitLineIndex(0);
    Zorn_SetJobPlan(JobPlan{});
  }
};

// The strips after collecting the same lines with the rows split (half
// kHalf) or raw (0), and the blank marks of every row.
struct Collected {
  std::vector<uint8_t> strips[2][8];
  std::vector<uint8_t> marks;
};

// Opens the line input on a job of `plan` in pass mode `passMode`: strips
// of kRows raw rows of kRow bytes for planes [0, planes) of both sets (in
// `strips`; the other planes have none), the line list started empty.
void StartStrips(const JobPlan& plan, uint8_t passMode, std::vector<uint8_t> (&strips)[2][8], int planes) {
  Zorn_SetJobPlan(plan);
  gPassInfo.passmode = passMode;
  gJobProp.Height = 1000000;
  gJobOrigin.ylines = 0;
  gTotalLines = 100;
  Zorn_GetColorStripBarPattern(1);
  for (int set = 0; set < 2; ++set)
    for (int k = 0; k < 8; ++k) {
      strips[set][k].assign(k < planes ? static_cast<size_t>(kRows) * kRow : 0, 0);
      (set ? pSrc2 : pSrc)[k] = k < planes ? strips[set][k].data() : nullptr;
    }
  gStripRowBytes = kRow;
  gStripRows = kRows;
  gLinesPerStrip = kRows;
  gLineInPtr = 0;
  Zorn_InitLineIndex(0);
}

Collected Collect(const Case& c, uint32_t half) {
  JobPlan plan;
  plan.stripMode = c.stripMode;
  plan.passSetup.stripwidth = c.barWidth;
  plan.passSetup.stripgap = c.barGap;
  plan.chanConfig = c.chanConfig;
  gWhiteMaskTable = Zorn_GetLayerDensityMask(5);
  Collected out;
  StartStrips(plan, c.passMode, out.strips, 8);
  Zorn_SetStripSplit(half);
  EXPECT_EQ(gStripSplitBytes, half);
  std::mt19937 rng(7);
  const uint32_t planeLength = kRow - c.shortBy;
  std::vector<uint8_t> planes(2 * 8 * static_cast<size_t>(planeLength));
  for (uint32_t line = 0; line < kRows + 5; ++line) {  // past the end: rows written again
    const bool blankLine = c.jobEnd && line >= kRows / 2;
    gJobEndBlankLines = c.jobEnd && line >= kRows / 3 ? 1 : 0;
    uint8_t* first[8];
    uint8_t* second[8];
    for (int k = 0; k < 8; ++k) {
      first[k] = planes.data() + static_cast<size_t>(k) * planeLength;
      second[k] = planes.data() + static_cast<size_t>(8 + k) * planeLength;
    }
    for (size_t i = 0; i < planes.size(); ++i)
      planes[i] = blankLine || (line + i / planeLength) % 5 == 2 ? 0 : static_cast<uint8_t>(rng());
    ++gTotalLines;
    Zorn_CollectStripLine(first, second, planeLength, c.colours);
  }
  for (int set = 0; set < 2; ++set)
    for (int k = 0; k < 8; ++k)
      for (uint32_t p = 0; p < Zorn_GetLineIndexCount(); ++p) out.marks.push_back(Zorn_StripLineBlank(set, k, p));
  return out;
}

TEST(StripCollect, SplitRowsAreTheSplitOfTheRawRows) {
  const Saved saved;
  std::vector<uint8_t> want(kRow);
  for (const Case& c : kCases) {
    const Collected raw = Collect(c, 0);
    const Collected split = Collect(c, kHalf);
    EXPECT_EQ(split.marks, raw.marks) << c.name;
    bool inked = false;
    for (int set = 0; set < 2; ++set)
      for (int k = 0; k < 8; ++k)
        for (uint32_t r = 0; r < kRows; ++r) {
          const uint8_t* rawRow = raw.strips[set][k].data() + static_cast<size_t>(r) * kRow;
          dotsplit::SplitHalves(want.data(), rawRow, kHalf);
          ASSERT_EQ(std::memcmp(split.strips[set][k].data() + static_cast<size_t>(r) * kRow, want.data(), kRow), 0)
              << c.name << " set " << set << " plane " << k << " row " << r;
          for (uint32_t i = 0; i < kRow; ++i) inked |= rawRow[i] != 0;
        }
    EXPECT_TRUE(inked) << c.name;
  }
}

// The strips of a four-colour job in pass mode 1 (the second set's there,
// but not collected), and the line list started empty.
struct Strips {
  std::vector<uint8_t> rows[2][8];
  explicit Strips(uint8_t stripMode) {
    JobPlan plan;
    plan.stripMode = stripMode;
    plan.passSetup.stripwidth = 40;
    plan.passSetup.stripgap = 4;
    StartStrips(plan, 1, rows, 4);
  }
};

// A plane known blank (given blank, or a ring row that holds only zeros)
// marks its row blank at any line, without being read; a blank plane not
// known as one is read for it only at the job end; bars with ink keep the
// row inked.
TEST(StripCollect, KnownBlankPlanesAreMarkedWithoutBeingRead) {
  const Saved saved;
  const struct {
    const char* name;
    uint8_t stripMode;
    bool inked, known, jobEnd;
    bool marked;
  } kMarks[] = {
      {"known blank", 0, false, true, false, true},
      {"blank, not known", 0, false, false, false, false},
      {"blank at the job end", 0, false, false, true, true},
      {"known blank at the job end", 0, false, true, true, true},
      {"known blank, bars with ink", 3, false, true, false, false},
      {"inked", 0, true, false, false, false},
  };
  for (const auto& c : kMarks) {
    const Strips strips(c.stripMode);
    std::vector<uint8_t> plane(kRow, c.inked ? 0x5A : 0);
    const uint8_t* planes[8];
    for (auto& p : planes) p = plane.data();
    gJobEndBlankLines = c.jobEnd ? 1 : 0;
    Zorn_CollectStripLine(planes, planes, kRow, 4, c.known ? 0x0F : 0, 0);
    gJobEndBlankLines = 0;
    ASSERT_EQ(Zorn_GetLineIndexCount(), 1u) << c.name;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Zorn_StripLineBlank(0, k, 0), c.marked) << c.name << " plane " << k;
    EXPECT_EQ(Zorn_PassLinesBlank(), c.marked) << c.name;
  }
}

// The rows the line list starts with (the head span above the first line)
// are blank: no line writes them before the first passes read them. Strips
// the line input never writes (the second set, not collected) do not keep
// a list of blank lines from counting as blank.
TEST(StripCollect, TheListsFirstRowsAreMarkedBlank) {
  const Saved saved;
  const Strips strips(0);
  constexpr uint32_t kPerPass = 4;
  Zorn_StartLineList(kRows, kPerPass);
  ASSERT_EQ(Zorn_GetLineIndexCount(), kRows - kPerPass);
  for (int set = 0; set < 2; ++set)
    for (int k = 0; k < 4; ++k)
      for (uint32_t p = 0; p < kRows - kPerPass; ++p)
        EXPECT_TRUE(Zorn_StripLineBlank(set, k, p)) << set << " " << k << " " << p;
  // A blank first line (known blank): the list is all blank lines.
  std::vector<uint8_t> blank(kRow, 0), inked(kRow, 0x5A);
  const uint8_t* planes[8];
  for (auto& p : planes) p = blank.data();
  Zorn_CollectStripLine(planes, planes, kRow, 4, 0x0F, 0);
  EXPECT_TRUE(Zorn_PassLinesBlank());
  // Then an inked line, and the list is inked.
  for (auto& p : planes) p = inked.data();
  Zorn_CollectStripLine(planes, planes, kRow, 4);
  ASSERT_EQ(Zorn_GetLineIndexCount(), kRows - kPerPass + 2);
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(Zorn_StripLineBlank(0, k, kRows - kPerPass + 1)) << k;
  EXPECT_FALSE(Zorn_PassLinesBlank());
  // A plane without strips has no rows to mark.
  EXPECT_FALSE(Zorn_StripLineBlank(0, 5, 0));
}

// A row that is not twice the pass row keeps the raw layout.
TEST(StripCollect, OnlyRowsOfTwoHalvesAreHeldSplit) {
  const Saved saved;
  gStripRowBytes = kRow;
  Zorn_SetStripSplit(kHalf + 1);
  EXPECT_EQ(gStripSplitBytes, 0u);
  Zorn_SetStripSplit(kHalf);
  EXPECT_EQ(gStripSplitBytes, kHalf);
  Zorn_InitLineIndex(0);
  EXPECT_EQ(gStripSplitBytes, 0u);
}

}  // namespace
