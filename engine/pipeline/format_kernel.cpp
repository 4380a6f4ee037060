#include "engine/pipeline/format_kernel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kTileBytes = 64;  // byte positions formatted at once (a cache line of each row)
constexpr int kGroupBytes = 16;  // byte positions of one transpose in registers
// A tile row: every nozzle of one byte position, 16-byte aligned.
constexpr int kTileRow = 192;
static_assert(kTileRow >= kHeadNozzles + 8 && kTileRow % 16 == 0, "tile row");

template <typename V, typename Word>
inline V LoadWords(const Word* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <typename V, typename Word>
inline void StoreWords(Word* p, V v) { std::memcpy(p, &v, sizeof v); }

// One channel's share of a call: the plan and the rows and byte positions
// that will be formatted.
struct ChannelRun {
  const FormatChannelPlan* plan = nullptr;
  FormatChannelResult* result = nullptr;
  int nozzles = 0;
  int64_t pBegin = 0, pEnd = 0;  // byte positions formatted: [pBegin, pEnd)
};

// Checks a plan and works out its rows and byte positions; false when it
// formats nothing.
template <typename Word, uint32_t columnBytes>
bool PrepareRun(uint32_t imageBytes, const FormatChannelPlan& plan, ChannelRun* run) {
  FormatChannelResult& r = *run->result;
  if (!plan.src || plan.nozzleEnd <= plan.nozzleFirst || plan.nozzleEnd > kHeadNozzles ||
      plan.bytesPerLine == 0 || plan.bit >= 8 * sizeof(Word)) {
    return false;
  }

  // Rows: nozzle nozzleFirst + i reads src + i * rowStride; keep the rows that
  // lie wholly inside the buffer.
  int nozzles = plan.nozzleEnd - plan.nozzleFirst;
  if (plan.srcEnd) {
    const uintptr_t begin = reinterpret_cast<uintptr_t>(plan.src);
    const uintptr_t end = reinterpret_cast<uintptr_t>(plan.srcEnd);
    if (end < begin + plan.bytesPerLine) return false;
    const uint64_t room = static_cast<uint64_t>(end - begin - plan.bytesPerLine);
    const uint64_t rows = plan.rowStride ? room / plan.rowStride + 1 : nozzles;
    if (rows < static_cast<uint64_t>(nozzles)) {
      r.clipped += static_cast<uint32_t>(nozzles - rows);
      nozzles = static_cast<int>(rows);
    }
  }

  // Byte positions whose four dot columns all lie inside the image.
  const int64_t columns = imageBytes / columnBytes;
  int64_t pBegin = 0, pEnd = plan.bytesPerLine;
  if (plan.dir == 0) {
    // columns off + 4p .. off + 4p + 3
    if (plan.off < 0) pBegin = (-static_cast<int64_t>(plan.off) + 3) / 4;
    const int64_t room = columns - plan.off - 4;
    pEnd = std::min<int64_t>(pEnd, room >= 0 ? room / 4 + 1 : 0);
  } else {
    // columns off - 4p - 3 .. off - 4p
    if (plan.off >= columns) pBegin = (static_cast<int64_t>(plan.off) - columns + 1 + 3) / 4;
    pEnd = std::min<int64_t>(pEnd, plan.off >= 3 ? (plan.off - 3) / 4 + 1 : 0);
  }
  if (pBegin > 0 || pEnd < static_cast<int64_t>(plan.bytesPerLine)) r.clipped += 1;
  if (pBegin >= pEnd) return false;
  run->plan = &plan;
  run->nozzles = nozzles;
  run->pBegin = pBegin;
  run->pEnd = pEnd;
  return true;
}

// tile[j][i] = byte j of row i for kGroupBytes (16) byte positions of `nozzles` rows, and
// any[j] the OR of byte j over the rows. Sixteen rows at a time go through a
// 16 x 16 byte transpose in registers; the last rows byte by byte.
void TransposeRows(uint8_t (*tile)[kTileRow], uint8_t* any, const uint8_t* row, uint32_t stride,
                   int nozzles) {
  int i = 0;
#if defined(__SSE2__)
  __m128i anyv = _mm_setzero_si128();
  for (; i + 16 <= nozzles; i += 16, row += 16 * uint64_t{stride}) {
    __m128i r[16];
    for (int k = 0; k < 16; ++k) {
      r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k * uint64_t{stride}));
      anyv = _mm_or_si128(anyv, r[k]);
    }
    __m128i t[16], u[16], v[16];
    for (int k = 0; k < 8; ++k) {  // byte pairs of rows 2k, 2k + 1
      t[2 * k] = _mm_unpacklo_epi8(r[2 * k], r[2 * k + 1]);
      t[2 * k + 1] = _mm_unpackhi_epi8(r[2 * k], r[2 * k + 1]);
    }
    for (int q = 0; q < 4; ++q) {  // four rows 4q .. 4q + 3 per 32-bit unit
      const __m128i* a = t + 4 * q;
      u[4 * q] = _mm_unpacklo_epi16(a[0], a[2]);
      u[4 * q + 1] = _mm_unpackhi_epi16(a[0], a[2]);
      u[4 * q + 2] = _mm_unpacklo_epi16(a[1], a[3]);
      u[4 * q + 3] = _mm_unpackhi_epi16(a[1], a[3]);
    }
    for (int h = 0; h < 2; ++h) {  // eight rows 8h .. 8h + 7 per 64-bit unit
      const __m128i* a = u + 8 * h;
      for (int k = 0; k < 4; ++k) {
        v[8 * h + 2 * k] = _mm_unpacklo_epi32(a[k], a[k + 4]);
        v[8 * h + 2 * k + 1] = _mm_unpackhi_epi32(a[k], a[k + 4]);
      }
    }
    for (int k = 0; k < 8; ++k) {
      _mm_store_si128(reinterpret_cast<__m128i*>(&tile[2 * k][i]), _mm_unpacklo_epi64(v[k], v[k + 8]));
      _mm_store_si128(reinterpret_cast<__m128i*>(&tile[2 * k + 1][i]), _mm_unpackhi_epi64(v[k], v[k + 8]));
    }
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(any), anyv);
#endif
  for (; i < nozzles; ++i, row += stride) {
    for (int j = 0; j < kGroupBytes; ++j) {
      const uint8_t v = row[j];
      tile[j][i] = v;
      any[j] |= v;
    }
  }
}

