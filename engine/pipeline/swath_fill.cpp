#include "engine/pipeline/swath_fill.h"

#include <algorithm>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/pipeline/pack6.h"
#include "engine/settings/log.h"
#include "platform/cpu_features.h"
#include "platform/tick.h"

PrintSwathState gPrintSwath;
uint32_t gSwathSeqNo = 0;
uint32_t gPendingEmptySwaths = 0;
uint32_t gPendingEmptySteps = 0;
uint32_t gMaxEmptyStep = 32768;
int32_t gHoldFirePos[8] = {};
uint8_t gSwathFillTest = 0;
uint32_t gSwathSlotBytes = 0;

namespace {

inline uint64_t LoadLe64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

inline void StoreLe48(uint8_t* p, uint64_t v) {
  for (int i = 0; i < 6; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Factor of data columns per 180-dpi position; 225 and 270 dpi use 3 with
// doubled positions (3/2 columns a position).
struct ResolutionClass {
  uint32_t m;
  bool doubled;
};

ResolutionClass ClassOf(uint32_t xdpi) {
  switch (xdpi) {
    case 225: case 270: return {3, true};
    case 300: case 360: return {2, false};
    case 450: case 540: return {3, false};
    case 600: case 720: return {4, false};
    case 900: case 1080: return {6, false};
    case 1200: case 1440: return {8, false};
    case 1800: case 2160: return {12, false};
    case 2400: case 2880: return {16, false};
    default: return {2, false};
  }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LUMORA_PACK_X86 1
// Every vector version packs its steps with pack6's steps of its width.
// Each returns the input bytes it did (whole steps); the caller packs the
// rest with the next smaller version.

// Sixteen bytes in, twelve out, per step.
__attribute__((target("ssse3"))) uint32_t PackSsse3(uint8_t* out, const uint8_t* in, uint32_t size) {
  uint32_t i = 0;
  for (; i + 16 <= size; i += 16, out += 12) {
    const __m128i v = pack6::Pack16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
    if (i + 32 <= size) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);  // its last four bytes come again next step
    } else {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), v);
      const uint32_t high = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
      std::memcpy(out + 8, &high, 4);
    }
  }
  return i;
}

// 32 bytes in, 24 out, per step.
__attribute__((target("avx2"))) uint32_t PackAvx2(uint8_t* out, const uint8_t* in, uint32_t size) {
  uint32_t i = 0;
  for (; i + 32 <= size; i += 32, out += 24) {
    const __m256i v = pack6::Pack32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)));
    if (i + 64 <= size) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), v);  // its last eight bytes come again next step
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(v));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(v, 1));
    }
  }
  _mm256_zeroupper();  // the smaller versions after it are SSE-encoded
  return i;
}

// 64 bytes in, 48 out, per step. Where the output lies on a 64-byte boundary, four
// steps at a time (192 bytes) go out as three whole cache lines written
// past the caches: a swath is megabytes that the transmit thread reads
// later, and the lines need not be read in first.
#define LUMORA_AVX512_PACK __attribute__((target("avx512f,avx512bw,avx512vbmi")))
// One step: the 48 bytes in the low part of the result (the rest zero).
LUMORA_AVX512_PACK __attribute__((always_inline)) inline __m512i PackStep64(const uint8_t* from) {
  return pack6::Pack64(_mm512_loadu_si512(from));
}

