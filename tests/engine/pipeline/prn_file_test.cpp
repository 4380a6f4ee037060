// Print files: header reading (native and the two foreign headers) against
// bytes written out here, the widening into a job record, step and repeat,
// the copies word, and printing a list entry against the simulated board.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace {

// Stores v low byte first: Put32(s, 0, 0x5555) writes 55 55 00 00.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& s, size_t at, uint16_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}

// A native header from the header table, bytes placed one by one.
std::string NativeHeader(uint32_t magic, uint32_t xdpi, uint32_t ydpi, uint32_t bpl, uint32_t height,
                         uint32_t width, uint16_t colors, uint16_t bits, uint32_t reserved = 0) {
  // Colours and bits sit in separate 16-bit words at 28 and 30; every other field is a 32-bit
  // word.
  std::string s(48, '\0');
  Put32(s, 0, magic);
  Put32(s, 4, xdpi);
  Put32(s, 8, ydpi);
  Put32(s, 12, bpl);
  Put32(s, 16, height);
  Put32(s, 20, width);
  Put32(s, 24, 1234);  // paper width
  Put16(s, 28, colors);
  Put16(s, 30, bits);
  Put32(s, 32, 4);     // pass
  Put32(s, 36, 3);     // vsd mode
  Put32(s, 40, reserved);
  Put32(s, 44, 0xDEADBEEF);  // spare: nobody takes it
  return s;
}

// bytes is the header written to disk, ok says whether ReadPrnHeader should accept it, dataStart
// is the file position the open FILE must be left at, and want is the widened job record.
struct HeaderCase {
  const char* name;
  std::string bytes;
  bool ok;
  uint32_t dataStart;
  JobProp want;
};

std::vector<HeaderCase> HeaderCases() {
  std::vector<HeaderCase> v;
  // Paper width 1234, pass 4 and vsd mode 3 come from NativeHeader's fixed fields; 0xABCE is the
  // reserved word passed through.
  const JobProp native{0x5555, 720, 1440, 1800, 10, 7200, 1234, 6, 2, 4, 3, 0xABCE};
  v.push_back({"native5555", NativeHeader(0x5555, 720, 1440, 1800, 10, 7200, 6, 2, 0xABCE), true, 48, native});
  // Same fields with "zelk" magic bytes; unlike the ABCD and BYHX cases, the widened signature
  // stays the one read from those bytes instead of becoming 0x5555.
  JobProp zelk = native;
  zelk.Signature = 0x6B6C657A;
  std::string z = NativeHeader(0, 720, 1440, 1800, 10, 7200, 6, 2, 0xABCE);
  std::memcpy(&z[0], "zelk", 4);
  v.push_back({"zelk", z, true, 48, zelk});

  // "BYHX": 84 bytes with its own places.
  std::string b(84, '\0');
  std::memcpy(&b[0], "BYHX", 4);
  Put32(b, 8, 3600);   // width
  Put32(b, 12, 25);    // height
  Put16(b, 16, 4);     // colours
  Put32(b, 20, 3);     // bits + 1
  Put32(b, 24, 360);   // XDPI
  Put32(b, 28, 720);   // YDPI
  Put32(b, 32, 999);   // paper width
  Put32(b, 36, 900);   // bytes per line
  Put32(b, 44, 6);     // pass
  // The bytes on either side of the one-byte vsd mode at 53 are nonzero, so the expected vsd mode
  // of 7 shows that neither neighbour is read into it.
  b[52] = 0x11;
  b[53] = 0x07;        // vsd mode, one byte
  b[54] = 0x22;
  Put32(b, 56, 0xABCF);
  Put32(b, 60, 77);
  // Bits comes out as 2 from the stored 3, the 77 at offset 60 appears nowhere in the record, and
  // the raster starts at 84 rather than 48.
  v.push_back({"BYHX", b, true, 84, JobProp{0x5555, 360, 720, 900, 25, 3600, 999, 4, 2, 6, 7, 0xABCF}});

  // An ABCD header widens to signature 0x5555 but keeps its reserved word 5 and the fixed paper
  // width 1234.
  std::string k = NativeHeader(0xABCD, 360, 360, 450, 3, 1800, 4, 2, 5);
  v.push_back({"ABCD", k, true, 48, JobProp{0x5555, 360, 360, 450, 3, 1800, 1234, 4, 2, 4, 3, 5}});

  // Even with the 16 raster bytes added when written, the file is 46 bytes, under the 48 a header
  // needs; shortBYHX is 60 + 16 = 76, under 84.
  v.push_back({"short", NativeHeader(0x5555, 720, 720, 1, 1, 1, 1, 2).substr(0, 30), false, 0, {}});
  v.push_back({"shortBYHX", b.substr(0, 60), false, 0, {}});
  // Only an unknown magic raises a message box; the two short files fail without one.
  v.push_back({"unknown", NativeHeader(0x1234, 720, 720, 1, 1, 1, 1, 2), false, 0, {}});
  return v;
}

