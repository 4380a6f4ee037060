// The row loop shared by the interleaving pass processes: every nozzle row
// of the pass takes one strip line (its interleave phase), optionally halved
// into even or odd dots, converted between colour channels, and ANDed with
// the job's soften table. The processes only work out the phase, the
// column offset and the paper feed.
#pragma once
#include <cstdint>

#include "engine/passes/pass_setup.h"

namespace interleave {

// How strip planes become pass buffers.
enum class Layout : uint8_t {
  Plain,  // plane j -> the buffer of its colour, for `planes` planes
  Four,   // Y, M, C, K -> K (pure), C, M, Y (with the composite black of K),
          // LC and LM (light dots of C and M)
  White,  // Y, M, C, K -> their buffers, LC and LM light dots of C and M,
          // planes 4 and 5 (when present) -> W and V
};

struct Plan {
  const char* name;          // for log lines
  Layout layout = Layout::Plain;
  uint32_t planes = 0;       // Plain: planes copied
  uint32_t firstRow = 0;     // output row of nozzle row 0 (0, or nozzles on a second call)
  int secondSet = 0;         // read the second strip set
  uint32_t phase = 0;        // line position of nozzle row n: n x ydpi / nozzledpi + phase
  uint32_t linePitch = 0;    // 0: ydpi / nozzledpi; else this many lines per nozzle row
  uint32_t rows = 0;         // nozzle rows written (0: info->nozzles)
  uint32_t zeroRows = 0;     // rows 0 .. zeroRows - 1 are written blank
  uint8_t zeroMask = 0;      // buffers (bit b: K, C, M, Y, LC, LM, W, V) blanked there
  const uint8_t* split = nullptr;  // dot-split table, or nullptr for whole bytes
  const uint8_t* mask = nullptr;   // soften table (rows of maskWidth bytes), nullptr: none
  uint32_t maskWidth = 0;
  uint32_t maskRowBytes = 0;       // 0: maskWidth (row n starts at n x maskRowBytes)
  uint32_t colOffset = 0;          // column of the mask that byte 0 meets
  bool perPlaneOffset = false;     // Plain: plane j starts at colOffset + j
  bool offsetMod256 = false;       // the column start wraps at 256
  uint32_t copyFrom = 0, copyTo = 0;  // rows copyFrom .. copyTo - 1 are not masked
  bool window = false;             // bytes outside the image byte window are not masked
  // Plain: the dots of plane j's rows from countFrom on are added by size
  // to dotCounts[j] (CountDotSizes) as each row is written or described.
  uint32_t (*dotCounts)[4] = nullptr;
  uint32_t countFrom = 0;
  // Nothing but the format reads or changes the rows after Run: while the
  // line input offers it, the rows may be described for the format instead
  // of written (plain layout, no window; with dot counting whole rows only).
  bool formatReadsOnly = false;
};

// Writes the rows of one call into the buffers (K, C, M, Y, LC, LM, W, V;
// absent ones nullptr). Returns the number of lines that were not in the
// strips (printed blank).
uint32_t Run(uint8_t* const bufs[8], const PassInfo* info, const Plan& plan);

// Buffers that a plan writes (bit b: buffer b), for the blank fallback.
uint8_t Outputs(const Plan& plan);

// Leaves the rows of the call blank in `buffers` (bit mask) after a log
// line "<name>: <why>, pass left blank".
void LeaveBlank(uint8_t* const bufs[8], uint8_t buffers, uint32_t firstRow, const PassInfo* info,
                const char* name, const char* why);

// The plain paper feed softendots x ydpi / nozzledpi (0 without a pitch).
uint32_t PlainStep(const PassInfo* info);

// Bit mask of the buffers of the first `planes` strip planes.
uint8_t PlaneBuffers(uint32_t planes);

}  // namespace interleave