LUMORA_AVX512_PACK uint32_t PackAvx512Vbmi(uint8_t* out, const uint8_t* in, uint32_t size) {
  alignas(64) uint8_t order[3][64];
  for (int k = 0; k < 64; ++k) {
    // Three lines from four steps (a, b, c, d; byte 64 + j of a permute
    // is byte j of its second register): a[0..47] b[0..15], then
    // b[16..47] c[0..31], then c[32..47] d[0..47].
    order[0][k] = static_cast<uint8_t>(k < 48 ? k : 64 + k - 48);
    order[1][k] = static_cast<uint8_t>(k < 32 ? 16 + k : 64 + k - 32);
    order[2][k] = static_cast<uint8_t>(k < 16 ? 32 + k : 64 + k - 16);
  }
  const __mmask64 kPacked = 0xFFFFFFFFFFFFull;  // the 48 bytes of a step
  uint32_t i = 0;
  // Single steps up to the first line boundary the output meets (none
  // where it does not lie on a 16-byte one), and after the lines.
  for (int part = 0; part < 2; ++part) {
    for (; i + 64 <= size && (part == 1 || (reinterpret_cast<uintptr_t>(out) % 64 != 0 &&
                                             reinterpret_cast<uintptr_t>(out) % 16 == 0));
         i += 64, out += 48) {
      const __m512i v = PackStep64(in + i);
      if (i + 128 <= size)
        _mm512_storeu_si512(out, v);  // its last sixteen bytes come again next step
      else
        _mm512_mask_storeu_epi8(out, kPacked, v);
    }
    if (part == 1 || reinterpret_cast<uintptr_t>(out) % 64 != 0 || size - i < 256) continue;
    const __m512i ab = _mm512_load_si512(order[0]), bc = _mm512_load_si512(order[1]), cd = _mm512_load_si512(order[2]);
    for (; i + 256 <= size; i += 256, out += 192) {
      const __m512i a = PackStep64(in + i), b = PackStep64(in + i + 64),
                    c = PackStep64(in + i + 128), d = PackStep64(in + i + 192);
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out), _mm512_permutex2var_epi8(a, ab, b));
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + 64), _mm512_permutex2var_epi8(b, bc, c));
      _mm512_stream_si512(reinterpret_cast<__m512i*>(out + 128), _mm512_permutex2var_epi8(c, cd, d));
    }
    _mm_sfence();  // the streamed lines are in place before anything after reads them
  }
  _mm256_zeroupper();
  return i;
}

#endif

// Whole groups of eight, one 64-bit word each.
uint32_t PackScalar(uint8_t* out, const uint8_t* in, uint32_t size) {
  const uint32_t groups = size / 8;
  for (uint32_t g = 0; g < groups; ++g, in += 8, out += 6) {
    uint64_t x;
    std::memcpy(&x, in, sizeof x);
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
    x = LoadLe64(in);
#endif
    const uint64_t packed = pack6::Group(x);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(out, &packed, 6);
#else
    StoreLe48(out, packed);
#endif
  }
  return groups * 8;
}

using PackSteps = uint32_t (*)(uint8_t* out, const uint8_t* in, uint32_t size);

PackKernel BestPack() {
#if defined(LUMORA_PACK_X86)
  if (platform::CpuHasAvx512VbmiGfni()) return PackKernel::Avx512Vbmi;
  if (platform::CpuHasAvx2()) return PackKernel::Avx2;
  if (platform::CpuHasSsse3()) return PackKernel::Ssse3;
#endif
  return PackKernel::Scalar;
}

}  // namespace

bool PackKernelRuns(PackKernel kernel) {
#if defined(LUMORA_PACK_X86)
  switch (kernel) {
    case PackKernel::Avx512Vbmi: return platform::CpuHasAvx512VbmiGfni();
    case PackKernel::Avx2: return platform::CpuHasAvx2();
    case PackKernel::Ssse3: return platform::CpuHasSsse3();
    default: return true;
  }
#else
  return kernel == PackKernel::Scalar;
#endif
}

uint32_t PackData8To6bit(PackKernel kernel, uint8_t* out, const uint8_t* in, uint32_t size) {
  // The chosen version and each smaller one after it take what they can;
  // the scalar words and the partial group take the rest.
  static const PackSteps kSteps[] = {
#if defined(LUMORA_PACK_X86)
      PackAvx512Vbmi, PackAvx2, PackSsse3,
#endif
      PackScalar};
  constexpr int kCount = static_cast<int>(sizeof kSteps / sizeof kSteps[0]);
  int first = kCount - 1;
#if defined(LUMORA_PACK_X86)
  if (!PackKernelRuns(kernel)) kernel = PackKernel::Scalar;
  first = kernel == PackKernel::Avx512Vbmi ? 0 : kernel == PackKernel::Avx2 ? 1 : kernel == PackKernel::Ssse3 ? 2 : 3;
#else
  (void)kernel;
#endif
  uint8_t* o = out;
  const uint8_t* i = in;
  for (int k = first; k < kCount; ++k) {
    const uint32_t done = kSteps[k](o, i, size);
    i += done;
    o += done / 8 * 6;
    size -= done;
  }
  const uint32_t rest = size % 8;
  if (rest) {
    uint8_t last[8] = {};
    std::memcpy(last, i, rest);
    uint8_t packed[6];
    StoreLe48(packed, pack6::Group(LoadLe64(last)));
    const uint32_t keep = rest < 6 ? rest : 6;
    std::memcpy(o, packed, keep);
    // A partial group keeps as many bytes as it had; the seventh and eighth
    // input bytes of a group never exist here (rest < 8), so at most 7 are
    // kept and the seventh is zero.
    for (uint32_t k = keep; k < rest; ++k) o[k] = 0;
    o += rest;
  }
  return static_cast<uint32_t>(o - out);
}

