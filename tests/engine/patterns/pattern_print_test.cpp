// Pattern jobs end to end against the simulated board: the request, the
// job's frames and dots, the settings put back on every way out, a cancel, a
// board that stops taking swaths, and a RIP job that holds the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_job.h"
#include "engine/patterns/pattern_line.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "platform/message.h"
#include "tests/support/pattern_job_test.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// Frame codes the tests look for among the frames the simulated board received. A job start may
// arrive under either job-create code, so the tests count both together.
constexpr uint8_t kJobCreate = 2, kJobCreateUtc = 228, kPrintStart = 8, kSwath = 9, kPrintEnd = 18;
// BusyShown matches this text only when the message carries an empty caption.
const char* kBusyEnglish = "Printing in progress, please try again later";

// The settings a pattern job overrides, as they were before it.
struct Before {
  // The five settings in the same order Snapshot reads them.
  uint8_t dir, linePass, speed, soften, strip;
};
// Reads under a SetupRecordGuard, the same guard Machine holds while writing these settings.
Before Snapshot() {
  SetupRecordGuard guard;
  return {UI_CurSetting.PrintDir, UI_CurSetting.LinePass, UI_CurSetting.PrintSpeed,
          Zorn_GetSoftenMode(&UI_CurSetting), Zorn_GetColorStripMode(&UI_CurSetting)};
}
// Compares all five fields; the tests wrap it in EXPECT_TRUE, because gtest cannot print a Before.
bool operator==(const Before& a, const Before& b) {
  return a.dir == b.dir && a.linePass == b.linePass && a.speed == b.speed && a.soften == b.soften &&
         a.strip == b.strip;
}