TEST(PrnHeader, ReadsNativeAndForeignHeadersAndWidensThem) {
  for (const HeaderCase& c : HeaderCases()) {
    SCOPED_TRACE(c.name);
    testenv::ClearMessages();
    const std::string path = testenv::TempDir() + "/" + c.name + ".prn";
    // Sixteen 0x5A bytes follow the header so the check below can see the returned file is
    // positioned on the first raster byte.
    testenv::WriteFile(path, c.bytes + std::string(16, '\x5A'));
    PrnJobHeader h{};
    std::FILE* f = ReadPrnHeader(path.c_str(), &h);
    if (!c.ok) {
      EXPECT_EQ(f, nullptr);
      const auto m = testenv::Messages();
      if (std::string(c.name) == "unknown") {
        ASSERT_EQ(m.size(), 1u);
        EXPECT_EQ(m[0].text, "Unknown file format");
        EXPECT_EQ(m[0].caption, "Tip");
      } else {
        EXPECT_TRUE(m.empty());
      }
      continue;
    }
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::ftell(f), static_cast<long>(c.dataStart));
    EXPECT_EQ(std::fgetc(f), 0x5A);  // the first raster byte
    std::fclose(f);
    const JobProp j = Zorn_WidenPrnHeader(h);
    // memcmp checks every byte of the record; on failure each field is printed to show which one
    // differs.
    EXPECT_EQ(std::memcmp(&j, &c.want, sizeof j), 0)
        << j.Signature << " " << j.XDPI << " " << j.YDPI << " " << j.BytesPerLine << " " << j.Height << " "
        << j.Width << " " << j.PaperWidth << " " << j.Colors << " " << j.Bits << " " << j.Pass << " "
        << j.VsdMode << " " << j.Reserved;
  }
  PrnJobHeader h{};
  // A missing file and a null path both return nullptr, with no file left open.
  EXPECT_EQ(ReadPrnHeader((testenv::TempDir() + "/missing.prn").c_str(), &h), nullptr);
  EXPECT_EQ(ReadPrnHeader(nullptr, &h), nullptr);
}

TEST(PrnHeader, ColorsAndBitsAreSeparateWords) {
  const std::string s = NativeHeader(0x5555, 720, 720, 400, 1, 1600, 6, 2);
  PrnJobHeader h = Zorn_PrnHeaderFromBytes(reinterpret_cast<const uint8_t*>(s.data()));
  const JobProp j = Zorn_WidenPrnHeader(h);
  EXPECT_EQ(j.Colors, 6u);
  EXPECT_EQ(j.Bits, 2u);
  uint8_t back[48];
  // Writing the header back must reproduce all 48 bytes, including the spare 0xDEADBEEF word and
  // the paper width the record carries.
  Zorn_PrnHeaderToBytes(h, back);
  EXPECT_EQ(std::memcmp(back, s.data(), 48), 0);
}

// --- step and repeat ------------------------------------------------------------

bool Bit(const std::vector<uint8_t>& v, uint64_t k) { return (v[k / 8] >> (7 - k % 8)) & 1; }

