// Job settings by pattern number.
#include "engine/patterns/pattern_settings.h"

#include "engine/patterns/pattern_line.h"

namespace {

// Written into the Signature field of every job built here.
constexpr uint32_t kSignature = 0x5555;
constexpr uint32_t kKeepPassAndVsd = 0xABCE;  // StartPrint takes Pass and VsdMode as given

// One row of the number table. Lengths are in mm; a pattern whose length
// grows with the count gives lengthPerCount and lengthBase.
enum class Xdpi : uint8_t { X0, TableA, TableB, TableC, TableD, Pattern10, Pattern11 };
enum class Ydpi : uint8_t { Yn, Fixed360, Fixed180, Y360Or180, Step, Pattern11 };
// N, N2, N3, N4 and N8 are the output nozzle count times 1, 2, 3, 4 or 8. Ydpi and Ydpi8 are the
// chosen ydpi once or eight times.
enum class Height : uint8_t { N, N2, N3, N4, N8, Ydpi, Fixed360, Step, FillGroups, Ydpi8, Pattern28 };
enum class Speed : uint8_t { Seven, Five, Request, Pattern11 };

struct Row {
  uint8_t dir;
  Speed speed;
  Xdpi xdpi;
  Ydpi ydpi;
  Height height;
  uint32_t lengthBase;      // mm
  uint32_t lengthPerCount;  // mm per count (0: fixed length)
};

// Numbers with no case (0, 9, 33 and every one above 32) return false and leave *r unchanged.
// Numbers listed together share one row.
bool RowOf(uint8_t id, Row* r) {
  switch (id) {
    case 1: *r = {10, Speed::Seven, Xdpi::X0, Ydpi::Yn, Height::N, 300, 0}; return true;
    case 2: case 3: case 12: case 13: case 14: case 15: case 16: case 17:
      *r = {11, Speed::Request, Xdpi::TableA, Ydpi::Yn, Height::N2, 180, 0}; return true;
    case 4: *r = {11, Speed::Seven, Xdpi::X0, Ydpi::Step, Height::Step, 150, 0}; return true;
    case 5: case 6: case 8:
      *r = {10, Speed::Seven, Xdpi::TableB, Ydpi::Fixed360, Height::Fixed360, 600, 0}; return true;
    case 7: *r = {11, Speed::Seven, Xdpi::X0, Ydpi::Yn, Height::N8, 0, 400}; return true;
    case 10: *r = {11, Speed::Seven, Xdpi::Pattern10, Ydpi::Fixed360, Height::FillGroups, 1200, 0}; return true;
    case 11: *r = {11, Speed::Pattern11, Xdpi::Pattern11, Ydpi::Pattern11, Height::Ydpi8, 200, 0}; return true;
    case 18: case 19: *r = {10, Speed::Request, Xdpi::TableA, Ydpi::Yn, Height::N3, 140, 0}; return true;
    case 20: *r = {10, Speed::Request, Xdpi::X0, Ydpi::Y360Or180, Height::Ydpi, 400, 0}; return true;
    case 21: *r = {11, Speed::Request, Xdpi::X0, Ydpi::Fixed180, Height::N8, 100, 0}; return true;
    case 22: *r = {10, Speed::Request, Xdpi::X0, Ydpi::Yn, Height::N, 300, 0}; return true;
    case 23: *r = {10, Speed::Request, Xdpi::TableA, Ydpi::Yn, Height::N2, 182, 0}; return true;
    case 24: *r = {10, Speed::Request, Xdpi::TableB, Ydpi::Y360Or180, Height::Ydpi, 400, 0}; return true;
    case 25: *r = {10, Speed::Request, Xdpi::X0, Ydpi::Yn, Height::N2, 350, 0}; return true;
    case 26: case 27: *r = {10, Speed::Request, Xdpi::X0, Ydpi::Fixed180, Height::N2, 250, 0}; return true;
    case 28: *r = {10, Speed::Request, Xdpi::TableD, Ydpi::Yn, Height::Pattern28, 180, 0}; return true;
    case 29: *r = {11, Speed::Seven, Xdpi::X0, Ydpi::Yn, Height::N2, 0, 200}; return true;
    case 30: *r = {11, Speed::Five, Xdpi::TableB, Ydpi::Yn, Height::N2, 30, 115}; return true;
    case 31: *r = {11, Speed::Request, Xdpi::TableB, Ydpi::Yn, Height::N4, 38, 185}; return true;
    case 32: *r = {10, Speed::Request, Xdpi::TableC, Ydpi::Yn, Height::N2, 200, 0}; return true;
    default: return false;
  }
}

}  // namespace

