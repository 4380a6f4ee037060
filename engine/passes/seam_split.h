// Cuts a pass-buffer row at its middle seam for wide lines printed in two
// halves: one side is cleared, the bytes just before the cut fade through
// a seam table.
#pragma once
#include <cstdint>

#include "engine/passes/pass_setup.h"

// Row `row` of the pass (nozzle row), `line` one pass-buffer row of
// info->bytesperline bytes. The cut moves by the seam width + 2 bytes with
// gPassSeq mod 3; the side kept follows the direction and the layer.
void Zorn_MidLineSplit(uint32_t row, const PassInfo* info, uint8_t* line);

// The cut at byte `cut` with `width` fading bytes before it: keep-left
// clears bytes cut to B - 1 and ANDs bytes cut - width + 1 to cut with
// `leftRow`; keep-right clears bytes 0 to cut - width and ANDs the same
// bytes with `rightRow`. A line too narrow for the seam is left as it is.
void Zorn_CutRowAtSeam(uint8_t* line, uint32_t B, int64_t cut, uint32_t width, bool keepLeft,
                       const uint8_t* leftRow, const uint8_t* rightRow);
