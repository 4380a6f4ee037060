/*
 * Reads PRN/PRT print files and feeds their planes to the exported job functions. ReadPrnHeader
 * opens a file, turns a foreign header into the native layout and leaves the file at the first
 * raster byte. Zorn_LockPrintPrnFile checks that record, widens it for horizontal step and repeat,
 * and writes each plane built by Zorn_MakeRepeatPlane through WriteRipData, either top line first
 * or, for paper reverse, last line first. Once StartPrint succeeds, each path ends with EndRipData
 * then ExitPrinter. The file-print request runs a plain print on a detached thread; its busy byte
 * is guarded by one mutex from StartFilePrintThread until the thread ends.
 */
#include "engine/pipeline/prn_file.h"

#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "platform/memory.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "platform/tick.h"

int32_t g_taskCopies = 1;
double g_taskVSpacing = 0.0;
int32_t g_taskHCount = 1;
double g_taskHSpacing = 0.0;
// Incremented once per plane fed, in both print orders, so progress counts planes and not lines.
uint64_t g_taskRowsFed = 0;
int32_t g_taskCopiesTotal = 1;

// In this file it is touched only under gFilePrintGate.
FilePrintRequest gFilePrintRequest = {};

namespace {

// Little-endian: the bytes 55 55 00 00 read as 0x5555, the native magic.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Put32 and Put16 are the exact inverses of U32 and U16.
void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Copies nbits bits of src (from its first bit) to dst at bit position d;
// bits of dst outside [d, d + nbits) keep their values.
void CopyBits(uint8_t* dst, uint64_t d, const uint8_t* src, uint64_t nbits) {
  if (nbits == 0) return;
  // Example: d = 3 and nbits = 10 give sh = 3, one full byte and a 2-bit tail, so out[0] keeps its
  // top 3 bits and takes 5 source bits, and out[1] takes the other 5.
  const unsigned sh = static_cast<unsigned>(d & 7);
  uint8_t* out = dst + (d >> 3);
  const uint64_t full = nbits >> 3;
  const unsigned tail = static_cast<unsigned>(nbits & 7);
  // Byte-aligned target: whole bytes go by memcpy, and only the top tail bits of the last byte are
  // merged.
  if (sh == 0) {
    std::memcpy(out, src, full);
    if (tail) {
      const uint8_t mask = static_cast<uint8_t>(0xFF << (8 - tail));
      out[full] = static_cast<uint8_t>((out[full] & ~mask) | (src[full] & mask));
    }
    return;
  }
  // Seeding the carry with out[0]'s own top sh bits lets the loop write whole bytes without losing
  // the bits before d.
  uint8_t carry = static_cast<uint8_t>(out[0] & (0xFF << (8 - sh)));  // bits before d
  for (uint64_t k = 0; k < full; ++k) {
    const uint8_t v = src[k];
    out[k] = static_cast<uint8_t>(carry | (v >> sh));
    // The low sh bits of each source byte move to the top of the next output byte.
    carry = static_cast<uint8_t>(v << (8 - sh));
  }
  // The carried sh bits and the tail bits, from the top of out[full].
  const unsigned left = sh + tail;
  // The carried sh bits and the tail bits are merged in 16 bits, because together they can spill
  // into out[full + 1] when left exceeds 8.
  const uint8_t v = tail ? static_cast<uint8_t>(src[full] & (0xFF << (8 - tail))) : 0;
  const uint16_t w = static_cast<uint16_t>((carry << 8) | ((v << 8) >> sh));
  const uint16_t mask = static_cast<uint16_t>(0xFFFFu << (16 - left));
  const uint8_t mhi = static_cast<uint8_t>(mask >> 8);
  out[full] = static_cast<uint8_t>((out[full] & ~mhi) | ((w >> 8) & mhi));
  if (left > 8) {
    const uint8_t mlo = static_cast<uint8_t>(mask);
    out[full + 1] = static_cast<uint8_t>((out[full + 1] & ~mlo) | (w & mlo));
  }
}

// Bits per dot as the job start tells them from a record.
uint32_t DotBitsOf(uint32_t bytesPerLine, uint32_t width) {
  // A width under 8 dots has no byte ratio to test, so two bits are assumed. Otherwise the
  // truncated ratio decides: 800 dots in 100 bytes give 1 and in 200 bytes give 2, while 150 bytes
  // still give 1.
  if (width / 8 == 0) return 2;
  return bytesPerLine / (width / 8) == 1 ? 1 : 2;
}

// Seeks to the end and back to the caller's position; a failed seek or a size that is not positive
// gives 0, which the caller counts as no lines.
uint64_t FileSizeOf(std::FILE* f) {
  const off_t here = ftello(f);
  if (fseeko(f, 0, SEEK_END) != 0) return 0;
  const off_t size = ftello(f);
  fseeko(f, here, SEEK_SET);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Owns a zero-filled block; a size of 0 or one above 32 bits leaves the pointer null, so each user
// here checks get() first.
class ZeroedBuffer {
 public:
  explicit ZeroedBuffer(uint64_t bytes) {
    if (bytes > 0 && bytes <= 0xFFFFFFFFull)
      p_ = static_cast<uint8_t*>(platform::AllocZeroed(static_cast<size_t>(bytes)));
  }
  ~ZeroedBuffer() { platform::FreeZeroed(p_); }
  ZeroedBuffer(const ZeroedBuffer&) = delete;
  ZeroedBuffer& operator=(const ZeroedBuffer&) = delete;
  uint8_t* get() const { return p_; }

 private:
  uint8_t* p_ = nullptr;
};

// A short read at end of file and a read error both give false; no caller tells them apart.
bool ReadExactly(std::FILE* f, uint8_t* buf, size_t n) { return std::fread(buf, 1, n, f) == n; }

}  // namespace

// Offsets 0–27 and 32–47 hold 32-bit words, while Colors and Bits are 16-bit words at 28 and 30.
PrnJobHeader Zorn_PrnHeaderFromBytes(const uint8_t b[kPrnHeaderBytes]) {
  PrnJobHeader h{};
  h.Signature = U32(b + 0);
  h.XDPI = U32(b + 4);
  h.YDPI = U32(b + 8);
  h.BytesPerLine = U32(b + 12);
  h.Height = U32(b + 16);
  h.Width = U32(b + 20);
  h.PaperWidth = U32(b + 24);
  h.Colors = U16(b + 28);
  h.Bits = U16(b + 30);
  h.Pass = U32(b + 32);
  h.VsdMode = U32(b + 36);
  h.Reserved = U32(b + 40);
  h.Spare = U32(b + 44);
  return h;
}

void Zorn_PrnHeaderToBytes(const PrnJobHeader& h, uint8_t b[kPrnHeaderBytes]) {
  Put32(b + 0, h.Signature);
  Put32(b + 4, h.XDPI);
  Put32(b + 8, h.YDPI);
  Put32(b + 12, h.BytesPerLine);
  Put32(b + 16, h.Height);
  Put32(b + 20, h.Width);
  Put32(b + 24, h.PaperWidth);
  Put16(b + 28, h.Colors);
  Put16(b + 30, h.Bits);
  Put32(b + 32, h.Pass);
  Put32(b + 36, h.VsdMode);
  Put32(b + 40, h.Reserved);
  Put32(b + 44, h.Spare);
}

// Spare has no field here and is dropped.
JobProp Zorn_WidenPrnHeader(const PrnJobHeader& h) {
  JobProp j{};
  j.Signature = h.Signature;
  j.XDPI = h.XDPI;
  j.YDPI = h.YDPI;
  j.BytesPerLine = h.BytesPerLine;
  j.Height = h.Height;
  j.Width = h.Width;
  j.PaperWidth = h.PaperWidth;
  j.Colors = h.Colors;
  j.Bits = h.Bits;
  j.Pass = h.Pass;
  j.VsdMode = h.VsdMode;
  j.Reserved = h.Reserved;
  return j;
}

std::FILE* ReadPrnHeader(const char* path, PrnJobHeader* header) {
  if (!path || !header) return nullptr;
  LogPrintf("111openfile %s", path);
  std::FILE* f = std::fopen(platform::MapPath(path).c_str(), "rb");
  if (!f) {
    LogPrintf("can't open file %s\n", path);
    return nullptr;
  }
  // Sized for the longer "BYHX" header, although only the first 48 bytes are read before the magic
  // is known.
  uint8_t b[kByhxHeaderBytes] = {};
  if (!ReadExactly(f, b, kPrnHeaderBytes)) {
    std::fputs("size isn't right\n", stdout);
    std::fclose(f);
    return nullptr;
  }
  const uint32_t magic = U32(b);
  // Native and "zelk" headers are taken as read; a "zelk" file keeps its own Signature.
  if (magic == kPrnMagicNative || magic == kPrnMagicZelk) {
    *header = Zorn_PrnHeaderFromBytes(b);
    return f;
  }
  if (magic == kPrnMagicByhx) {
    // The remaining 36 bytes finish the header, leaving the file at byte 84, where its raster
    // starts.
    if (!ReadExactly(f, b + kPrnHeaderBytes, kByhxHeaderBytes - kPrnHeaderBytes)) {
      std::fputs("size isn't right\n", stdout);
      std::fclose(f);
      return nullptr;
    }
    PrnJobHeader h{};
    h.Signature = kPrnMagicNative;
    h.XDPI = U32(b + 24);
    h.YDPI = U32(b + 28);
    h.BytesPerLine = U32(b + 36);
    h.Height = U32(b + 12);
    h.Width = U32(b + 8);
    h.PaperWidth = U32(b + 32);
    h.Colors = U16(b + 16);
    // The file's bit word is one above the native Bits value: a word of 2 becomes 1.
    h.Bits = static_cast<uint16_t>(U32(b + 20) - 1);
    h.Pass = U32(b + 44);
    // VsdMode comes from the single byte at offset 53.
    h.VsdMode = b[53];
    h.Reserved = U32(b + 56);
    h.Spare = U32(b + 60);
    *header = h;
    LogPrintf("NV Job parameters\n");
    return f;
  }
  // Same layout as native; only the Signature is rewritten.
  if (magic == kPrnMagicAbcd) {
    PrnJobHeader h = Zorn_PrnHeaderFromBytes(b);
    h.Signature = kPrnMagicNative;
    *header = h;
    LogPrintf("KLO Job parameters\n");
    return f;
  }
  std::fclose(f);
  platform::ShowMessage("Unknown file format", "Tip");
  return nullptr;
}

// Example: 0x80320003 gives 3 copies, a gap of 0x32 = 50 tenths (5 mm), and stacked copies.
PrnCopies Zorn_DecodeCopiesWord(uint32_t word) {
  PrnCopies c{};
  c.copies = word & 0xFFFFu;
  if (c.copies == 0) c.copies = 1;
  c.gapTenthMm = (word >> 16) & 0x7FFFu;
  c.stacked = (word & 0x80000000u) != 0;
  return c;
}

// The 64-bit product keeps gap × YDPI from overflowing: 50 tenths at 720 dpi give 36000 / 254 =
// 141 lines.
uint32_t Zorn_CopyGapLines(uint32_t gapTenthMm, uint32_t ydpi) {
  // gap / 10 mm / 25.4 x YDPI in integers: gap x YDPI / 254.
  return static_cast<uint32_t>(uint64_t{gapTenthMm} * ydpi / 254u);
}

// Lays n copies of src's first bitCount bits end to end through CopyBits; null buffers or counts
// below 1 do nothing.
void stepRepeatRow(unsigned char* dst, const unsigned char* src, int bitCount, int n) {
  if (!dst || !src || bitCount <= 0 || n <= 0) return;
  const uint64_t m = static_cast<uint64_t>(bitCount);
  for (int j = 0; j < n; ++j) CopyBits(dst, m * static_cast<uint64_t>(j), src, m);
}

// Example: Width 1000, BytesPerLine 250, XDPI 720, 3 copies 2.54 mm apart give 2-bit dots, a
// 72-dot gap, a pitch of 1072, a width of 3216, (250 + 18) × 3 = 804 bytes, readBytes 269 and
// outBytes 805.
int Zorn_PlanStepRepeat(const PrnJobHeader& h, int32_t hCount, double hSpacingMm, StepRepeatJob* plan) {
  StepRepeatJob p;
  p.copies = hCount > 1 ? static_cast<uint32_t>(hCount) : 1;
  const double gap = hSpacingMm > 0 ? hSpacingMm * h.XDPI / 25.4 : 0.0;
  // Refuses a gap that would not fit 32 bits, an infinite spacing included.
  if (!(gap < 4294967295.0)) return 0;
  p.gapDots = static_cast<uint32_t>(gap);
  p.dotBits = DotBitsOf(h.BytesPerLine, h.Width);
  p.job = Zorn_WidenPrnHeader(h);

  const uint64_t pitch = uint64_t{p.gapDots} + h.Width;  // dots of one copy with its gap
  const uint64_t width = pitch * p.copies;
  // Gap bytes are rounded down: 72 dots at 2 bits give 18 bytes, but 5 dots at 1 bit give none,
  // which the checks below make up.
  const uint64_t gapBytes = p.gapDots / (8 / p.dotBits);
  uint64_t bytes = (uint64_t{h.BytesPerLine} + gapBytes) * p.copies;
  // Every dot of the widened width must fit the widened plane, or the job
  // start would take two-bit data for single-dot data (and the reverse), or
  // refuse a single-dot plane whose gap bytes were rounded down.
  const uint64_t needed = (width * p.dotBits + 7) / 8;
  if (p.dotBits == 1) bytes = std::max(bytes, needed);
  if (p.dotBits == 2 && (width / 8 == 0 || bytes / (width / 8) < 2)) bytes = std::max(bytes, needed);
  if (width > 0xFFFFFFFFull || bytes > 0xFFFFFFFFull) return 0;
  p.job.Width = static_cast<uint32_t>(width);
  p.job.BytesPerLine = static_cast<uint32_t>(bytes);
  // Each buffer is its rounded-up bit length, at least the plane it holds, plus one byte.
  p.readBytes = std::max<uint64_t>(h.BytesPerLine, (pitch * p.dotBits + 7) / 8) + 1;
  p.outBytes = std::max<uint64_t>(bytes, (width * p.dotBits + 7) / 8) + 1;
  *plan = p;
  return 1;
}

void Zorn_MakeRepeatPlane(const StepRepeatJob& plan, uint32_t fileBytesPerLine, uint8_t* in, uint8_t* out) {
  // A cleared output leaves every bit past the last copy blank.
  std::memset(out, 0, plan.outBytes);
  // A single copy is passed as read; any widened gap bytes stay zero.
  if (plan.copies == 1) {
    std::memcpy(out, in, fileBytesPerLine);
    return;
  }
  // Each copy takes a whole pitch of bits from `in`, so clearing the bytes after the file plane is
  // what makes every copy's gap blank.
  if (plan.readBytes > fileBytesPerLine) std::memset(in + fileBytesPerLine, 0, plan.readBytes - fileBytesPerLine);
  // The pitch in bits: 3216 / 3 = 1072 dots × 2 = 2144 bits.
  const uint64_t bits = uint64_t{plan.job.Width / plan.copies} * plan.dotBits;  // one copy and its gap
  stepRepeatRow(out, in, static_cast<int>(std::min<uint64_t>(bits, 0x7FFFFFFF)), static_cast<int>(plan.copies));
}

int32_t Zorn_LockPrintPrnFile(PrnPrintEntry* item) {
  LogPrintf("Zorn_LockPrintPrnFile\n");
  if (!item) return 0;
  // Stored in the shared task values, where the print task sees the entry's horizontal settings.
  g_taskHCount = item->readHCount();
  g_taskHSpacing = item->readHSpacing();
  uint32_t lastReport = platform::GetTickCount();

  LogPrintf("InitFromFile111\n");
  const std::string path = item->getFilePath();
  PrnJobHeader header{};
  std::FILE* f = ReadPrnHeader(path.c_str(), &header);
  if (!f) return 0;
  const off_t dataStart = ftello(f);  // 48, or 84 for a converted "BYHX" header
  // The file's own record passes the job start's check, as in the file
  // thread: the step-and-repeat widening must not make a bad one printable.
  const JobProp fileJob = Zorn_WidenPrnHeader(header);
  if (Zorn_RefuseJobRecord(&fileJob)) {
    std::fclose(f);
    return 0;
  }

  StepRepeatJob plan;
  if (!Zorn_PlanStepRepeat(header, g_taskHCount, g_taskHSpacing, &plan)) {
    LogPrintf("Zorn_LockPrintPrnFile: step and repeat too wide (%d x %d dots)\n", header.Width, g_taskHCount);
    std::fclose(f);
    return 0;
  }
  // A mutable copy, since StartPrint takes a non-const record.
  JobProp job = plan.job;

  if (!InitPrinter(0)) {
    std::fclose(f);
    return 0;
  }
  LogPrintf("2StartPrintHere\n");
  if (!StartPrint(&job, nullptr)) {
    std::fclose(f);
    return 0;
  }
  // The job start has checked the widened record, so the buffers are
  // bounded by the line size the engine takes.
  ZeroedBuffer in(plan.readBytes);
  ZeroedBuffer out(plan.outBytes);
  if (!in.get() || !out.get()) {
    LogPrintf("Zorn_LockPrintPrnFile: no memory for the plane buffers\n");
    EndRipData();
    ExitPrinter();
    std::fclose(f);
    return 0;
  }

  // Reads use the file's plane size, writes the widened one.
  const uint32_t fileBpl = header.BytesPerLine;
  const int32_t outLen = static_cast<int32_t>(plan.job.BytesPerLine);
  const uint64_t planeTotal = uint64_t{header.Height} * header.Colors;
  const uint64_t copies = g_taskCopiesTotal > 0 ? static_cast<uint64_t>(g_taskCopiesTotal) : 1;
  // Reports at most once per 300 ms; the unsigned tick difference still works when the tick count
  // wraps. Example: 1000 lines × 4 colours and 2 copies make 8000, so 2000 planes fed show 25%.
  auto reportProgress = [&] {
    const uint32_t now = platform::GetTickCount();
    if (now - lastReport <= 300) return;
    lastReport = now;
    const uint64_t denom = planeTotal * copies;
    item->setProgress(denom ? static_cast<int>(g_taskRowsFed * 100 / denom) : 0);
  };

  int32_t result = 0;
  // Paper reverse feeds the lines last first: as the job just started
  // plans it, whatever the window has set since.
  const JobPlan& started = Zorn_JobPlan();
  if (started.wcSeq == 1 && started.ySame) {
    LogPrintf("1111asocuhaoas");
    // Lines the file really holds: a short file prints what it has.
    const uint64_t lineBytes = uint64_t{header.Colors} * fileBpl;
    // Example: data at 48, 4 colours of 250 bytes (1000 per line) and a 500548-byte file hold 500
    // lines; with a Height of 600, those 500 print and the result is 0.
    const uint64_t size = FileSizeOf(f);
    const uint64_t have = lineBytes && size > static_cast<uint64_t>(dataStart)
                              ? (size - static_cast<uint64_t>(dataStart)) / lineBytes
                              : 0;
    const uint64_t lines = std::min<uint64_t>(have, header.Height);
    if (lines < header.Height)
      LogPrintf("prn file short: %d of %d lines\n", static_cast<uint32_t>(lines), header.Height);
    bool stopped = false;
    // Counts down from lines − 1 to 0, seeking to each line and sending its colour planes in file
    // order.
    for (uint64_t line = lines; line-- > 0 && !stopped;) {
      fseeko(f, dataStart + static_cast<off_t>(line * lineBytes), SEEK_SET);
      for (uint32_t p = 0; p < header.Colors; ++p) {
        reportProgress();
        // A failed read sends a blank plane rather than stopping the job.
        if (!ReadExactly(f, in.get(), fileBpl)) std::memset(in.get(), 0, fileBpl);
        Zorn_MakeRepeatPlane(plan, fileBpl, in.get(), out.get());
        ++g_taskRowsFed;
        if (WriteRipData(out.get(), outLen) != outLen) {
          // A refused plane counts as printed only when the print was cancelled.
          result = Kq_CheckPrintCancel() ? 1 : 0;
          EndRipData();
          ExitPrinter();
          LogPrintf("?????\n");
          stopped = true;
          break;
        }
      }
    }
    if (!stopped) {
      LogPrintf("??????????\n");
      result = lines < header.Height ? 0 : 1;
      EndRipData();
      ExitPrinter();
      LogPrintf("??????????????\n");
    }
  } else {
    LogPrintf("2222asocuhaoas");
    uint64_t planes = 0;
    for (;;) {
      reportProgress();
      // End of file before every announced plane has gone makes the result 0.
      if (!ReadExactly(f, in.get(), fileBpl)) {
        LogPrintf("Reach file end slcie:%d\n", static_cast<uint32_t>(planes));
        if (planes < planeTotal) {
          LogPrintf("prn file short: %d of %d planes\n", static_cast<uint32_t>(planes),
                    static_cast<uint32_t>(planeTotal));
          result = 0;
        } else {
          result = 1;
        }
        EndRipData();
        ExitPrinter();
        break;
      }
      Zorn_MakeRepeatPlane(plan, fileBpl, in.get(), out.get());
      ++g_taskRowsFed;
      const int32_t taken = WriteRipData(out.get(), outLen);
      // A refused plane gives 1 whether or not it was cancelled; the cancel check only logs.
      if (taken != outLen) {
        if (Kq_CheckPrintCancel()) LogPrintf("**Kq_CheckPrintCancel\n");
        result = 1;
        LogPrintf("******************nOutSize:%d pJobPro->BytesPerLine:%d\n", taken, outLen);
        EndRipData();
        ExitPrinter();
        break;
      }
      ++planes;
      if (planes == planeTotal) {
        // Everything the header announces has gone; data after it is not
        // part of the job.
        LogPrintf("Reach file end slcie:%d\n", static_cast<uint32_t>(planes));
        result = 1;
        EndRipData();
        ExitPrinter();
        break;
      }
    }
  }
  // Closes the file after whichever exit ended the loop.
  std::fclose(f);
  return result;
}

// --- file-print request -------------------------------------------------------

namespace {
std::mutex gFilePrintGate;
}

// Zeroes the whole request, the busy byte included.
void ClearFilePrintRequest() {
  std::lock_guard<std::mutex> lock(gFilePrintGate);
  std::memset(&gFilePrintRequest, 0, sizeof gFilePrintRequest);
}

bool Zorn_FilePrintBusy() {
  std::lock_guard<std::mutex> lock(gFilePrintGate);
  return gFilePrintRequest.busy == 1;
}

int32_t StartFilePrintThread(const char* path) {
  std::lock_guard<std::mutex> lock(gFilePrintGate);
  // A busy request is left untouched.
  if (gFilePrintRequest.busy == 1) return 0;
  // A length of 128 or more is refused, so the path and its terminating zero fit the 128-byte
  // field.
  if (!path || std::strlen(path) >= sizeof gFilePrintRequest.path) {
    LogPrintf("StartFilePrintThread: no path, or a path longer than 127 bytes\n");
    return 0;
  }
  // Set under the gate before the thread exists, so a second call already sees the request busy.
  gFilePrintRequest.busy = 1;
  gFilePrintRequest.flag1 = 0;
  gFilePrintRequest.flag2 = 0;
  std::memset(gFilePrintRequest.path, 0, sizeof gFilePrintRequest.path);
  std::memcpy(gFilePrintRequest.path, path, std::strlen(path));
  try {
    // Detached: the thread's end shows only as busy returning to 0.
    std::thread(FilePrintThreadProc, &gFilePrintRequest).detach();
  } catch (...) {
    // If the thread cannot be created, busy is reset so the request can be made again.
    gFilePrintRequest.busy = 0;
    return 0;
  }
  return 1;
}

uint32_t FilePrintThreadProc(FilePrintRequest* request) {
  // One byte longer than the request's path, so the local copy always ends in a zero.
  char path[sizeof request->path + 1] = {};
  {
    std::lock_guard<std::mutex> lock(gFilePrintGate);
    std::memcpy(path, request->path, sizeof request->path);
  }
  // Each exit from here on clears busy through this lambda, under the gate.
  auto done = [&] {
    std::lock_guard<std::mutex> lock(gFilePrintGate);
    request->busy = 0;
  };
  LogPrintf("InitFromFile111\n");
  PrnJobHeader header{};
  std::FILE* f = ReadPrnHeader(path, &header);
  if (!f) {
    done();
    return 0;
  }
  // Unlike Zorn_LockPrintPrnFile, there is no record check and no step and repeat: the header's
  // own record goes to the job.
  JobProp job = Zorn_WidenPrnHeader(header);
  if (!InitPrinter(0) || !StartPrint(&job, nullptr)) {
    std::fclose(f);
    done();
    return 0;
  }
  // A BytesPerLine of 0 leaves the buffer null, and the loop then ends the job at once.
  ZeroedBuffer plane(header.BytesPerLine);
  const int32_t len = static_cast<int32_t>(header.BytesPerLine);
  uint64_t planes = 0;
  // Sends planes until the file ends or one is refused, never comparing the count with the
  // header's height; the function returns 0 whatever happened.
  for (;;) {
    if (!plane.get() || !ReadExactly(f, plane.get(), header.BytesPerLine)) {
      LogPrintf("Reach file end slcie:%d\n", static_cast<uint32_t>(planes));
      EndRipData();
      ExitPrinter();
      break;
    }
    if (WriteRipData(plane.get(), len) != len) {
      EndRipData();
      ExitPrinter();
      break;
    }
    ++planes;
  }
  std::fclose(f);
  done();
  return 0;
}