bool PatternHasJob(uint8_t id) {
  Row r;
  return RowOf(id, &r);
}

// A nonzero encType moves the base from 300 to 360 and picks the 540 and 720 columns. For example,
// index 2 gives 450 in table B, 540 in C, and 540 or 450 in A and D depending on encType. Table D
// gives 300 from index 4 up, and any index above 7 gives 300 in every table.
uint32_t PatternXdpi(PatternXdpiTable table, uint32_t index, uint8_t encType) {
  const bool e = encType != 0;
  const uint32_t x0 = e ? 360 : 300;
  switch (index) {
    case 0: return 225;
    case 1: return table == PatternXdpiTable::C ? 360 : x0;
    case 2:
      if (table == PatternXdpiTable::B) return 450;
      if (table == PatternXdpiTable::C) return 540;
      return e ? 540 : 450;
    case 3: return e ? 720 : 600;
    case 4:
      if (table == PatternXdpiTable::C) return 1080;
      return table == PatternXdpiTable::D ? 300 : 900;
    case 5: return table == PatternXdpiTable::D ? 300 : 1200;
    case 6: return table == PatternXdpiTable::D ? 300 : 1800;
    case 7: return table == PatternXdpiTable::D ? 300 : 2400;
    default: return 300;
  }
}

void PatternWidth(uint32_t xdpi, uint64_t lengthMm, uint32_t* width, uint32_t* bytesPerLine) {
  // 25.4 mm an inch: dots = xdpi * L * 10 / 254, in 64 bits so a large
  // count cannot wrap the product.
  uint64_t dots = uint64_t{xdpi} * lengthMm * 10 / 254;
  // Rounded up to a multiple of 32 dots. For 360 dpi and 300 mm, 4251 dots become 4256, which is
  // 1064 bytes a line at two bits a dot. A product under 254 gives 0 dots.
  dots = (dots + 31) / 32 * 32;
  // 0xFFFFFFE0 is the largest multiple of 32 that fits in 32 bits.
  if (dots > 0xFFFFFFFFull) dots = 0xFFFFFFE0ull;
  *width = static_cast<uint32_t>(dots);
  *bytesPerLine = static_cast<uint32_t>(dots / 8 * 2);
}

