/*
 * Tests the nibble run-length codec against fixed byte tables and random data. Encode sizes its
 * output with NibbleRleEncodeBound, fills it with 0xEE so unwritten bytes would show, and trims it
 * to the length NibbleRleEncode returns. Each table case checks the exact encoded bytes, then
 * decodes them into a buffer the size of the source and compares both the bytes and the count
 * NibbleRleDecode reports. The remaining tests cover the decoder's count, its overwriting of old
 * content, worst-case input against the bound, and how decoding ends at the end of the input or of
 * the room.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/link/nibble_rle.h"

namespace {
using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& in) {
  Bytes out(NibbleRleEncodeBound(in.size()), 0xEE);
  size_t n = NibbleRleEncode(in.data(), out.data(), in.size(), out.size());
  // NibbleRleEncode returns 0 when it refuses, as the worst-case test shows, so a refused encode
  // gives an empty vector here.
  out.resize(n);
  return out;
}

struct RleCase {
  const char* name;
  Bytes source;
  Bytes encoded;
  size_t decoded;  // whole bytes the decoder reports
};

class NibbleRleTable : public ::testing::TestWithParam<RleCase> {};

TEST_P(NibbleRleTable, EncodesToTheGivenBytesAndDecodesBack) {
  const RleCase& c = GetParam();
  EXPECT_EQ(Encode(c.source), c.encoded);
  // The buffer starts as zeros, so for the all-zero cases the compare can't tell written zeros
  // from the fill; OneZeroByte and SevenZeroBytes report a count of 0 yet still match.
  Bytes decoded(c.source.size(), 0);
  size_t n = NibbleRleDecode(c.encoded.data(), c.encoded.size(), decoded.data(), decoded.size());
  EXPECT_EQ(decoded, c.source);
  EXPECT_EQ(n, c.decoded);
}

// SevenZeroBytes encodes to the same two bytes as Empty, while EightZeroBytes gains a leading 0xF0
// and reports 8, so eight zero bytes is the point where a run is written.
INSTANTIATE_TEST_SUITE_P(
    Examples, NibbleRleTable,
    ::testing::Values(
        RleCase{"Mixed", {0x12, 0x00, 0x00, 0x34}, {0x12, 0x30, 0x34, 0x00, 0x00}, 4},
        RleCase{"TwentyZerosThen05", [] { Bytes b(20, 0); b.push_back(0x05); return b; }(),
                {0xF0, 0xF0, 0x70, 0x05, 0x00}, 20},
        RleCase{"SingleZeroRun", {0x10, 0x01}, {0x00, 0x11, 0x00, 0x00}, 1},
        RleCase{"OneZeroByte", {0x00}, {0x00, 0x00}, 0},
        RleCase{"SevenZeroBytes", Bytes(7, 0), {0x00, 0x00}, 0},
        RleCase{"EightZeroBytes", Bytes(8, 0), {0xF0, 0x00, 0x00}, 8},
        RleCase{"Empty", {}, {0x00, 0x00}, 0},
        // A run of exactly 16 before a non-zero nibble, then a run of 1 at
        // an odd position.
        RleCase{"RunOf16ThenOddRun", {0, 0, 0, 0, 0, 0, 0, 0, 0x07, 0x80},
                {0xF0, 0x07, 0x81, 0x00, 0x00}, 10},
        RleCase{"NoZeros", {0x21, 0x43}, {0x21, 0x43, 0x00, 0x00}, 2}),
    [](const auto& info) { return info.param.name; });

// Decoding into 21 bytes puts 0x05 in the last byte, yet the count is 20, so the reported count
// can be lower than the bytes written.
TEST(NibbleRle, TwentyZerosThen05DecodesFortyOneNibbles) {
  const Bytes enc = {0xF0, 0xF0, 0x70, 0x05, 0x00};
  Bytes out(21, 0);
  EXPECT_EQ(NibbleRleDecode(enc.data(), enc.size(), out.data(), out.size()), 20u);
  EXPECT_EQ(out[20], 0x05);
}

// The 0xAA fill proves that a run is written out as zeros rather than skipped over.
TEST(NibbleRle, EightZeroBytesDecodeToSixteenZeroNibblesOverOldContent) {
  const Bytes enc = {0xF0, 0x00, 0x00};
  Bytes out(8, 0xAA);
  EXPECT_EQ(NibbleRleDecode(enc.data(), enc.size(), out.data(), out.size()), 8u);
  EXPECT_EQ(out, Bytes(8, 0));
}

TEST(NibbleRle, RoundTripsRandomDataWithLongAndShortRuns) {
  // A fixed seed makes a failing round repeatable; the sizes cycle from 1 to 97 bytes.
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    Bytes src(1 + round % 97);
    for (auto& b : src) {
      // This linear congruential step wraps in 32-bit unsigned arithmetic, and bits 16 to 23
      // become r; a byte keeps r only when r's low two bits are both 0.
      seed = seed * 1103515245 + 12345;
      uint8_t r = static_cast<uint8_t>(seed >> 16);
      b = (r & 3) ? 0 : r;  // mostly zeros: runs of every length
    }
    Bytes enc = Encode(src);
    ASSERT_LE(enc.size(), NibbleRleEncodeBound(src.size()));
    Bytes dec(src.size(), 0);
    // The returned count is ignored here; only the bytes are compared.
    NibbleRleDecode(enc.data(), enc.size(), dec.data(), dec.size());
    ASSERT_EQ(dec, src) << "round " << round;
  }
}

TEST(NibbleRle, WorstCaseFitsTheBoundAndShortRoomIsRefused) {
  Bytes src(64, 0x10);  // a zero nibble before every non-zero one
  Bytes enc = Encode(src);
  EXPECT_LE(enc.size(), NibbleRleEncodeBound(src.size()));
  // With one byte less than the bound, the encoder must refuse and return 0.
  Bytes small(NibbleRleEncodeBound(src.size()) - 1);
  EXPECT_EQ(NibbleRleEncode(src.data(), small.data(), src.size(), small.size()), 0u);
}

TEST(NibbleRle, DecodeStopsAtTheEndOfInputAndOfRoom) {
  // No end mark: the input's end ends the stream.
  const Bytes enc = {0x21, 0x43};
  Bytes out(2, 0);
  EXPECT_EQ(NibbleRleDecode(enc.data(), enc.size(), out.data(), out.size()), 2u);
  EXPECT_EQ(out, (Bytes{0x21, 0x43}));
  // A run longer than the room is cut at the room.
  const Bytes run = {0xF0, 0x05, 0x00, 0x00};
  // The 0xAA fill shows that all four bytes were overwritten with zeros, and the count stops at
  // the room, 4.
  Bytes small(4, 0xAA);
  EXPECT_EQ(NibbleRleDecode(run.data(), run.size(), small.data(), small.size()), 4u);
  EXPECT_EQ(small, Bytes(4, 0));
}

}  // namespace