class PatternPrint : public PatternJobTest {
 protected:
  // A machine with `heads` printing heads, settings the job must put back,
  // and the board at 127.26.k.25.
  void Machine(int k, int heads) {
    // Set the five settings to known values after the machine is set up, so a job that overrides
    // them and fails to restore them shows up in Snapshot.
    testjob::Machine(0, 0, heads);
    {
      SetupRecordGuard guard;
      UI_CurSetting.PrintDir = 11;
      UI_CurSetting.LinePass = 0;
      UI_CurSetting.PrintSpeed = 3;
      Zorn_SetSoftenMode(&UI_CurSetting, 1);
      Zorn_SetColorStripMode(&UI_CurSetting, 2);
    }
    // Each test passes its own k, so each test talks to a board at a different address.
    StartBoard("127.26." + std::to_string(k) + ".25");
  }
  // Returns the log text written after byte offset `from`, or an empty string if the log has not
  // grown past it.
  static std::string LogSince(size_t from) {
    const std::string log = testenv::ReadFile(LogFilePath());
    return from < log.size() ? log.substr(from) : std::string();
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Counts matches that do not overlap, because the search resumes after the end of each match:
    // "aaa" holds "aa" once.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }
  static bool BusyShown() {
    for (const auto& m : testenv::Messages())
      if (m.text == kBusyEnglish && m.caption.empty()) return true;
    return false;
  }
};

// Dots of one two-bit row.
uint64_t RowDots(const uint8_t* row, size_t bytes) {
  // Counts the two-bit fields that are not zero. Worked: byte 0xC4 holds 11, 00, 01, 00, which
  // gives 2 dots.
  uint64_t n = 0;
  for (size_t i = 0; i < bytes; ++i)
    for (int d = 0; d < 4; ++d) n += ((row[i] >> (2 * d)) & 3) != 0;
  return n;
}

TEST_F(PatternPrint, NozzleCheckReachesTheBoardDotForDot) {
  // TZ is set to UTC for the whole test and put back at the end. The fixed clock 1715933000 is
  // 2024-05-17 08:03:20 UTC, the stamp redrawn below.
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  for (int heads : {1, 2}) {
    SCOPED_TRACE(heads == 1 ? "one head" : "both heads");
    // Uses the head count as the address k, so the two loop passes use different boards; the board
    // is stopped at the end of each pass.
    Machine(heads, heads);
    const Before before = Snapshot();
    SetPatternClockForTest(1715933000);
    EXPECT_EQ(StartPatternPrint(1), 1);
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(board_->CountFrames(kJobCreate) + board_->CountFrames(kJobCreateUtc), 1u);
    const auto starts = board_->FramesWithCode(kPrintStart);
    ASSERT_EQ(starts.size(), 1u);
    const auto& f = starts[0].head;
    // Bytes 16 to 19 of the PRINT_START head are read as a little-endian word. Bit 30 is byte 19's
    // bit 0x40, which the RIP test expects to be clear.
    const uint32_t allSteps = f[16] | f[17] << 8 | f[18] << 16 | static_cast<uint32_t>(f[19]) << 24;
    EXPECT_NE(allSteps & 0x40000000u, 0u) << "a pattern job's PRINT_START";
    EXPECT_EQ(board_->CountFrames(kPrintEnd), 1u);
    const auto swaths = simboard::ReceivedSwaths(*board_, heads);
    ASSERT_EQ(swaths.size(), 1u);

    // What each plane drew: a 20-byte dash on every row (80 dots), and on
    // plane 3 the time stamp, in UTC, beside the sixth block.
    const uint32_t n = heads == 1 ? 180 : 360;
    BuildPatternGlyphs(360, 180);
    uint64_t stampDots = 0;
    std::vector<uint8_t> row(1064);
    // Redraws the stamp row by row into a blank 1064-byte row and counts its dots. On plane 3
    // these are the dots expected past the 320-dot block.
    for (uint32_t r = 0; r < n; ++r) {
      std::fill(row.begin(), row.end(), 0);
      DrawPatternText(PatternLine(row.data(), 1064), static_cast<int>(r), 480, 50, "2024-05-17 08-03-20", 5, 360, 180);
      stampDots += RowDots(row.data(), row.size());
    }
    ASSERT_GT(stampDots, 0u);

    const FormatInfo fi = gFormatInfo;
    const auto dots = simboard::DotsByChannelBit(swaths, heads);
    uint64_t perChannelMin[6] = {};
    for (int k = 0; k < 6; ++k) {
      // Buffer planes 0 to 3 hold drawn planes 3 to 0, and planes 4 and 5 hold themselves. Worked:
      // k = 1 gives plane 2.
      const int plane = k < 4 ? 3 - k : k;  // the drawn plane this buffer plane holds
      const int ch = fi.head1chan[k];
      ASSERT_GE(ch, 0);
      ASSERT_LT(ch, 6);
      // Dots by head (0 the only or left head's channel, 1 the right's).
      std::vector<simboard::DotAt> got[2];
      // With one head, only the low three bits of the channel bit are used. With two heads, the
      // right head's channel bit sits eight entries further on.
      if (heads == 1) {
        got[0] = dots[fi.chanbit[ch] & 7];
      } else {
        got[0] = dots[fi.chanbit[ch]];
        got[1] = dots[fi.chanbit[ch + 8]];
      }
      // The leftmost dot over both heads marks where this channel's block starts.
      uint32_t c0 = UINT32_MAX;
      for (const auto& g : got)
        for (const auto& d : g) c0 = std::min(c0, d.column);
      ASSERT_NE(c0, UINT32_MAX) << "plane " << plane << " printed nothing";
      perChannelMin[ch] = c0;
      // The block's dashes: every nozzle prints one quarter (80 dots) of the
      // 320-dot block, the quarter stepping by one from nozzle to nozzle.
      uint64_t dash = 0, beyond = 0;
      for (int h = 0; h < heads; ++h) {
        std::vector<int> quarterOf(180, -1), dotsOf(180, 0);
        for (const auto& d : got[h]) {
          const uint32_t rel = d.column - c0;
          // Dots 320 or more past the block's start are not dash dots; on plane 3 they must be
          // exactly the stamp.
          if (rel >= 320) {
            ++beyond;
            continue;
          }
          ++dash;
          // Worked: a dot at relative column 250 falls in quarter 3, and every other dot from that
          // nozzle must fall in quarter 3 too.
          const int q = static_cast<int>(rel / 80);
          if (quarterOf[d.nozzle] < 0) quarterOf[d.nozzle] = q;
          EXPECT_EQ(quarterOf[d.nozzle], q) << "plane " << plane << " head " << h << " nozzle " << d.nozzle;
          ++dotsOf[d.nozzle];
        }
        // Adding 4 keeps the difference from going negative. Worked: quarters 3 then 0 give (0 - 3
        // + 4) % 4 = 1; a step of 3 means the quarters step down by one.
        const int stepBy = (quarterOf[1] - quarterOf[0] + 4) % 4;
        EXPECT_TRUE(stepBy == 1 || stepBy == 3) << "plane " << plane << " head " << h;
        for (uint32_t z = 0; z < 180; ++z) {
          EXPECT_EQ(dotsOf[z], 80) << "plane " << plane << " head " << h << " nozzle " << z;
          if (z > 0) {
            EXPECT_EQ((quarterOf[z] - quarterOf[z - 1] + 4) % 4, stepBy) << "nozzle " << z;
          }
        }
      }
      // 180 rows with one head or 360 rows with both, each with an 80-dot dash.
      EXPECT_EQ(dash, uint64_t{n} * 80) << "plane " << plane;
      EXPECT_EQ(beyond, plane == 3 ? stampDots : 0u) << "plane " << plane;
    }
    // The blocks lie 320 dots apart in head-1 channel order.
    for (int ch = 1; ch < 6; ++ch)
      EXPECT_EQ(perChannelMin[ch] - perChannelMin[ch - 1], 320u) << "channel " << ch;

    // Every way a job ends must restore the settings and leave the request idle, with currentId
    // back at 255.
    EXPECT_TRUE(Snapshot() == before) << "settings put back";
    EXPECT_EQ(gPatternRequest.busy.load(), 0);
    EXPECT_EQ(gPatternRequest.currentId.load(), 255);
    EXPECT_EQ(gPatternRequest.testPatternPrint.load(), 0);
    EXPECT_EQ(gJobOpen.load(), 0);
    board_->Stop();
  }
  // Puts TZ back as it was, or removes it if it was unset, then re-reads it with tzset.
  if (oldTz) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(PatternPrint, BlankPatternSendsSwathsWithoutADot) {
  Machine(10, 1);
  EXPECT_EQ(StartPatternPrint(8), 1);
  ASSERT_TRUE(WaitIdle());
  const auto swaths = simboard::ReceivedSwaths(*board_, 1);
  // The existing comment holds: 360 rows over 180 nozzles make two swaths, and all their dot
  // tallies must be zero.
  ASSERT_EQ(swaths.size(), 2u);  // 360 rows of 180 nozzles
  for (const auto& sw : swaths)
    for (uint64_t d : sw.tally.dots) EXPECT_EQ(d, 0u);
  EXPECT_EQ(board_->CountFrames(kPrintEnd), 1u);
}

TEST_F(PatternPrint, NumbersWithoutAJobChangeNothing) {
  Machine(11, 2);
  const Before before = Snapshot();
  // These numbers are accepted but start no job, so the board sees no frame and currentId stays at
  // 255.
  for (uint8_t id : {uint8_t{0}, uint8_t{9}, uint8_t{33}, uint8_t{34}, uint8_t{35}}) {
    EXPECT_EQ(StartPatternPrint(id), 1);
    ASSERT_TRUE(WaitIdle()) << int{id};
    EXPECT_EQ(gPatternRequest.currentId.load(), 255) << int{id};
  }
  // The next request as soon as busy clears, while the last thread may
  // still be returning.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(StartPatternPrint(i % 2 ? 9 : 33), 1);
    // Waits only for busy to clear, not for the thread to finish, so each new request races the
    // previous thread's return; 200 rounds give the race room to show.
    ASSERT_TRUE(testenv::WaitUntil([] { return gPatternRequest.busy.load() == 0; }));
  }
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_TRUE(board_->Frames().empty()) << "nothing reached the board";
  EXPECT_TRUE(testenv::Messages().empty());
}

TEST_F(PatternPrint, RefusedStartPutsEverythingBack) {
  Machine(12, 1);
  const Before before = Snapshot();
  // With the board stopped, StartPatternPrint still returns 1; the failure shows only as the
  // message and the restored state.
  board_->Stop();  // nobody answers: the job start cannot reach the board
  EXPECT_EQ(StartPatternPrint(1), 1);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, "Connect fail !");
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(gPatternRequest.testPatternPrint.load(), 0);
  EXPECT_EQ(gPatternRequest.currentId.load(), 255);
  EXPECT_FALSE(Zorn_JobHeldByAnotherThread());
}