uint32_t PackData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size) {
  static const PackKernel best = BestPack();
  return PackData8To6bit(best, out, in, size);
}

void UnpackData6To8bit(uint8_t* out, const uint8_t* in, uint32_t size) {
  // From the last group back: group g's six bytes are read before its
  // eight are stored, and the groups before it lie no further on in `in`
  // than group g does in `out`, so out may overlap in (out >= in).
  for (uint32_t g = size / 8; g-- > 0;) {
    uint8_t six[8] = {};
    std::memcpy(six, in + 6 * g, 6);
    const uint64_t bits = LoadLe64(six);
    uint8_t eight[8];
    for (int i = 0; i < 8; ++i) eight[i] = static_cast<uint8_t>((bits >> (6 * i)) & 0x3F);
    std::memcpy(out + 8 * g, eight, 8);
  }
}

uint32_t ConvertData8To6bit(uint8_t* out, const uint8_t* in, uint32_t size) {
  LogPrintf("insize:%d\n", size);
  const uint32_t start = platform::GetTickCount();
  const uint32_t outSize = PackData8To6bit(out, in, size);
  LogPrintf("ConvertData8To6bit:%d, outsize:%d\n", platform::GetTickCount() - start, outSize);
  return outSize;
}

uint32_t Zorn_GetSwathStartPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                               uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t p = dir == 0 ? startCol / rc.m : static_cast<uint32_t>((uint64_t{endCol} + rc.m - 1) / rc.m);
  if (rc.doubled) p *= 2;
  if (dir == 0) {
    if (p != 0) p -= 1;
  } else if (p < bound) {
    p += 1;
  }
  p &= ~1u;
  LogPrintf("Pstart:%d XDPI:%d dir:%d startpos:%d endpos:%d\n", p, xdpi, dir, startCol, endCol);
  return p;
}

uint32_t Zorn_GetSwathEndPos(uint32_t xdpi, uint32_t startCol, uint32_t endCol, uint32_t bound,
                             uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t p = dir == 0 ? static_cast<uint32_t>((uint64_t{endCol} + rc.m - 1) / rc.m) : startCol / rc.m;
  if (rc.doubled) p = (2 * p + 7) & ~15u;
  if (dir == 0) {
    if (p < bound) p += 1;
  } else {
    p = p < 32 ? 0 : p - 32;
  }
  p = (p + 1) & ~1u;
  LogPrintf("\nPend:%d XDPI:%d dir:%d startpos:%d endpos:%d\n", p, xdpi, dir, startCol, endCol);
  return p;
}

uint32_t Zorn_GetSwathColumns(uint32_t xdpi, uint32_t startPos, uint32_t endPos) {
  const ResolutionClass rc = ClassOf(xdpi);
  uint32_t n = endPos > startPos ? endPos - startPos : startPos - endPos;
  if (n) n += 1;
  return rc.doubled ? n * 3 / 2 : n * rc.m;
}

uint32_t Zorn_GetSwathDataStart(uint32_t xdpi, uint32_t startPos, uint32_t slices, uint8_t dir) {
  const ResolutionClass rc = ClassOf(xdpi);
  const uint32_t c = rc.doubled ? startPos * 3 / 2 : startPos * rc.m;
  return dir == 1 ? slices - c : c;
}

uint32_t Zorn_NextEmptyStep(uint32_t remaining) {
  return remaining < gMaxEmptyStep ? remaining : gMaxEmptyStep - 1;
}

// ---- the fill ----------------------------------------------------------------

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/format_2head.h"

namespace {
// The job can no longer use the queue: it ended, stopped or was cancelled
// (any non-zero cancel word), or the transmit thread that empties the queue
// has ended on its own (started, not closed, done).
bool QueueWaitIsOver(const LinkRecord* link) {
  return link->PrintEndFlag.load() != 0 || link->PrintStopFlag.load() != 0 || Kq_CancelWord(link) != 0 ||
         (link->TxEnable.load() != 0 && link->TxDone.load() != 0);
}
}  // namespace

SwathSlot* WaitEmptySwath(LinkRecord* link) {
  uint32_t waits = 0;
  for (;;) {
    if (QueueWaitIsOver(link)) return nullptr;
    if (HasEmptySwath()) return GetEmptySwath();
    platform::Sleep(Zorn_BoardJobTiming().swathPollMs);
    if (++waits % 100 == 0) LogPrintf("PC BUFFER_FULL...\r\n");
  }
}