// The row's rules are resolved in turn: speed, xdpi, ydpi, height, then length and width, and last
// the per-number overrides. *out is written only on success, so a refused call leaves it
// unchanged.
PatternJobRefusal PatternJobSettingsOf(uint8_t id, const PatternJobInputs& in, PatternJobSettings* out) {
  Row row;
  if (!RowOf(id, &row)) return PatternJobRefusal::NoGenerator;
  const PatternParams& q = in.request;
  const uint8_t enc = in.encType;
  const uint32_t x0 = enc ? 360 : 300;
  const uint32_t n = in.nozzles;

  PatternJobSettings s;
  s.dir = row.dir;
  switch (row.speed) {
    case Speed::Seven: s.speed = 7; break;
    case Speed::Five: s.speed = 5; break;
    case Speed::Request: s.speed = static_cast<uint8_t>(q.speed & 0xFF); break;
    case Speed::Pattern11: s.speed = q.hori2LowSpeed == 1 ? 5 : 7; break;
  }

  uint32_t xdpi = x0;
  switch (row.xdpi) {
    case Xdpi::X0: xdpi = x0; break;
    case Xdpi::TableA: xdpi = PatternXdpi(PatternXdpiTable::A, q.resolutionIndex, enc); break;
    case Xdpi::TableB: xdpi = PatternXdpi(PatternXdpiTable::B, q.resolutionIndex, enc); break;
    case Xdpi::TableC: xdpi = PatternXdpi(PatternXdpiTable::C, q.resolutionIndex, enc); break;
    case Xdpi::TableD: xdpi = PatternXdpi(PatternXdpiTable::D, q.resolutionIndex, enc); break;
    case Xdpi::Pattern10:
      xdpi = in.boardPrintMode != 0 ? PatternXdpi(PatternXdpiTable::B, q.resolutionIndex, enc) : 360;
      break;
    case Xdpi::Pattern11:
      // High resolution needs a nonzero board print mode. Passes 1 and 2, or board mode 0, fall
      // back to the base xdpi; anything else gives 600 or 720.
      if (q.hori2HighRes == 1 && in.boardPrintMode != 0) xdpi = enc ? 1440 : 1200;
      else if (q.hori2Pass == 1 || q.hori2Pass == 2 || in.boardPrintMode == 0) xdpi = x0;
      else xdpi = enc ? 720 : 600;
      break;
  }

  uint32_t ydpi = in.nozzleYdpi;
  switch (row.ydpi) {
    case Ydpi::Yn: ydpi = in.nozzleYdpi; break;
    case Ydpi::Fixed360: ydpi = 360; break;
    case Ydpi::Fixed180: ydpi = 180; break;
    // Chooses by the output nozzle count n, not by the nozzle ydpi.
    case Ydpi::Y360Or180: ydpi = n == 180 ? 180 : 360; break;
    case Ydpi::Step: ydpi = uint32_t{q.stepPass} * in.nozzleYdpi; break;
    case Ydpi::Pattern11:
      // For passes 1 and 2 this also resets xdpi to the base, overriding the choice above; any
      // other unlisted pass count is refused. For example, pass 4 with high resolution 0, board
      // mode 1 and encType 1 gives 720 x 720 and a height of 8 * 720 = 5760.
      switch (q.hori2Pass) {
        case 1: ydpi = 360; xdpi = x0; break;
        case 2: ydpi = 720; xdpi = x0; break;
        case 3: ydpi = 540; break;
        case 4: ydpi = 720; break;
        case 6: ydpi = 1080; break;
        case 8: ydpi = 1440; break;
        default: return PatternJobRefusal::NoResolution;
      }
      break;
  }

  uint64_t height = n;
  switch (row.height) {
    case Height::N: height = n; break;
    case Height::N2: height = 2ull * n; break;
    case Height::N3: height = 3ull * n; break;
    case Height::N4: height = 4ull * n; break;
    case Height::N8: height = 8ull * n; break;
    case Height::Ydpi: height = ydpi; break;
    case Height::Fixed360: height = 360; break;
    // For stepDistance 508 and ydpi 360: 508 * 360 / 254 = 720, plus 360 * 127 / 254 = 180, gives
    // a height of 900.
    case Height::Step:
      // Two divisions, each dropping its fraction: the nominal height plus
      // half an inch.
      height = uint64_t{q.stepDistance} * ydpi / 254 + uint64_t{ydpi} * 127 / 254;
      break;
    case Height::FillGroups: height = 360ull * static_cast<uint32_t>(q.fillGroups); break;
    case Height::Ydpi8: height = 8ull * ydpi; break;
    case Height::Pattern28: height = (in.boardQX ? 2ull : 8ull) * n; break;
  }

  // For pattern 7 (base 0, 400 mm a count), a count of 0 gives length 0 and so a ZeroWidth
  // refusal. Pattern 30 at count 2 is 30 + 230 = 260 mm.
  const uint64_t length = uint64_t{row.lengthBase} + uint64_t{row.lengthPerCount} * q.count;
  uint32_t width = 0, bytesPerLine = 0;
  PatternWidth(xdpi, length, &width, &bytesPerLine);
  if (width == 0) return PatternJobRefusal::ZeroWidth;
  // The limit is the feeder's line buffer, and a wider row is refused before any job field is set.
  if (bytesPerLine > kPatternLineBufferBytes) return PatternJobRefusal::TooWide;

  JobProp& j = s.job;
  j.Signature = kSignature;
  j.XDPI = xdpi;
  j.YDPI = ydpi;
  j.BytesPerLine = bytesPerLine;
  // Heights past 32 bits are clamped rather than wrapped.
  j.Height = static_cast<uint32_t>(height > 0xFFFFFFFFull ? 0xFFFFFFFFull : height);
  j.Width = width;
  // PaperWidth is the width unless overridden below. Pattern 1 puts its start time there, which
  // DrawDateStamp reads as seconds, and pattern 32 sets it to 0.
  j.PaperWidth = width;
  j.Colors = 6;
  // Two bits a dot, the layout PatternLine writes and PatternWidth counts bytes for.
  j.Bits = 2;
  j.Pass = 1;
  j.VsdMode = 1;
  j.Reserved = kKeepPassAndVsd;
  switch (id) {
    case 1: j.PaperWidth = in.startTime; break;
    case 4: j.Pass = q.stepPass; break;
    case 10: s.countFill = 1; break;
    case 11: s.combLines = 1; break;
    case 12: case 15: j.VsdMode = 2; break;
    case 13: case 16: j.VsdMode = 3; break;
    case 14: case 17: j.VsdMode = 4; break;
    case 32: j.PaperWidth = 0; break;
    default: break;
  }
  *out = s;
  return PatternJobRefusal::None;
}