// Formats byte positions [p0, p1) (at most kTileBytes) of one channel.
template <typename Word, uint32_t columnBytes>
void FormatTile(uint8_t* image, const ChannelRun& run, int64_t p0, int64_t p1) {
  const FormatChannelPlan& plan = *run.plan;
  FormatChannelResult& r = *run.result;
  const int nozzles = run.nozzles;
  // One 16-byte vector of nozzle elements: 8 words or 16 bytes.
  constexpr int kLanes = 16 / sizeof(Word);
  typedef Word V __attribute__((vector_size(kLanes * sizeof(Word))));
  typedef uint8_t Bytes __attribute__((vector_size(kLanes)));
  const V lane1 = V{} + static_cast<Word>(1);
  const Word bitValue = static_cast<Word>(1u << plan.bit);

  alignas(16) uint8_t tile[kTileBytes][kTileRow];
  const int width = static_cast<int>(p1 - p0);
  // Transpose the band's bytes p0.. into nozzle-contiguous columns, noting
  // which byte positions carry any ink at all.
  uint8_t any[kTileBytes] = {};
  const uint8_t* row = plan.src + p0;
  if (width == kTileBytes) {
    for (int g = 0; g < kTileBytes; g += kGroupBytes)
      TransposeRows(tile + g, any + g, row + g, plan.rowStride, nozzles);
  } else {
    for (int i = 0; i < nozzles; ++i, row += plan.rowStride) {
      for (int j = 0; j < width; ++j) {
        const uint8_t v = row[j];
        tile[j][i] = v;
        any[j] |= v;
      }
    }
  }
  for (int j = 0; j < width; ++j) {
    if (!any[j]) continue;
    const uint32_t p = static_cast<uint32_t>(p0 + j);
    if (!r.inked) {
      r.pmin = p;
      r.inked = 1;
    }
    r.pmax = p;
    // The eight planes of the byte's four dot columns: bit t of the byte
    // goes to dot (7 - t) / 2, high plane for odd t, low plane for even t.
    Word* plane[8];
    for (int d = 0; d < 4; ++d) {
      const int64_t col = plan.dir == 0 ? plan.off + 4 * static_cast<int64_t>(p) + d
                                        : plan.off - 4 * static_cast<int64_t>(p) - d;
      Word* high = reinterpret_cast<Word*>(image + col * columnBytes);
      plane[7 - 2 * d] = high;                      // bit 7 - 2d: high plane
      plane[6 - 2 * d] = high + kColumnBlockWords;  // bit 6 - 2d: low plane
    }
    const uint8_t* column = tile[j];
    const int word0 = plan.nozzleFirst;
    int i = 0;
    const V bitv = V{} + bitValue;
    for (; i + kLanes <= nozzles; i += kLanes) {
      uint64_t half[2] = {0, 0};
      std::memcpy(half, column + i, kLanes);
      if (!(half[0] | half[1])) continue;
      Bytes bytes;
      std::memcpy(&bytes, column + i, sizeof bytes);
      const V x = __builtin_convertvector(bytes, V);
      const int w = word0 + i;
      for (int t = 0; t < 8; ++t) {
        // all ones where bit t is set, then the channel's bit
        const V add = (V{} - ((x >> t) & lane1)) & bitv;
        StoreWords<V, Word>(plane[t] + w, LoadWords<V, Word>(plane[t] + w) | add);
      }
    }
    for (; i < nozzles; ++i) {
      const uint8_t v = column[i];
      if (!v) continue;
      const int w = word0 + i;
      for (int t = 0; t < 8; ++t)
        if (v & (1u << t)) plane[t][w] = static_cast<Word>(plane[t][w] | bitValue);
    }
  }
}

