/*
 * Checks the step correction, value times ratio over measured, both as a float and rounded into an
 * unsigned output that is refused, leaving the output untouched, when the inputs cannot give a
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/passes/step_correction.h"

namespace {

TEST(StepCorrectionTest, WorkedValues) {
  // 1000 × 50 / 48 = 1041.67; a measured value equal to the ratio leaves the value unchanged.
  EXPECT_FLOAT_EQ(Zorn_CalcStepCorrection(48.0f, 1000, 50.0f), 1041.6667f);
  EXPECT_FLOAT_EQ(Zorn_CalcStepCorrection(50.0f, 1234, 50.0f), 1234.0f);
  uint32_t v = 0;
  // The float is rounded to the nearest integer, so 1041.67 becomes 1042.
  ASSERT_EQ(Zorn_StepCorrectionValue(48.0f, 1000, 50.0f, &v), 1);
  EXPECT_EQ(v, 1042u);
  ASSERT_EQ(Zorn_StepCorrectionValue(50.0f, 1234, 50.0f, &v), 1);
  EXPECT_EQ(v, 1234u);
}

TEST(StepCorrectionTest, RefusesWhatCannotBeAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case { float measured; uint32_t value; float ratio; };
  // The last two cases overflow 32 bits: 4000000000 × 50 / 0.001 is 2e14.
  const Case bad[] = {{0.0f, 1000, 50.0f}, {-1.0f, 1000, 50.0f}, {nan, 1000, 50.0f}, {inf, 1000, 50.0f},
                      {48.0f, 1000, inf},  {48.0f, 1000, -50.0f}, {1e-30f, 4000000000u, 1e30f},
                      {0.001f, 4000000000u, 50.0f}};
  for (const Case& c : bad) {
    uint32_t v = 77;
    EXPECT_EQ(Zorn_StepCorrectionValue(c.measured, c.value, c.ratio, &v), 0) << c.measured << " " << c.ratio;
    // A refused call returns 0 and keeps the earlier value 77.
    EXPECT_EQ(v, 77u);
  }
  EXPECT_TRUE(std::isinf(Zorn_CalcStepCorrection(0.0f, 1000, 50.0f)));
}

}  // namespace
