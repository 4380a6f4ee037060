// Pattern rows for the generator tests: the job record a pattern number gets
// from the job settings, and one row of one plane drawn through the line
// dispatcher into a buffer of the feeder's size whose bytes past the line
// hold a guard value, so a test sees both the row and any write beyond it.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_line.h"
#include "engine/patterns/pattern_settings.h"
#include "engine/settings/job_record.h"
#include "tests/support/pattern_dot_model.h"

namespace patternrows {

constexpr uint8_t kGuard = 0x5A;

// The job record of pattern `id` for the context's nozzle rows, board and
// request; Signature 0 when the job settings refuse it.
inline JobProp PatternJob(uint8_t id, const PatternContext& ctx, uint8_t encType = 1) {
  PatternJobInputs in;
  in.encType = encType;
  in.nozzles = ctx.nozzles;
  in.nozzleYdpi = 180;
  in.boardQX = ctx.boardQX;
  in.request = ctx.request;
  PatternJobSettings s;
  if (PatternJobSettingsOf(id, in, &s) != PatternJobRefusal::None) return JobProp{};
  return s.job;
}

struct DrawnRow {
  dotmodel::DotLine dots;
  bool guardIntact;  // nothing was written past BytesPerLine
};

inline DrawnRow DrawRow(uint8_t id, const JobProp& job, int32_t swathNo, int32_t lineNo, int32_t plane,
                        const PatternContext& ctx) {
  static std::vector<uint8_t> buffer(static_cast<size_t>(kPatternLineBufferBytes) + 64);
  const size_t bytes = job.BytesPerLine;
  std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(bytes), uint8_t{0});
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(bytes), buffer.end(), kGuard);
  DrawPatternLine(buffer.data(), id, job, swathNo, lineNo, plane, job.BytesPerLine, job.VsdMode, ctx);
  bool intact = true;
  for (size_t i = bytes; i < buffer.size(); ++i) intact = intact && buffer[i] == kGuard;
  return {dotmodel::DotLine::FromBytes(buffer.data(), static_cast<int64_t>(bytes)), intact};
}

// Byte `at` of a drawn row (0 outside it).
inline uint8_t ByteOf(const dotmodel::DotLine& line, int64_t at) {
  uint8_t b = 0;
  for (int k = 0; k < 4; ++k) b = static_cast<uint8_t>(b << 2 | line.At(4 * at + k));
  return b;
}

// The expected dots of one row of one plane.
using RowModel = std::function<dotmodel::DotLine(int32_t swathNo, int32_t lineNo, int32_t plane)>;

// Every row of every plane of the whole job (its swaths of ctx.nozzles rows)
// against the model, nothing written past the line; reports the first rows
// that differ. Returns the number of rows that differ.
inline int ExpectJobMatches(uint8_t id, const JobProp& job, const PatternContext& ctx, const RowModel& model) {
  const uint32_t n = ctx.nozzles;
  const uint32_t swaths = (job.Height + n - 1) / n;
  int bad = 0;
  for (uint32_t s = 0; s < swaths; ++s)
    for (uint32_t r = 0; r < n; ++r)
      for (int32_t p = 0; p < 6; ++p) {
        const DrawnRow got = DrawRow(id, job, static_cast<int32_t>(s), static_cast<int32_t>(r), p, ctx);
        const dotmodel::DotLine want = model(static_cast<int32_t>(s), static_cast<int32_t>(r), p);
        if (got.dots == want && got.guardIntact) continue;
        if (++bad <= 3)
          ADD_FAILURE() << "pattern " << int{id} << " swath " << s << " row " << r << " plane " << p
                        << (got.guardIntact ? "" : " wrote past the line") << "\n got:  " << got.dots.Runs()
                        << "\n want: " << want.Runs();
      }
  return bad;
}

}  // namespace patternrows