// The kernel over one image layout: a dot column is `columnBytes` long, its
// high-bit block of 180 nozzle elements of type Word first, then its
// low-bit block. All channels go through the image together, a few byte
// positions at a time, so each part of the image is in cache while every
// channel adds its bit (one channel after the other swept the whole image,
// many megabytes, once per channel).
template <typename Word, uint32_t columnBytes>
void FormatChannelsIn(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                      FormatChannelResult* results) {
  constexpr int kMaxRuns = 32;
  ChannelRun runs[kMaxRuns];
  int n = 0;
  int64_t first = INT64_MAX, last = 0;
  for (int k = 0; k < count; ++k) {
    results[k] = FormatChannelResult{};
    if (!image) continue;
    ChannelRun run;
    run.result = &results[k];
    if (!PrepareRun<Word, columnBytes>(imageBytes, plans[k], &run)) continue;
    if (n == kMaxRuns) {
      // More channels than one sweep holds: this one goes on its own.
      for (int64_t p0 = run.pBegin; p0 < run.pEnd; p0 += kTileBytes)
        FormatTile<Word, columnBytes>(image, run, p0, std::min<int64_t>(p0 + kTileBytes, run.pEnd));
      continue;
    }
    runs[n++] = run;
    first = std::min(first, run.pBegin);
    last = std::max(last, run.pEnd);
  }
  for (int64_t p0 = first; p0 < last; p0 += kTileBytes) {
    for (int k = 0; k < n; ++k) {
      const ChannelRun& run = runs[k];
      const int64_t a = std::max(p0, run.pBegin), b = std::min(p0 + kTileBytes, run.pEnd);
      if (a < b) FormatTile<Word, columnBytes>(image, run, a, b);
    }
  }
}

template <typename Word, uint32_t columnBytes>
int FormatOne(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan, uint32_t* pmin,
              uint32_t* pmax, uint32_t* clipped) {
  FormatChannelResult r;
  FormatChannelsIn<Word, columnBytes>(image, imageBytes, &plan, 1, &r);
  if (clipped) *clipped += r.clipped;
  if (!r.inked) return 0;
  *pmin = r.pmin;
  *pmax = r.pmax;
  return 1;
}

}  // namespace

int FormatChannel(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                  uint32_t* pmin, uint32_t* pmax, uint32_t* clipped) {
  return FormatOne<uint16_t, kDotColumnBytes>(image, imageBytes, plan, pmin, pmax, clipped);
}

void FormatChannels(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                    FormatChannelResult* results) {
  FormatChannelsIn<uint16_t, kDotColumnBytes>(image, imageBytes, plans, count, results);
}

void FormatChannelsBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan* plans, int count,
                         FormatChannelResult* results) {
  FormatChannelsIn<uint8_t, kDotColumnBytes1H>(image, imageBytes, plans, count, results);
}

int FormatChannelBytes(uint8_t* image, uint32_t imageBytes, const FormatChannelPlan& plan,
                       uint32_t* pmin, uint32_t* pmax, uint32_t* clipped) {
  return FormatOne<uint8_t, kDotColumnBytes1H>(image, imageBytes, plan, pmin, pmax, clipped);
}
