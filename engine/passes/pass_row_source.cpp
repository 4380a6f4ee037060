#include "engine/passes/pass_row_source.h"

#include <cstring>

#include "engine/passes/dot_split.h"
#include "engine/passes/pass_rows.h"

namespace passrows {

namespace {

constexpr int kBuffers = 8;

struct Offer {
  bool on = false;
  bool wholeRows = false;
  uint32_t bufferBytes = 0, bytesPerRow = 0;
  int used = 0;
  RowSource sources[kBuffers];
};
Offer g_offer;

}  // namespace

void FormRowPart(uint8_t* out, const RowRef& row, size_t from, size_t n) {
  if (row.line == nullptr) {
    std::memset(out, 0, n);
    return;
  }
  // The format's pieces are short and each waits on its line: the 64-byte
  // version measured no faster here than the 32-byte one (it pays on the
  // whole rows of the pass processes), so the pieces keep the latter.
  static const dotsplit::Kernel kPieces =
      dotsplit::Best() == dotsplit::Kernel::Avx512 ? dotsplit::Kernel::Avx2 : dotsplit::Best();
  const size_t start = row.mask ? (row.maskStart + from) % row.maskWidth : 0;
  const size_t start2 = row.mask2 ? (row.mask2Start + from) % row.mask2Width : 0;
  if (row.form == RowForm::Whole) {
    if (row.mask)
      dotsplit::CopyMaskCyclic2(kPieces, out, row.line + from, n, row.mask, row.maskWidth, start, row.mask2,
                                row.mask2 ? row.mask2Width : 1, start2);
    else if (row.mask2)
      dotsplit::CopyMaskCyclic2(kPieces, out, row.line + from, n, row.mask2, row.mask2Width, start2);
    else
      std::memcpy(out, row.line + from, n);
    return;
  }
  // The format forms a few tiles of bytes at a time: the split routine is
  // called straight, not through the dispatcher for every piece.
  static const dotsplit::SplitRoutine kSplit[2] = {dotsplit::BestRoutine(false), dotsplit::BestRoutine(true)};
  const dotsplit::SplitRoutine split = kSplit[row.form == RowForm::Odd ? 1 : 0];
  if (row.mask)
    dotsplit::SplitMaskCyclic(split, out, row.line + 2 * from, n, row.mask, row.maskWidth, start);
  else
    split(out, row.line + 2 * from, n, nullptr);
  if (row.mask2) dotsplit::CopyMaskCyclic2(kPieces, out, out, n, row.mask2, row.mask2Width, start2);
}

void OfferRowSources(uint32_t bufferBytes, uint32_t bytesPerRow, bool wholeRows) {
  g_offer.on = bytesPerRow != 0;
  g_offer.wholeRows = wholeRows;
  g_offer.bufferBytes = bufferBytes;
  g_offer.bytesPerRow = bytesPerRow;
  g_offer.used = 0;
}

void WithdrawRowSources() {
  g_offer.on = false;
  g_offer.used = 0;
}

bool RowSourcesOffered() { return g_offer.on; }
bool WholeRowsOffered() { return g_offer.on && g_offer.wholeRows; }

RowSource* RowSourceToChange(const uint8_t* buffer) {
  for (int i = 0; i < g_offer.used; ++i)
    if (g_offer.sources[i].buffer == buffer) return &g_offer.sources[i];
  return nullptr;
}

const RowSource* RowSourceOf(const uint8_t* buffer) {
  return buffer == nullptr ? nullptr : RowSourceToChange(buffer);
}

RowSource* DescribeBuffer(const uint8_t* buffer) {
  if (!g_offer.on || buffer == nullptr) return nullptr;
  if (RowSource* s = RowSourceToChange(buffer)) return s;
  if (g_offer.used == kBuffers) return nullptr;
  RowSource& s = g_offer.sources[g_offer.used++];
  s.buffer = buffer;
  const uint32_t B = g_offer.bytesPerRow;
  const uint32_t rows = g_offer.bufferBytes / B;
  s.count = rows < kDescribedRows ? rows : kDescribedRows;
  for (uint32_t r = 0; r < s.count; ++r) s.row[r] = RowRef{buffer + static_cast<size_t>(r) * B};
  return &s;
}

}  // namespace passrows
