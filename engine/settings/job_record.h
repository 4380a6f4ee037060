// The job record a RIP hands to StartPrint, and the engine's copy of the
// job being printed.
#pragma once
#include <cstdint>

// Twelve unsigned 32-bit little-endian fields, 48 bytes, in this order.
struct JobProp {
  uint32_t Signature;     // 0x5555 or "zelk"; not tested by the engine
  uint32_t XDPI;          // horizontal resolution, dots per inch
  uint32_t YDPI;          // vertical resolution, lines per inch
  uint32_t BytesPerLine;  // bytes of one colour plane of one raster line
  uint32_t Height;        // raster lines of the job
  uint32_t Width;         // dots per raster line
  uint32_t PaperWidth;    // carried and logged only
  uint32_t Colors;        // colour planes per raster line
  uint32_t Bits;          // bits per dot: 2, or 1 for single-dot data
  uint32_t Pass;          // pass count asked for
  uint32_t VsdMode;       // vertical mode, taken with Reserved 0xABCE/0xABCF
  uint32_t Reserved;      // 0xABCE/0xABCF, or the copies word of a pushed job
};
static_assert(sizeof(JobProp) == 48, "JobProp is a 48-byte record");

// The current job, as the job start wrote it. The job's own thread reads it
// freely; it changes only under the settings lock (SetupRecordGuard), where
// other threads read it (the configuration questions read its colours).
extern JobProp gJobProp;
