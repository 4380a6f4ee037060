/*
 * Builds the three four-colour conversion tables at compile time and defines the shared window,
 * buffers, flags and counters, all starting null or zero.
 */
#include "engine/passes/pass_tables.h"

namespace {

struct ColourTables {
  uint8_t light[256];
  uint8_t composite[256];
  uint8_t pure[256];
};

// Walks the four 2-bit dots of each byte value, high pair first. E.g. 0xE4 holds dots 3, 2, 1, 0:
// light gives 3, 1, 0, 0 = 0xD0, composite gives 2, 0, 0, 0 = 0x80, pure keeps 0xE4.
constexpr ColourTables MakeColourTables() {
  ColourTables t{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned light = 0, composite = 0;
    for (unsigned q = 0; q < 4; ++q) {
      const unsigned sh = 6 - 2 * q;
      const unsigned dot = (v >> sh) & 3;
      light |= (dot == 3 ? 3u : dot == 2 ? 1u : 0u) << sh;
      composite |= (dot == 3 ? 2u : 0u) << sh;
    }
    t.light[v] = static_cast<uint8_t>(light);
    t.composite[v] = static_cast<uint8_t>(composite);
    t.pure[v] = static_cast<uint8_t>(v);
  }
  return t;
}

// Evaluated while compiling; the three exported pointers point into it.
alignas(64) constexpr ColourTables kColour = MakeColourTables();

}  // namespace

const uint8_t* const LightDotTable = kColour.light;
const uint8_t* const CompositeBlackTable = kColour.composite;
const uint8_t* const PureBlackTable = kColour.pure;

uint32_t gImageByteFirst = 0;
uint32_t gImageByteWidth = 0;

uint8_t* gPassOutBuf_K = nullptr;
uint8_t* gPassOutBuf_C = nullptr;
uint8_t* gPassOutBuf_M = nullptr;
uint8_t* gPassOutBuf_Y = nullptr;
uint8_t* gPassOutBuf_LC = nullptr;
uint8_t* gPassOutBuf_LM = nullptr;
uint8_t* gPassOutBuf_W = nullptr;
uint8_t* gPassOutBuf_V = nullptr;
uint32_t gPassOutBufBytes = 0;

uint8_t gPassBlankFlag = 0;
uint8_t gPassLinesBlank = 0;

uint8_t gPassScratch[192];
uint32_t gDotSizeCount[8][4];
