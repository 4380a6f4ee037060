// Line input: one colour plane of one raster line per call. Lines are split
// for the Y up-conversion, assembled, delayed through the vertical rings and
// collected into the strip buffers; each complete pass is masked, formatted
// and handed to the swath fill. Also the job's print buffers.
#pragma once
#include <cstdint>

#include "engine/settings/job_record.h"

struct UISetupPara;
struct JobPlan;

// A vertical ring: `count` rows of `rowBytes`, written at `in` and read at
// `out`; it delays its plane by its input start row.
struct VertRing {
  uint8_t* rows = nullptr;
  uint32_t count = 0;
  uint32_t in = 0;
  uint32_t out = 0;
};

extern VertRing gVertRing[8];   // Y, M, C, K, LC, LM, W, V
extern VertRing gVertRing2[6];  // second set (configurations 0, 9, 10)
extern uint32_t gLineInPtr;
extern uint8_t gPlaneCounter;
extern uint8_t PassProcessSkipFlag;
// Set after a fatal swath failure: plane calls return -1 until the close.
extern uint8_t gJobFailed;
// Set by the job end while it feeds its trailing blank lines: the strip
// rows they leave wholly blank are marked so (Zorn_MarkStripRow).
extern uint8_t gJobEndBlankLines;

// Per-channel pass buffers, the swath area and the slot buffers of the job.
extern uint8_t* gPassBuf[8];
extern uint8_t* gSwathArea;
struct SwathSlot;
// Gives the swath image's block to `slot` (a free slot of the queue, its
// own buffer in hand) and takes the slot's block as the next swath image:
// a packed image goes out as its swath without a copy. Returns the image
// now in the slot, or nullptr (nothing traded) when the image block holds
// fewer than `need` bytes or the slot's buffer is not its own.
uint8_t* Zorn_TradeSwathImage(SwathSlot* slot, uint64_t need);
// Bytes of the block the job's swath image lies in now, when `image` is it
// (a traded slot block may be smaller than gSwathImageBytes); else
// UINT64_MAX (an image of the caller's own, gSwathImageBytes long).
uint64_t Zorn_SwathImageBlockBytes(const uint8_t* image);
extern uint8_t* OnePassOutBuf;
extern uint8_t* OneLinePassOutBuf;

// Remap tables (index and value: four 2-bit pixels, pixel 0 low).
extern uint8_t gRemapSmallFromLarge[256];
extern uint8_t gRemapLargeToMedium[2][256];
extern uint8_t gRemapIdentity[3][256];
extern uint8_t gRemapKeepAll[256];
extern uint8_t gRemapLargeOnly02[2][256];
extern uint8_t gRemapLargeOnly13[2][256];

uint16_t Zorn_GetRowGroupVertOffset(uint8_t group, uint32_t ydpi, const UISetupPara* settings,
                                    int secondSet);
// The same for a given channel configuration, paper order and head distance
// (a job plan's).
uint16_t Zorn_RowGroupVertOffsetOf(uint8_t group, uint32_t ydpi, uint8_t chanConfig, bool wcSeq, int16_t vertDist,
                                   int secondSet);
// Whether the line input stores the job's strip rows split (the pass rows'
// `half` bytes of even dots, then as many odd) or raw (half 0, or a row of
// other than 2 x half bytes): sets gStripSplitBytes.
void Zorn_SetStripSplit(uint32_t half);
// Stores one raster line's planes into the strips (first set, and the
// second where the mode has one); bit k of firstBlank (secondBlank) tells
// that plane k of the set is known to be all zero, so its row is marked
// blank without reading it.
int Zorn_CollectStripLine(const uint8_t* const* first, const uint8_t* const* second, uint32_t planeLength,
                          uint32_t colours, uint8_t firstBlank = 0, uint8_t secondBlank = 0);
int Zorn_IsPassCollected(uint32_t linesPerPass);

// Checks at job start that every channel's dot columns and every swath the
// fill can cut lie inside the swath image and the slot buffers; 0 after a
// log line when they do not.
int Zorn_CheckSwathLayout();
// Feeds the carry lines of an unfinished line pair (or triple) of the
// up-conversion, so a job that ends there loses no dot.
int32_t Zorn_FlushHighPassCarry();

// Bytes of the line buffer: the largest raster line (all planes) the engine
// takes.
constexpr uint32_t kLineBufferBytes = 227676;

// A plane of zeros of the longest length: a plane given as this one (or as
// nullptr) is known blank without being read.
extern const uint8_t gBlankPlane[kLineBufferBytes];

// One colour plane of one raster line: the length given, or -1 once the job
// is cancelled or failed.
int32_t API_PrintALine(const uint8_t* plane, uint32_t len);
// Bytes of every print buffer the job being started will hold (its record
// and settings as the job start has set them), found without allocating;
// also gives the swath image and slot sizes the layout check measures.
uint64_t Zorn_PlanPrintBuffers(uint32_t xdpi, uint32_t ydpi, uint32_t width);
// The same total for a job of `plan` as its start will set it up (its
// engine record, stored line and channel offsets), before the job start has
// set or sent anything; writes nothing.
uint64_t Zorn_PlanJobBufferBytes(const JobPlan& plan, uint32_t ydpi, uint32_t width);
// 1 when every print buffer of the job could be had, 0 otherwise (then
// nothing stays allocated).
int Zorn_AllocPrintBuffers(uint32_t xdpi, uint32_t ydpi, uint32_t width);
void Zorn_FreePrintBuffers();
// The strip data of the job being started, from its record and its plan.
void Zorn_InitStripData(JobProp* job);
void Zorn_BuildPixelRemapTables();
void Zorn_BuildLargeDotTables();
// Makes the colour-strip bar patterns and the up-conversion split masks,
// which no job changes, once per process (a later call returns at once; one
// made meanwhile by another thread is waited for).
void Zorn_MakeLinePatterns();
// Raster lines of pass `passSeq`.
uint32_t Zorn_GetPassLines(uint32_t passSeq);
// Raster lines taken into the job.
extern uint32_t gTotalLines;
// Clears the plane counter of the line assembly (job reset).
void Zorn_ResetPlaneCounter();
// Clears the eight vertical output pointers of the line collection.
void Zorn_ClearVertOutPtrs();

// The job's soften table (inside the main print block).
uint8_t* Zorn_GetSoftenArea();
// The colour-strip bar pattern for a selector.
const uint8_t* Zorn_GetColorStripBarPattern(uint8_t selector);
// Sets the line input pointer and the line index list for a new job.
void Zorn_StartLineList(uint32_t linesPerStrip, uint32_t linesPerPass);
// Drops the held swath and the empty-swath counters.
void Zorn_ClearSwathHold();
