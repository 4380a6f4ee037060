// Described pass buffer rows: what a buffer reads as while descriptions are
// offered, and the paper-reverse turn of a call's rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_tables.h"

namespace {

struct Offered {
  Offered(uint32_t bufferBytes, uint32_t rowBytes) { passrows::OfferRowSources(bufferBytes, rowBytes); }
  ~Offered() { passrows::WithdrawRowSources(); }
};

TEST(PassRowSource, UndescribedRowsAreTheBuffersOwnAndNothingOutlivesTheOffer) {
  constexpr uint32_t B = 5, rows = 12;
  std::vector<uint8_t> buf(B * rows);
  for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<uint8_t>(i);
  {
    Offered offer(static_cast<uint32_t>(buf.size()), B);
    EXPECT_EQ(passrows::RowSourceOf(buf.data()), nullptr);  // not described yet: read as it stands
    passrows::RowSource* s = passrows::DescribeBuffer(buf.data());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(passrows::DescribeBuffer(buf.data()), s);
    EXPECT_EQ(s->count, rows);
    uint8_t out[B];
    passrows::FormRowPart(out, s->row[7], 1, 3);
    EXPECT_EQ(out[0], 7 * B + 1);
    EXPECT_EQ(out[2], 7 * B + 3);
  }
  EXPECT_EQ(passrows::RowSourceOf(buf.data()), nullptr);
  EXPECT_EQ(passrows::DescribeBuffer(buf.data()), nullptr);  // not offered
}

TEST(PassRowSource, PaperReverseTurnsDescribedRowsAndReversesWrittenOnes) {
  // Two calls of N rows; the second call's half turns over.
  constexpr uint32_t B = 4, N = 5;
  std::vector<uint8_t> described(2 * N * B, 0), written(2 * N * B);
  for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<uint8_t>(i / B);
  std::vector<uint8_t> lines(2 * N * B);
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = static_cast<uint8_t>(0x80 | i / B);
  Offered offer(static_cast<uint32_t>(described.size()), B);
  passrows::RowSource* s = passrows::DescribeBuffer(described.data());
  ASSERT_NE(s, nullptr);
  for (uint32_t r = 0; r < 2 * N; ++r) s->row[r].line = lines.data() + r * B;
  PassInfo info{};
  info.nozzles = N;
  info.bytesperline = B;
  info.colors = 4;
  // Y (plane 0) described, M (plane 1) written.
  Zorn_ProcessInverseData(nullptr, nullptr, written.data(), described.data(), nullptr, nullptr, nullptr, nullptr,
                          &info, N);
  for (uint32_t r = 0; r < 2 * N; ++r) {
    const uint32_t from = r < N ? r : 3 * N - 1 - r;
    uint8_t out[B];
    passrows::FormRowPart(out, s->row[r], 0, B);
    EXPECT_EQ(out[0], 0x80 | from) << "described row " << r;
    EXPECT_EQ(written[r * B], from) << "written row " << r;
  }
  for (uint8_t v : described) EXPECT_EQ(v, 0);  // the described buffer itself is not touched
}

}  // namespace
