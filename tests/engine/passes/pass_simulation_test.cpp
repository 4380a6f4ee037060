// Whole synthetic jobs through the dispatcher: every dot of the image must
// land in exactly one pass, no dot may be invented, and the paper feed must
// keep every nozzle row over the image row it prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/pass_geometry.h"
#include "tests/engine/passes/pass_test_util.h"

namespace {

using passtest::PassBuffers;
using passtest::StripModel;

enum class Feather { None, Ramps, Periodic };

struct SimCase {
  uint8_t mode;
  uint8_t pass;
  uint32_t nozzledpi;
  uint32_t nozzles;
  uint32_t bytes;
  uint8_t colors;
  Feather feather;
  uint32_t softWid;
  bool random;
};

std::string SimName(const testing::TestParamInfo<SimCase>& i) {
  const SimCase& c = i.param;
  const char* f = c.feather == Feather::None ? "Mode3" : c.feather == Feather::Ramps ? "Ramps" : "Periodic";
  return "M" + std::to_string(c.mode) + "P" + std::to_string(c.pass) + "N" + std::to_string(c.nozzles) + "D" +
         std::to_string(c.nozzledpi) + "B" + std::to_string(c.bytes) + "C" + std::to_string(c.colors) + f +
         "W" + std::to_string(c.softWid) + (c.random ? "Random" : "Ones");
}

class PassSimulation : public testing::TestWithParam<SimCase> {};

// Each pass runs through the dispatcher and is checked as it happens. The image row under nozzle
// row 0 must stay fixed against the paper, every printed dot must equal its source dot, rows below
// Z must stay blank, and each buffer past its written part must keep its sentinel. At the end,
// each inked plane-0 dot must have printed exactly once.
TEST_P(PassSimulation, EveryDotPrintsExactlyOnceAndTheFeedFollowsTheOffsets) {
  const SimCase c = GetParam();
  const bool onePass = c.pass == 1;
  const uint32_t P = c.pass;
  // Example: P = 4 gives r = 2, so neighbouring image rows fall to different passes; a one-pass
  // job keeps r = 1.
  const uint32_t r = onePass ? 1 : P / 2;  // interleave: two passes per image row
  const uint32_t N = c.nozzles;
  // Example: N = 180 and P = 4 give S = 360.
  const uint32_t S = N * r;  // lines under the head
  std::mt19937 rng(P * 1000 + N + c.softWid);

  uint32_t h = 0;  // feather rows
  // Without feathering each pass takes N / P nozzle rows, e.g. 180 / 4 = 45.
  uint32_t d = N / P;
  std::vector<uint8_t> rampIn, rampOut, table;
  if (c.feather == Feather::Ramps) {
    // h is N / 4 rounded down to even: N = 180 gives h = 44 and d = (180 - 44) / 4 = 34.
    h = (N / 4) & ~1u;
    d = (N - h) / P;
    rampIn.resize(static_cast<size_t>(h) * c.softWid);
    rampOut.resize(rampIn.size());
    for (size_t i = 0; i < rampIn.size(); ++i) {
      uint8_t b = 0;
      // Each byte holds four 2-bit cells, each fully on (3) or off at random; rampOut is the
      // bitwise complement, so the two ramps together hold each cell exactly once.
      for (int k = 0; k < 4; ++k) b = static_cast<uint8_t>(b << 2 | ((rng() & 1) ? 3 : 0));
      rampIn[i] = b;
      rampOut[i] = static_cast<uint8_t>(~b);
    }
  } else if (c.feather == Feather::Periodic) {
    // One mask over all nozzle rows, each cell on in exactly one row of
    // every class of rows that lie a whole cycle apart.
    d = N / (4 * P) ? N / (4 * P) : 1;
    // Example: N = 90 and P = 2 give d = 11, h = 68 and cycle = 22.
    h = N - P * d;
    const uint32_t cycle = N - h;
    table.assign(static_cast<size_t>(N) * c.softWid, 0);
    for (uint32_t cls = 0; cls < cycle; ++cls) {
      // members counts the rows cls, cls + cycle, ... below N: with N = 90 and cycle = 22, class 0
      // has (90 + 21) / 22 = 5 rows (0 to 88) and class 2 has 4 rows (2 to 68).
      const uint32_t members = (N - cls + cycle - 1) / cycle;
      for (uint32_t cell = 0; cell < c.softWid * 4; ++cell) {
        // One randomly chosen row of the class gets the cell; cell 0 sits in the top two bits of
        // byte 0.
        const uint32_t row = cls + cycle * (rng() % members);
        table[static_cast<size_t>(row) * c.softWid + cell / 4] |= static_cast<uint8_t>(3u << (6 - 2 * (cell % 4)));
      }
    }
  }
  // The dispatcher reads these globals during Dispatch, so they are set before the first pass; the
  // vectors must outlive the loop.
  g_SoftWid = c.softWid;
  g_SoftenRampIn = rampIn.empty() ? nullptr : rampIn.data();
  g_SoftenRampOut = rampOut.empty() ? nullptr : rampOut.data();
  g_softenlines = c.feather == Feather::None ? 40 : h;  // ignored in soften mode 3

  // Example: 180 nozzles, P = 4, no feathering: L = 45 x 2 = 90.
  const uint32_t L = d * r;  // lines collected per pass
  const uint32_t H = 3 * S / 2 + 7;
  // Enough passes to carry the head past the blank lead, the H image rows and beyond: S = 360, L =
  // 90, P = 4 give 1267 / 90 + 10 = 24.
  const uint32_t passes = (H + 2 * S) / L + 2 * P + 2;
  // S - L blank lead rows, so position p of pass k is image row p + k x L - (S - L); the tail
  // keeps Collect inside the strips for every pass.
  StripModel strips(c.colors, c.bytes, S - L, H, passes * L + S);
  strips.Fill(c.random, P + N);

  PassInfo info{};
  info.pass = c.pass;
  info.rowpasses = onePass ? 1 : 2;
  info.colors = c.colors;
  info.passsec = 1;
  info.bytesperline = c.bytes;
  info.linesperpass = L;
  info.nozzles = N;
  info.ydpi = r * c.nozzledpi;
  info.xdpi = 360;
  info.nozzledpi = c.nozzledpi;
  info.softendots = static_cast<uint16_t>(d);
  info.softenmode = c.feather == Feather::None ? 3 : 0;
  info.passmode = c.mode;
  // gPassSeq starts at 0, so after pass k it must read k + 1.
  gPassSeq = 0;
  passtest::SetSettings(0, 1);

  // V nozzle rows print; the Z below them must stay blank. Example: N = 90, P = 12, Ramps gives h
  // = 22, d = 5, V = 82, Z = 8.
  const uint32_t V = d * P + (c.feather == Feather::None ? 0 : h);
  const uint32_t Z = N - V;
  PassBuffers out(N * c.bytes);
  // One counter per 2-bit dot of plane 0 in each image row.
  std::vector<uint8_t> count(static_cast<size_t>(H) * c.bytes * 4, 0);
  int64_t feed = 0;  // paper advanced before the current pass
  int64_t anchor = 0;

  for (uint32_t k = 0; k < passes; ++k) {
    // L new strip rows join the line list before each pass, matching the shift at the loop's end.
    strips.Collect(L);
    info.lastlayer = 2;
    info.secondhalf = 0;
    out.Dispatch(table.empty() ? nullptr : table.data(), &info);
    ASSERT_EQ(gPassSeq, k + 1);

    // Nozzle row n reads line n x r + o of the pass; o as the cycle sets it.
    const int64_t o = onePass ? 0 : static_cast<int64_t>(P / 2 - 1) - static_cast<int64_t>((k % P) / 2);
    // Physical check: the image row under nozzle row 0 moves with the paper.
    const int64_t rowAtTop = o + static_cast<int64_t>(k) * L - feed;
    if (k == 0) anchor = rowAtTop;
    ASSERT_EQ(rowAtTop, anchor) << "pass " << k;
    feed += info.shiftdots;

    for (uint32_t j = 0; j < c.colors; ++j) {
      // Planes 0 to 3 go to buffers 3 to 0 (Y in buffer 3); planes 4 and up keep their index.
      const int b = j < 4 ? 3 - static_cast<int>(j) : static_cast<int>(j);
      const uint8_t* buf = out.p(b);
      for (uint32_t n = 0; n < N; ++n) {
        const uint8_t* row = buf + static_cast<size_t>(n) * c.bytes;
        const int64_t pos = onePass ? static_cast<int64_t>(n) : static_cast<int64_t>(n) * r + o;
        // Example: S = 360, L = 90, k = 0, n = 0, o = 1 gives a = 1 - 270 = -269, a blank lead
        // row, so any dot there fails.
        const int64_t a = pos + static_cast<int64_t>(k) * L - (S - L);
        for (uint32_t x = 0; x < c.bytes; ++x) {
          if (row[x] == 0) continue;
          ASSERT_GE(n, onePass ? 0u : Z) << "blank row printed, pass " << k;
          ASSERT_TRUE(a >= 0 && a < H) << "dot invented outside the image, pass " << k << " row " << n;
          const uint8_t src = strips.Row(j, static_cast<uint32_t>(a))[x];
          // Dots are compared cell by cell, so a pass may print a subset of a byte's dots but
          // never alter one.
          for (int q = 0; q < 4; ++q) {
            const int sh = 6 - 2 * q;
            const uint8_t v = (row[x] >> sh) & 3;
            if (v == 0) continue;
            ASSERT_EQ(v, (src >> sh) & 3) << "dot changed, pass " << k << " row " << n;
            if (j == 0) ++count[(static_cast<size_t>(a) * c.bytes + x) * 4 + q];
          }
        }
      }
    }
    // Used buffers may only be written in their first N x bytes; unused ones must keep the
    // sentinel from byte 0.
    for (int b = 0; b < 8; ++b) {
      const bool used = (b < 4 && 3 - b < c.colors) || (b >= 4 && b < c.colors);
      ASSERT_TRUE(out.Untouched(b, used ? N * c.bytes : 0)) << "buffer " << b;
    }
    // Moves the line list on by the L rows collected, so position 0 of the next pass is L image
    // rows further.
    Zorn_ShiftLineIndex(L);
  }

  // Plane 0 (Y) is checked dot by dot for coverage.
  for (uint32_t a = 0; a < H; ++a) {
    const uint8_t* src = strips.Row(0, a);
    for (uint32_t x = 0; x < c.bytes; ++x)
      for (int q = 0; q < 4; ++q) {
        const bool inked = ((src[x] >> (6 - 2 * q)) & 3) != 0;
        // Zero count for blank source dots, so nothing is invented; one for inked dots, so none is
        // lost or doubled.
        ASSERT_EQ(count[(static_cast<size_t>(a) * c.bytes + x) * 4 + q], inked ? 1 : 0)
            << "image row " << a << " byte " << x << " dot " << q;
      }
  }
}

// Four cases for each pass count, two more up to 8 passes, then three extra jobs, two of them
// one-pass.
std::vector<SimCase> SimCases() {
  std::vector<SimCase> v;
  const uint8_t passes[] = {2, 4, 6, 8, 12, 16};
  for (uint8_t p : passes) {
    v.push_back({2, p, 180, 180, 136, 4, Feather::None, 128, false});
    v.push_back({2, p, 180, 180, 300, 8, Feather::Ramps, 45, true});
    v.push_back({0, p, 180, 90, 200, 6, Feather::Ramps, 900, false});
    v.push_back({2, p, 180, 90, 136, 5, Feather::Periodic, 200, true});
    if (p <= 8) {
      v.push_back({0, p, 360, 360, 136, 4, Feather::Ramps, 50, true});
      v.push_back({2, p, 360, 360, 136, 7, Feather::None, 128, true});
    }
  }
  v.push_back({2, 4, 360, 360, 130, 4, Feather::Periodic, 200, false});
  v.push_back({0, 1, 360, 360, 136, 6, Feather::None, 128, true});
  v.push_back({0, 1, 180, 180, 100, 4, Feather::None, 128, false});
  return v;
}

// SimName gives each instance a name built from all its fields.
INSTANTIATE_TEST_SUITE_P(Jobs, PassSimulation, testing::ValuesIn(SimCases()), SimName);

}  // namespace