// stepRepeatRow must lay the first bits bits of src n times back to back from bit 0, most
// significant bit first, and leave every later bit of dst as it was; widths such as 3, 13 and 566
// make copies straddle byte boundaries.
TEST(StepRepeat, RowRepeaterMatchesTheBitRule) {
  std::mt19937 rng(7);
  struct Case { int bits, n; };
  for (Case c : {Case{8, 1}, Case{16, 3}, Case{3, 5}, Case{13, 4}, Case{1, 9}, Case{566, 3}, Case{14966, 2}}) {
    SCOPED_TRACE(c.bits);
    // src has two extra random bytes that must not be copied, and dst starts as 0xA5 with three
    // spare bytes so any write past bits x n shows.
    std::vector<uint8_t> src((c.bits + 7) / 8 + 2), dst((c.bits * c.n + 7) / 8 + 3, 0xA5);
    for (auto& b : src) b = static_cast<uint8_t>(rng());
    const std::vector<uint8_t> before = dst;
    stepRepeatRow(dst.data(), src.data(), c.bits, c.n);
    for (uint64_t k = 0; k < dst.size() * 8; ++k) {
      // For bits 3 and n 5, bits 0 to 14 repeat src bits 0, 1, 2, and bit 15 onward keep the 0xA5
      // pattern.
      const bool want = k < uint64_t(c.bits) * c.n ? Bit(src, k % c.bits) : Bit(before, k);
      ASSERT_EQ(Bit(dst, k), want) << "bit " << k;
    }
  }
}

// A minimal two-line, four-colour, two-bit header; callers choose the width and bytes per line.
PrnJobHeader PrnHeader(uint32_t xdpi, uint32_t width, uint32_t bpl) {
  PrnJobHeader h{};
  h.Signature = 0x5555;
  h.XDPI = xdpi;
  h.YDPI = 720;
  h.Width = width;
  h.BytesPerLine = bpl;
  h.Height = 2;
  h.Colors = 4;
  h.Bits = 2;
  return h;
}

TEST(StepRepeat, WidensTheJobByTheGap) {
  struct Case {
    int32_t n;
    double mm;
    uint32_t gap, width, bpl;
  };
  // One copy, 10 mm at 720 dpi: 283 gap dots, 70 more bytes. Three copies:
  // Width 22449; the plain sum (1800 + 70) x 3 = 5610 bytes would hold only
  // 22440 two-bit dots and be taken for single-dot data, so the plane grows
  // to the 5613 bytes the width needs.
  for (Case c : {Case{1, 10.0, 283, 7483, 1870}, Case{3, 10.0, 283, 22449, 5613},
                 Case{1, 0.0, 0, 7200, 1800}, Case{2, 0.0, 0, 14400, 3600}, Case{2, 10.0, 283, 14966, 3740}}) {
    SCOPED_TRACE(c.n);
    // In the last case (1800 + 70) x 2 = 3740 bytes against 14966 / 8 = 1870 whole bytes of width
    // gives exactly 2, the ratio the check below requires; with no gap the job is n times 7200
    // dots and 1800 bytes.
    StepRepeatJob plan;
    ASSERT_EQ(Zorn_PlanStepRepeat(PrnHeader(720, 7200, 1800), c.n, c.mm, &plan), 1);
    EXPECT_EQ(plan.gapDots, c.gap);
    EXPECT_EQ(plan.job.Width, c.width);
    EXPECT_EQ(plan.job.BytesPerLine, c.bpl);
    EXPECT_EQ(plan.job.Height, 2u);
    // Bytes per line divided by whole bytes of width is the ratio that tells two-bit data from
    // single-dot data.
    EXPECT_GE(plan.job.BytesPerLine / (plan.job.Width / 8), 2u);  // still two-bit data
  }
  StepRepeatJob plan;
  // 2000 mm at 720 dpi is about 56,690 gap dots, so 100000 copies come to about 6.4 billion dots;
  // planning returns 0.
  EXPECT_EQ(Zorn_PlanStepRepeat(PrnHeader(720, 7200, 1800), 100000, 2000.0, &plan), 0);  // beyond 32 bits
}

