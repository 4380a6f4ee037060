// Byte tables and job buffers the pass processes share: the dot-split
// tables that halve a 720 dpi row into its even or odd dots, the
// four-colour conversion tables, the image byte window, the one-pass
// output buffers of the high-speed skip path and its blank-pass flag.
#pragma once
#include <cstdint>

// The dot-split tables are gEvenDotTable and gOddDotTable of the job's
// dot tables.
#include "engine/passes/dot_tables.h"

// Dot by dot over a byte of four 2-bit dots: LightDotTable 3 -> 3,
// 2 -> 1, 1 and 0 -> 0; CompositeBlackTable 3 -> 2, else 0; PureBlackTable
// keeps every dot.
extern const uint8_t* const LightDotTable;
extern const uint8_t* const CompositeBlackTable;
extern const uint8_t* const PureBlackTable;

// Image byte window of the job inside a pass-buffer row (set by the job
// start): bytes from gImageByteFirst to gImageByteFirst + gImageByteWidth
// carry the image, the colour-strip bars lie outside.
extern uint32_t gImageByteFirst;
extern uint32_t gImageByteWidth;

// One-pass output buffers of the high-speed skip path (channel order K, C,
// M, Y, LC, LM, W, V), each gPassOutBufBytes long; nullptr while the job
// start has not allocated them.
extern uint8_t* gPassOutBuf_K;
extern uint8_t* gPassOutBuf_C;
extern uint8_t* gPassOutBuf_M;
extern uint8_t* gPassOutBuf_Y;
extern uint8_t* gPassOutBuf_LC;
extern uint8_t* gPassOutBuf_LM;
extern uint8_t* gPassOutBuf_W;
extern uint8_t* gPassOutBuf_V;
extern uint32_t gPassOutBufBytes;

// Cleared by the line writer before each dispatch; a pass process that
// finds the pass blank leaves it set and the line writer skips the format
// process.
extern uint8_t gPassBlankFlag;

// Set by the line writer for a pass whose strip lines are all blank, with
// every pass buffer already zero: the pass processes work out the pass's
// paper feed, counters and log lines as usual, but read no strip line and
// write no row (each row would come out zero, as it already is).
extern uint8_t gPassLinesBlank;

// Scratch of one pass process, cleared by the pass set-up of every job.
extern uint8_t gPassScratch[192];
// Dots of each size per channel, counted by the normal one-pass process.
extern uint32_t gDotSizeCount[8][4];
