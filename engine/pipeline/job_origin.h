// Where the printed image starts: the operator's horizontal and vertical
// offsets from the white-function settings, converted once per job into
// the units the swath fill and the line input work in.
#pragma once
#include <cstdint>

struct JobOrigin {
  uint32_t x180;    // horizontal origin in 180-dpi units (swath fill)
  uint32_t xdots;   // horizontal origin in dots at the job's XDPI
  uint32_t ylines;  // vertical origin in lines at the job's YDPI
  uint32_t spare;
};
static_assert(sizeof(JobOrigin) == 16, "JobOrigin is four 32-bit words");

extern JobOrigin gJobOrigin;

// Offsets are in 0.01 mm; a negative offset counts as 0.
void Zorn_ClearJobOrigin(JobOrigin* origin);
void Zorn_SetOriginX180(JobOrigin* origin, int32_t offset, uint32_t xdpi);
void Zorn_SetOriginXDots(JobOrigin* origin, int32_t offset, uint32_t xdpi);
void Zorn_SetOriginY(JobOrigin* origin, int32_t offset, uint32_t ydpi);
uint32_t Zorn_GetOriginX180(const JobOrigin* origin);
uint32_t Zorn_GetOriginY(const JobOrigin* origin);

// Dots of an offset in 0.01 mm at a resolution: offset / 2540 x dpi, rounded.
uint32_t Zorn_OffsetToDots(int32_t offset, uint32_t dpi);
