// The marks of the vernier blocks that the bidirectional and the channel
// registration patterns print: in a block whose first byte is B, an 8-dot
// bar from dot 4B + 32 and a one-dot marker 43 dots after the bar's first
// dot (dot 4B + 75). The compared set is the same pair moved by a number of
// dots; the block where both sets coincide names the correction.
#pragma once
#include <cstdint>

#include "engine/patterns/pattern_line.h"

// Dots firstDot to firstDot + count - 1 take the value `dot`; every byte the
// run touches is stored whole (its other dots empty), or ORed into the line
// when orInto is set.
void StoreDotRun(PatternLine line, int64_t firstDot, int64_t count, uint8_t dot, bool orInto);

// The bar and the marker of the block at byte blockByte, moved by shift dots.
void DrawVernierMarks(PatternLine line, int64_t blockByte, int64_t shift, uint8_t dot, bool orInto);

// Byte value of four dots of value v.
inline uint8_t FourDots(uint8_t v) { return static_cast<uint8_t>((v & 3) * 0x55); }