void WaitAllSwathFinish(LinkRecord* link) {
  // Everything this thread has queued goes out now, however few swaths.
  gSwathSendStart.store(1, std::memory_order_release);
  for (;;) {
    const uint8_t head = gSwathQueue.QHead.load(std::memory_order_acquire);
    if (head == gSwathQueue.QTail.load(std::memory_order_acquire) || QueueWaitIsOver(link)) break;
    // This thread is the queue's only producer: a reserved slot that is not
    // ready by now was dropped by a failed fill and will never be sent. (A
    // slot just sent is freed a moment before the head moves on: it counts
    // only when the head stays on it over a look.)
    const bool ready = gSwathQueue.Slot[head].State.load(std::memory_order_acquire) == kSwathReady;
    // the design waits a second between looks; a shorter look ends the job
    // sooner and changes nothing else
    platform::Sleep(Zorn_BoardJobTiming().swathPollMs);
    if (!ready && gSwathQueue.QHead.load(std::memory_order_acquire) == head &&
        gSwathQueue.Slot[head].State.load(std::memory_order_acquire) != kSwathReady) {
      LogPrintf("WaitAllSwathFinish: swath slot %d was never filled, the rest is not sent\r\n", head);
      break;
    }
    LogPrintf("WaitAllSwathFinish: H:%d - T:%d\r\n", gSwathQueue.QHead.load(), gSwathQueue.QTail.load());
  }
  gSwathJobEnd.store(0, std::memory_order_release);
}

void Zorn_AddEmptySwath(uint32_t step) {
  gMaxEmptyStep = 32768;
  if (SwathSlot* held = gPrintSwath.gHeldSwath) {
    MarkSwathReady(held);
    gPrintSwath.gHeldSwath = nullptr;
  }
  gPendingEmptySteps += step;
}

void Zorn_RunEmptySwaths() {
  uint32_t r = gPendingEmptySteps;
  while (r > 0) {
    SwathSlot* slot = WaitEmptySwath(&g_sock);
    if (!slot) {
      gPendingEmptySteps = r;
      return;
    }
    LogPrintf("run empty swaths:%d\n", r);
    const uint32_t step = Zorn_NextEmptyStep(r);
    r -= step;
    slot->Step = static_cast<uint16_t>(step);
    slot->StepValue = 0;
    slot->SwathLen = 0;
    slot->Data = slot->Buffer;
    slot->Mode = 0;
    slot->NextStart = 0;
    // Every field the frame carries is set: the slot still holds the
    // geometry of whichever swath used it last, perhaps in an earlier job.
    // A zero-length swath moves only the paper: a forward swath of no
    // width at the job origin.
    const uint32_t originX = Zorn_GetOriginX180(&gJobOrigin);
    slot->StartPos = originX;
    slot->EndPos = originX;
    slot->Dir = 0;
    std::memset(slot->HoldPos, 0, sizeof slot->HoldPos);
    slot->HoldFlag = 0;
    slot->Compensation = 0;
    slot->SeqNo = gSwathSeqNo;
    slot->PassSeq = gPassSeq;
    gSwathJobEnd.store(1, std::memory_order_release);
    MarkSwathReady(slot);
    WaitAllSwathFinish(&g_sock);
  }
  gPendingEmptySteps = 0;
}