TEST_F(PatternPrint, CancelMidFeedClosesTheJobOnce) {
  Machine(13, 1);
  // Slow swath replies: the queue fills and the feed waits for the board.
  board_->Script({kSwath}, simboard::Reply::Late(std::chrono::milliseconds(200)), -1);
  // The log's size before the job, so LogSince sees only this job's lines.
  const size_t logFrom = testenv::ReadFile(LogFilePath()).size();
  EXPECT_EQ(StartPatternPrint(7), 1);  // eight swaths
  ASSERT_TRUE(board_->WaitFor([](const std::vector<simboard::Frame>& fs) {
    return std::any_of(fs.begin(), fs.end(), [](const simboard::Frame& f) { return f.code() == kSwath; });
  }, testenv::kLiveness));
  AbortPrint();
  ASSERT_TRUE(WaitIdle());
  const std::string log = LogSince(logFrom);
  // A cancel must end and close the job exactly once, not once from the cancel and again from the
  // feed.
  EXPECT_EQ(Count(log, "API_EndPrint\n"), 1u);
  EXPECT_EQ(Count(log, "API_ClosePrint "), 1u);
  EXPECT_LT(board_->CountFrames(kSwath), 8u) << "the feed stopped";
  EXPECT_EQ(gJobOpen.load(), 0);
  // The next pattern prints.
  board_->ClearScripts();
  const size_t ends = board_->CountFrames(kPrintEnd);
  EXPECT_EQ(StartPatternPrint(1), 1);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(board_->CountFrames(kPrintEnd), ends + 1);
  EXPECT_FALSE(BusyShown());
}

