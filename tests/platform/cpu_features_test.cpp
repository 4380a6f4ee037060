// The processor level cap: which names it takes, and what each level leaves
// of a processor's features.
#include <gtest/gtest.h>

#include "platform/cpu_features.h"

namespace {

using platform::CpuFeatureSet;
using platform::CpuLevel;

// The six flags are positional, in field order, so each call below reads as a feature set in that
// order.
CpuFeatureSet Features(bool ssse3, bool popcnt, bool avx2, bool bw, bool vbmiGfni, bool vpopcnt) {
  CpuFeatureSet f;
  f.ssse3 = ssse3;
  f.popcnt = popcnt;
  f.avx2 = avx2;
  f.avx512bw = bw;
  f.avx512vbmiGfni = vbmiGfni;
  f.avx512popcnt = vpopcnt;
  return f;
}

TEST(CpuLevel, NamesAreTakenExactlyAndAnythingElseIsRefused) {
  struct Case {
    const char* text;
    bool known;
    CpuLevel level;
  };
  // Matching is exact and case-sensitive: "AVX2", names with spaces around them, "avx512" and "4"
  // are refused, while "" and "native" both mean Native.
  for (const Case& c : {Case{"", true, CpuLevel::Native}, Case{"sse2", true, CpuLevel::Sse2},
                        Case{"ssse3", true, CpuLevel::Ssse3}, Case{"avx2", true, CpuLevel::Avx2},
                        Case{"avx512bw", true, CpuLevel::Avx512Bw}, Case{"native", true, CpuLevel::Native},
                        Case{"AVX2", false, CpuLevel::Sse2}, Case{"avx512", false, CpuLevel::Sse2},
                        Case{"all", false, CpuLevel::Sse2}, Case{" avx2", false, CpuLevel::Sse2},
                        Case{"avx2 ", false, CpuLevel::Sse2}, Case{"4", false, CpuLevel::Sse2}}) {
    SCOPED_TRACE(c.text);
    // Starts at Sse2 so that a known name must actually set the level.
    CpuLevel level = CpuLevel::Sse2;
    EXPECT_EQ(platform::ParseCpuLevel(c.text, &level), c.known);
    if (c.known) {
      EXPECT_EQ(level, c.level);
      // Empty text is not round-tripped: "" and "native" both give Native, and CpuLevelName can
      // return only one of them.
      if (*c.text) {
        EXPECT_STREQ(platform::CpuLevelName(level), c.text);
      }
    }
  }
}

TEST(CpuLevel, EachLevelKeepsWhatItNamesAndNeverMoreThanTheProcessorHas) {
  const CpuFeatureSet everything = Features(true, true, true, true, true, true);
  const CpuFeatureSet skylakeX = Features(true, true, true, true, false, false);
  const CpuFeatureSet desktop = Features(true, true, true, false, false, false);
  const CpuFeatureSet oldest = Features(false, false, false, false, false, false);
  struct Case {
    CpuFeatureSet processor;
    CpuLevel level;
    CpuFeatureSet expected;
  };
  // Each level keeps only what it names: Sse2 keeps none of the six, Ssse3 keeps ssse3 and popcnt,
  // Avx2 adds avx2, Avx512Bw adds avx512bw, and Native keeps all.
  for (const Case& c : {
           Case{everything, CpuLevel::Sse2, oldest},
           Case{everything, CpuLevel::Ssse3, Features(true, true, false, false, false, false)},
           Case{everything, CpuLevel::Avx2, desktop},
           Case{everything, CpuLevel::Avx512Bw, skylakeX},
           Case{everything, CpuLevel::Native, everything},
           // Asking for more than the processor has gives what it has.
           Case{desktop, CpuLevel::Avx512Bw, desktop},
           Case{desktop, CpuLevel::Native, desktop},
           Case{skylakeX, CpuLevel::Native, skylakeX},
           Case{oldest, CpuLevel::Avx2, oldest},
           // A processor with SSSE3 and no POPCNT keeps SSSE3 alone.
           Case{Features(true, false, false, false, false, false), CpuLevel::Ssse3,
                Features(true, false, false, false, false, false)},
       }) {
    SCOPED_TRACE(platform::CpuLevelName(c.level));
    // Compares with the set's == operator, since gtest's EXPECT_EQ would also need to print the
    // values.
    EXPECT_TRUE(platform::CapCpuFeatures(c.processor, c.level) == c.expected);
  }
}

// What this run reports is this processor's features under the cap it was
// started with (the level tests run this program at each level).
TEST(CpuLevel, TheFunctionsReportTheProcessorUnderTheCap) {
  // The expected set is built the same way the query functions must build theirs: the real
  // processor under the level this run started at.
  const CpuFeatureSet expected = platform::CapCpuFeatures(platform::ProcessorCpuFeatures(), platform::ActiveCpuLevel());
  EXPECT_EQ(platform::CpuHasSsse3(), expected.ssse3);
  EXPECT_EQ(platform::CpuHasPopcnt(), expected.popcnt);
  EXPECT_EQ(platform::CpuHasAvx2(), expected.avx2);
  EXPECT_EQ(platform::CpuHasAvx512Bw(), expected.avx512bw);
  EXPECT_EQ(platform::CpuHasAvx512VbmiGfni(), expected.avx512vbmiGfni);
  EXPECT_EQ(platform::CpuHasAvx512Popcnt(), expected.avx512popcnt);
  // Native caps nothing, so it can never be below the processor.
  EXPECT_FALSE(platform::CpuLevelBelowProcessor(CpuLevel::Native));
  // An empty error means the level this run was started with was accepted.
  EXPECT_TRUE(platform::CpuLevelSettingError().empty());
}

}  // namespace
