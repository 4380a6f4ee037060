// The swath fill: a formatted pass becomes a swath in a queue slot
// (positions in 180-dpi units, 8-to-6-bit packing, mode, held swath), and
// passes without ink become zero-length swaths that only feed the paper.
#pragma once
#include <cstdint>

struct SwathSlot;

// The job's swath state.
struct PrintSwathState {
  uint8_t* inverse = nullptr;  // reversing buffer, allocated with the print buffers
  uint32_t Colors = 0;         // plane calls per raster line (the caller's colours)
  uint32_t gAllSteps = 0;      // sum of the job's paper steps
  SwathSlot* pCurSwath = nullptr;
  SwathSlot* gHeldSwath = nullptr;
  uint32_t st = 0xFFFFFFFFu;   // merged extent of the job
  uint32_t ed = 0;
  uint32_t m_maxminFlg = 0;    // 0 nothing recorded, 1 recording, 2 set by the job end
  uint32_t XDPI = 0;
  uint32_t reserved = 0;
  uint32_t YDPI = 0;
  uint32_t Pass = 0;
  uint32_t gMaxoffset = 0;
};

extern PrintSwathState gPrintSwath;
extern uint32_t gSwathSeqNo;
extern uint32_t gPendingEmptySwaths;
extern uint32_t gPendingEmptySteps;
extern uint32_t gMaxEmptyStep;
extern int32_t gHoldFirePos[8];
extern uint8_t gSwathFillTest;
// Bytes each slot buffer (and the inverse buffer) holds this job.
extern uint32_t gSwathSlotBytes;

// Packs each group of eight bytes (low six bits each) into six bytes, the
// first value in the lowest bits, little-endian. A trailing partial group is
// zero-padded, converted, and as many bytes as it had are kept. Returns the
// output size.
uint32_t ConvertData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size);
// The conversion alone, without its log lines (hot path and tests), by the
// fastest version this processor runs.
uint32_t PackData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size);
// The versions of the conversion (the same bytes from each): 64-bit words,
// and 16, 32 and 64 bytes a step (SSSE3, AVX2, AVX-512 with the byte
// permutes); each vector version leaves what is short of its step to the
// next smaller one.
enum class PackKernel { Scalar, Ssse3, Avx2, Avx512Vbmi };
// True when this processor runs the version.
bool PackKernelRuns(PackKernel kernel);
// The conversion by a given version (the scalar one where the processor
// lacks it).
uint32_t PackData8To6bit(PackKernel kernel, uint8_t* out, const uint8_t* in, uint32_t size);
// The reverse for `size` (a multiple of 8) output bytes: each six bytes of
// `in` become eight bytes of six bits each. `out` may overlap `in` when it
// does not start before it.
void UnpackData6To8bit(uint8_t* out, const uint8_t* in, uint32_t size);
// Bytes the conversion writes for `size` input bytes.
constexpr uint32_t PackedSize8To6bit(uint32_t size) { return size / 8 * 6 + size % 8; }

uint32_t Zorn_GetSwathStartPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                               uint8_t dir);
uint32_t Zorn_GetSwathEndPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                             uint8_t dir);
uint32_t Zorn_GetSwathColumns(uint32_t xdpi, uint32_t startPos, uint32_t endPos);
uint32_t Zorn_GetSwathDataStart(uint32_t xdpi, uint32_t startPos, uint32_t slices, uint8_t dir);

// Paper step the next zero-length swath carries out of `remaining` pending
// steps.
uint32_t Zorn_NextEmptyStep(uint32_t remaining);

struct LinkRecord;

// Fills a slot from the formatted pass (see the file comment). Returns 1, or
// 0 when no slot could be had (job ended, stopped or cancelled) or the swath
// would not fit the image or the slot. With `blankImage` the pass was not
// formatted because it holds no ink: the swath's data are the zeros a
// formatted blank image packs to, whatever the image holds.
int Zorn_FillPrintSwath(uint8_t* format, uint8_t dir, uint32_t startCol, uint32_t endCol,
                        uint32_t slices, uint32_t step, uint8_t counted, bool blankImage = false);
SwathSlot* WaitEmptySwath(LinkRecord* link);
void Zorn_AddEmptySwath(uint32_t step);
void Zorn_RunEmptySwaths();
// Largest paper step one swath carries when a step is split.
constexpr uint32_t kMaxSwathStep = 32767;
// Job end: the paper steps of trailing empty passes go out as empty swaths,
// so the paper is fed out after the last swath with ink.
void Zorn_SendPendingEmptySteps();

struct LinkRecord;
// Waits until the transmit thread has taken every queued swath, or the job
// ended, stopped or was cancelled; then clears the job-end flag.
void WaitAllSwathFinish(LinkRecord* link);
