// Step distance calculator of the settings dialog: the step value that
// makes a measured feed come out at its nominal length.
#pragma once
#include <cstdint>

// ratio x value / measured, in single precision, unchecked.
float Zorn_CalcStepCorrection(float measured, uint32_t value, float ratio);

// What the dialog stores: the corrected value rounded (+ 0.5, truncated).
// Returns 0 and leaves *result alone when the measured length is not a
// positive finite number or the result is not a finite value that fits;
// 1 otherwise.
int Zorn_StepCorrectionValue(float measured, uint32_t value, float ratio, uint32_t* result);
