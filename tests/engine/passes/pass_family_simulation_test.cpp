// Whole synthetic jobs through every interleaving pass process: for each
// call of each pass the test knows (from the process's cycle) which line
// phase and which dots the call prints, checks that the paper feed keeps
// every head's rows over those lines, that no dot is invented or changed,
// that each process writes only its rows and channels (sentinel-filled
// buffers), and that every dot of the image prints exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_2head.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "tests/engine/passes/pass_test_util.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_job.h"

namespace {

using passtest::PassBuffers;

enum class Layout { Plain, Four, White };
enum Dots { kAll = 0, kEven = 1, kOdd = 2 };

struct Call {
  int64_t phase;
  int dots;
};

using PhaseFn = Call (*)(uint32_t P, uint32_t seq, int call);

struct FamilyCase {
  const char* name;
  uint8_t mode;
  uint8_t pass;
  uint32_t ydpi, nozzledpi, nozzles, bytes;
  uint8_t colors;
  uint8_t config;
  const char* process;  // the process the dispatcher must choose (nullptr: run `run8`/`run10`)
  PassProcess8 run8;
  PassProcess10 run10;
  Layout layout;
  int calls;
  bool split;
  PhaseFn phase;
  uint32_t feather;   // feather rows of the soften table (0: all on)
  bool coverage;      // every dot exactly once
  bool twoPassMasks;  // the process masks with the ramps as well (ramp pointers into the table)
};

// Phase formulas of the cycles, as the processes' own descriptions give them.
Call TrueOnePass(uint32_t P, uint32_t s, int) { return {static_cast<int64_t>(s % P <= 7 ? s % P : 0), kAll}; }
Call HighResPhase(uint32_t P, uint32_t s, int) { return {static_cast<int64_t>(P - 1 - s % P), kAll}; }
Call HighSpeedDown(uint32_t P, uint32_t s, int) {
  const uint32_t k = P / 2;
  return {static_cast<int64_t>(k - 1 - s % k), s % P >= k ? kOdd : kEven};
}
Call HighSpeedUp(uint32_t P, uint32_t s, int) {
  const uint32_t k = P / 2;
  return {static_cast<int64_t>(s % k), s % P >= k ? kOdd : kEven};
}
Call HighSpeedOld(uint32_t P, uint32_t s, int) { return {static_cast<int64_t>((s % P) / 2), (s & 1) ? kOdd : kEven}; }
Call XdpiNormal(uint32_t P, uint32_t s, int call) { return {static_cast<int64_t>(s % P), call ? kOdd : kEven}; }
Call XdpiDx5(uint32_t P, uint32_t s, int call) {
  return {static_cast<int64_t>((s % P) / 2 + (call ? 0 : P / 2)), (s & 1) ? kOdd : kEven};
}
Call YdpiUpperFirst(uint32_t P, uint32_t s, int call) {
  return {static_cast<int64_t>(2 * P - 1 - 2 * (s % P) - (call ? 1 : 0)), kAll};
}
Call YdpiLowerFirst(uint32_t P, uint32_t s, int call) {
  return {static_cast<int64_t>(2 * P - 2 - 2 * (s % P) + (call ? 1 : 0)), kAll};
}
Call TwoPass(uint32_t P, uint32_t s, int) {
  return {static_cast<int64_t>(P / 2 - 1) - static_cast<int64_t>((s % P) / 2), kAll};
}
// More than two passes per row: pairs walk the r phases once per share.
template <uint32_t R>
Call TwoPassShared(uint32_t, uint32_t s, int) {
  return {static_cast<int64_t>(R - 1) - static_cast<int64_t>((s / 2) % R), kAll};
}
Call Skip(uint32_t P, uint32_t s, int) {
  return {static_cast<int64_t>((s / 2) % (P / 4)), s % P < P / 2 ? kEven : kOdd};
}
Call HighYdpiHighPass(uint32_t P, uint32_t s, int call) {
  return {static_cast<int64_t>((s / 2) % (P / 2) + (call ? 0 : P / 2)), kAll};
}

// How a simulated job prints: the process the dispatcher must choose (or
// the routine to run), what it writes and in which cycle.
struct JobRun {
  const char* process;  // nullptr: run `run8`/`run10`
  PassProcess8 run8;
  PassProcess10 run10;
  Layout layout;
  int calls;
  bool split;
  PhaseFn phase;
  bool coverage;  // every dot exactly once
  // The line input offers row descriptions around each pass (as for a
  // format that reads them); the rows a process describes are formed into
  // the buffers before the checks, so they must be the rows it would write.
  bool described = false;
};

// Runs a whole job through the passes `info` and `table` describe (the
// settings are the caller's) and checks feed, rows, channels and dots.
void Simulate(const JobRun& c, PassInfo info, uint8_t* table);

class FamilySimulation : public testing::TestWithParam<FamilyCase> {};

void SimulateFamily(const FamilyCase& c, bool described);

TEST_P(FamilySimulation, EveryDotOnceOnlyItsRowsAndChannelsAndTheFeedFollowsThePhases) {
  SimulateFamily(GetParam(), false);
}

TEST_P(FamilySimulation, DescribedRowsFormTheRowsTheProcessWrites) { SimulateFamily(GetParam(), true); }

void SimulateFamily(const FamilyCase& c, bool described) {
  const uint32_t P = c.pass, N = c.nozzles, B = c.bytes;
  const uint32_t r = c.ydpi / c.nozzledpi;
  std::mt19937 rng(P * 7919 + N + B);

  // Soften table: blank rows, ramp-in, full rows, ramp-out (the complement
  // of the ramp-in rows), as the job's table builder lays it out.
  const uint32_t W = 64;
  const uint32_t h = c.feather;
  const uint32_t d = (N - h) / P;
  const uint32_t sec0 = N - (d * P + h);
  std::vector<uint8_t> table(static_cast<size_t>(N) * W, 0);
  for (uint32_t k = 0; k < h; ++k)
    for (uint32_t x = 0; x < W; ++x) {
      uint8_t b = 0;
      for (int q = 0; q < 4; ++q) b = static_cast<uint8_t>(b << 2 | ((rng() & 1) ? 3 : 0));
      table[(sec0 + k) * W + x] = b;
      table[(N - h + k) * W + x] = static_cast<uint8_t>(~b);
    }
  for (uint32_t n = sec0 + h; n < N - h; ++n)
    for (uint32_t x = 0; x < W; ++x) table[n * W + x] = 0xFF;
  g_SoftWid = W;
  g_softenlines = h;
  g_SoftenRampIn = table.data() + sec0 * W;
  g_SoftenRampOut = table.data() + (N - h) * W;

  PassInfo info{};
  info.pass = c.pass;
  info.rowpasses = static_cast<uint8_t>(P == 1 ? 1 : P / r / (c.mode == 1 ? 2 : 1));
  info.colors = c.colors;
  info.passsec = 1;
  info.bytesperline = B;
  info.linesperpass = d * r;
  info.nozzles = N;
  info.ydpi = c.ydpi;
  info.nozzledpi = c.nozzledpi;
  info.softendots = static_cast<uint16_t>(d);
  info.softenmode = 0;
  info.passmode = c.mode;
  passtest::SetSettings(c.config, 1);
  passtest::JobSettingsInto(info);
  Simulate({c.process, c.run8, c.run10, c.layout, c.calls, c.split, c.phase, c.coverage, described}, info,
           table.data());
}

void Simulate(const JobRun& c, PassInfo info, uint8_t* table) {
  const uint32_t P = info.pass, N = info.nozzles, B = info.bytesperline;
  const uint32_t r = info.ydpi / info.nozzledpi;
  const uint32_t srcBytes = c.split ? 2 * B : B;
  const uint8_t colors = info.colors, mode = info.passmode;
  std::mt19937 rng(P * 7919 + N + B);

  struct Withdraw {
    ~Withdraw() { passrows::WithdrawRowSources(); }
  } withdraw;
  const uint32_t Lpp = info.linesperpass;  // lines collected per pass
  ASSERT_GT(Lpp, 0u) << "a pass that takes no new line";
  const uint32_t S = N * r;
  const uint32_t H = 3 * S / 2 + 7;
  const uint32_t passes = (H + 2 * S) / (Lpp ? Lpp : 1) + 2 * P + 2;
  const uint32_t lead = S;
  const uint32_t rows = lead + H + passes * Lpp + 2 * S;
  std::vector<uint8_t> strips[2][8];
  // The two strip sets hold distinct data with the same inked dots: the
  // second set has the sizes 1 and 2 swapped, so a process reading the wrong
  // set changes dots while the coverage below stays set-independent.
  std::vector<uint8_t> images[2];
  images[0].resize(static_cast<size_t>(H) * srcBytes * 8);
  for (auto& v : images[0]) v = static_cast<uint8_t>(rng());
  images[1] = images[0];
  for (auto& v : images[1]) {
    uint8_t w = 0;
    for (int q = 0; q < 4; ++q) {
      const uint8_t d = (v >> (2 * q)) & 3;
      w = static_cast<uint8_t>(w | (d == 1 ? 2 : d == 2 ? 1 : d) << (2 * q));
    }
    v = w;
  }
  for (int set = 0; set < 2; ++set)
    for (uint32_t j = 0; j < 8; ++j) {
      strips[set][j].assign(j < colors ? static_cast<size_t>(rows) * srcBytes : 0, 0);
      if (j < colors)
        for (uint32_t a = 0; a < H; ++a)
          std::memcpy(&strips[set][j][(lead + a) * srcBytes],
                      &images[set][(static_cast<size_t>(j) * H + a) * srcBytes], srcBytes);
      (set ? pSrc2 : pSrc)[j] = j < colors ? strips[set][j].data() : nullptr;
    }
  gStripRowBytes = srcBytes;
  gStripRows = rows;
  Zorn_InitLineIndex(lead - Lpp);
  uint32_t nextRow = lead - Lpp;
  auto src = [&](int set, uint32_t plane, int64_t a) -> const uint8_t* {
    return &images[set][(static_cast<size_t>(plane) * H + static_cast<size_t>(a)) * srcBytes];
  };
  // The two-head modes (5, 6, 9) print their first call from the second set.
  auto setOf = [&](int call) { return (mode == 5 || mode == 6 || mode == 9) && call == 0 ? 1 : 0; };

  // One-pass output buffers of the skip path.
  std::vector<uint8_t> outBufs[8];
  uint8_t** outPtrs[8] = {&gPassOutBuf_K, &gPassOutBuf_C, &gPassOutBuf_M, &gPassOutBuf_Y,
                          &gPassOutBuf_LC, &gPassOutBuf_LM, &gPassOutBuf_W, &gPassOutBuf_V};
  for (int b = 0; b < 8; ++b) {
    outBufs[b].assign(static_cast<size_t>(N) * B, 0);
    *outPtrs[b] = outBufs[b].data();
  }
  gPassOutBufBytes = N * B;

  gPassSeq = 0;
  if (c.process != nullptr) {
    ASSERT_STREQ(Zorn_SelectPassProcess(&info).name, c.process);
  }

  // Outputs: buffer -> expected bytes from the sources.
  gImageByteFirst = 0;
  gImageByteWidth = B;
  const uint8_t outputs = c.layout == Layout::Four    ? 0x3F
                          : c.layout == Layout::White ? static_cast<uint8_t>(0x3F | (colors > 4 ? 0x40 : 0) |
                                                                               (colors > 5 ? 0x80 : 0))
                                                      : [&] {
                                                          uint8_t m = 0;
                                                          for (uint32_t j = 0; j < colors; ++j)
                                                            m |= static_cast<uint8_t>(1u << (j < 4 ? 3 - j : j));
                                                          return m;
                                                        }();
  // Buffer b's byte from the eight planes' bytes (before masking).
  auto expectByte = [&](int b, const uint8_t* p) -> uint8_t {
    const uint8_t Ys = p[0], Ms = p[1], Cs = p[2], Ks = p[3];
    if (c.layout == Layout::Plain) return p[b < 4 ? 3 - b : b];
    switch (b) {
      case 0: return Ks;
      case 4: return LightDotTable[Cs];
      case 5: return LightDotTable[Ms];
      case 6: return c.layout == Layout::White ? p[4] : 0;
      case 7: return c.layout == Layout::White ? p[5] : 0;
      default: {
        const uint8_t plain = b == 1 ? Cs : b == 2 ? Ms : Ys;
        return c.layout == Layout::Four ? static_cast<uint8_t>(plain | CompositeBlackTable[Ks]) : plain;
      }
    }
  };

  PassBuffers out(static_cast<uint32_t>(c.calls) * N * B);
  PassBuffers written(out.size);  // the rows as written, where they are also described
  uint32_t describedRows = 0;     // buffer calls described
  const size_t dotsPerBuffer = static_cast<size_t>(H) * srcBytes * 4;
  std::vector<uint8_t> count(8 * dotsPerBuffer, 0);  // by buffer and image dot
  int64_t feed = 0;
  int64_t anchor[2] = {0, 0};
  std::vector<uint8_t> expect[8];
  for (auto& e : expect) e.resize(B);
  std::vector<uint8_t> split[8];
  for (auto& e : split) e.resize(B);

  for (uint32_t k = 0; k < passes; ++k) {
    for (uint32_t i = 0; i < Lpp; ++i) Zorn_AddLineIndex(nextRow++);
    for (int call = 0; call < c.calls; ++call) {
      const uint32_t seq = gPassSeq;
      info.lastlayer = 2;
      info.secondhalf = static_cast<uint8_t>(call);
      auto run = [&](PassBuffers& into) {
        gPassBlankFlag = 0;
        if (c.process != nullptr) {
          into.Dispatch(table, &info);
        } else {
          if (c.run8) c.run8(into.p(0), into.p(1), into.p(2), into.p(3), into.p(4), into.p(5), table, &info);
          if (c.run10)
            c.run10(into.p(0), into.p(1), into.p(2), into.p(3), into.p(4), into.p(5), into.p(6), into.p(7), table,
                    &info);
          if (c.calls == 1 || call == 1) ++gPassSeq;
        }
      };
      if (!c.described) {
        run(out);
      } else {
        // The call as written, then again with the rows offered for
        // description: the described rows, formed, are the written ones.
        // The dot counts of the call as well: the process that counts
        // takes them from described rows' lines through their masks.
        uint32_t counted[3][8][4];
        const PassInfo before = info;
        std::memcpy(counted[0], gDotSizeCount, sizeof gDotSizeCount);
        run(written);
        std::memcpy(counted[1], gDotSizeCount, sizeof gDotSizeCount);
        info = before;
        gPassSeq = seq;
        passrows::OfferRowSources(out.size, B, true);  // whole rows too
        run(out);
        std::memcpy(counted[2], gDotSizeCount, sizeof gDotSizeCount);
        for (int j = 0; j < 8; ++j)
          for (int q = 0; q < 4; ++q)
            ASSERT_EQ(counted[2][j][q] - counted[1][j][q], counted[1][j][q] - counted[0][j][q])
                << "dot count of plane " << j << " size " << q << ", pass " << k << " call " << call;
        for (int b = 0; b < 8; ++b)
          if (const passrows::RowSource* s = passrows::RowSourceOf(out.p(b))) {
            ++describedRows;
            for (uint32_t n = call * N; n < (call + 1) * N; ++n)
              passrows::FormRowPart(out.p(b) + static_cast<size_t>(n) * B, s->row[n], 0, B);
          }
        passrows::WithdrawRowSources();
        for (int b = 0; b < 8; ++b) {
          if ((outputs >> b) & 1) {
            ASSERT_TRUE(std::equal(out.p(b) + static_cast<size_t>(call) * N * B,
                                   out.p(b) + static_cast<size_t>(call + 1) * N * B,
                                   written.p(b) + static_cast<size_t>(call) * N * B))
                << "buffer " << b << " pass " << k << " call " << call;
          }
        }
      }
      const Call ph = c.phase(P, seq, call);
      // The rows of this call's head stay over the lines it prints.
      const int64_t rowAtTop = ph.phase + static_cast<int64_t>(k) * Lpp - feed;
      if (k == 0) anchor[call] = rowAtTop;
      ASSERT_EQ(rowAtTop, anchor[call]) << "pass " << k << " call " << call;
      if (gPassBlankFlag) continue;  // a skipped pass prints nothing

      for (uint32_t n = 0; n < N; ++n) {
        const int64_t a = static_cast<int64_t>(n) * r + ph.phase + static_cast<int64_t>(k) * Lpp - lead;
        const bool inImage = a >= 0 && a < H;
        // Expected bytes of each buffer before masking.
        for (uint32_t j = 0; j < 8; ++j) {
          if (j >= colors || !inImage) {
            std::fill(split[j].begin(), split[j].end(), 0);
            continue;
          }
          const uint8_t* s = src(setOf(call), j, a);
          for (uint32_t x = 0; x < B; ++x)
            split[j][x] = ph.dots == kAll ? s[x]
                                          : (ph.dots == kEven ? gEvenDotTable : gOddDotTable)[s[2 * x] |
                                                                                                      s[2 * x + 1] << 8];
        }
        for (uint32_t x = 0; x < B; ++x) {
          uint8_t p[8];
          for (int j = 0; j < 8; ++j) p[j] = split[j][x];
          for (int b = 0; b < 8; ++b) expect[b][x] = expectByte(b, p);
        }
        for (int b = 0; b < 8; ++b) {
          if (!((outputs >> b) & 1)) continue;
          const uint8_t* row = out.p(b) + (static_cast<size_t>(call) * N + n) * B;
          for (uint32_t x = 0; x < B; ++x) {
            if (row[x] == 0) continue;
            ASSERT_TRUE(inImage) << "dot invented outside the image, pass " << k << " row " << n << " buffer " << b;
            for (int q = 0; q < 4; ++q) {
              const int sh = 6 - 2 * q;
              const uint8_t v = (row[x] >> sh) & 3;
              if (v == 0) continue;
              ASSERT_EQ(v, (expect[b][x] >> sh) & 3) << "dot changed, pass " << k << " row " << n << " buffer " << b;
              const size_t dot = ph.dots == kAll ? 4 * x + q : 8 * x + 2 * q + (ph.dots == kOdd ? 1 : 0);
              ++count[static_cast<size_t>(b) * dotsPerBuffer + static_cast<size_t>(a) * srcBytes * 4 + dot];
            }
          }
        }
      }
    }
    for (int b = 0; b < 8; ++b)
      ASSERT_TRUE(out.Untouched(b, ((outputs >> b) & 1) ? static_cast<size_t>(c.calls) * N * B : 0))
          << "buffer " << b << " pass " << k;
    Zorn_ShiftLineIndex(Lpp);
    feed += info.shiftdots;
  }

  // The processes after which only the format reads the rows describe
  // their split rows, the pair-sharing ones and the counting one their
  // whole rows.
  static const char* const kDescribing[] = {
      "Zorn_HighResolutionTrue1PassProcess_Normal",
      "Zorn_HighSpeedTrue1PassProcess_Normal", "Zorn_HighSpeedTrue1PassProcess_White",
      "Zorn_HighXDPIResolution1PassProcess_Normal", "Zorn_HighXDPIResolution1PassProcess_Table_DX5",
      "Zorn_HighResolutionTrue2PassProcess", "Zorn_High_YDPI_High_PassProcess"};
  if (c.described && c.process != nullptr) {
    for (const char* name : kDescribing) {
      if (std::string(name) == c.process) {
        EXPECT_GT(describedRows, 0u) << "the rows were written, not described";
      }
    }
  }

  // Every output buffer: each dot its planes ink prints exactly once (the
  // sets ink the same dots; the light channels of the converted layouts
  // follow the dot sizes, which differ between the sets, so those two are
  // checked dot by dot above only).
  if (!c.coverage) return;
  for (int b = 0; b < 8; ++b) {
    if (!((outputs >> b) & 1)) continue;
    if (c.layout != Layout::Plain && (b == 4 || b == 5)) continue;
    for (uint32_t a = 0; a < H; ++a)
      for (uint32_t x = 0; x < srcBytes; ++x) {
        uint8_t p[8];
        for (uint32_t j = 0; j < 8; ++j) p[j] = j < colors ? src(0, j, a)[x] : 0;
        const uint8_t want = expectByte(b, p);
        for (int q = 0; q < 4; ++q) {
          const bool inked = ((want >> (6 - 2 * q)) & 3) != 0;
          ASSERT_EQ(count[static_cast<size_t>(b) * dotsPerBuffer + (static_cast<size_t>(a) * srcBytes + x) * 4 + q],
                    inked ? 1 : 0)
              << "buffer " << b << " image row " << a << " byte " << x << " dot " << q;
        }
      }
  }
}

std::string FamilyName(const testing::TestParamInfo<FamilyCase>& i) { return i.param.name; }

std::vector<FamilyCase> FamilyCases() {
  const Layout Pl = Layout::Plain, Fo = Layout::Four, Wh = Layout::White;
  std::vector<FamilyCase> v = {
      // Print mode 0, one pass per row: the phase walks P - 1 .. 0.
      {"HighResNormal720on360P2", 0, 2, 720, 360, 120, 40, 6, 0, "Zorn_HighResolutionTrue1PassProcess_Normal",
       nullptr, nullptr, Pl, 1, false, HighResPhase, 20, true, false},
      {"HighResNormal1440on360P4C8", 0, 4, 1440, 360, 120, 40, 8, 2, "Zorn_HighResolutionTrue1PassProcess_Normal",
       nullptr, nullptr, Pl, 1, false, HighResPhase, 16, true, false},
      {"HighResNormal1080on360P3", 0, 3, 1080, 360, 90, 30, 5, 0, "Zorn_HighResolutionTrue1PassProcess_Normal",
       nullptr, nullptr, Pl, 1, false, HighResPhase, 12, true, false},
      {"HighResDX5C4", 0, 4, 720, 180, 90, 30, 4, 1, "Zorn_HighResolutionTrue1PassProcess_DX5", nullptr, nullptr,
       Pl, 1, false, HighResPhase, 10, true, false},
      {"HighResDX5C6", 0, 2, 720, 360, 100, 30, 6, 1, "Zorn_HighResolutionTrue1PassProcess_DX5", nullptr, nullptr,
       Pl, 1, false, HighResPhase, 20, true, false},
      {"HighResTable", 0, 8, 1440, 180, 90, 30, 4, 0, "Zorn_HighResolutionTrue1PassProcess_Table", nullptr, nullptr,
       Fo, 1, false, HighResPhase, 10, true, false},
      {"HighResTableWindow", 0, 2, 720, 360, 100, 30, 4, 0, nullptr,
       Zorn_HighResolutionTrue1PassProcess_TableWindow, nullptr, Fo, 1, false, HighResPhase, 20, true, false},
      {"HighResWhite", 0, 2, 720, 360, 100, 30, 6, 0, nullptr, nullptr, Zorn_HighResolutionTrue1PassProcess_White,
       Wh, 1, false, HighResPhase, 20, true, false},
      // Print mode 1: half the dots per pass, even then odd.
      {"HighSpeedNormal720P4", 1, 4, 720, 360, 100, 25, 6, 0, "Zorn_HighSpeedTrue1PassProcess_Normal", nullptr,
       nullptr, Pl, 1, true, HighSpeedDown, 20, true, false},
      {"HighSpeedNormal720on180P8C8", 1, 8, 720, 180, 96, 25, 8, 2, "Zorn_HighSpeedTrue1PassProcess_Normal",
       nullptr, nullptr, Pl, 1, true, HighSpeedDown, 16, true, false},
      {"HighSpeedTable", 1, 4, 720, 360, 100, 25, 4, 0, "Zorn_HighSpeedTrue1PassProcess_Table", nullptr, nullptr,
       Fo, 1, true, HighSpeedDown, 20, true, false},
      {"HighSpeedWhite", 1, 8, 1440, 360, 96, 25, 6, 1, "Zorn_HighSpeedTrue1PassProcess_White", nullptr, nullptr,
       Pl, 1, true, HighSpeedUp, 16, true, false},
      {"HighSpeedTableWindow", 1, 4, 720, 360, 100, 25, 4, 0, nullptr, Zorn_HighSpeedTrue1PassProcess_TableWindow,
       nullptr, Fo, 1, true, HighSpeedDown, 20, true, false},
      {"HighSpeedTableWhite", 1, 4, 720, 360, 100, 25, 6, 0, nullptr, nullptr,
       Zorn_HighSpeedTrue1PassProcess_TableWhite, Wh, 1, true, HighSpeedDown, 20, true, false},
      {"HighSpeedOlder", 1, 8, 1440, 360, 96, 25, 6, 0, nullptr, Zorn_HighSpeedTrue1PassProcess, nullptr, Pl, 1,
       true, HighSpeedOld, 16, true, false},
      {"HighSpeedTav", 1, 4, 720, 360, 100, 25, 6, 0, nullptr, Zorn_HighSpeedTrue1PassProcess_Tav, nullptr, Pl, 1,
       true, HighSpeedDown, 20, true, false},
      // Print mode 5: two heads, even dots from the second set, odd from the main set.
      {"XdpiNormal720P2", 5, 2, 720, 360, 100, 25, 6, 0, "Zorn_HighXDPIResolution1PassProcess_Normal", nullptr,
       nullptr, Pl, 2, true, XdpiNormal, 20, true, false},
      {"XdpiNormal720on180P4", 5, 4, 720, 180, 96, 25, 5, 0, "Zorn_HighXDPIResolution1PassProcess_Normal", nullptr,
       nullptr, Pl, 2, true, XdpiNormal, 16, true, false},
      {"XdpiDx5P4", 5, 4, 1440, 360, 96, 25, 4, 0, "Zorn_HighXDPIResolution1PassProcess_Table_DX5", nullptr,
       nullptr, Pl, 2, true, XdpiDx5, 16, true, false},
      {"XdpiDx5P2", 5, 2, 720, 360, 100, 25, 4, 0, "Zorn_HighXDPIResolution1PassProcess_Table_DX5", nullptr,
       nullptr, Pl, 2, true, XdpiDx5, 20, true, false},
      {"XdpiTable", 5, 2, 720, 360, 100, 25, 4, 0, nullptr, Zorn_HighXDPIResolution1PassProcess_Table, nullptr, Fo,
       2, true, XdpiNormal, 20, true, false},
      {"XdpiTable180", 5, 4, 720, 180, 180, 25, 4, 0, nullptr, Zorn_HighXDPIResolution1PassProcess_Table180,
       nullptr, Fo, 2, true, XdpiNormal, 20, true, false},
      // Print mode 6: two heads on adjacent phases.
      {"YdpiNormal720on180P2", 6, 2, 720, 180, 100, 30, 6, 0, "Zorn_HighYDPIResolutionTrue1PassProcess", nullptr,
       nullptr, Pl, 2, false, YdpiUpperFirst, 20, true, false},
      {"YdpiNormal1440on360P2", 6, 2, 1440, 360, 100, 30, 5, 0, "Zorn_HighYDPIResolutionTrue1PassProcess",
       nullptr, nullptr, Pl, 2, false, YdpiUpperFirst, 20, true, false},
      {"YdpiNormal1440on180P4", 6, 4, 1440, 180, 96, 30, 6, 0, "Zorn_HighYDPIResolutionTrue1PassProcess", nullptr,
       nullptr, Pl, 2, false, YdpiUpperFirst, 16, true, false},
      {"YdpiDx5", 6, 2, 720, 180, 100, 30, 4, 0, "Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5", nullptr,
       nullptr, Pl, 2, false, YdpiLowerFirst, 20, true, false},
      {"YdpiTable", 6, 2, 720, 180, 100, 30, 4, 0, nullptr, Zorn_HighYDPIResolutionTrue1PassProcess_Table, nullptr,
       Fo, 2, false, YdpiUpperFirst, 20, true, false},
      {"YdpiTable180", 6, 2, 720, 180, 180, 30, 4, 0, nullptr, Zorn_HighYDPIResolutionTrue1PassProcess_Table180,
       nullptr, Fo, 2, false, YdpiUpperFirst, 20, true, false},
      // Print mode 0 with more than two passes per image row: the pairs
      // share each row out among themselves.
      {"TwoPass4on360at360", 0, 4, 360, 360, 120, 40, 4, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr,
       nullptr, Pl, 1, false, TwoPassShared<1>, 20, true, true},
      {"TwoPass4on360at360NoFeather", 0, 4, 360, 360, 120, 40, 4, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr,
       nullptr, Pl, 1, false, TwoPassShared<1>, 0, true, true},
      {"TwoPass8on720at360", 0, 8, 720, 360, 128, 40, 6, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr,
       nullptr, Pl, 1, false, TwoPassShared<2>, 16, true, true},
      {"TwoPass6on360at360", 0, 6, 360, 360, 120, 40, 4, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr,
       nullptr, Pl, 1, false, TwoPassShared<1>, 12, true, true},
      {"TwoPass12on540at180", 0, 12, 540, 180, 96, 40, 8, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr,
       nullptr, Pl, 1, false, TwoPassShared<3>, 24, true, true},
      {"TwoPassMode2P4", 2, 4, 720, 360, 100, 40, 7, 0, "Zorn_HighResolutionTrue2PassProcess", nullptr, nullptr,
       Pl, 1, false, TwoPass, 20, true, true},
      // Print mode 10: the skip path.
      {"SkipPath8", 10, 8, 720, 360, 96, 25, 6, 0, "Zorn_HighSpeedPassProcess_RW", nullptr, nullptr, Pl, 1, true,
       Skip, 16, true, true},
      {"SkipPath16", 10, 16, 1440, 360, 96, 25, 8, 0, "Zorn_HighSpeedPassProcess_RW", nullptr, nullptr, Pl, 1,
       true, Skip, 16, true, true},
      // Print mode 9: each head revisits its phase in the next physical
      // pass, d rows up, through the complementary mask row: every dot once.
      {"HighYdpiHighPass2", 9, 2, 720, 360, 100, 30, 4, 0, "Zorn_High_YDPI_High_PassProcess", nullptr, nullptr,
       Pl, 2, false, HighYdpiHighPass, 20, true, true},
      {"HighYdpiHighPass4", 9, 4, 1440, 360, 96, 30, 4, 0, "Zorn_High_YDPI_High_PassProcess", nullptr, nullptr,
       Pl, 2, false, HighYdpiHighPass, 16, true, true},
  };
  return v;
}

INSTANTIATE_TEST_SUITE_P(Processes, FamilySimulation, testing::ValuesIn(FamilyCases()), FamilyName);

// Jobs as the job start sets them up: the pass count the set-up fixes for
// the print mode, the soften height and table the settings give, and the
// process the dispatcher picks for them.
struct SetUpCase {
  const char* name;
  int32_t config;
  int heads;
  int32_t highPass;  // the print-mode setting: 1 selects the high-pass modes
  uint32_t xdpi, ydpi, colors, pass;
  uint8_t softType, softenMode;
  uint16_t softPercent;
};

// The cycle and layout of each process the dispatcher can pick.
JobRun RunOf(const std::string& process) {
  const Layout Pl = Layout::Plain, Fo = Layout::Four;
  struct Entry {
    const char* name;
    Layout layout;
    int calls;
    bool split;
    PhaseFn phase;
  };
  static const Entry kRuns[] = {
      {"ZornTrue1PassProcess", Pl, 1, false, TrueOnePass},
      {"Zorn_HighResolutionTrue1PassProcess_Normal", Pl, 1, false, HighResPhase},
      {"Zorn_HighResolutionTrue1PassProcess_DX5", Pl, 1, false, HighResPhase},
      {"Zorn_HighResolutionTrue1PassProcess_Table", Fo, 1, false, HighResPhase},
      {"Zorn_HighResolutionTrue2PassProcess", Pl, 1, false, TwoPass},
      {"Zorn_HighSpeedTrue1PassProcess_Normal", Pl, 1, true, HighSpeedDown},
      {"Zorn_HighSpeedTrue1PassProcess_Table", Fo, 1, true, HighSpeedDown},
      {"Zorn_HighSpeedTrue1PassProcess_White", Pl, 1, true, HighSpeedUp},
      {"Zorn_HighXDPIResolution1PassProcess_Normal", Pl, 2, true, XdpiNormal},
      {"Zorn_HighXDPIResolution1PassProcess_Table_DX5", Pl, 2, true, XdpiDx5},
      {"Zorn_HighYDPIResolutionTrue1PassProcess", Pl, 2, false, YdpiUpperFirst},
      {"Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5", Pl, 2, false, YdpiLowerFirst},
      {"Zorn_High_YDPI_High_PassProcess", Pl, 2, false, HighYdpiHighPass},
  };
  for (const Entry& e : kRuns)
    if (process == e.name) return {e.name, nullptr, nullptr, e.layout, e.calls, e.split, e.phase, true};
  return {};
}

// The job's format member prints every row the pass process leaves in the
// K, C, M and Y buffers on exactly one nozzle: each row of a plane carries
// one dot in a byte of its own (row r in byte r), so the dot column where a
// channel prints it names the row.
void ExpectFormatPrintsEveryRowOnce(uint32_t nozzles, int calls) {
  Zorn_SetupFormatInfo(&gJobProp, &UI_CurSetting);
  testjob::JobUsesSettingsAsTheyStand();
  FormatInfo fi = gFormatInfo;
  const uint32_t rows = nozzles * static_cast<uint32_t>(calls);
  const bool two = Zorn_GetHeadCount() == 2;
  const uint32_t base = !two && Zorn_GetHeadSel() == 1 ? 8 : 0;
  const uint32_t xdpi = gJobProp.XDPI;
  int32_t off[16];
  int32_t maxOff = 0;
  for (uint32_t ch = 0; ch < 16; ++ch) {
    off[ch] = Zorn_GetChanOffset(ch, xdpi, 0, &UI_CurSetting);
    maxOff = std::max(maxOff, off[ch]);
  }
  const uint32_t columnBytes = two ? 720 : 360;  // one dot column of the swath image
  fi.bytesperline = rows;
  fi.dir = 0;
  fi.layerpass = fi.wmulpass = fi.vmulpass = fi.gmulpass = 1;
  fi.swathsize = (static_cast<uint32_t>(maxOff) + 4 * rows + 64) * columnBytes;
  gSwathImageBytes = fi.swathsize;
  gPassBufBytes = rows * rows;
  // The channel each bit of a nozzle byte or word carries.
  int channelOfBit[16];
  for (int& ch : channelOfBit) ch = -1;
  for (uint32_t ch = 0; ch < 14; ++ch)
    if (two ? (ch & 7) < 6 : ch < 6) channelOfBit[two ? fi.chanbit[ch] : fi.chanbit[ch] & 7] = static_cast<int>(ch + base);
  const FormatProcessFn format = Zorn_SelectFormatProcess();
  ASSERT_NE(format, nullptr);
  std::vector<uint8_t> image(fi.swathsize);
  std::vector<std::vector<uint8_t>> bufs(8, std::vector<uint8_t>(gPassBufBytes));
  uint8_t* pass[8];
  for (int k = 0; k < 8; ++k) pass[k] = bufs[static_cast<size_t>(k)].data();
  for (int k = 0; k < 4; ++k) {
    for (auto& b : bufs) std::fill(b.begin(), b.end(), 0);
    for (uint32_t r = 0; r < rows; ++r) bufs[static_cast<size_t>(k)][size_t{r} * rows + r] = 0xC0;
    uint32_t start = 0, end = 0;
    format(pass, image.data(), &fi, &start, &end);
    std::vector<uint32_t> count(rows, 0);
    uint64_t stray = 0;
    // The swath image has the layout the board unpacks.
    simboard::ForEachDot(image, two ? 2 : 1, [&](uint32_t x, uint32_t, uint32_t b) {
      const int ch = channelOfBit[b];
      const int64_t at = ch < 0 ? -1 : int64_t{x} - off[ch];
      if (at < 0 || at % 4 != 0 || at / 4 >= rows) {
        ++stray;
        return;
      }
      ++count[static_cast<size_t>(at / 4)];
    });
    uint32_t never = 0, twice = 0;
    for (uint32_t n : count) never += n == 0, twice += n > 1;
    EXPECT_TRUE(never == 0 && twice == 0 && stray == 0)
        << "plane " << k << " of " << rows << " rows: " << never << " never printed, " << twice
        << " printed more than once, " << stray << " dots elsewhere";
  }
}

class SetUpSimulation : public testing::TestWithParam<SetUpCase> {};

TEST_P(SetUpSimulation, EveryDotOnceThroughTheJobsOwnPassSetUp) {
  const SetUpCase c = GetParam();
  testjob::Machine(c.config, c.highPass, c.heads);
  {
    SetupRecordGuard guard;
    UI_CurSetting.chantable[0] = static_cast<uint8_t>(c.softType << 6 | c.softenMode);
    UI_CurSetting.SoftPercent = c.softPercent;
  }
  gJobProp = testjob::Job(c.xdpi, c.ydpi, 4 * 2 * 26, 2 * 26, 100, c.colors, c.pass);
  gPrintSwath.XDPI = c.xdpi;
  gPrintSwath.YDPI = c.ydpi;
  gPrintSwath.Colors = c.colors;
  Zorn_SetJobPass(&UI_CurSetting);
  const uint8_t mode = Zorn_GetPrintMode(&gJobProp, &UI_CurSetting);
  ASSERT_EQ(Zorn_CheckPassJob(mode, gJobProp.Pass, gJobProp.YDPI, Zorn_GetNozzleYDPI(), Zorn_GetOutputNozzles(),
                              gJobProp.Colors),
            1);
  Zorn_SetupPassInfo(&gJobProp, &UI_CurSetting);
  const PassInfo info = gPassInfo;
  const JobRun run = RunOf(Zorn_SelectPassProcess(&info).name);
  ASSERT_NE(run.process, nullptr) << Zorn_SelectPassProcess(&info).name;
  SCOPED_TRACE(std::string(run.process) + ", " + std::to_string(info.pass) + " passes, soften height " +
               std::to_string(g_softenlines) + ", pass step " + std::to_string(info.softendots));
  Simulate(run, info, Zorn_GetSoftenArea());
  ExpectFormatPrintsEveryRowOnce(info.nozzles, run.calls);
}

std::string SetUpName(const testing::TestParamInfo<SetUpCase>& i) { return i.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Jobs, SetUpSimulation,
    testing::Values(
        // Print mode 0, one pass: one head and two.
        SetUpCase{"OneHead_180x180_6C_P1_Soft0", 0, 1, 0, 180, 180, 6, 1, 0, 0, 100},
        SetUpCase{"OneHead_180x180_6C_P1_Soft1Mode2", 0, 1, 0, 180, 180, 6, 1, 1, 2, 100},
        SetUpCase{"OneHead_180x180_6C_P1_Soft2", 0, 1, 0, 180, 180, 6, 1, 2, 0, 100},
        SetUpCase{"OneHead_180x180_6C_P1_NoFeather", 0, 1, 0, 180, 180, 6, 1, 0, 3, 100},
        SetUpCase{"Cfg2_180x180_6C_P1_NoFeather", 2, 2, 0, 180, 180, 6, 1, 0, 3, 100},
        SetUpCase{"Cfg2_180x180_6C_P1_Soft0", 2, 2, 0, 180, 180, 6, 1, 0, 0, 100},
        // Print mode 0, one pass per row: every soft type and soften mode.
        SetUpCase{"OneHead_360x360_6C_Soft0Mode0", 0, 1, 0, 360, 360, 6, 2, 0, 0, 100},
        SetUpCase{"OneHead_360x720_6C_Soft0Mode1", 0, 1, 0, 360, 720, 6, 4, 0, 1, 100},
        SetUpCase{"OneHead_360x1440_6C_Soft0Mode2", 0, 1, 0, 360, 1440, 6, 8, 0, 2, 100},
        SetUpCase{"OneHead_360x720_6C_Soft1Mode0", 0, 1, 0, 360, 720, 6, 4, 1, 0, 100},
        SetUpCase{"OneHead_360x720_6C_Soft2Mode0", 0, 1, 0, 360, 720, 6, 4, 2, 0, 100},
        SetUpCase{"OneHead_360x720_6C_Soft2Mode2", 0, 1, 0, 360, 720, 6, 4, 2, 2, 100},
        SetUpCase{"OneHead_360x720_6C_Soft3At100", 0, 1, 0, 360, 720, 6, 4, 3, 0, 100},
        SetUpCase{"OneHead_360x720_6C_Soft3At150", 0, 1, 0, 360, 720, 6, 4, 3, 0, 150},
        SetUpCase{"OneHead_360x1080_6C_Soft0Mode0", 0, 1, 0, 360, 1080, 6, 6, 0, 0, 100},
        SetUpCase{"Cfg2_360x720_6C_Soft0Mode0", 2, 2, 0, 360, 720, 6, 4, 0, 0, 100},
        SetUpCase{"Cfg1_360x720_4C_Soft0Mode0", 1, 2, 0, 360, 720, 4, 2, 0, 0, 100},
        SetUpCase{"OneHeadCfg10_360x720_4C_Soft0Mode0", 10, 1, 0, 360, 720, 4, 4, 0, 0, 100},
        SetUpCase{"OneHeadCfg10_360x720_4C_Soft2Mode1", 10, 1, 0, 360, 720, 4, 4, 2, 1, 100},
        // Print mode 2: two passes per row.
        SetUpCase{"OneHead_360x720_6C_TwoPass_Soft0", 0, 1, 1, 360, 720, 6, 8, 0, 0, 100},
        SetUpCase{"OneHead_360x720_6C_TwoPass_NoFeather", 0, 1, 1, 360, 720, 6, 8, 0, 3, 100},
        SetUpCase{"OneHead_360x360_6C_TwoPass_Soft1", 0, 1, 1, 360, 360, 6, 4, 1, 1, 100},
        // Print mode 1: one head at 720 across.
        SetUpCase{"OneHead_720x720_6C_Soft0Mode0", 0, 1, 0, 720, 720, 6, 8, 0, 0, 100},
        SetUpCase{"OneHead_720x360_6C_Soft2Mode0", 0, 1, 0, 720, 360, 6, 4, 2, 0, 100},
        SetUpCase{"OneHeadCfg10_720x720_4C_Soft0Mode2", 10, 1, 0, 720, 720, 4, 8, 0, 2, 100},
        SetUpCase{"Cfg1_720x720_4C_Soft0Mode0", 1, 2, 0, 720, 720, 4, 4, 0, 0, 100},
        // Print mode 5: two plain heads at 720 across.
        SetUpCase{"Cfg0_720x720_6C_Soft0Mode0", 0, 2, 0, 720, 720, 6, 4, 0, 0, 100},
        SetUpCase{"Cfg0_720x720_6C_Soft2Mode0", 0, 2, 0, 720, 720, 6, 4, 2, 0, 100},
        SetUpCase{"Cfg10_720x720_4C_Soft0Mode0", 10, 2, 0, 720, 720, 4, 4, 0, 0, 100},
        SetUpCase{"Cfg10_720x720_4C_Soft3At150", 10, 2, 0, 720, 720, 4, 4, 3, 0, 150},
        // Print mode 6: two plain heads at 360 across.
        SetUpCase{"Cfg0_360x720_6C_Soft0Mode0", 0, 2, 0, 360, 720, 6, 2, 0, 0, 100},
        SetUpCase{"Cfg0_360x1440_6C_Soft1Mode1", 0, 2, 0, 360, 1440, 6, 4, 1, 1, 100},
        SetUpCase{"Cfg10_360x720_4C_Soft0Mode0", 10, 2, 0, 360, 720, 4, 2, 0, 0, 100},
        SetUpCase{"Cfg9_360x720_6C_Soft2Mode0", 9, 2, 0, 360, 720, 6, 2, 2, 0, 100},
        // Print mode 9: the high-pass setting on two plain heads.
        SetUpCase{"Cfg10_360x720_4C_HighPass_Soft0", 10, 2, 1, 360, 720, 4, 4, 0, 0, 100},
        SetUpCase{"Cfg10_360x720_4C_HighPass_NoFeather", 10, 2, 1, 360, 720, 4, 4, 0, 3, 100},
        // Four colours on the default two-head machine: modes 5, 6 and 9.
        SetUpCase{"Cfg0_720x720_4C_Soft0Mode0", 0, 2, 0, 720, 720, 4, 4, 0, 0, 100},
        SetUpCase{"Cfg0_360x720_4C_Soft2Mode1", 0, 2, 0, 360, 720, 4, 2, 2, 1, 100},
        SetUpCase{"Cfg0_360x1440_4C_Soft1Mode2", 0, 2, 0, 360, 1440, 4, 4, 1, 2, 100},
        SetUpCase{"Cfg0_360x720_4C_HighPass_NoFeather", 0, 2, 1, 360, 720, 4, 4, 0, 3, 100}),
    SetUpName);

}  // namespace
