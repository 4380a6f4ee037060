#include "engine/pipeline/swath_fill.h"

#include <cstring>

#include "engine/settings/log.h"
#include "platform/tick.h"

PrintSwathState gPrintSwath;
uint32_t gSwathSeqNo = 0;
uint32_t gPendingEmptySwaths = 0;
uint32_t gPendingEmptySteps = 0;
uint32_t gMaxEmptyStep = 32768;
int32_t gHoldFirePos[8] = {};
uint8_t gSwathFillTest = 0;
uint32_t gSwathSlotBytes = 0;

namespace {

inline uint64_t Pack8(uint64_t x) {
  x &= 0x3F3F3F3F3F3F3F3FULL;
  // byte pairs -> 12 bits in each 16-bit lane
  x = (x & 0x00FF00FF00FF00FFULL) | ((x & 0xFF00FF00FF00FF00ULL) >> 2);
  // lane pairs -> 24 bits in each 32-bit half
  x = (x & 0x0000FFFF0000FFFFULL) | ((x & 0xFFFF0000FFFF0000ULL) >> 4);
  // halves -> 48 bits
  return (x & 0x00000000FFFFFFFFULL) | ((x >> 8) & 0x0000FFFFFF000000ULL);
}

inline uint64_t LoadLe64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline void StoreLe48(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 6; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Factor of data columns per 180-dpi position; 225 and 270 dpi use 3 with
// doubled positions (3/2 columns a position).
struct ResolutionClass {
  uint32_t m;
  bool doubled;
};

ResolutionClass ClassOf(uint32_t xdpi) {
  switch (xdpi) {
    case 225: case 270: return {3, true};
    case 300: case 360: return {2, false};
    case 450: case 540: return {3, false};
    case 600: case 720: return {4, false};
    case 900: case 1080: return {6, false};
    case 1200: case 1440: return {8, false};
    case 1800: case 2160: return {12, false};
    case 2400: case 2880: return {16, false};
    default: return {2, false};
  }
}

}  // namespace

uint32_t PackData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size) {
  const uint32_t groups = size / 8;
  uint8_t* o = out;
  const uint8_t* i = in;
  for (uint32_t g = 0; g < groups; ++g, i += 8, o += 6) {
    uint64_t x;
    std::memcpy(&x, i, sizeof x);
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    x = LoadLe64(i);
#endif
    const uint64_t packed = Pack8(x);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(o, &packed, 6);
#else
    StoreLe48(o, packed);
#endif
  }
  const uint32_t rest = size % 8;
  if (rest) {
    uint8_t last[8] = {};
    std::memcpy(last, i, rest);
    uint8_t packed[6];
    StoreLe48(packed, Pack8(LoadLe64(last)));
    const uint32_t keep = rest < 6 ? rest : 6;
    std::memcpy(o, packed, keep);
    // A partial group keeps as many bytes as it had; the seventh and eighth
    // input bytes of a group never exist here (rest < 8), so at most 7 are
    // kept and the seventh is zero.
    for (uint32_t k = keep; k < rest; ++k) o[k] = 0;
    o += rest;
  }
  return static_cast<uint32_t>(o - out);
}

uint32_t ConvertData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size) {
  LogPrintf("insize:%d\n", size);
  const uint32_t start = platform::GetTickCount();
  const uint32_t outSize = PackData8To6bit(out, in, size);
  LogPrintf("ConvertData8To6bit:%d, outsize:%d\n", platform::GetTickCount() - start, outSize);
  return outSize;
}

uint32_t Zorn_GetSwathStartPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                               uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t p = dir == 0 ? startCol / rc.m : static_cast<uint32_t>((uint64_t{endCol} + rc.m - 1) / rc.m);
  if (rc.doubled) p *= 2;
  if (dir == 0) {
    if (p != 0) p -= 1;
  } else if (p < bound) {
    p += 1;
  }
  p &= ~1u;
  LogPrintf("Pstart:%d XDPI:%d dir:%d startpos:%d endpos:%d\n", p, xdpi, dir, startCol, endCol);
  return p;
}

uint32_t Zorn_GetSwathEndPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                             uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t p = dir == 0 ? static_cast<uint32_t>((uint64_t{endCol} + rc.m - 1) / rc.m) : startCol / rc.m;
  if (rc.doubled) p = (2 * p + 7) & ~15u;
  if (dir == 0) {
    if (p < bound) p += 1;
  } else {
    p = p < 32 ? 0 : p - 32;
  }
  p = (p + 1) & ~1u;
  LogPrintf("\nPend:%d XDPI:%d dir:%d startpos:%d endpos:%d\n", p, xdpi, dir, startCol, endCol);
  return p;
}

uint32_t Zorn_GetSwathColumns(uint32_t xdpi, uint32_t startPos, uint32_t endPos) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t n = endPos > startPos ? endPos - startPos : startPos - endPos;
  if (n) n += 1;
  return rc.doubled ? n * 3 / 2 : n * rc.m;
}

uint32_t Zorn_GetSwathDataStart(uint32_t xdpi, uint32_t startPos, uint32_t slices, uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  const uint32_t c = rc.doubled ? startPos * 3 / 2 : startPos * rc.m;
  return dir == 1 ? slices - c : c;
}

uint32_t Zorn_NextEmptyStep(uint32_t remaining) {
  return remaining < gMaxEmptyStep ? remaining : gMaxEmptyStep - 1;
}
