// The two-pass masking of one nozzle row against the AND of every mask
// byte by byte: share row on and off, no feather, the soften table, either
// ramp and both, rows with tails, feather widths that do not divide the row
// and starts near the wrap; and the row put for the format, described or
// written, is the same row.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/passes/dot_split.h"
#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/two_pass_core.h"
#include "engine/passes/two_pass_masks.h"

namespace {

// Mask byte c of nozzle row n as its definition reads, one byte at a time.
uint8_t WantedMask(const twopass::Band& band, const uint8_t* soften, uint32_t n, size_t c) {
  uint8_t m = band.mask[band.map[n] * twopass::kMaskRowBytes + c % twopass::kMaskRowBytes];
  if (band.share) m &= band.share[c % twopass::kMaskRowBytes];
  if (band.SL == 0) return m;
  const size_t at = (band.cs + c) % band.Wid;
  if (band.overlap) return m & soften[n * band.Wid + at];
  if (n < band.Z + band.SL) m &= g_SoftenRampIn[(n - band.Z) * band.Wid + at];
  if (n >= band.N - band.SL) m &= g_SoftenRampOut[(n - (band.N - band.SL)) * band.Wid + at];
  return m;
}

}  // namespace

TEST(TwoPassMaskRow, EveryMaskCombinationEqualsTheByteByteAnd) {
  std::mt19937 rng(21);
  const uint32_t N = 24, Z = 4;
  uint8_t* const savedIn = g_SoftenRampIn;
  uint8_t* const savedOut = g_SoftenRampOut;
  std::vector<uint8_t> rampIn(12 * 900), rampOut(12 * 900), soften(N * 900);
  for (auto* v : {&rampIn, &rampOut, &soften})
    for (auto& b : *v) b = static_cast<uint8_t>(rng());
  g_SoftenRampIn = rampIn.data();
  g_SoftenRampOut = rampOut.data();
  twopass::Band band{};
  band.N = N;
  band.Z = Z;
  for (uint32_t n = 0; n < N; ++n) band.map[n] = static_cast<uint16_t>(rng() % kTwoPassMaskRows);
  for (auto& b : band.shareRow) b = static_cast<uint8_t>(rng());
  int rowsBothRamps = 0;
  for (const size_t B : {1u, 15u, 16u, 17u, 127u, 129u, 1000u, 2835u}) {
    std::vector<uint8_t> src(B), out(B + 16), held(N * B), formed(B);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    for (const uint32_t Wid : {45u, 128u, 900u}) {
      for (const uint32_t cs : {0u, 5u, Wid - 3, Wid - 1}) {
        // Feather lines 0 (none), 6 (each ramp on its own rows), 11 (rows
        // 13 to 14 under both ramps); overlap: the soften table.
        for (const uint32_t SL : {0u, 6u, 11u}) {
          for (const bool overlap : {false, true}) {
            for (const bool share : {false, true}) {
              if (SL == 0 && overlap) continue;
              band.B = static_cast<uint32_t>(B);
              band.Wid = Wid;
              band.cs = cs;
              band.SL = SL;
              band.overlap = overlap;
              band.mask = (cs & 1) ? TwoPassMaskB : TwoPassMaskA;
              band.share = share ? band.shareRow : nullptr;
              twopass::ShareMaskRows(band);
              for (uint32_t n = Z; n < N; ++n) {
                if (SL && !overlap && n < Z + SL && n >= N - SL) ++rowsBothRamps;
                std::fill(out.begin(), out.end(), 0xEE);
                twopass::MaskRow(out.data(), src.data(), n, band, soften.data());
                for (size_t c = 0; c < B; ++c)
                  ASSERT_EQ(out[c], src[c] & WantedMask(band, soften.data(), n, c))
                      << "B " << B << " Wid " << Wid << " cs " << cs << " SL " << SL << " overlap " << overlap
                      << " share " << share << " n " << n << " c " << c;
                for (size_t c = B; c < out.size(); ++c) ASSERT_EQ(out[c], 0xEE) << B;
                // Put while whole rows are offered: described (the line
                // and its masks, formed as the format would) or, under
                // both ramps or through a feather row narrower than a
                // load, written; the same row either way, blank without
                // a line.
                const bool bothRamps = SL && !overlap && n < Z + SL && n >= N - SL;
                const bool narrow = SL && Wid < 64 && (overlap || n < Z + SL || n >= N - SL);
                passrows::OfferRowSources(static_cast<uint32_t>(N * B), static_cast<uint32_t>(B), true);
                std::fill(held.begin(), held.end(), 0xEE);
                const twopass::Put put = twopass::PutRows(held.data(), 0, band);
                ASSERT_NE(put.described, nullptr);
                for (const bool blank : {false, true}) {
                  twopass::PutRow(put, blank ? nullptr : src.data(), n, band, soften.data());
                  const passrows::RowRef& ref = put.described->row[n];
                  EXPECT_EQ(ref.line == held.data() + n * B, !blank && (bothRamps || narrow)) << n;
                  passrows::FormRowPart(formed.data(), ref, 0, B);
                  for (size_t c = 0; c < B; ++c)
                    ASSERT_EQ(formed[c], blank ? 0 : out[c]) << "put B " << B << " Wid " << Wid << " cs " << cs
                                                             << " SL " << SL << " overlap " << overlap << " share "
                                                             << share << " n " << n << " c " << c;
                }
                passrows::WithdrawRowSources();
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(rowsBothRamps, 0);
  g_SoftenRampIn = savedIn;
  g_SoftenRampOut = savedOut;
}

// Two cyclic rows in one sweep against both applied byte by byte, in place
// and into another row, by the row helpers and by every version of the
// masked copy this processor runs (one row alone too): widths below, at and
// above the 16-, 32- and 64-byte steps, rows ending inside a step, starts
// past the width.
TEST(TwoPassMaskRow, TwoCyclicRowsInOneSweepEqualTheByteByteAnd) {
  std::mt19937 rng(23);
  const dotsplit::Kernel kernels[] = {dotsplit::Kernel::Scalar, dotsplit::Kernel::Sse2, dotsplit::Kernel::Avx2,
                                      dotsplit::Kernel::Avx512};
  for (const size_t n : {0u, 1u, 9u, 31u, 33u, 63u, 64u, 65u, 300u, 1000u}) {
    for (const size_t wa : {1u, 3u, 17u, 64u, 128u, 900u}) {
      for (const size_t wb : {2u, 24u, 65u, 130u, 0u}) {  // 0: no second row
        std::vector<uint8_t> a(wa), b(wb ? wb : 1), src(n), out(n + 64), in(n);
        for (auto* v : {&a, &b, &src})
          for (auto& x : *v) x = static_cast<uint8_t>(rng());
        const size_t sa = rng() % (2 * wa), sb = wb ? rng() % (2 * wb) : 0;
        const uint8_t* second = wb ? b.data() : nullptr;
        auto check = [&](const char* who) {
          for (size_t c = 0; c < n; ++c) {
            const uint8_t want = static_cast<uint8_t>(src[c] & a[(sa + c) % wa] & (wb ? b[(sb + c) % wb] : 0xFF));
            ASSERT_EQ(out[c], want) << who << " " << n << " " << wa << " " << wb << " " << c;
            ASSERT_EQ(in[c], want) << who << " in place " << n << " " << wa << " " << wb << " " << c;
          }
        };
        auto untouchedPast = [&] {  // nothing written past the row
          for (size_t c = n; c < out.size(); ++c) ASSERT_EQ(out[c], 0xEE) << n << " " << wa << " " << wb << " " << c;
        };
        if (wb) {
          in = src;
          passrows::CopyAndCyclic2(out.data(), src.data(), n, a.data(), wa, sa, b.data(), wb, sb);
          passrows::CopyAndCyclic2(in.data(), in.data(), n, a.data(), wa, sa, b.data(), wb, sb);
          check("row helpers");
        }
        for (const dotsplit::Kernel kernel : kernels) {
          if (!dotsplit::Runs(kernel)) continue;
          in = src;
          std::fill(out.begin(), out.end(), 0xEE);
          dotsplit::CopyMaskCyclic2(kernel, out.data(), src.data(), n, a.data(), wa, sa, second, wb ? wb : 1, sb);
          dotsplit::CopyMaskCyclic2(kernel, in.data(), in.data(), n, a.data(), wa, sa, second, wb ? wb : 1, sb);
          check(kernel == dotsplit::Kernel::Avx512 ? "avx512" : "kernel");
          untouchedPast();
        }
      }
    }
  }
}
