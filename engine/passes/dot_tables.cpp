#include "engine/passes/dot_tables.h"

#include <cstring>

#include "engine/settings/log.h"

uint16_t gDotExpandTable[256];
uint8_t gEvenDotTable[65536];
uint8_t gOddDotTable[65536];

void Zorn_DotExpandInit() {
  const unsigned dotsize = 3;  // a set bit becomes a large drop
  LogPrintf("dotsize:%x\n", dotsize);
  for (unsigned v = 0; v < 256; ++v) {
    unsigned w = 0;
    for (unsigned j = 0; j < 8; ++j) {
      if (v & (1u << j)) w |= dotsize << (2 * j);
    }
    // High byte first in memory: the first dot lands in the first byte.
    const uint8_t bytes[2] = {static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w)};
    uint16_t stored;
    std::memcpy(&stored, bytes, 2);
    gDotExpandTable[v] = stored;
  }
}

void Zorn_DotExpandLine(uint16_t* out, const uint8_t* in, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) out[i] = gDotExpandTable[in[i]];
}

void Zorn_BuildDotSplitTables() {
  for (unsigned idx = 0; idx < 65536; ++idx) {
    const unsigned b0 = idx & 0xFF;  // first line byte: dots 0..3
    const unsigned b1 = idx >> 8;    // second line byte: dots 4..7
    unsigned dots[8];
    for (unsigned k = 0; k < 4; ++k) {
      dots[k] = (b0 >> (6 - 2 * k)) & 3;
      dots[4 + k] = (b1 >> (6 - 2 * k)) & 3;
    }
    unsigned even = 0, odd = 0;
    for (unsigned k = 0; k < 4; ++k) {
      even |= dots[2 * k] << (6 - 2 * k);
      odd |= dots[2 * k + 1] << (6 - 2 * k);
    }
    gEvenDotTable[idx] = static_cast<uint8_t>(even);
    gOddDotTable[idx] = static_cast<uint8_t>(odd);
  }
}

namespace {
// Built once at load: the pass processes read them from the first pass on.
const bool kDotSplitTablesBuilt = (Zorn_BuildDotSplitTables(), true);
}  // namespace