TEST_F(PatternPrint, BoardThatStopsTakingSwathsLeavesTheEngineFree) {
  Machine(14, 1);
  const Before before = Snapshot();
  // Every swath is answered as too wide, so the job has to give up part-way through.
  board_->Script({kSwath}, simboard::Reply::TooWide(), -1);
  EXPECT_EQ(StartPatternPrint(29), 1);
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(gJobOpen.load(), 0);
  EXPECT_FALSE(Zorn_JobHeldByAnotherThread()) << "the job's claim was left behind";
  board_->ClearScripts();
  testenv::ClearMessages();
  const size_t swathsBefore = board_->CountFrames(kSwath);
  EXPECT_EQ(StartPatternPrint(1), 1);
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(BusyShown());
  // Pattern 1 on one head sends a single swath, so exactly one more proves the engine was free
  // again.
  EXPECT_EQ(board_->CountFrames(kSwath), swathsBefore + 1);
}

TEST_F(PatternPrint, RipJobOnAnotherThreadKeepsTheEngine) {
  Machine(15, 1);
  {
    SetupRecordGuard guard;
    UI_CurSetting.vertch3 = 10000;
  }
  const Before before = Snapshot();
  std::atomic<int> stage{0};
  std::atomic<int32_t> started{0};
  // The RIP thread's stages: 1 after its job started, then it waits for 2, writes 360 rows of 200
  // bytes, ends the job, and sets 3.
  std::thread rip([&] {
    JobProp job = testjob::Job(360, 360, 800, 200, 60, 6, 2);
    API_InitPrinter();
    started = API_StartPrint(&job);
    stage = 1;
    while (stage.load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::vector<unsigned char> plane(200, 0x55);
    for (int l = 0; l < 60 * 6; ++l) WriteRipData(plane.data(), 200);
    EndRipData();
    ExitPrinter();
    stage = 3;
  });
  ASSERT_TRUE(testenv::WaitUntil([&] { return stage.load() == 1; }));
  ASSERT_EQ(started.load(), 1);
  // Refused: the busy message shows, busy stays 0, and the RIP job's settings are left alone.
  EXPECT_EQ(StartPatternPrint(1), 1);
  EXPECT_TRUE(BusyShown());
  EXPECT_EQ(gPatternRequest.busy.load(), 0);
  EXPECT_TRUE(Snapshot() == before) << "the RIP job's settings";
  // A job that finds the engine taken all the same (a RIP that started
  // after the request was accepted) ends without touching a setting: only
  // its own busy message, no job start was tried.
  testenv::ClearMessages();
  // Calls the job body directly with busy set, as if a request had been accepted just before the
  // RIP job started.
  gPatternRequest.busy = 1;
  EXPECT_EQ(PatternPrintJob(1), 0);
  EXPECT_EQ(gPatternRequest.busy.load(), 0);
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, kBusyEnglish);
  EXPECT_TRUE(Snapshot() == before);
  stage = 2;
  ASSERT_TRUE(testenv::WaitUntil([&] { return stage.load() == 3; }));
  rip.join();
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(board_->CountFrames(kPrintEnd), 1u);
  const auto starts = board_->FramesWithCode(kPrintStart);
  ASSERT_EQ(starts.size(), 1u);
  // The board saw only the RIP job's start, with byte 19's 0x40 bit clear.
  EXPECT_EQ(starts[0].head[19] & 0x40, 0) << "a plain job, not a pattern";
}

