// Pass buffer rows described instead of written. A plain interleave pass
// (interleave::Run) or a pair-sharing process (twopass::PutRow) may, while
// the line input offers it, note for each row where its bytes come from
// (the strip line, its even or odd dots or all of it, the mask row and the
// column it starts at, and a second mask row with its own column) instead
// of writing the row; the format kernel then forms the part of each row it
// is about to transpose (a few tiles of byte positions) into a block of its
// own that stays in cache (FormRowPart), or where it reads whole rows
// straight from their lines, ANDs the masks on as it loads them, so the
// pass buffers are neither written nor read back. A buffer nobody described
// this pass is read as it stands.
//
// FormRowPart and PrefetchRowPart are the only places that know how a
// described row's bytes lie in its strip line.
#pragma once
#include <cstddef>
#include <cstdint>

namespace passrows {

enum class RowForm : uint8_t {
  Whole,  // the line's bytes
  Even,   // the even dots of each byte pair of the line (a line twice as long)
  Odd,    // the odd dots
};

struct RowRef {
  const uint8_t* line = nullptr;  // nullptr: a blank row
  const uint8_t* mask = nullptr;  // mask row ANDed on (cyclic, maskWidth bytes), or nullptr
  uint32_t maskWidth = 0;
  uint32_t maskStart = 0;         // the mask column that row byte 0 meets
  RowForm form = RowForm::Whole;
  // A second mask row ANDed on as well (a two-pass row's feather row): its
  // own width and start column, or nullptr.
  const uint8_t* mask2 = nullptr;
  uint32_t mask2Width = 0;
  uint32_t mask2Start = 0;
};

// Rows the description of one buffer covers (two calls of the most nozzles).
constexpr uint32_t kDescribedRows = 720;

// The rows of one pass buffer: row r is row[r] for r below count; a row
// nobody described is the buffer's own row (a Whole ref to it).
struct RowSource {
  const uint8_t* buffer = nullptr;
  uint32_t count = 0;
  RowRef row[kDescribedRows];
};

// Bytes [from, from + n) of the row into out. Every byte of a described row
// is formed here, so a change of how strip lines are kept changes this only.
void FormRowPart(uint8_t* out, const RowRef& row, size_t from, size_t n);

// Asks for the line bytes FormRowPart(from, n) reads, into the first-level
// cache.
inline void PrefetchRowPart(const RowRef& row, size_t from, size_t n) {
  if (row.line == nullptr || n == 0) return;
  const size_t scale = row.form == RowForm::Whole ? 1 : 2;
  const uint8_t* p = row.line + scale * from;
  for (size_t at = 0; at < scale * n; at += 64) __builtin_prefetch(p + at, 0, 3);
  __builtin_prefetch(p + scale * n - 1, 0, 3);
}

// The line input, around the pass process and the format of one pass:
// while offered, Run may describe the rows of pass buffers of
// `bufferBytes` bytes with rows of `bytesPerRow`; withdrawn, every buffer
// is read as written again.
// `wholeRows`: whole (not halved) rows may be described too, where the
// format reads described rows straight from their lines; a format that
// forms them piece by piece reads them slower than their plain copy.
void OfferRowSources(uint32_t bufferBytes, uint32_t bytesPerRow, bool wholeRows = false);
void WithdrawRowSources();
bool RowSourcesOffered();
bool WholeRowsOffered();

// The description of `buffer` for Run to fill (first use in the pass: every
// row its own), or nullptr when descriptions are not offered.
RowSource* DescribeBuffer(const uint8_t* buffer);
// The description of `buffer` this pass, nullptr when it is read as it stands.
const RowSource* RowSourceOf(const uint8_t* buffer);
RowSource* RowSourceToChange(const uint8_t* buffer);

}  // namespace passrows
