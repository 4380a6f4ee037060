#include "engine/passes/interleave_core.h"

#include <cstring>

#include "engine/passes/colour_row.h"
#include "engine/passes/dot_split.h"
#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/settings/log.h"

namespace interleave {

namespace {

enum { kK, kC, kM, kY, kLC, kLM, kW, kV };

// Output of strip plane j in the four-colour layouts: Y, M, C, K to their
// buffers, planes 4 and 5 to W and V.
constexpr int OutputOfPlane(int j) { return j < 4 ? 3 - j : j + 2; }

// ANDs one output row with mask row `row` from column `start`; inside
// the image window only when the plan asks for it.
void MaskRow(uint8_t* out, uint32_t B, const uint8_t* row, const Plan& plan, uint32_t start) {
  const uint32_t W = plan.maskWidth;
  if (!plan.window) {
    dotsplit::CopyMaskCyclic(out, out, B, row, W, start);
    return;
  }
  const uint64_t first = gImageByteFirst;
  if (first >= B) return;
  uint64_t last = first + gImageByteWidth;  // masked up to and including this byte
  if (last >= B) last = B - 1;
  dotsplit::CopyMaskCyclic(out + first, out + first, static_cast<size_t>(last - first + 1), row, W,
                           static_cast<size_t>((start + first) % W));
}

// Whether the rows of the call may be described instead of written (while
// the line input offers it): the plain layout of a process after which only
// the format reads the rows (no window of the mask), halved by the job's
// even or odd split (without dot counting), or whole where the format reads
// described rows straight from their lines (else whole rows are left
// written: copied row by row they cost less than the format's reads of many
// short pieces of the strip lines).
bool Describable(const Plan& plan, uint32_t rows) {
  return plan.formatReadsOnly && plan.layout == Layout::Plain && !plan.window && !gPassLinesBlank &&
         ((plan.dotCounts == nullptr && (plan.split == gEvenDotTable || plan.split == gOddDotTable)) ||
          (plan.split == nullptr && passrows::WholeRowsOffered())) &&
         uint64_t{plan.firstRow} + rows <= passrows::kDescribedRows && passrows::RowSourcesOffered();
}

// Notes row n's source in place of taking it: the line of plane j at
// `position` (blank when not in the strips), halved and masked as take
// would.
void DescribeRow(passrows::RowSource* s, uint32_t row, const Plan& plan, int plane, uint32_t position, uint32_t B,
                 const uint8_t* mask, uint32_t start, uint32_t& missing) {
  passrows::RowRef& r = s->row[row];
  r.line = passrows::SourceLine(plan.secondSet, plane, position, plan.split ? 2 * B : B, missing);
  r.form = plan.split == nullptr        ? passrows::RowForm::Whole
           : plan.split == gOddDotTable ? passrows::RowForm::Odd
                                        : passrows::RowForm::Even;
  // Strips kept split hold the half itself: the row is its bytes as they stand.
  if (r.line != nullptr && r.form != passrows::RowForm::Whole)
    if (const uint8_t* half = passrows::HeldHalf(r.line, plan.split, B)) {
      r.line = half;
      r.form = passrows::RowForm::Whole;
    }
  r.mask = mask;
  r.maskWidth = plan.maskWidth;
  r.maskStart = mask ? start % plan.maskWidth : 0;
}

// Adds the dots of a row of B bytes by size to counts: bytes[c] &
// mask[(start + c) mod width] (without a mask the bytes as they stand); a
// row without bytes is blank, all empty dots.
void CountRowDots(uint32_t counts[4], const uint8_t* bytes, uint32_t B, const uint8_t* mask = nullptr,
                  uint32_t width = 0, uint32_t start = 0) {
  if (bytes == nullptr)
    counts[0] += 4 * B;
  else if (mask != nullptr)
    passrows::CountMaskedDotSizes(bytes, B, mask, width, start, counts);
  else
    passrows::CountDotSizes(bytes, B, counts);
}

}  // namespace

uint8_t PlaneBuffers(uint32_t planes) {
  uint8_t m = 0;
  for (uint32_t j = 0; j < planes && j < 8; ++j)
    m = static_cast<uint8_t>(m | 1u << passrows::BufferOfPlane(static_cast<int>(j)));
  return m;
}

uint8_t Outputs(const Plan& plan) {
  switch (plan.layout) {
    case Layout::Four:
      return 0x3F;
    case Layout::White:
      return static_cast<uint8_t>(0x3F | (plan.planes > 4 ? 0x40 : 0) | (plan.planes > 5 ? 0x80 : 0));
    case Layout::Plain:
    default:
      return PlaneBuffers(plan.planes);
  }
}

uint32_t PlainStep(const PassInfo* info) {
  return info->nozzledpi ? static_cast<uint32_t>(static_cast<uint64_t>(info->softendots) * info->ydpi /
                                                 info->nozzledpi)
                         : 0;
}

void LeaveBlank(uint8_t* const bufs[8], uint8_t buffers, uint32_t firstRow, const PassInfo* info,
                const char* name, const char* why) {
  LogPrintf("%s: %s, pass left blank\n", name, why);
  for (int b = 0; b < 8; ++b)
    if ((buffers >> b) & 1)
      passrows::ClearRows(bufs[b], firstRow, info->nozzles, info->bytesperline);
}

uint32_t Run(uint8_t* const bufs[8], const PassInfo* info, const Plan& plan) {
  const uint32_t N = plan.rows ? plan.rows : info->nozzles;
  const uint32_t B = info->bytesperline;
  const uint64_t pitch = plan.linePitch ? plan.linePitch
                                        : (info->nozzledpi ? info->ydpi / info->nozzledpi : 0);
  const uint32_t Z = plan.zeroRows < N ? plan.zeroRows : N;
  const uint8_t outputs = Outputs(plan);
  const uint8_t zeroMask = static_cast<uint8_t>(plan.zeroMask | outputs);
  const uint32_t maskRowBytes = plan.maskRowBytes ? plan.maskRowBytes : plan.maskWidth;
  const bool masking = plan.mask != nullptr && plan.maskWidth != 0;
  uint32_t missing = 0;
  if (plan.layout != Layout::Plain)
    for (int b = 0; b < 6; ++b)
      if (bufs[b] == nullptr) {
        LeaveBlank(bufs, outputs, plan.firstRow, info, plan.name, "a colour buffer is missing");
        return 0;
      }

  // Buffers whose rows are described for the format instead of written.
  passrows::RowSource* described[8] = {};
  if (Describable(plan, N))
    for (uint32_t j = 0; j < plan.planes && j < 8; ++j) {
      const int b = passrows::BufferOfPlane(static_cast<int>(j));
      described[b] = passrows::DescribeBuffer(bufs[b]);
    }

  for (int b = 0; b < 8; ++b) {
    if (!((zeroMask >> b) & 1)) continue;
    if (described[b] != nullptr) {
      for (uint32_t n = 0; n < Z; ++n) described[b]->row[plan.firstRow + n] = passrows::RowRef{};
    } else {
      passrows::ClearRows(bufs[b], plan.firstRow, Z, B);
    }
  }
  if (plan.dotCounts && plan.layout == Layout::Plain)
    for (uint32_t j = 0; j < plan.planes && j < 8; ++j)
      if (bufs[passrows::BufferOfPlane(static_cast<int>(j))] != nullptr && Z > plan.countFrom)
        plan.dotCounts[j][0] += 4 * B * (Z - plan.countFrom);  // the blank rows above

  for (uint32_t n = Z; n < N; ++n) {
    const uint64_t pos64 = static_cast<uint64_t>(n) * pitch + plan.phase;
    const uint32_t pos = pos64 <= 0xFFFFFFFEu ? static_cast<uint32_t>(pos64) : 0xFFFFFFFEu;
    const size_t at = static_cast<size_t>(plan.firstRow + n) * B;
    const uint8_t* maskRow = masking ? plan.mask + static_cast<size_t>(n) * maskRowBytes : nullptr;
    if (n >= plan.copyFrom && n < plan.copyTo) maskRow = nullptr;

    // Takes plane j's line into `out` (halved when splitting, ANDed with
    // `mask` from column `start` on the way when given); a blank row when
    // the line is not in the strips. True when a line was taken.
    auto take = [&](uint8_t* out, int plane, const uint8_t* mask = nullptr, uint32_t start = 0) {
      if (plan.split)
        return passrows::TakeHalfLine(out, plan.secondSet, plane, pos, B, plan.split, mask, plan.maskWidth, start,
                                      missing);
      const uint8_t* src = passrows::SourceLine(plan.secondSet, plane, pos, B, missing);
      if (src == nullptr) {
        passrows::ClearRows(out, 0, 1, B);
        return false;
      }
      if (mask)
        dotsplit::CopyMaskCyclic(out, src, B, mask, plan.maskWidth, start);
      else
        std::memcpy(out, src, B);
      return true;
    };

    if (plan.layout == Layout::Plain) {
      const uint32_t planes = plan.planes < 8 ? plan.planes : 8;
      const bool counting = plan.dotCounts && n >= plan.countFrom;
      for (uint32_t j = 0; j < planes; ++j) {
        const int b = passrows::BufferOfPlane(static_cast<int>(j));
        uint8_t* const buf = bufs[b];
        if (buf == nullptr) continue;
        uint8_t* const out = buf + at;
        uint32_t start = plan.colOffset + (plan.perPlaneOffset ? j : 0);
        if (plan.offsetMod256) start &= 0xFF;
        if (described[b] != nullptr) {
          const passrows::RowRef& r = described[b]->row[plan.firstRow + n];
          DescribeRow(described[b], plan.firstRow + n, plan, static_cast<int>(j), pos, B, maskRow, start,
                      missing);
          // The dots the row would hold, counted from its line through its
          // mask row (a whole row: the split is never described here).
          if (counting) CountRowDots(plan.dotCounts[j], r.line, B, r.mask, r.maskWidth, r.maskStart);
          continue;
        }
        // A whole-row mask goes on as the row is copied or split (one sweep).
        const uint8_t* onCopy = (maskRow && !plan.window) ? maskRow : nullptr;
        const bool taken = take(out, static_cast<int>(j), onCopy, start);
        if (maskRow && !onCopy && !gPassLinesBlank) MaskRow(out, B, maskRow, plan, start);
        // Counted while the row is in cache.
        if (counting) CountRowDots(plan.dotCounts[j], taken ? out : nullptr, B);
      }
      continue;
    }

    // Four-colour layouts: every output row written in one sweep over the
    // lines (colourrow::Write: the light channels from C and M before any
    // black is added, the mask last).
    colourrow::Row row;
    for (int b = 0; b < 6; ++b) row.out[b] = bufs[b] + at;
    const bool white = plan.layout == Layout::White;
    if (white && plan.planes > 4 && bufs[kW] != nullptr) row.out[kW] = bufs[kW] + at;
    if (white && plan.planes > 5 && bufs[kV] != nullptr) row.out[kV] = bufs[kV] + at;
    row.composite = plan.layout == Layout::Four;
    if (gPassLinesBlank) {
      // Every row of the call is zero already; only the lines are counted.
      for (int j = 0; j < 6; ++j)
        if (row.out[OutputOfPlane(j)] != nullptr) take(row.out[OutputOfPlane(j)], j);
      continue;
    }
    for (int j = 0; j < 6; ++j) {
      uint8_t* const out = row.out[OutputOfPlane(j)];
      if (out == nullptr) continue;
      const uint8_t* src = passrows::SourceLine(plan.secondSet, j, pos, plan.split ? 2 * B : B, missing);
      if (src != nullptr && plan.split) {
        // Strips kept split hold the half as it stands; raw pairs are
        // split into the output row, which the sweep then rewrites.
        if (const uint8_t* half = passrows::HeldHalf(src, plan.split, B)) {
          src = half;
        } else {
          passrows::SplitRow(out, src, B, plan.split);
          src = out;
        }
      }
      row.src[j] = src;
    }
    const uint32_t start = plan.offsetMod256 ? plan.colOffset & 0xFF : plan.colOffset;
    // The mask window covers the image bytes only: it goes on afterwards.
    const bool onSweep = maskRow != nullptr && !plan.window;
    colourrow::Write(row, B, onSweep ? maskRow : nullptr, plan.maskWidth, start);
    if (maskRow != nullptr && !onSweep)
      for (uint8_t* out : row.out)
        if (out != nullptr) MaskRow(out, B, maskRow, plan, start);
  }
  return missing;
}

}  // namespace interleave
