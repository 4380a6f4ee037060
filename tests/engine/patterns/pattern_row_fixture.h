// What the tests of the pattern rows share: the pattern context of one or
// both heads, and a fixture that puts the base plane, the base dot size and
// the pattern head choice back to their defaults around each test.
#pragma once
#include <gtest/gtest.h>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/pattern_request.h"

namespace patternrows {

inline PatternContext Heads(int heads, bool white = false) {
  PatternContext ctx;
  ctx.nozzles = heads == 2 ? 360 : 180;
  ctx.headSel = heads == 2 ? 0 : 1;
  ctx.whiteConfig = white;
  return ctx;
}

class DefaultBase : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    gBaseColorPlane = 3;
    gBaseDotSize = 3;
    gPatternHeadSel = 3;
  }
};

}  // namespace patternrows
