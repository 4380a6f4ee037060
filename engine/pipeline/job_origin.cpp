/*
 * Converts the operator's offsets, given in hundredths of a millimetre, into dots or lines at the
 * job's resolutions and into 180-dpi units. The results are stored in a JobOrigin, and the getters
 * read those words back.
 */
#include "engine/pipeline/job_origin.h"

JobOrigin gJobOrigin = {};

uint32_t Zorn_OffsetToDots(int32_t offset, uint32_t dpi) {
  // A zero or negative offset gives no shift.
  if (offset <= 0) return 0;
  // 2540 hundredths of a millimetre make an inch.
  double dots = static_cast<double>(offset) / 2540.0 * static_cast<double>(dpi) + 0.5;
  // For example, 2540 (one inch) at 360 dpi gives 360.5, which truncates to 360. Results at or
  // beyond the 32-bit top are held at 0xFFFFFFFF so the cast stays in range.
  if (dots >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(dots);
}

void Zorn_ClearJobOrigin(JobOrigin* origin) {
  origin->x180 = 0;
  origin->ylines = 0;
  origin->spare = 0;
}

void Zorn_SetOriginX180(JobOrigin* origin, int32_t offset, uint32_t xdpi) {
  const uint32_t t = Zorn_OffsetToDots(offset, xdpi);
  uint32_t x;
  // Each pair of resolutions uses the larger one's divisor, so 300 and 360 both divide by 360, and
  // 360 dots at 360 dpi give 180. Resolutions not listed also use 360.
  switch (xdpi) {
    case 225: case 270: x = (t * 180 / 540) * 2; break;
    case 300: case 360: x = t * 180 / 360; break;
    case 450: case 540: x = t * 180 / 540; break;
    case 480: x = t * 180 / 480; break;
    case 600: case 720: x = t * 180 / 720; break;
    case 900: case 1080: x = t * 180 / 1080; break;
    case 1200: case 1440: x = t * 180 / 1440; break;
    case 1800: case 2160: x = t * 180 / 2160; break;
    case 2400: case 2880: x = t * 180 / 2880; break;
    default: x = t * 180 / 360; break;
  }
  origin->x180 = x;
}

void Zorn_SetOriginXDots(JobOrigin* origin, int32_t offset, uint32_t xdpi) {
  origin->xdots = Zorn_OffsetToDots(offset, xdpi);
}

void Zorn_SetOriginY(JobOrigin* origin, int32_t offset, uint32_t ydpi) {
  origin->ylines = Zorn_OffsetToDots(offset, ydpi);
}

uint32_t Zorn_GetOriginX180(const JobOrigin* origin) { return origin->x180; }
uint32_t Zorn_GetOriginY(const JobOrigin* origin) { return origin->ylines; }
