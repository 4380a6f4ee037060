// Whole jobs through the exported functions against the simulated board:
// every swath arrives as SWATH_CREATE with data of the announced length and
// with positions, steps and numbers that fit together, and every ink dot of
// the input reaches the board on the channel that prints its plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

extern "C" int32_t PrintALine(const unsigned char* plane, int32_t len);

namespace {

struct RoadCase {
  const char* name;
  int heads;
  int32_t config;
  uint32_t xdpi, ydpi, colors;
  int32_t highPassMode;  // the print-mode setting: 1 selects the high-pass modes
  bool strip;
  uint32_t pass;  // the pass count the job asks for
  int k;          // board address 127.0.k.25
  // Every dot exactly once per plane; false where the road does not keep
  // the count yet (listed with the measured loss or gain below).
  bool exact = true;
  uint8_t soften = 3;  // soften mode: 3 no feathering, 0 feathering
  // Planes (bit per buffer plane) of which only the input lines of one
  // parity reach the board: the DX5 layouts print such a plane on one
  // channel, or on one head, whose nozzles cover every other row of the
  // 360-row band; the other rows have no nozzle of that ink.
  uint8_t evenRowsOnly = 0, oddRowsOnly = 0;
  // Only this input line carries ink (-1: every line): a plane printed twice
  // on some rows and not at all on others can keep its total, not a line's.
  int inkLine = -1;
  bool compositeBlack = false;  // C, M and Y also carry the composite black of K
  uint8_t printDir = 10;        // 11: swaths alternate forward and reverse
  // The process never read the board's set-up record: the job start reads
  // it from the board, which holds the test's settings.
  bool neverRead = false;
};

uint32_t RoadDots(uint8_t b) {
  uint32_t n = 0;
  for (int d = 0; d < 4; ++d) n += ((b >> (2 * d)) & 3) != 0;
  return n;
}

// A medium dot where K has a large one.
uint8_t CompositeBlack(uint8_t k) {
  uint8_t v = 0;
  for (int d = 0; d < 4; ++d)
    if (((k >> (2 * d)) & 3) == 3) v = static_cast<uint8_t>(v | 2 << (2 * d));
  return v;
}

// Cases added with the full table use 127.2.k.25, the per-line ones
// (k from 300 on) 127.18.(k - 300).25.
std::string BoardAddress(int k) {
  if (k >= 300) return "127.18." + std::to_string(k - 300) + ".25";
  return (k >= 223 ? "127.2." : "127.0.") + std::to_string(k) + ".25";
}

uint32_t Round320(uint64_t n) { return static_cast<uint32_t>((n + 319) / 320 * 320); }

uint32_t ColumnsPerPosition(uint32_t xdpi) { return xdpi == 720 ? 4 : 2; }

// The step parameter that makes one paper step unit 1/2880 inch.
constexpr uint16_t kStepsPer2880 = 35860;

// One dot as the board received it: its plane, the paper feed before its
// swath (in image lines), its nozzle, channel and data column (with the X
// resolution halved one data column holds two image columns).
struct BoardDot {
  uint8_t plane;
  uint8_t channel;
  uint16_t nozzle;
  uint32_t swath;
  int64_t feed;
  uint32_t group;
};

// Every inked dot of every plane reached the board once, at its own line:
// a channel's nozzles lie 1/180 inch apart, so nozzle n of a swath printed
// after the paper moved F lines prints line F + n x (Y dpi / 180) + a
// channel constant. The constant is found from the first row of the
// channel whose dots fit one input line only; every other dot of the
// channel must then land on an inked dot of its plane at its line and
// group of columns, and each inked dot must be met exactly once.
// `inked(plane, line, group)` counts the input's inked dots there.
template <typename Inked>
void ExpectEveryDotAtItsLine(const std::vector<BoardDot>& dots, uint32_t ydpi, uint32_t lines, uint32_t groups,
                             Inked inked) {
  const int64_t R = ydpi / 180;
  std::vector<uint32_t> got(size_t{8} * lines * groups, 0);
  std::vector<BoardDot> byChannel[16];
  for (const BoardDot& d : dots) byChannel[d.channel].push_back(d);
  for (std::vector<BoardDot>& v : byChannel)
    std::stable_sort(v.begin(), v.end(), [](const BoardDot& a, const BoardDot& b) {
      return a.swath != b.swath ? a.swath < b.swath : a.nozzle < b.nozzle;
    });
  uint64_t offLine = 0;
  for (int ch = 0; ch < 16; ++ch) {
    const std::vector<BoardDot>& v = byChannel[ch];
    if (v.empty()) continue;
    // Rows of the channel (one swath, one nozzle) in the order received.
    bool found = false;
    int64_t base = 0;
    for (size_t a = 0; a < v.size() && !found;) {
      size_t b = a;
      while (b < v.size() && v[b].swath == v[a].swath && v[b].nozzle == v[a].nozzle) ++b;
      if (b - a >= 6) {
        int matches = 0;
        int64_t line = -1;
        for (uint32_t L = 0; L < lines && matches < 2; ++L) {
          bool all = true;
          for (size_t k = a; k < b && all; ++k) all = inked(v[k].plane, L, v[k].group) > 0;
          if (all) ++matches, line = L;
        }
        if (matches == 1) {
          found = true;
          base = line - v[a].feed - int64_t{v[a].nozzle} * R;
        }
      }
      a = b;
    }
    ASSERT_TRUE(found) << "channel " << ch << ": no row of its dots fits one input line";
    for (const BoardDot& d : v) {
      const int64_t L = d.feed + int64_t{d.nozzle} * R + base;
      if (L < 0 || L >= lines || inked(d.plane, static_cast<uint32_t>(L), d.group) == 0) {
        ++offLine;
        continue;
      }
      ++got[(size_t{d.plane} * lines + static_cast<size_t>(L)) * groups + d.group];
    }
  }
  EXPECT_EQ(offLine, 0u) << "dots on a line or column where their plane has no ink";
  for (uint8_t bp = 0; bp < 8; ++bp) {
    uint64_t lost = 0, twice = 0, firstBad = lines;
    for (uint32_t L = 0; L < lines; ++L)
      for (uint32_t g = 0; g < groups; ++g) {
        const uint32_t want = inked(bp, L, g), have = got[(size_t{bp} * lines + L) * groups + g];
        if (have < want) lost += want - have;
        if (have > want) twice += have - want;
        if (have != want && firstBad == lines) firstBad = L;
      }
    EXPECT_TRUE(lost == 0 && twice == 0) << "plane " << int{bp} << ": " << lost << " dots never printed, " << twice
                                         << " printed twice, first at line " << firstBad;
  }
}

void SetUpBoardSettings(const RoadCase& c) {
  // Every swath is answered within the reply wait: none is resent.
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
  Zorn_ScaleBoardJobTimingForTests(100);
  testjob::Machine(c.config, c.highPassMode, c.heads);
  g_WhiteFunc.whiteper = 10;
  SetupRecordGuard guard;
  UI_CurSetting.SpeedIps = 20;
  Zorn_SetSoftenMode(&UI_CurSetting, c.soften);
  UI_CurSetting.PrintDir = c.printDir;
  // With this step parameter a paper step is the feed in 2880-dpi units,
  // so the board's steps give the lines the paper moved.
  UI_CurSetting.vertch0 = UI_CurSetting.vertch1 = UI_CurSetting.vertch2 = UI_CurSetting.vertch3 =
      UI_CurSetting.vertch4 = UI_CurSetting.vertch5 = kStepsPer2880;
  if (c.strip) {
    Zorn_SetColorStripMode(&UI_CurSetting, 3);  // leading and trailing bars
    UI_CurSetting.colors = 5 | 2 << 4;           // 5 mm bars, 2 mm gaps
    UI_CurSetting.rev0 = 0;                      // solid pattern
  }
}

class SwathRoad : public ::testing::TestWithParam<RoadCase> {};

TEST_P(SwathRoad, EverySwathFitsAndEveryDotReachesTheBoard) {
  const RoadCase c = GetParam();
  SetUpBoardSettings(c);
  simboard::SimBoard board(BoardAddress(c.k));
  if (c.neverRead) testjob::SettingsOnlyOnTheBoard(board);
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  constexpr uint32_t kWidth = 800, kBytes = 200, kHeight = 300;
  JobProp job = testjob::Job(c.xdpi, c.ydpi, kWidth, kBytes, kHeight, c.colors, c.pass);
  API_InitPrinter();
  ASSERT_EQ(API_StartPrint(&job), 1);
  ASSERT_EQ(Zorn_GetHeadCount(), c.heads);

  // Which buffer plane each head channel prints (as the format member the
  // job selects reads them), and the word bit it travels in.
  const FormatInfo fi = gFormatInfo;
  const uint32_t colours = gJobProp.Colors;  // 8 for a seven-plane job
  const int heads = Zorn_GetHeadCount() == 2 ? 2 : 1;
  int planeOfChannel[16];
  for (int& p : planeOfChannel) p = -1;
  auto head1Plane = [&](int ch, uint32_t bound) {
    for (uint32_t k = 0; k < bound && k < 8; ++k)
      if (fi.head1chan[k] == (ch & 7)) return static_cast<int>(k);
    return -1;
  };
  const uint8_t cfg = Zorn_GetChanConfig();
  if (heads == 1) {
    for (int ch = 0; ch < 6; ++ch) planeOfChannel[ch] = head1Plane(ch, std::min<uint32_t>(colours, 6));
  } else if (cfg == 2) {
    for (int ch = 0; ch < 6; ++ch) planeOfChannel[ch] = head1Plane(ch, 6);
    for (int ch = 8; ch < 14; ++ch) planeOfChannel[ch] = colours >= 6 ? (ch <= 10 ? 7 : 6) : -1;
  } else if (cfg == 1) {
    // White and four colours: head 1 prints K, C, M and Y (its two further
    // channels nothing), head 2 the white and varnish planes from buffers 4
    // and 5.
    for (int ch = 0; ch < 6; ++ch) {
      const int k = head1Plane(ch, 6);
      planeOfChannel[ch] = k < 4 ? k : -1;
    }
    for (int ch = 8; ch < 14; ++ch) planeOfChannel[ch] = colours >= 5 ? (ch <= 10 ? 5 : 4) : -1;
  } else if (cfg == 9) {
    static const int kSbs[14] = {5, 5, 4, 4, 3, 3, -1, -1, 2, 2, 1, 1, 0, 0};
    for (int ch = 0; ch < 14; ++ch) planeOfChannel[ch] = kSbs[ch];
  } else if (cfg == 10 || colours == 4) {
    // Plane by the colour list; each head prints planes 1 and 2 on their
    // first channel only, K and Y on every channel that names them.
    for (int h = 0; h < 2; ++h) {
      int firstC = 0, firstM = 0;
      for (int i = 0; i < 6; ++i) {
        const int ch = h * 8 + i;
        const int k = h == 0 ? fi.colorlist[11 - ch] : fi.colorlist[13 - ch];
        const bool use = k == 0 || k == 3 || (k == 1 && firstC++ == 0) || (k == 2 && firstM++ == 0);
        if (use) planeOfChannel[ch] = k;
      }
    }
  } else {
    for (int ch = 0; ch < 14; ++ch)
      if (ch != 6 && ch != 7) planeOfChannel[ch] = head1Plane(ch, std::min<uint32_t>(colours, 6));
  }
  const bool whiteHead = cfg == 1 || cfg == 2;  // head 2 prints each white plane three times
  auto bitOf = [&](int ch) { return heads == 1 ? (fi.chanbit[ch & 7] & 7) : fi.chanbit[ch]; };

  // The stored planes: a seven-plane job prints plane 6 as plane 7 too.
  auto inputOf = [&](int plane) -> int {
    if (plane < 4) return 3 - plane;  // K, C, M, Y buffers from planes Y, M, C, K
    if (plane == 7 && c.colors == 7) return 6;
    return plane < static_cast<int>(c.colors) ? plane : -1;
  };
  const uint32_t nozzleYdpi = Zorn_GetNozzleYDPI();
  const uint32_t R = c.ydpi / nozzleYdpi;
  const uint32_t delay = (Zorn_GetOutputNozzles() + static_cast<int16_t>(Zorn_GetVertDistDots())) * R;
  const uint8_t* whiteMask = gWhiteMaskTable;
  ASSERT_NE(whiteMask, nullptr);

  std::mt19937 rng(static_cast<uint32_t>(c.k));
  std::vector<uint64_t> inputDots(8, 0);  // by buffer plane, as it reaches the board
  std::vector<uint64_t> parityDots(16, 0);  // by buffer plane and input line parity
  // RoadDots by buffer plane and image column (at the job's X resolution).
  std::vector<std::vector<uint64_t>> inputCols(8, std::vector<uint64_t>(kWidth, 0));
  // Every input dot's value by buffer plane, line and image column.
  std::vector<uint8_t> inputAt(size_t{8} * kHeight * kWidth, 0);
  auto keep = [&](size_t bp, uint32_t line, uint32_t i, uint8_t v) {
    for (uint32_t d = 0; d < 4; ++d)
      inputAt[(bp * kHeight + line) * kWidth + 4 * i + d] = static_cast<uint8_t>((v >> (6 - 2 * d)) & 3);
  };
  std::vector<unsigned char> plane(kBytes);
  std::vector<unsigned char> colourPlanes(4 * kBytes);  // the line's K, C, M, Y
  for (uint32_t line = 0; line < kHeight; ++line) {
    for (uint32_t p = 0; p < c.colors; ++p) {
      for (auto& b : plane) b = (rng() % 3 == 0) ? static_cast<unsigned char>(rng()) : 0;
      if (c.inkLine >= 0 && line != static_cast<uint32_t>(c.inkLine)) std::fill(plane.begin(), plane.end(), 0);
      // Planes 4 to 7 are thinned by the white layer mask of the line they
      // are collected with (planes 0 to 5 wait `delay` lines in the rings).
      for (int bp = 0; bp < 8; ++bp) {
        if (inputOf(bp) != static_cast<int>(p)) continue;
        const uint32_t collected = line + (bp < (cfg == 1 ? 4 : 6) ? delay : 0);
        for (uint32_t i = 0; i < kBytes; ++i) {
          uint8_t v = plane[i];
          if (bp < 4) colourPlanes[static_cast<size_t>(bp) * kBytes + i] = v;
          if (c.compositeBlack && bp >= 1 && bp <= 3) continue;  // counted below
          if (bp >= 4) v &= whiteMask[(collected % 360) * 356 + i % 356];
          inputDots[static_cast<size_t>(bp)] += RoadDots(v);
          keep(static_cast<size_t>(bp), line, i, v);
          for (uint32_t d = 0; d < 4; ++d)
            if ((v >> (6 - 2 * d)) & 3) ++inputCols[static_cast<size_t>(bp)][4 * i + d];
          parityDots[static_cast<size_t>(bp) * 2 + line % 2] += RoadDots(v);
        }
      }
      ASSERT_EQ(PrintALine(plane.data(), kBytes), static_cast<int32_t>(kBytes));
    }
    // The four-colour conversion puts a medium dot into C, M and Y under
    // every large K dot.
    if (c.compositeBlack)
      for (size_t bp = 1; bp <= 3; ++bp)
        for (uint32_t i = 0; i < kBytes; ++i) {
          const uint8_t v = static_cast<uint8_t>(colourPlanes[bp * kBytes + i] | CompositeBlack(colourPlanes[i]));
          inputDots[bp] += RoadDots(v);
          keep(bp, line, i, v);
        }
  }
  if (c.strip) {
    // Solid bars: every bar byte holds four large dots on each of the job's
    // first lines (the strip stops once the image has passed).
    const uint32_t perPlane = Zorn_GetColorStripWidthBytes() / colours;
    for (uint32_t bp = 0; bp < colours; ++bp) inputDots[bp] += uint64_t{kHeight} * 2 * perPlane * 4;
  }
  ASSERT_EQ(API_EndPrint(), 1);
  const uint64_t allSteps = gPrintSwath.gAllSteps;
  const uint32_t speedIps = UI_CurSetting.SpeedIps;
  const uint8_t printMode = Zorn_GetPrintMode(&gJobProp, &UI_CurSetting);
  const uint32_t jobXdpi = gJobProp.XDPI;
  // Where each channel's column 0 lies in the format image in either
  // direction: forward the image column is the data column minus that
  // offset, reverse the offset minus the data column.
  const uint32_t slices = gPrintSliceNum;
  const int chanBase = heads == 1 && Zorn_GetHeadSel() == 1 ? 8 : 0;
  int32_t chanOff[2][16];
  for (uint32_t d = 0; d < 2; ++d)
    for (int ch = 0; ch < 16; ++ch)
      chanOff[d][ch] = Zorn_GetChanOffset(static_cast<uint32_t>(ch + chanBase), jobXdpi, d, &UI_CurSetting);
  ASSERT_EQ(API_ClosePrint(), 1);

  const std::vector<simboard::ReceivedSwath> swaths = simboard::ReceivedSwaths(board, heads);
  ASSERT_FALSE(swaths.empty());
  simboard::DotTally total;
  uint64_t steps = 0;
  uint64_t dataSteps = 0;
  const uint32_t m = ColumnsPerPosition(jobXdpi);
  int lastData = -1;
  size_t reverseSwaths = 0;
  // The channel each nozzle-word bit carries, and whether its dots count
  // towards its plane (a white channel of configuration 2 repeats the plane).
  int chanOfBit[16];
  for (int& ch : chanOfBit) ch = -1;
  for (int ch = 0; ch < 14; ++ch) {
    if (ch == 6 || ch == 7 || (heads == 1 && ch >= 8) || planeOfChannel[ch] < 0) continue;
    if (heads == 2 && whiteHead && ch >= 8 && ch != 8 && ch != 11) continue;
    chanOfBit[bitOf(ch)] = ch;
  }
  // RoadDots on the board by plane and image column: the board puts data column
  // j of a swath at position start x m + j forward and start x m - j
  // reverse, so the format image column of j is start x m + j forward and
  // slices - start x m + j reverse.
  std::vector<std::vector<uint64_t>> boardCols(8, std::vector<uint64_t>(kWidth, 0));
  uint64_t misplaced = 0;
  // With the X resolution halved a data column holds two image columns.
  const uint32_t perColumn = jobXdpi == c.xdpi ? 1 : 2;
  std::vector<BoardDot> boardDots;
  uint64_t feed2880 = 0;  // the paper's feed before the swath, 1/2880 inch
  for (size_t i = 0; i < swaths.size(); ++i) {
    const simboard::SwathHead& h = swaths[i].head;
    ASSERT_EQ(feed2880 * c.ydpi % 2880, 0u) << "a feed of part of a line";
    const int64_t feedLines = static_cast<int64_t>(feed2880 * c.ydpi / 2880);
    feed2880 += h.step;
    SCOPED_TRACE("swath " + std::to_string(i));
    EXPECT_EQ(h.number, swaths[0].head.number + i);
    EXPECT_EQ(swaths[i].dataSize, h.len);
    EXPECT_EQ(h.len % 320, 0u);
    if (c.printDir == 10) {
      EXPECT_EQ(h.reverse, 0);  // PrintDir 10 prints forward only
    }
    EXPECT_EQ(h.flags & 1, h.reverse ? 0 : 1);  // bit 0: forward
    EXPECT_EQ(h.speed, speedIps * 600);
    steps += h.step;
    if (h.len == 0) {
      EXPECT_GT(h.step, 0u);
      EXPECT_LE(h.step, 32767u);
      continue;
    }
    // Print modes 1 and 5 alternate the modes 1 and 2.
    if (printMode == 1 || printMode == 5) {
      EXPECT_TRUE(h.modeCode == 0xBB || h.modeCode == 0xBD);
    } else if (c.printDir == 10) {
      EXPECT_EQ(h.modeCode, 1);
    }
    EXPECT_EQ(h.start % 2, 0);
    EXPECT_EQ(h.end % 2, 0);
    // A reverse swath starts at its right end.
    const uint16_t left = h.reverse ? h.end : h.start, right = h.reverse ? h.start : h.end;
    EXPECT_GT(right, left);
    const uint64_t columns = (uint64_t{right} - left + 1) * m;
    EXPECT_EQ(h.len, Round320(columns * 360 * heads * 3 / 4));
    EXPECT_EQ(swaths[i].tally.columns, columns);
    EXPECT_EQ(swaths[i].tally.paddingInk, 0u);
    EXPECT_GT(h.step, 0u);
    dataSteps += h.step;
    EXPECT_EQ(h.stepValue, 0);  // an old firmware carries no step value
    if (lastData >= 0 && static_cast<size_t>(lastData) + 1 == i) {
      // Both directions: the held swath's next start is the nearer of the
      // new swath's start and the held swath's end.
      const uint16_t heldEnd = swaths[static_cast<size_t>(lastData)].head.end;
      const uint16_t next = c.printDir == 10 ? h.start
                            : h.reverse      ? std::max(h.start, heldEnd)
                                             : std::min(h.start, heldEnd);
      EXPECT_EQ(swaths[static_cast<size_t>(lastData)].head.next, next);
    }
    lastData = static_cast<int>(i);
    total.Add(swaths[i].tally);
    if (h.reverse) ++reverseSwaths;
    const int64_t first = h.reverse ? int64_t{slices} - int64_t{h.start} * m : int64_t{h.start} * m;
    simboard::ForEachDot(swaths[i].unpacked, heads, [&](uint32_t j, uint32_t nozzle, uint32_t bit) {
      const int ch = bit < 16 ? chanOfBit[bit] : -1;
      if (ch < 0) return;
      const int64_t b = first + j;
      const int64_t x = h.reverse ? chanOff[1][ch] - b : b - chanOff[0][ch];
      if (x < 0 || x >= kWidth) {
        ++misplaced;
        return;
      }
      ++boardCols[static_cast<size_t>(planeOfChannel[ch])][static_cast<size_t>(x)];
      boardDots.push_back({static_cast<uint8_t>(planeOfChannel[ch]), static_cast<uint8_t>(ch),
                           static_cast<uint16_t>(nozzle), static_cast<uint32_t>(i), feedLines,
                           static_cast<uint32_t>(x)});
    });
  }
  if (c.printDir == 11) {
    EXPECT_GT(reverseSwaths, 0u);
  }
  ASSERT_GE(lastData, 0);
  // The swath held at the job's end gets next start 0; one that trailing
  // empty passes released keeps its own end.
  const simboard::SwathHead& last = swaths[static_cast<size_t>(lastData)].head;
  EXPECT_TRUE(last.next == 0 || last.next == last.end) << last.next;
  // The board is fed what the job recorded: every pass's step exactly once.
  EXPECT_EQ(dataSteps, allSteps);
  EXPECT_GE(steps, dataSteps);

  // Every plane's dots reach the board exactly once, over all the channels
  // that print it; channels that print nothing stay empty.
  std::vector<uint64_t> got(8, 0);
  for (int ch = 0; ch < 14; ++ch) {
    if (ch == 6 || ch == 7) continue;
    const int bp = planeOfChannel[ch];
    const uint64_t n = total.dots[bitOf(ch)];
    if (bp < 0) {
      if (heads == 2 || ch < 6) {
        EXPECT_EQ(n, 0u) << "channel " << ch << " prints no plane";
      }
      continue;
    }
    if (heads == 2 && whiteHead && ch >= 8) {
      // White and varnish: each of the three channels prints the whole plane.
      if (c.exact) {
        EXPECT_EQ(n, inputDots[static_cast<size_t>(bp)]) << "channel " << ch;
      }
      if (ch == 8 || ch == 11) got[static_cast<size_t>(bp)] += n;
      continue;
    }
    got[static_cast<size_t>(bp)] += n;
  }
  for (size_t bp = 0; bp < 8; ++bp) {
    if (c.evenRowsOnly >> bp & 1) {
      EXPECT_EQ(got[bp], parityDots[bp * 2]) << "plane " << bp << ": the even input lines";
    } else if (c.oddRowsOnly >> bp & 1) {
      EXPECT_EQ(got[bp], parityDots[bp * 2 + 1]) << "plane " << bp << ": the odd input lines";
    } else if (c.exact) {
      EXPECT_EQ(got[bp], inputDots[bp]) << "plane " << bp;
    } else if (got[bp] != inputDots[bp]) {
      std::printf("%s plane %d: %d dots in, %d on the board\n", c.name, static_cast<int>(bp),
                  static_cast<int>(inputDots[bp]), static_cast<int>(got[bp]));
    }
  }
  if (heads == 2) {
    EXPECT_EQ(total.dots[6] + total.dots[7] + total.dots[14] + total.dots[15], 0u);
  }
  // Every plane's dots land in their own columns: the board's count in each
  // image column is the input's (with the X resolution halved a data column
  // holds two image columns, one per half of the dots).
  if (!c.exact || c.strip || c.evenRowsOnly || c.oddRowsOnly) return;
  // Every inked dot at its own line and columns, once.
  ExpectEveryDotAtItsLine(boardDots, c.ydpi, kHeight, kWidth / perColumn,
                          [&](uint8_t bp, uint32_t line, uint32_t group) {
                            uint32_t n = 0;
                            const size_t at = (size_t{bp} * kHeight + line) * kWidth + size_t{group} * perColumn;
                            for (uint32_t k = 0; k < perColumn; ++k) n += inputAt[at + k] != 0;
                            return n;
                          });
  if (c.compositeBlack) return;
  EXPECT_EQ(misplaced, 0u) << "dots outside the image's columns";
  for (size_t bp = 0; bp < 8; ++bp) {
    if (inputDots[bp] == 0) continue;
    for (uint32_t x = 0; x < kWidth; x += perColumn) {
      uint64_t in = 0;
      for (uint32_t k = 0; k < perColumn; ++k) in += inputCols[bp][x + k];
      ASSERT_EQ(boardCols[bp][x / perColumn], in) << "plane " << bp << " image column " << x;
    }
  }
}

// A job the pass processes cannot print is refused at its start with one
// message (in the engine's own Chinese: no translation is installed here),
// before the board hears of it: print mode 9 prints at most four
// colours; four colours on one head at the 360-row pitch would leave half
// the lines of a colour blank (each colour has one channel of a pair).
TEST(SwathRoadStart, JobThePassProcessesCannotPrintIsRefused) {
  struct Refused {
    RoadCase machine;
    uint32_t xdpi, ydpi, colors, pass;
    const char* why;
  };
  const Refused cases[] = {
      {{"Mode9_6C", 2, 0, 360, 720, 6, 1, false, 4, 226}, 360, 720, 6, 4, "打印模式 9"},
      {{"OneHead_4C", 1, 0, 360, 360, 4, 0, false, 1, 222}, 360, 360, 4, 1, "单喷头以每英寸 360 行喷嘴打印四色"},
      {{"OneHead_4C_720", 1, 0, 720, 720, 4, 0, false, 4, 222}, 720, 720, 4, 4, "单喷头以每英寸 360 行喷嘴打印四色"},
  };
  for (const Refused& r : cases) {
    SCOPED_TRACE(r.machine.name);
    SetUpBoardSettings(r.machine);
    simboard::SimBoard board(BoardAddress(r.machine.k));
    ASSERT_TRUE(board.Start());
    UpdateIPAddr(board.Address().c_str());
    testenv::ClearMessages();
    JobProp job = testjob::Job(r.xdpi, r.ydpi, 800, 200, 10, r.colors, r.pass);
    API_InitPrinter();
    EXPECT_EQ(API_StartPrint(&job), 0);
    ASSERT_EQ(testenv::Messages().size(), 1u);
    EXPECT_NE(testenv::Messages()[0].text.find(r.why), std::string::npos) << testenv::Messages()[0].text;
    EXPECT_EQ(gJobOpen.load(), 0);
    EXPECT_EQ(board.CountFrames(2), 0u) << "JOB_CREATE sent";
    EXPECT_EQ(board.CountFrames(8), 0u) << "PRINT_START sent";
    EXPECT_TRUE(simboard::ReceivedSwaths(board).empty());
  }
}

// PRINT_START's total feed is this job's: a job after one with another pass
// count (another step parameter) announces the same feed as after its own
// kind. With print mode 0 the pass count is the job's interleave.
TEST(SwathRoadStart, TotalFeedFollowsThisJobsPassCount) {
  const RoadCase c{"Feed", 2, 2, 360, 720, 6, 0, false, 2, 242};
  SetUpBoardSettings(c);
  {
    SetupRecordGuard guard;
    UI_CurSetting.vertch1 = 5000;  // two passes
    UI_CurSetting.vertch3 = 9000;  // four passes
  }
  g_WhiteFunc.ysame = 1;  // the board is told the job's whole feed
  simboard::SimBoard board(BoardAddress(c.k));
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  auto feed = [&](uint32_t ydpi) -> uint32_t {
    JobProp job = testjob::Job(360, ydpi, 800, 200, 10, 6, ydpi / 360);
    API_InitPrinter();
    EXPECT_EQ(API_StartPrint(&job), 1);
    EXPECT_EQ(API_EndPrint(), 1);
    EXPECT_EQ(API_ClosePrint(), 1);
    const auto starts = board.FramesWithCode(8);
    if (starts.empty()) return 0;
    const std::vector<uint8_t>& f = starts.back().head;
    return static_cast<uint32_t>(f[16] | f[17] << 8 | f[18] << 16) | static_cast<uint32_t>(f[19]) << 24;
  };
  const uint32_t two = feed(720);
  ASSERT_EQ(feed(720), two);
  const uint32_t four = feed(1440);
  ASSERT_EQ(feed(1440), four);
  EXPECT_EQ(feed(720), two) << "a two-pass job after a four-pass one";
  EXPECT_EQ(feed(1440), four) << "a four-pass job after a two-pass one";
}

// A job a RIP drives alone, in a process that never read the board's set-up
// record, reads it before the board job is created and prints with it; a
// board that does not answer fails the job with the connect message.
TEST(SwathRoadStart, NeverReadRecordIsReadFromTheBoardFirst) {
  const RoadCase c{"Record", 2, 0, 720, 720, 6, 0, false, 4, 246};
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "the board answers" : "the board refuses");
    SetUpBoardSettings(c);
    UISetupPara boardRecord;
    {
      SetupRecordGuard guard;
      UI_CurSetting.PrintDir = 11;
      UI_CurSetting.CarVersion = 400;  // a board that reports its heads
      boardRecord = UI_CurSetting;
    }
    simboard::SimBoard board(BoardAddress(c.k));
    ASSERT_TRUE(board.Start());
    board.SetNewReplyFormat(true);
    board.SetSetting(boardRecord);
    if (!answers) board.Script({NET_CMD_GET_PARA}, simboard::Reply::Refuse(), -1);
    UpdateIPAddr(board.Address().c_str());
    // This process has never read it: an empty record.
    ResetSettingsForTest();
    gSetupRecordRead.store(false);
    testenv::ClearMessages();
    JobProp job = testjob::Job(720, 720, 800, 200, 4, 6, 4);
    API_InitPrinter();
    if (!answers) {
      EXPECT_EQ(API_StartPrint(&job), 0);
      ASSERT_EQ(testenv::Messages().size(), 1u);
      EXPECT_EQ(testenv::Messages()[0].text, "Connect fail !");
      EXPECT_EQ(board.CountFrames(2), 0u) << "JOB_CREATE sent";
      EXPECT_EQ(gJobOpen.load(), 0);
      continue;
    }
    ASSERT_EQ(API_StartPrint(&job), 1);
    EXPECT_EQ(Zorn_GetHeadCount(), 2);
    std::vector<unsigned char> plane(200, 0x55);
    for (int line = 0; line < 4; ++line)
      for (int p = 0; p < 6; ++p) ASSERT_EQ(PrintALine(plane.data(), 200), 200);
    ASSERT_EQ(API_EndPrint(), 1);
    ASSERT_EQ(API_ClosePrint(), 1);
    EXPECT_TRUE(testenv::Messages().empty());
    // The record came before the board job.
    const std::vector<simboard::Frame> frames = board.Frames();
    size_t getPara = frames.size(), create = frames.size();
    for (size_t i = frames.size(); i-- > 0;) {
      if (frames[i].code() == NET_CMD_GET_PARA) getPara = i;
      if (frames[i].code() == 2) create = i;
    }
    ASSERT_LT(getPara, frames.size());
    EXPECT_LT(getPara, create);
    {
      SetupRecordGuard guard;
      EXPECT_EQ(UI_CurSetting.PrintDir, 11);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, SwathRoad,
    ::testing::Values(
        // Configuration 2 (white and six colours): the two-pass process.
        RoadCase{"Cfg2_360x360_6C_P4", 2, 2, 360, 360, 6, 1, false, 4, 211},
        RoadCase{"Cfg2_360x720_8C_P8", 2, 2, 360, 720, 8, 1, false, 8, 212},
        RoadCase{"Cfg2_360x720_7C_P8_Strip", 2, 2, 360, 720, 7, 1, true, 8, 213},
        RoadCase{"Cfg2_360x360_6C_P4_Strip", 2, 2, 360, 360, 6, 1, true, 4, 214},
        RoadCase{"Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 0, false, 4, 215},
        RoadCase{"Cfg2_720x720_6C_P8", 2, 2, 720, 720, 6, 0, false, 8, 216},
        // The plain two-head configurations print in modes 5, 6 and 9.
        // Four colours on two heads (K twice, C and M four times, Y twice): the
        // default colour list puts K on both channels of head 2 and Y on both
        // of head 1, and each head prints its own phase of the lines: K and Y
        // print every line through their two channels, one per phase.
        RoadCase{"Cfg0_360x720_4C_P2", 2, 0, 360, 720, 4, 0, false, 1, 217},
        RoadCase{"Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 0, true, 4, 218},
        // Mode 9 with the same colour list: each head prints its own lines
        // twice through complementary masks.
        RoadCase{"Cfg0_360x720_4C_P4_HighPass", 2, 0, 360, 720, 4, 1, false, 4, 219},
        // Side by side (configuration 9) and configuration 10: each plane's
        // two channels print the pass's two phases; single inked lines show
        // that every line prints once, not twice on one phase and never on
        // the other.
        RoadCase{"Cfg9_360x720_6C_P2", 2, 9, 360, 720, 6, 0, false, 2, 220},
        RoadCase{"Cfg9_360x720_6C_P2_Line0", 2, 9, 360, 720, 6, 0, false, 2, 228, true, 3, 0, 0, 0},
        RoadCase{"Cfg9_360x720_6C_P2_Line1", 2, 9, 360, 720, 6, 0, false, 2, 229, true, 3, 0, 0, 1},
        RoadCase{"Cfg10_720x720_4C_P2", 2, 10, 720, 720, 4, 0, false, 2, 221},
        RoadCase{"Cfg10_720x720_4C_P2_Line0", 2, 10, 720, 720, 4, 0, false, 2, 230, true, 3, 0, 0, 0},
        RoadCase{"Cfg10_720x720_4C_P2_Line3", 2, 10, 720, 720, 4, 0, false, 2, 231, true, 3, 0, 0, 3},
        // One head (four colours on one head print in configuration 10).
        RoadCase{"OneHead_Cfg0_360x720_6C_P8", 1, 0, 360, 720, 6, 1, true, 8, 227},
        // One head in configuration 10 (the four-colour table conversion):
        // one channel per plane, each reading its 180 rows from row 0.
        RoadCase{"OneHead_Cfg10_360x720_4C_P4", 1, 10, 360, 720, 4, 0, false, 4, 232, true, 3, 0, 0, -1, true},
        RoadCase{"OneHead_Cfg10_360x720_4C_P4_Line0", 1, 10, 360, 720, 4, 0, false, 4, 233, true, 3, 0, 0, 0, true},
        // Feathering (soften mode 0): the ramps of neighbouring passes add up.
        RoadCase{"Cfg2_360x720_6C_P8_Feather", 2, 2, 360, 720, 6, 1, false, 8, 223, true, 0},
        RoadCase{"Cfg0_720x720_6C_P4_Feather", 2, 0, 720, 720, 6, 0, false, 4, 224, true, 0},
        RoadCase{"OneHead_Cfg0_360x720_6C_P2", 1, 0, 360, 720, 6, 0, false, 2, 225},
        // Both directions (PrintDir 11): reverse swaths carry every dot at
        // its column as forward ones do.
        RoadCase{"Cfg2_360x360_6C_P4_Bidi", 2, 2, 360, 360, 6, 1, false, 4, 234, true, 3, 0, 0, -1, false, 11},
        RoadCase{"Cfg2_360x720_6C_P8_Feather_Bidi", 2, 2, 360, 720, 6, 1, false, 8, 235, true, 0, 0, 0, -1, false,
                 11},
        RoadCase{"Cfg0_720x720_6C_P4_Bidi", 2, 0, 720, 720, 6, 0, false, 4, 236, true, 3, 0, 0, -1, false, 11},
        RoadCase{"Cfg0_720x720_6C_P4_Feather_Bidi", 2, 0, 720, 720, 6, 0, false, 4, 237, true, 0, 0, 0, -1, false,
                 11},
        RoadCase{"OneHead_Cfg0_360x720_6C_P2_Bidi", 1, 0, 360, 720, 6, 0, false, 2, 238, true, 3, 0, 0, -1, false,
                 11},
        RoadCase{"OneHead_Cfg0_720x720_6C_P4_Bidi", 1, 0, 720, 720, 6, 0, false, 4, 239, true, 3, 0, 0, -1, false,
                 11},
        RoadCase{"Cfg10_720x720_4C_P2_Bidi", 2, 10, 720, 720, 4, 0, false, 2, 240, true, 3, 0, 0, -1, false, 11},
        RoadCase{"OneHead_Cfg10_360x720_4C_P4_Bidi", 1, 10, 360, 720, 4, 0, false, 4, 241, true, 3, 0, 0, -1, true,
                 11},
        // Print mode 1 (one head, interleave 4) asked for other pass counts
        // than its cycle has: it prints with two passes per row phase.
        RoadCase{"OneHead_Cfg0_720x720_6C_P12", 1, 0, 720, 720, 6, 0, false, 12, 244},
        RoadCase{"OneHead_Cfg0_720x720_6C_P10_Bidi", 1, 0, 720, 720, 6, 0, false, 10, 245, true, 3, 0, 0, -1, false,
                 11},
        RoadCase{"OneHead_Cfg0_720x720_6C_P16_Feather", 1, 0, 720, 720, 6, 0, false, 16, 243, true, 0},
        // One pass per row with feathering: the feed follows the lines each
        // pass takes.
        RoadCase{"OneHead_Cfg0_360x360_6C_P1_Feather", 1, 0, 360, 360, 6, 0, false, 1, 247, true, 0},
        RoadCase{"Cfg2_360x360_6C_P1", 2, 2, 360, 360, 6, 0, false, 1, 249},
        RoadCase{"Cfg2_360x360_6C_P1_Feather2_Bidi", 2, 2, 360, 360, 6, 0, false, 1, 250, true, 2, 0, 0, -1, false,
                 11},
        // Four colours on the default two-head machine in every plain mode,
        // both directions, every soften mode, with the board's record read
        // at the job start.
        RoadCase{"Cfg0_720x720_4C_P4_Bidi", 2, 0, 720, 720, 4, 0, false, 4, 301, true, 3, 0, 0, -1, false, 11},
        RoadCase{"Cfg0_360x720_4C_Feather_Bidi", 2, 0, 360, 720, 4, 0, false, 2, 302, true, 0, 0, 0, -1, false, 11},
        RoadCase{"Cfg0_720x720_4C_Soft1_NeverRead_Bidi", 2, 0, 720, 720, 4, 0, false, 4, 303, true, 1, 0, 0, -1,
                 false, 11, true},
        RoadCase{"Cfg0_360x720_4C_HighPass_Soft2", 2, 0, 360, 720, 4, 1, false, 4, 304, true, 2},
        RoadCase{"Cfg0_720x720_6C_Soft1_NeverRead_Bidi", 2, 0, 720, 720, 6, 0, false, 4, 305, true, 1, 0, 0, -1,
                 false, 11, true},
        RoadCase{"OneHead_Cfg0_360x720_6C_P2_Soft1_NeverRead", 1, 0, 360, 720, 6, 0, false, 2, 306, true, 1, 0, 0, -1,
                 false, 10, true},
        RoadCase{"OneHead_Cfg0_720x720_6C_P8_Soft2_Bidi", 1, 0, 720, 720, 6, 0, false, 8, 307, true, 2, 0, 0, -1,
                 false, 11},
        // White and four colours (configuration 1): four colours, and with
        // white and varnish.
        RoadCase{"Cfg1_360x720_4C_Bidi", 2, 1, 360, 720, 4, 0, false, 4, 309, true, 3, 0, 0, -1, false, 11},
        RoadCase{"Cfg1_360x720_6C_Feather", 2, 1, 360, 720, 6, 0, false, 4, 310, true, 0},
        RoadCase{"Cfg1_720x720_6C_Soft2_Bidi", 2, 1, 720, 720, 6, 0, false, 8, 311, true, 2, 0, 0, -1, false, 11},
        RoadCase{"OneHead_Cfg10_720x720_4C_Soft1_NeverRead_Bidi", 1, 10, 720, 720, 4, 0, false, 8, 308, true, 1, 0,
                 0, -1, true, 11, true}),
    [](const ::testing::TestParamInfo<RoadCase>& i) { return std::string(i.param.name); });

}  // namespace
