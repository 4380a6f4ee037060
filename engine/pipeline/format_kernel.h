// The inner loop shared by every two-head format process: one head channel
// of a masked pass band written into the swath image.
//
// Swath image: dot column x is 720 bytes at 720 * x, first the high-bit
// plane (180 nozzle words), then the low-bit plane (180 words). Bit `bit` of
// word n carries the channel's nozzle n. A pass row byte holds four 2-bit
// dots, the first in bits 7-6.
#pragma once
#include <cstdint>

#include "engine/passes/pass_row_source.h"

constexpr uint32_t kDotColumnBytes = 720;
constexpr uint32_t kColumnBlockWords = 180;
constexpr uint32_t kHeadNozzles = 180;
// One-head layout: dot column x is 360 bytes at 360 * x, the high-bit plane
// (180 nozzle bytes) then the low-bit plane; bit `bit` (0 to 7) of byte n
// carries the channel's nozzle n.
constexpr uint32_t kDotColumnBytes1H = 360;

struct FormatChannelPlan {
  const uint8_t* src = nullptr;  // row of the first formatted nozzle
  const uint8_t* srcEnd = nullptr;  // end of the buffer the rows lie in
  uint32_t rowStride = 0;        // bytes from one nozzle's row to the next
  uint32_t bytesPerLine = 0;     // bytes of a row that are formatted
  uint16_t nozzleFirst = 0;      // nozzles [nozzleFirst, nozzleEnd) are written
  uint16_t nozzleEnd = kHeadNozzles;
  uint8_t bit = 0;               // the channel's bit in a nozzle word
  uint8_t dir = 0;               // 0: dot d of byte p at off + 4p + d; else off - 4p - d
  int32_t off = 0;               // dot column of the first dot
  // Rows described instead of held in the buffer: nozzle nozzleFirst + i
  // reads described row rowFirst + i * rowStep (the buffer row at the same
  // place when past rows->count); src and srcEnd still bound the rows.
  const passrows::RowSource* rows = nullptr;
  uint32_t rowFirst = 0, rowStep = 1;
};

// The swath window columns (forward-position order, which the swath fill
// turns into board positions) that a channel's ink takes, from the first dot
// column `first` to `last`, the first dot column of the last inked byte
// (`byteDots` columns wide). Forward the dots lie at off0 + column, and the
// fill's rounding of the end covers the rest of the last byte. A reverse
// swath's data sit at offRev - column in the format image, which the fill
// reads from its far end (`slices`), so they lie at slices - offRev +
// column, and the window's start (the right end) rounds down: it must hold
// the whole last byte itself.
struct ChannelSpan {
  uint32_t first = 0, last = 0;
};
inline ChannelSpan Zorn_ChannelSpan(int32_t off0, int32_t offRev, uint8_t dir, uint32_t slices, uint32_t first,
                                    uint32_t last, uint32_t byteDots) {
  const int64_t base = dir == 0 ? int64_t{off0} : int64_t{slices} - offRev;
  const int64_t a = base + first, b = base + last + (dir == 0 ? 0 : byteDots - 1);
  return {static_cast<uint32_t>(a < 0 ? 0 : a), static_cast<uint32_t>(b < 0 ? 0 : b)};
}

// ORs the channel into the image (imageBytes long) and reports the first and
// last byte positions that hold ink. Returns 1 when the channel has ink, 0
// when it has none (pmin and pmax untouched). Rows that would lie outside
// [src, srcEnd) and byte positions whose dot columns fall outside the image
// are not formatted (they are counted in *clipped when given).
int FormatChannel(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                  uint32_t* pmin, uint32_t* pmax, uint32_t* clipped = nullptr);

// The same over the one-head byte layout (kDotColumnBytes1H).
int FormatChannelBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                       uint32_t* pmin, uint32_t* pmax, uint32_t* clipped = nullptr);

// Several channels into one image at once, the image swept once for all of
// them; the same image as FormatChannel plan by plan. results[k] reports
// plan k: inked, the first and last byte positions with ink, and the rows and
// byte ranges cut (as FormatChannel counts them). With `clear` the whole
// image is zeroed first (as the sweep goes, while each part is in cache).
struct FormatChannelResult {
  int inked = 0;
  uint32_t pmin = 0, pmax = 0;
  uint32_t clipped = 0;
};
void FormatChannels(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                    FormatChannelResult* results, bool clear = false);
void FormatChannelsBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                         FormatChannelResult* results, bool clear = false);
// FormatChannels writing, instead of the image, the swath fill's 8-to-6-bit
// packing of it (PackData8To6bit over the whole image): dot column x is 540
// bytes at 540 * x, so a swath of whole columns is a plain copy of its part.
// imageBytes counts the unpacked image; `packed` holds
// PackedSize8To6bit(imageBytes) bytes. With `clear` false the channels are
// ORed into the packed image as it stands.
void FormatChannelsPacked(uint8_t* packed, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                          FormatChannelResult* results, bool clear = false);
// The same over the one-head byte layout: dot column x is 270 bytes at
// 270 * x (a 360-byte column is 45 groups of eight).
void FormatChannelsBytesPacked(uint8_t* packed, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                               FormatChannelResult* results, bool clear = false);
constexpr uint32_t kPackedColumnBytes = kDotColumnBytes / 4 * 3;

// The vector width of the kernel's loops in bytes: 32 where the processor
// has AVX2, else 16. Setting it (16, or 32 where AVX2 exists; anything else
// is ignored) lets tests run both; returns the width before.
int SetFormatKernelVectorBytes(int bytes);
// Whether the kernel in use reads described whole rows straight from their
// lines through their masks (the AVX-512 GFNI version), rather than forming
// them into a block first.
bool FormatReadsDescribedLines();
// Whether a sweep whose channels share their direction and their offset
// modulo 4 goes through the image four columns (one dot byte) at a time,
// the channels' bits moved by a bit transpose (on, the default), or column
// by column with each channel's bits shifted into place, as a sweep of
// other channels always does. Both give the same image; tests run both.
// Returns the setting before.
bool SetFormatKernelWholeBytes(bool on);
