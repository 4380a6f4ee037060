// PRN/PRT print files: the 48-byte job header, the reader that opens a file
// and delivers its header (converting the two foreign headers), the widening
// of a header into a JobProp, and the printing of one print-list entry with
// horizontal step and repeat.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/settings/job_record.h"

// Magics of the first header word (little-endian 32-bit).
constexpr uint32_t kPrnMagicNative = 0x5555u;
constexpr uint32_t kPrnMagicZelk = 0x6B6C657Au;  // the bytes "zelk"
constexpr uint32_t kPrnMagicByhx = 0x58485942u;  // the bytes "BYHX"
constexpr uint32_t kPrnMagicAbcd = 0xABCDu;

constexpr uint32_t kPrnHeaderBytes = 48;
constexpr uint32_t kByhxHeaderBytes = 84;

// The header at the start of a native file and of the print-data stream.
struct PrnJobHeader {
  uint32_t Signature;     // 0x5555 or "zelk"
  uint32_t XDPI;
  uint32_t YDPI;
  uint32_t BytesPerLine;  // one colour plane of one line
  uint32_t Height;        // lines
  uint32_t Width;         // dots per line
  uint32_t PaperWidth;    // carried, not used
  uint16_t Colors;        // planes per line
  uint16_t Bits;          // bits per dot
  uint32_t Pass;
  uint32_t VsdMode;
  uint32_t Reserved;      // 0xABCE/0xABCF, or the copies word of a pushed job
  uint32_t Spare;         // no reader takes it
};
static_assert(sizeof(PrnJobHeader) == 48, "PrnJobHeader is a 48-byte record");

// Field by field, little-endian.
PrnJobHeader Zorn_PrnHeaderFromBytes(const uint8_t bytes[kPrnHeaderBytes]);
void Zorn_PrnHeaderToBytes(const PrnJobHeader& h, uint8_t bytes[kPrnHeaderBytes]);
// The job record of a header: Colors and Bits widened to 32 bits, the spare
// word dropped.
JobProp Zorn_WidenPrnHeader(const PrnJobHeader& h);

// Opens a print file and delivers its header in the native layout (foreign
// headers converted, Signature 0x5555). The file is returned positioned at
// the first raster byte (48, or 84 for "BYHX"); the caller closes it.
// nullptr for no path or header, a file that does not open, a short header,
// or an unknown magic (then the "Unknown file format" box is shown).
std::FILE* ReadPrnHeader(const char* path, PrnJobHeader* header);

// The copies word of a pushed job (the header's Reserved word).
struct PrnCopies {
  uint32_t copies;   // low 16 bits, 0 counted as 1
  uint32_t gapTenthMm;  // bits 16-30
  bool stacked;      // bit 31
};
PrnCopies Zorn_DecodeCopiesWord(uint32_t word);
// Blank lines between stacked copies: gap mm / 25.4 x YDPI, truncated.
uint32_t Zorn_CopyGapLines(uint32_t gapTenthMm, uint32_t ydpi);

// Sets bit i + m x j of dst to bit i of src for every i < m and j < n; bits
// are counted from the most significant bit of byte 0. Other bits of dst
// keep their values.
void stepRepeatRow(unsigned char* dst, const unsigned char* src, int bitCount, int n);

// What the print list entry gives the file printer (the print list
// implements it; the engine never sees a widget).
class PrnPrintEntry {
 public:
  virtual ~PrnPrintEntry() = default;
  virtual std::string getFilePath() = 0;
  virtual int32_t readHCount() = 0;        // horizontal copies
  virtual double readHSpacing() = 0;       // gap between them, mm
  virtual void setProgress(int percent) = 0;
};

// Values of the print task shared with the file printer: the entry's
// copies and their gap down the paper (mm), its horizontal count and
// spacing (stored by the file printer), the plane rows fed for the entry
// (set to 0 by the print task before an entry) and the entry's vertical
// copy count (the progress divisor's copy factor).
extern int32_t g_taskCopies;
extern double g_taskVSpacing;
extern int32_t g_taskHCount;
extern double g_taskHSpacing;
extern uint64_t g_taskRowsFed;
extern int32_t g_taskCopiesTotal;

// The job of one horizontal step and repeat: gap in dots and the widened
// record. dotBits is 1 for single-dot files, else 2.
struct StepRepeatJob {
  uint32_t gapDots = 0;
  uint32_t copies = 1;
  uint32_t dotBits = 2;
  uint64_t readBytes = 0;   // plane read buffer (file plane plus the gap)
  uint64_t outBytes = 0;    // output buffer (at least the widened plane)
  JobProp job{};
};
// 0 when the widened job does not fit 32-bit fields.
int Zorn_PlanStepRepeat(const PrnJobHeader& h, int32_t hCount, double hSpacingMm, StepRepeatJob* plan);
// Builds the output plane of one file plane: `in` holds the plane and at
// least plan.readBytes bytes (the bytes after the plane are cleared here),
// `out` plan.outBytes bytes.
void Zorn_MakeRepeatPlane(const StepRepeatJob& plan, uint32_t fileBytesPerLine, uint8_t* in, uint8_t* out);

// Prints the entry's file once (one vertical copy). 1 when printed to its
// end, cancelled, or a plane was not taken in top-first order; 0 when the
// file or the job cannot be opened, the file is shorter than its header
// announces, or a paper-reverse plane was refused without a cancel.
int32_t Zorn_LockPrintPrnFile(PrnPrintEntry* item);

// The file-print request (131 bytes): busy, two flag bytes, the path.
struct FilePrintRequest {
  uint8_t busy;
  uint8_t flag1;
  uint8_t flag2;
  char path[128];
};
static_assert(sizeof(FilePrintRequest) == 131, "FilePrintRequest is 131 bytes");
extern FilePrintRequest gFilePrintRequest;

void ClearFilePrintRequest();
// 0 when a file print is busy, the path does not fit or the thread cannot
// be started; 1 when started.
int32_t StartFilePrintThread(const char* path);
uint32_t FilePrintThreadProc(FilePrintRequest* request);
// Tests: true while the request is busy.
bool Zorn_FilePrintBusy();