TEST_F(PatternPrint, RunningPatternKeepsTheValuesItWasAcceptedWith) {
  Machine(16, 1);
  // Values the page holds when the request is accepted; the job must keep using them even if the
  // page changes them mid-print.
  gPatternHeadSel = 2;
  Zorn_SetPatternStepDist(1234);
  board_->Script({kSwath}, simboard::Reply::Late(std::chrono::milliseconds(300)), -1);
  EXPECT_EQ(StartPatternPrint(29), 1);
  ASSERT_TRUE(board_->WaitFor([](const std::vector<simboard::Frame>& fs) {
    return std::any_of(fs.begin(), fs.end(), [](const simboard::Frame& f) { return f.code() == kSwath; });
  }, testenv::kLiveness));
  // A page changes its choices while the pattern prints.
  gPatternHeadSel = 1;
  Zorn_SetPatternStepDist(99);
  gPatternRequest.count = 200;
  // While the job runs, the getters still return the accepted values, not the page's new ones.
  EXPECT_EQ(Zorn_GetPatternHeadSel(), 2);
  EXPECT_EQ(Zorn_GetPatternStepDist(), 1234u);
  EXPECT_EQ(AcceptedPatternParams().count, 3);
  ASSERT_TRUE(WaitIdle());
  // Once idle, the getters return the page's latest values.
  EXPECT_EQ(Zorn_GetPatternHeadSel(), 1);
  EXPECT_EQ(Zorn_GetPatternStepDist(), 99u);
  // Leaves the step distance at 0 for tests that run later in this process.
  Zorn_SetPatternStepDist(0);
}

