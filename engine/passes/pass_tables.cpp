#include "engine/passes/pass_tables.h"

namespace {

struct SplitTables {
  uint8_t even[65536];
  uint8_t odd[65536];
};

constexpr SplitTables MakeSplitTables() {
  SplitTables t{};
  for (unsigned v = 0; v < 65536; ++v) {
    const unsigned a = v & 0xFF, b = v >> 8;
    t.even[v] = static_cast<uint8_t>((a & 0xC0) | ((a & 0x0C) << 2) | ((b & 0xC0) >> 4) | ((b & 0x0C) >> 2));
    t.odd[v] = static_cast<uint8_t>(((a & 0x30) << 2) | ((a & 0x03) << 4) | ((b & 0x30) >> 2) | (b & 0x03));
  }
  return t;
}

struct ColourTables {
  uint8_t light[256];
  uint8_t composite[256];
  uint8_t pure[256];
};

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

alignas(64) constexpr SplitTables kSplit = MakeSplitTables();
alignas(64) constexpr ColourTables kColour = MakeColourTables();

}  // namespace

const uint8_t* const EvenDotSplitTable = kSplit.even;
const uint8_t* const OddDotSplitTable = kSplit.odd;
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

uint8_t gPassScratch[192];
uint32_t gDotSizeCount[8][4];