// Single-dot data: a gap that is not a whole number of bytes still widens
// the plane to every dot of the widened width, and the job start takes it
// as single-dot data.
TEST(StepRepeat, SingleDotGapsOfAnyDotCountFitThePlane) {
  PrnJobHeader h = PrnHeader(720, 7200, 900);
  h.Bits = 1;
  // Each spacing is slightly over 1, 36 or 8 dot pitches at 720 dpi; 1 and 36 single-bit dots are
  // not whole bytes, 8 is.
  for (const double mm : {25.4 / 720 * 1.02, 25.4 / 720 * 36.02, 25.4 / 720 * 8.02}) {
    SCOPED_TRACE(mm);
    StepRepeatJob plan;
    ASSERT_EQ(Zorn_PlanStepRepeat(h, 3, mm, &plan), 1);
    EXPECT_EQ(plan.dotBits, 1u);
    // The plane must hold every dot: 3 copies of 7201 dots need at least 21603 bits, 2701 bytes.
    EXPECT_GE(plan.job.BytesPerLine, (uint64_t{plan.job.Width} + 7) / 8);
    EXPECT_EQ(plan.job.BytesPerLine / (plan.job.Width / 8), 1u);
    // The widened record must pass the same check the job start applies.
    EXPECT_EQ(Zorn_CheckJobRecord(&plan.job), JOB_RECORD_OK);
  }
}

TEST(StepRepeat, OutputPlaneLaysCopiesAtTheDotPitch) {
  StepRepeatJob one;
  ASSERT_EQ(Zorn_PlanStepRepeat(PrnHeader(720, 7200, 1800), 1, 10.0, &one), 1);
  // Input bytes past the 1800-byte line are 0xFF, so the zero gap bytes show the gap is not taken
  // from past the line.
  std::vector<uint8_t> in(one.readBytes, 0xFF), out(one.outBytes, 0xEE);
  for (uint32_t i = 0; i < 1800; ++i) in[i] = static_cast<uint8_t>(i * 7 + 1);
  Zorn_MakeRepeatPlane(one, 1800, in.data(), out.data());
  for (uint32_t i = 0; i < 1800; ++i) ASSERT_EQ(out[i], static_cast<uint8_t>(i * 7 + 1));
  for (uint32_t i = 1800; i < 1870; ++i) ASSERT_EQ(out[i], 0) << i;  // the gap passes as zero bytes

  // Each copy is 7483 dots, 14966 bits, which is 1870.75 bytes, so the second and third copies
  // start in the middle of a byte.
  StepRepeatJob three;
  ASSERT_EQ(Zorn_PlanStepRepeat(PrnHeader(720, 7200, 1800), 3, 10.0, &three), 1);
  std::vector<uint8_t> in3(three.readBytes, 0xFF), out3(three.outBytes, 0xEE);
  for (uint32_t i = 0; i < 1800; ++i) in3[i] = static_cast<uint8_t>(i * 13 + 5);
  std::vector<uint8_t> row(in3.begin(), in3.begin() + 1800);
  Zorn_MakeRepeatPlane(three, 1800, in3.data(), out3.data());
  for (uint64_t j = 0; j < 3; ++j) {
    for (uint64_t d = 0; d < 7483; ++d) {
      const uint64_t at = (j * 7483 + d) * 2;
      // Dots 7200 to 7482 of each copy are the gap and must read as zero bits.
      const bool hi = d < 7200 ? Bit(row, d * 2) : false, lo = d < 7200 ? Bit(row, d * 2 + 1) : false;
      ASSERT_EQ(Bit(out3, at), hi) << j << " " << d;
      ASSERT_EQ(Bit(out3, at + 1), lo) << j << " " << d;
    }
  }
}

TEST(CopiesWord, CopiesGapAndStacking) {
  // The low 16 bits hold 2 copies, the next 15 bits hold 0x64 = 100 tenths of a millimetre, and
  // the top bit marks stacking.
  const PrnCopies a = Zorn_DecodeCopiesWord(0x80640002u);
  EXPECT_EQ(a.copies, 2u);
  EXPECT_EQ(a.gapTenthMm, 100u);
  EXPECT_TRUE(a.stacked);
  EXPECT_EQ(Zorn_CopyGapLines(a.gapTenthMm, 720), 283u);  // 10 mm at 720 lines per inch
  // A zero word reads as one copy, not zero.
  const PrnCopies b = Zorn_DecodeCopiesWord(0);
  EXPECT_EQ(b.copies, 1u);
  EXPECT_FALSE(b.stacked);
  // A gap of 0x7FFF fills its 15 bits without setting the stacking bit above them.
  const PrnCopies c = Zorn_DecodeCopiesWord(0x7FFF0003u);
  EXPECT_EQ(c.copies, 3u);
  EXPECT_EQ(c.gapTenthMm, 0x7FFFu);
  EXPECT_FALSE(c.stacked);
}