TEST_F(PatternPrint, RequestIsRefusedWhileAnythingPrints) {
  std::vector<AcceptedPatternRequest> accepted;
  // The hook records each accepted request, so a refused request shows up as no new entry.
  SetPatternAcceptHookForTest([&](const AcceptedPatternRequest& a) { accepted.push_back(a); });
  gPatternRequest.count = 5;
  gPatternRequest.stepDistance = 800;
  gPatternHeadSel = 2;
  EXPECT_EQ(StartPatternPrint(29), 1);
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 29);
  EXPECT_EQ(accepted[0].params.count, 5);
  EXPECT_EQ(accepted[0].params.stepDistance, 800u);
  EXPECT_EQ(accepted[0].headSel, 2);
  // Busy is already set when StartPatternPrint returns, so the next request is refused.
  EXPECT_EQ(gPatternRequest.busy.load(), 1);
  EXPECT_TRUE(testenv::Messages().empty());

  // Busy: the page writes its parameters, the request is refused, the
  // accepted ones stay.
  gPatternRequest.count = 9;
  EXPECT_EQ(StartPatternPrint(7), 1);
  EXPECT_EQ(accepted.size(), 1u);
  EXPECT_TRUE(BusyShown());
  EXPECT_EQ(AcceptedPatternParams().count, 5);

  // A printed list, or a job another thread holds.
  gPatternRequest.busy = 0;
  g_isPrinting = 1;
  testenv::ClearMessages();
  EXPECT_EQ(StartPatternPrint(1), 1);
  EXPECT_TRUE(BusyShown());
  g_isPrinting = 0;
  std::atomic<int> stage{0};
  std::thread holder([&] {
    // Holds a job reservation on another thread until the main thread sets stage 2.
    API_ReserveJob();
    stage = 1;
    while (stage.load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    API_DropReservation();
  });
  ASSERT_TRUE(testenv::WaitUntil([&] { return stage.load() == 1; }));
  testenv::ClearMessages();
  EXPECT_EQ(StartPatternPrint(1), 1);
  EXPECT_TRUE(BusyShown());
  stage = 2;
  holder.join();
  EXPECT_EQ(accepted.size(), 1u);
  EXPECT_EQ(gPatternRequest.busy.load(), 0);

  // In Chinese the same words in Chinese.
  g_language = 0;
  g_isPrinting = 1;
  testenv::ClearMessages();
  StartPatternPrint(1);
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, "正在打印，请稍后再试");
}

TEST_F(PatternPrint, ThreadThatCannotStartLeavesTheRequestFree) {
  // When the pattern thread cannot start, busy is released at once and a log line records it.
  FailPatternThreadStartForTest(true);
  EXPECT_EQ(StartPatternPrint(1), 1);
  EXPECT_EQ(gPatternRequest.busy.load(), 0);
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find("the pattern thread could not start"), std::string::npos);
}

TEST_F(PatternPrint, TooWideAPatternPrintsNothing) {
  Machine(17, 1);
  const Before before = Snapshot();
  gPatternRequest.count = 30;  // 12 m of the vertical test: 35,440 bytes a row or more
  EXPECT_EQ(StartPatternPrint(7), 1);
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].text, "Error: Exceed max printable width!");
  // A request with no width gives no job and no new message, so the message count stays at 1.
  gPatternRequest.count = 0;  // no width at all: no job, no message
  EXPECT_EQ(StartPatternPrint(29), 1);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(testenv::Messages().size(), 1u);
  EXPECT_TRUE(board_->Frames().empty());
  EXPECT_TRUE(Snapshot() == before);
  EXPECT_EQ(gPatternRequest.testPatternPrint.load(), 0);
}

TEST_F(PatternPrint, StopAtExitCancelsAndJoinsARunningJob) {
  Machine(18, 1);
  const Before before = Snapshot();
  board_->Script({kSwath}, simboard::Reply::Late(std::chrono::milliseconds(200)), -1);
  EXPECT_EQ(StartPatternPrint(7), 1);
  ASSERT_TRUE(board_->WaitFor([](const std::vector<simboard::Frame>& fs) {
    return std::any_of(fs.begin(), fs.end(), [](const simboard::Frame& f) { return f.code() == kSwath; });
  }, testenv::kLiveness));
  // testenv::Returns checks that StopPatternJob comes back, even though slow replies keep the job
  // mid-feed; busy and the job are cleared, and fewer than eight swaths are sent.
  EXPECT_TRUE(testenv::Returns([] { StopPatternJob(); }));
  EXPECT_EQ(gPatternRequest.busy.load(), 0);
  EXPECT_EQ(gJobOpen.load(), 0);
  EXPECT_LT(board_->CountFrames(kSwath), 8u);
  EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
