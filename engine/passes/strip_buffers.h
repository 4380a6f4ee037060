// Strip buffers and the line index list: where the raster lines of the
// current pass wait for the pass process.
//
// One strip buffer per colour plane in the collection order Y, M, C, K, LC,
// LM, W, V (`pSrc`), and a second set of the same shape (`pSrc2`) that the
// first call of a pass reads in print modes 5, 6 and 9. Every strip holds
// `gStripRows` rows of `gStripRowBytes` bytes. The line index list holds,
// oldest first, the strip row of each line of the current pass: entry n is
// the strip row that nozzle line n prints.
//
// The line input fills the strips and the list; the pass processes read
// them only through Zorn_GetLineIndex and Zorn_GetStripLine.
#pragma once
#include <cstdint>

constexpr uint32_t kLineIndexCapacity = 5764;
// Zorn_GetLineIndex's answer for a position the list does not hold.
constexpr uint32_t kNoStripLine = 0xFFFFFFFFu;

extern uint8_t* pSrc[8];
extern uint8_t* pSrc2[8];
extern uint32_t gStripRowBytes;  // bytes from one strip row to the next
extern uint32_t gStripRows;      // rows of each strip buffer

// How the strip rows hold a line. 0: as the line input gives it (raw
// pairs of bytes). h > 0: halved for the 720-dpi pass processes, which only
// ever read a line as its even or its odd dots: the even dots of the row's
// first 2h bytes (the dot split of each byte pair) in bytes 0 to h - 1, the
// odd dots in bytes h to 2h - 1, so a pass reads its h bytes and copies them
// instead of splitting 2h. The job start chooses it (Zorn_InitStripData);
// Zorn_InitLineIndex sets raw pairs.
extern uint32_t gStripSplitBytes;

// Bytes of each of the eight per-channel pass buffers (0: not set, and no
// pass can be written).
extern uint32_t gPassBufBytes;

// Fills the list with strip rows 0 to n - 1 (the strips in raw pairs, the
// blank marks cleared); returns the count.
uint32_t Zorn_InitLineIndex(uint32_t n);
// Appends one strip row (dropped, with a log line, when the list is full).
void Zorn_AddLineIndex(uint32_t row);
// Strip row of the line at `position` from the first line of the current
// pass, or kNoStripLine when the list holds no such entry.
uint32_t Zorn_GetLineIndex(uint32_t position);
// Drops the first n entries (all of them when n reaches the count).
void Zorn_ShiftLineIndex(uint32_t n);
uint32_t Zorn_GetLineIndexCount();

// Blank lines: as the line input writes a plane's strip row it marks
// whether the row came out wholly blank (a plane known blank without
// reading it, or one of the job end's trailing lines read and found blank;
// every other row it marks inked). A line marked blank is not read: the
// pass processes write its blank row at once, and a pass whose lines are
// all blank is formed without reading any. The marks start as inked at
// every job (Zorn_InitLineIndex).
void Zorn_MarkStripLine(int secondSet, int plane, uint32_t row, bool blank);
// Marks strip rows [0, n) of every plane's strips blank: the rows the line
// list starts with, which no line has written (the strips are zero then).
void Zorn_MarkLeadRowsBlank(uint32_t n);
// True when line `position` of the pass, in the set and plane, lies in a
// row marked blank.
bool Zorn_StripLineBlank(int secondSet, int plane, uint32_t position);
// True when the list holds at least one line and, in every set and plane
// the line input has written this job, every line it holds is marked blank.
bool Zorn_PassLinesBlank();

// The first `bytes` bytes of the strip row that holds line `position` of
// plane `plane` (0 to 7, collection order) in the first set, or in the
// second set when `secondSet` is 1. nullptr when the line, the plane or the
// row is not there or the row is shorter than `bytes`: the caller then
// prints a blank row instead of reading outside the strips.
const uint8_t* Zorn_GetStripLine(int secondSet, int plane, uint32_t position, uint32_t bytes);