// --- printing an entry ----------------------------------------------------------

class FakeEntry final : public PrnPrintEntry {
 public:
  // count and spacing feed step and repeat; every progress percent reported is kept.
  std::string path;
  int32_t count = 1;
  double spacing = 0;
  std::vector<int> progress;
  std::string getFilePath() override { return path; }
  int32_t readHCount() override { return count; }
  double readHSpacing() override { return spacing; }
  void setProgress(int percent) override { progress.push_back(percent); }
};

class PrnPrint : public ::testing::Test {
 protected:
  void Start(int k) { StartAt("127.0." + std::to_string(k) + ".25"); }
  // The board object is created first and started only after timing and settings are reset; the
  // row counter and copies total are reset so each test counts from zero.
  void StartAt(const std::string& address) {
    board_.reset(new simboard::SimBoard(address));
    ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();  // late answers on a loaded machine bring no resends
    Zorn_ScaleBoardJobTimingForTests(100);
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;  // two heads
    raw[232] = 200;
    raw[105] = 0;
    ASSERT_TRUE(board_->Start());
    UpdateIPAddr(board_->Address().c_str());
    InitLog();
    g_taskRowsFed = 0;
    g_taskCopiesTotal = 1;
  }
  // The header claims lines lines, but only writtenLines x 4 planes of 400 bytes follow, each
  // filled with one byte cycling from 0x40 to 0x46; WriteJob("x", 5, 3) gives 12 of 20 planes.
  std::string WriteJob(const std::string& name, uint32_t lines, uint32_t writtenLines) {
    std::string s = NativeHeader(0x5555, 720, 720, 400, lines, 1600, 4, 2);
    for (uint32_t r = 0; r < writtenLines * 4; ++r) s += std::string(400, static_cast<char>(0x40 + r % 7));
    const std::string path = testenv::TempDir() + "/" + name;
    testenv::WriteFile(path, s);
    return path;
  }
  std::unique_ptr<simboard::SimBoard> board_;
};

// Five lines of four colours feed 20 planes, with one JOB_CREATE, one PRINT_END and no job left
// open.
TEST_F(PrnPrint, PrintsTheFileAsOneJob) {
  Start(191);
  FakeEntry e;
  e.path = WriteJob("a.prn", 5, 5);
  EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 1);
  EXPECT_EQ(g_taskRowsFed, 20u);
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 1u);
  EXPECT_EQ(board_->CountFrames(NET_CMD_PRINT_END), 1u);
  EXPECT_EQ(gJobOpen.load(), 0);
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_NE(log.find("Reach file end slcie:20"), std::string::npos);
}

// Three of five lines give 12 of 20 planes; the job still closes with PRINT_END, but the call
// returns 0.
TEST_F(PrnPrint, ShortFilePrintsWhatItHasAndFails) {
  Start(192);
  FakeEntry e;
  e.path = WriteJob("short.prn", 5, 3);
  EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 0);
  EXPECT_EQ(g_taskRowsFed, 12u);
  EXPECT_EQ(board_->CountFrames(NET_CMD_PRINT_END), 1u);
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("prn file short: 12 of 20 planes"), std::string::npos);
}

// A missing file and an unknown magic 0x4242 both fail before any JOB_CREATE.
TEST_F(PrnPrint, MissingOrForeignFileOpensNoJob) {
  Start(199);
  FakeEntry e;
  e.path = testenv::TempDir() + "/none.prn";
  EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 0);
  testenv::WriteFile(testenv::TempDir() + "/bad.prn", NativeHeader(0x4242, 720, 720, 400, 1, 1600, 4, 2));
  e.path = testenv::TempDir() + "/bad.prn";
  EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 0);
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 0u);
}

