// Stochastic feather masks made by error diffusion (Stucki weights with a
// small random perturbation), packed as 2-bit cells: 11 lets a dot through,
// 00 suppresses it; four cells a byte, the first in bits 7-6.
#pragma once
#include <cstdint>

// The generators' random source: a 15-bit linear congruential generator
// (0..32767), one state per thread, starting from seed 1 unless seeded.
int SoftenRand();
void SoftenSeed(uint32_t seed);

// A ramp mask of rows x rowBytes bytes into maskA and its complement (or,
// with a second-mask level, an independent second mask) into maskB.
void GenerateSoften_2bit(int32_t rows, int32_t rowBytes, uint8_t* maskA, uint8_t* maskB,
                         float startLevel, float endLevel, float secondLevel, bool curve,
                         int32_t cellCodes, int32_t hStep, int32_t vStep, float steepness,
                         uint32_t colOffset, int32_t rowOffset);

// One mask of rows x rowBytes bytes over all nozzle rows of a pass whose
// rows that print the same image line in successive pass cycles are
// exclusive. Needs 2 <= height < rows.
void GenerateSoftenPeriodic(int32_t height, uint32_t rowBytes, int32_t rows, uint8_t* mask,
                            double exponent);

float SoftenPassWeight(int32_t rows, int32_t height, int32_t row, int32_t* classCount,
                       int32_t* classIndex, double exponent);
float SoftenSCurve(float a, float t, float c0, float c1);
float SoftenBell(float a, float t, float p, float f0);
double SoftenPow(float base, double exponent);