int Zorn_FillPrintSwath(uint8_t* format, uint8_t dir, uint32_t stCol, uint32_t edCol, uint32_t slices,
                        uint32_t step, uint8_t counted, bool blankImage) {
  const uint32_t xdpi = gJobProp.XDPI;
  const uint32_t startPos = Zorn_GetSwathStartPos(xdpi, stCol, edCol, slices, dir);
  const uint32_t endPos = Zorn_GetSwathEndPos(xdpi, stCol, edCol, slices, dir);
  if (edCol == 0) {
    if (counted) {
      LogPrintf("@@@@ %d Empty(total:%d)\n", gSwathSeqNo, gPendingEmptySwaths);
      ++gSwathSeqNo;
      gSwathNum = gSwathSeqNo;
      ++gPendingEmptySwaths;
      Zorn_AddEmptySwath(step);
    }
    return 1;
  }
  if (gPendingEmptySwaths || gPendingEmptySteps) {
    Zorn_RunEmptySwaths();
    gPendingEmptySwaths = 0;
  }
  const uint32_t columns = Zorn_GetSwathColumns(xdpi, startPos, endPos);
  const uint32_t perColumn = uint32_t{Zorn_GetColumnBlockSize()} * Zorn_HeadCountOf(Zorn_JobView());
  const uint32_t dataStart = Zorn_GetSwathDataStart(xdpi, startPos, slices, dir);
  // The slot carries a 16-bit step: a longer step goes out as the largest
  // empty-swath step with this swath and the rest as empty swaths after it.
  uint32_t excess = 0;
  if (step > 0xFFFF) {
    excess = step - kMaxSwathStep;
    LogPrintf("step %d beyond 16 bits: %d follows in empty swaths\n", step, excess);
    step = kMaxSwathStep;
  }
  SwathSlot* slot = WaitEmptySwath(&g_sock);
  gPrintSwath.pCurSwath = slot;
  if (!slot) {
    if (Kq_CheckPrintCancel()) g_sock.ErrorCode.store(1);
    return 0;
  }
  const uint64_t len = uint64_t{columns} * perColumn;
  const uint64_t from = uint64_t{dataStart} * perColumn;
  LogPrintf(" Swst:%d Swed:%d DataStart:%d StartPos:%d EndPos:%d Len:%d\n", stCol, edCol, dataStart,
            startPos, endPos, columns);
  // The swath must lie inside the image (and the block it lies in now: a
  // packed image needs 3/4 of its bytes) and fit the slot once packed.
  const uint64_t block = Zorn_SwathImageBlockBytes(format);
  const bool inBlock = gSwathImagePacked && !gSwathFillTest ? from / 8 * 6 <= block : from + len <= block;
  if (!format || !slot->Buffer || from + len > gSwathImageBytes || !inBlock ||
      (len * 3 + 7) / 4 > slot->BufferSize) {
    LogPrintf("swath fill: data %d+%d outside the image %d or the slot %d\n", static_cast<uint32_t>(from),
              static_cast<uint32_t>(len), gSwathImageBytes, slot->BufferSize);
    UnreserveLastSwath(slot);
    gPrintSwath.pCurSwath = nullptr;
    return 0;
  }
  uint8_t* src = format + from;
  uint32_t swathLen;
  // A packed image holds the packing of whole columns (the line input packs
  // only where a column, perColumn here, is the format's: 720 bytes for two
  // heads, 360 for one, so from and len are whole groups of eight): the
  // swath's part of it is the packed swath, copied as it is.
  bool packedImage = gSwathImagePacked && !blankImage;
  const uint64_t at = from / 8 * 6;
  // The format writes the packing of the image's first `written` bytes;
  // past them the image is never written (zeros).
  const uint64_t written =
      std::min<uint64_t>(PackedSize8To6bit(std::min(gFormatInfo.swathsize, gSwathImageBytes)), block);
  if (packedImage && gSwathFillTest) {
    // (the fill test, turned on after this image was formatted, writes its
    // pattern over the plain image)
    const uint64_t end = at + PackedSize8To6bit(static_cast<uint32_t>(len));
    if (end > written) std::memset(format + std::max(at, written), 0, end - std::max(at, written));
    UnpackData6To8bit(src, format + at, static_cast<uint32_t>(len));
    packedImage = false;
  }
  uint8_t* data = slot->Buffer;
  if (packedImage) {
    swathLen = PackedSize8To6bit(static_cast<uint32_t>(len));
    const uint64_t padded = (swathLen + 319) / 320 * 320;
    // The image block goes out whole, the swath's data (and its padding)
    // inside it; else the part is copied.
    uint8_t* traded = gSwathImageTraded && format == gSwathArea && at + swathLen <= written
                          ? Zorn_TradeSwathImage(slot, at + padded)
                          : nullptr;
    if (traded) {
      data = traded + at;
    } else {
      const uint64_t have = written > at ? std::min<uint64_t>(written - at, swathLen) : 0;
      std::memcpy(slot->Buffer, format + at, have);
      std::memset(slot->Buffer + have, 0, swathLen - have);
    }
    LogPrintf("insize:%d packed%s, outsize:%d\n", static_cast<uint32_t>(len), traded ? " in place" : "", swathLen);
  } else {
    // The fill test writes its pattern over the image: a blank one is made
    // blank first.
    if (blankImage && gSwathFillTest) {
      std::memset(src, 0, len);
      blankImage = false;
    }
    if (gSwathFillTest) {
      const uint32_t g = xdpi % 75 == 0 ? xdpi * 180 / 150 : xdpi;
      const uint32_t words = static_cast<uint32_t>(len / 2);
      uint16_t* w = reinterpret_cast<uint16_t*>(src);
      for (uint32_t i = 0; g && i < words / g; ++i)
        for (uint32_t j = 0; j < g; ++j) w[i * g + j] = static_cast<uint16_t>(i + j + 1);
      LogPrintf("\n\n**************** FILL %dKwords********************", words / 1024);
    }
    if (blankImage) {
      LogPrintf("insize:%d\n", static_cast<uint32_t>(len));
      swathLen = PackedSize8To6bit(static_cast<uint32_t>(len));
      std::memset(slot->Buffer, 0, swathLen);
      LogPrintf("blank swath, outsize:%d\n", swathLen);
    } else {
      swathLen = ConvertData8To6bit(slot->Buffer, src, static_cast<uint32_t>(len));
    }
  }
  const uint32_t padded = (swathLen + 319) / 320 * 320;
  std::memset(data + swathLen, 0, padded - swathLen);
  swathLen = padded;
  LogPrintf("pCurSwath->SwathLen:%d\n", swathLen);
  slot->SwathLen = swathLen;
  slot->Step = static_cast<uint16_t>(step);
  slot->StepValue = step ? Zorn_GetStepAlignPara(gPassInfo.pass, Zorn_JobSetup()) : 0;
  slot->Dir = dir;
  slot->Data = data;
  const uint32_t originX = Zorn_GetOriginX180(&gJobOrigin);
  slot->StartPos = startPos + originX;
  slot->EndPos = endPos + originX;
  slot->Mode = 0;
  slot->NextStart = slot->EndPos;
  slot->SeqNo = gSwathSeqNo;
  slot->PassSeq = gPassSeq;
  const uint8_t printMode = Zorn_JobPrintMode();
  if (printMode == 1 || printMode == 5) {
    slot->Mode = 1;
    if (Zorn_JobSetup()->PrintDir == 11) {
      if (dir == 1) slot->Mode = 2;
    } else if (gSwathSeqNo & 1) {
      slot->Mode = 2;
    }
  }
  // Hold-fire positions are never set here, so the hold fields stay 0.
  std::memset(slot->HoldPos, 0, sizeof slot->HoldPos);
  slot->HoldFlag = 0;
  for (int c = 0; c < 8; ++c) {
    const int32_t h = gHoldFirePos[c];
    if (!h) continue;
    const int32_t s = static_cast<int32_t>(slot->StartPos), e = static_cast<int32_t>(slot->EndPos);
    int32_t hs = 0;
    if (dir == 0 && s < h && h < e) hs = h - s + 1;
    else if (dir != 0 && e < h && h < s) hs = s - h + 1;
    if (hs) {
      slot->HoldPos[c].start = static_cast<uint16_t>(hs);
      slot->HoldPos[c].end = static_cast<uint16_t>(hs + 32);
    }
    slot->Mode |= 8;
    slot->HoldFlag = 4;
  }
  if (SwathSlot* held = gPrintSwath.gHeldSwath) {
    held->NextStart = static_cast<uint32_t>(Zorn_NextSwathStartOf(
        Zorn_JobSetup()->PrintDir, dir, static_cast<int32_t>(slot->StartPos), static_cast<int32_t>(held->EndPos)));
    held->Compensation = Zorn_GetNextExtStart(dir, slot->ExtValue[0], held->ExtValue[1]);
    MarkSwathReady(held);
  }
  gPrintSwath.gHeldSwath = slot;
  gPrintSwath.pCurSwath = nullptr;
  LogPrintf("@@@@ %d ready! STEP:%d\n", gSwathSeqNo, step);
  if (counted) {
    ++gSwathSeqNo;
    gSwathNum = gSwathSeqNo;
  }
  if (excess) Zorn_AddEmptySwath(excess);
  return 1;
}

void Zorn_SendPendingEmptySteps() {
  // A cancelled or stopped job feeds nothing more.
  const bool ended = Kq_CancelWord(&g_sock) != 0 || g_sock.PrintStopFlag.load() != 0 ||
                     g_sock.PrintEndFlag.load() != 0;
  if (gPendingEmptySteps && !ended) {
    LogPrintf("pending empty steps at job end:%d\n", gPendingEmptySteps);
    Zorn_RunEmptySwaths();
  }
  gPendingEmptySwaths = 0;
}

uint32_t Zorn_GetJobXDPI() { return gPrintSwath.XDPI; }
