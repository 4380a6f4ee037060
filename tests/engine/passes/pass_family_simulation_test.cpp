// Whole synthetic jobs through every interleaving pass process: for each
// call of each pass the test knows (from the process's cycle) which line
// phase and which dots the call prints, checks that the paper feed keeps
// every head's rows over those lines, that no dot is invented or changed,
// that each process writes only its rows and channels (sentinel-filled
// buffers), and that every dot of the image prints exactly once.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/strip_buffers.h"
#include "tests/engine/passes/pass_test_util.h"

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

class FamilySimulation : public testing::TestWithParam<FamilyCase> {};

TEST_P(FamilySimulation, EveryDotOnceOnlyItsRowsAndChannelsAndTheFeedFollowsThePhases) {
  const FamilyCase c = GetParam();
  const uint32_t P = c.pass, N = c.nozzles, B = c.bytes;
  const uint32_t r = c.ydpi / c.nozzledpi;
  const uint32_t srcBytes = c.split ? 2 * B : B;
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

  const uint32_t Lpp = d * r;  // lines collected per pass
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
      strips[set][j].assign(j < c.colors ? static_cast<size_t>(rows) * srcBytes : 0, 0);
      if (j < c.colors)
        for (uint32_t a = 0; a < H; ++a)
          std::memcpy(&strips[set][j][(lead + a) * srcBytes],
                      &images[set][(static_cast<size_t>(j) * H + a) * srcBytes], srcBytes);
      (set ? pSrc2 : pSrc)[j] = j < c.colors ? strips[set][j].data() : nullptr;
    }
  gStripRowBytes = srcBytes;
  gStripRows = rows;
  Zorn_InitLineIndex(lead - Lpp);
  uint32_t nextRow = lead - Lpp;
  auto src = [&](int set, uint32_t plane, int64_t a) -> const uint8_t* {
    return &images[set][(static_cast<size_t>(plane) * H + static_cast<size_t>(a)) * srcBytes];
  };
  // The two-head modes (5, 6, 9) print their first call from the second set.
  auto setOf = [&](int call) { return (c.mode == 5 || c.mode == 6 || c.mode == 9) && call == 0 ? 1 : 0; };

  // One-pass output buffers of the skip path.
  std::vector<uint8_t> outBufs[8];
  uint8_t** outPtrs[8] = {&gPassOutBuf_K, &gPassOutBuf_C, &gPassOutBuf_M, &gPassOutBuf_Y,
                          &gPassOutBuf_LC, &gPassOutBuf_LM, &gPassOutBuf_W, &gPassOutBuf_V};
  for (int b = 0; b < 8; ++b) {
    outBufs[b].assign(static_cast<size_t>(N) * B, 0);
    *outPtrs[b] = outBufs[b].data();
  }
  gPassOutBufBytes = N * B;

  PassInfo info{};
  info.pass = c.pass;
  info.rowpasses = static_cast<uint8_t>(P == 1 ? 1 : P / r / (c.mode == 1 ? 2 : 1));
  info.colors = c.colors;
  info.passsec = 1;
  info.bytesperline = B;
  info.linesperpass = Lpp;
  info.nozzles = N;
  info.ydpi = c.ydpi;
  info.nozzledpi = c.nozzledpi;
  info.softendots = static_cast<uint16_t>(d);
  info.softenmode = 0;
  info.passmode = c.mode;
  gPassSeq = 0;
  passtest::SetSettings(c.config, 1);
  if (c.process != nullptr) {
    ASSERT_STREQ(Zorn_SelectPassProcess(&info).name, c.process);
  }

  // Outputs: buffer -> expected bytes from the sources.
  gImageByteFirst = 0;
  gImageByteWidth = B;
  const uint8_t outputs = c.layout == Layout::Four    ? 0x3F
                          : c.layout == Layout::White ? static_cast<uint8_t>(0x3F | (c.colors > 4 ? 0x40 : 0) |
                                                                               (c.colors > 5 ? 0x80 : 0))
                                                      : [&] {
                                                          uint8_t m = 0;
                                                          for (uint32_t j = 0; j < c.colors; ++j)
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
      gPassBlankFlag = 0;
      if (c.process != nullptr) {
        out.Dispatch(table.data(), &info);
      } else {
        if (c.run8) c.run8(out.p(0), out.p(1), out.p(2), out.p(3), out.p(4), out.p(5), table.data(), &info);
        if (c.run10)
          c.run10(out.p(0), out.p(1), out.p(2), out.p(3), out.p(4), out.p(5), out.p(6), out.p(7), table.data(),
                  &info);
        if (c.calls == 1 || call == 1) ++gPassSeq;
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
          if (j >= c.colors || !inImage) {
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
        for (uint32_t j = 0; j < 8; ++j) p[j] = j < c.colors ? src(0, j, a)[x] : 0;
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

std::string Name(const testing::TestParamInfo<FamilyCase>& i) { return i.param.name; }

std::vector<FamilyCase> Cases() {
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

INSTANTIATE_TEST_SUITE_P(Processes, FamilySimulation, testing::ValuesIn(Cases()), Name);

}  // namespace
