/*
 * Computes ratio × value / measured in float and, in the checked wrapper, rounds that to the
 * nearest uint32_t step value.
 */
#include "engine/passes/step_correction.h"

#include <cmath>

float Zorn_CalcStepCorrection(float measured, uint32_t value, float ratio) {
  const float v = static_cast<float>(value);
  const float product = ratio * v;
  return product / measured;
}

int Zorn_StepCorrectionValue(float measured, uint32_t value, float ratio, uint32_t* result) {
  if (result == nullptr || !std::isfinite(measured) || !(measured > 0.0f) || !std::isfinite(ratio))
    return 0;
  const float corrected = Zorn_CalcStepCorrection(measured, value, ratio);
  if (!std::isfinite(corrected) || corrected < 0.0f) return 0;
  // 12.5 + 0.5 = 13.0 truncates to 13; 12.4 gives 12.
  const double rounded = static_cast<double>(corrected) + 0.5;
  // Values of 2^32 and above do not fit a uint32_t.
  if (rounded >= 4294967296.0) return 0;
  *result = static_cast<uint32_t>(rounded);
  return 1;
}
