// The colour order checks of the settings dialog's advanced page and the
// apply step of a parameter-file import. No widgets: plain routines over
// the settings records and the log.
//
// A twelve-channel (double-head) colour order is six bytes, two 4-bit
// colour codes per byte: channel 2i in the low nibble of byte i, channel
// 2i + 1 in the high nibble. Codes 1 K, 2 C, 3 M, 4 Y; any other nibble
// value is none of the four.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/pipeline/channel_map.h"  // ColorOrder

constexpr size_t kDoubleHeadOrderBytes = 6;
constexpr int kDoubleHeadChannels = 12;

// True when the twelve channels hold K twice, C four times, M four times and
// Y twice, in any arrangement. Logs bytes 0-3 as "0x%x-0x%x-0x%x-0x%x \n",
// then "ch%d-%d, " for every channel and position, then "\n". Reads the six
// bytes only; a null order is refused without a log line.
bool Zorn_CheckColorArrayDX51(const ColorOrder* order);

// Whether the refresh should show the fixed "KKCCMMYYCCMM" instead of the
// stored double-head order: 0 (show the stored order) for every input. The
// order is not read.
uint8_t CheckStoredColorOrder(const ColorOrder* order);

// Applies the page values of an imported parameter file to UI_CurSetting
// (ApplyAlignPara) and returns its result, 1.
int ApplyImportedAlignPara();

// The same routine under the other name the settings dialog's code uses.
inline constexpr int (&ApplyPageAlignPara)() = ApplyImportedAlignPara;
