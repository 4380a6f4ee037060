// Byte tables of the job start: the single-dot widening table and the
// even/odd dot split tables the pass processes read.
#pragma once
#include <cstdint>

// Per byte value: sixteen bits with dot j at 3 where bit j is set, kept
// in memory high byte first, so the two expanded bytes keep the dot order.
extern uint16_t gDotExpandTable[256];
// Indexed by two line bytes read as a little-endian word (first byte low):
// the even table holds dots 0, 2, 4, 6, the odd table dots 1, 3, 5, 7, each
// from the top two bits down.
extern uint8_t gEvenDotTable[65536];
extern uint8_t gOddDotTable[65536];

void Zorn_DotExpandInit();
// out receives count words (2 x count bytes).
void Zorn_DotExpandLine(uint16_t* out, const uint8_t* in, uint32_t count);
void Zorn_BuildDotSplitTables();