TEST_F(PrnPrint, SingleDotFilePrintsWithAGapOfOddDots) {
  Start(188);
  // Single-bit data: 200 bytes hold 1600 one-bit dots; each of the two prints adds a gap of 1 or
  // 36 dots between two copies.
  std::string bytes = NativeHeader(0x5555, 720, 720, 200, 5, 1600, 4, 1);
  for (uint32_t r = 0; r < 20; ++r) bytes += std::string(200, static_cast<char>(0x81 + r % 5));
  const std::string path = testenv::TempDir() + "/single.prn";
  testenv::WriteFile(path, bytes);
  for (const double dots : {1.02, 36.02}) {
    SCOPED_TRACE(dots);
    FakeEntry e;
    e.path = path;
    e.count = 2;
    e.spacing = 25.4 / 720 * dots;
    EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 1);
  }
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 2u);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()).find("API_StartPrint refused"), std::string::npos);
}

// Paper reverse with the whole feed sends the file's lines last first: as
// the job started, though the window turns it on or off while PRINT_START
// is answered (after the job start took its copy of the settings).
TEST_F(PrnPrint, LineOrderIsTheStartedJobsWhateverTheWindowSetsSince) {
  StartAt("127.110.3.25");
  struct Case {
    int32_t atStart, afterwards;
    const char* order;  // the log line of the order the file is read in
    const char* other;
  };
  // Each case sets the feed order flags before the job and flips them while PRINT_START is
  // answered; the order logged must match the value at start.
  for (const Case c : {Case{0, 1, "2222asocuhaoas", "1111asocuhaoas"}, Case{1, 0, "1111asocuhaoas", "2222asocuhaoas"}}) {
    SCOPED_TRACE(c.atStart);
    {
      // Scoped so the guard is released before the print begins.
      SetupRecordGuard guard;
      g_WhiteFunc.ysame = c.atStart;
      g_WhiteFunc.wcseq = c.atStart;
    }
    board_->SetResponder(NET_CMD_PRINT_START, [c](const simboard::Frame& f, const simboard::Reply&) {
      {
        SetupRecordGuard guard;
        g_WhiteFunc.ysame = c.afterwards;
        g_WhiteFunc.wcseq = c.afterwards;
      }
      return simboard::JobCommandReply(f.code());
    });
    // Only log text written after this offset is searched, so the previous case's line cannot
    // match.
    const size_t logged = testenv::ReadFile(LogFilePath()).size();
    g_taskRowsFed = 0;
    FakeEntry e;
    e.path = WriteJob("order.prn", 5, 5);
    EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 1);
    EXPECT_EQ(g_taskRowsFed, 20u);
    const std::string log = testenv::ReadFile(LogFilePath()).substr(logged);
    EXPECT_NE(log.find(c.order), std::string::npos);
    EXPECT_EQ(log.find(c.other), std::string::npos);
  }
  // Later tests get the board's default PRINT_START answer.
  board_->SetResponder(NET_CMD_PRINT_START, nullptr);
}

// The file printer refuses a header the job start would refuse, with the
// same log line and message, before any job opens.
TEST_F(PrnPrint, HeaderTheJobStartRefusesOpensNoJob) {
  Start(189);
  struct Case {
    uint32_t bpl, width;
  };
  // 1600 two-bit dots need 400 bytes, so both 0 and 100 bytes per line are refused; 40 planes of
  // data follow, none for bpl 0.
  for (const Case c : {Case{0, 1600}, Case{100, 1600}}) {
    SCOPED_TRACE(c.bpl);
    std::string bytes = NativeHeader(0x5555, 720, 720, c.bpl, 10, c.width, 4, 2);
    bytes += std::string(size_t{c.bpl} * 40, '\x33');
    const std::string path = testenv::TempDir() + "/bad" + std::to_string(c.bpl) + ".prn";
    testenv::WriteFile(path, bytes);
    FakeEntry e;
    e.path = path;
    testenv::ClearMessages();
    EXPECT_EQ(Zorn_LockPrintPrnFile(&e), 0);
    EXPECT_NE(testenv::ReadFile(LogFilePath()).find("API_StartPrint refused: bad BytesPerLine (XDPI:720 YDPI:720 BytesPerLine:" +
                                                     std::to_string(c.bpl)),
              std::string::npos);
    // Exactly one message box, raised once by the refusal.
    ASSERT_EQ(testenv::Messages().size(), 1u);
    EXPECT_EQ(testenv::Messages()[0].text, "Memory Fail");
  }
  // Neither refused header reached the board as a JOB_CREATE.
  EXPECT_EQ(board_->CountFrames(NET_CMD_JOB_CREATE), 0u);
}

}  // namespace
