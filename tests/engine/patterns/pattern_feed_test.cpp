// The pattern feeders (rows per job, whole swaths, a refused row), the
// colour-of-channel table and the time functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/patterns/pattern_feed.h"
#include "engine/settings/setup_record.h"
#include "tests/support/test_job.h"

namespace {

// The writer the feeders hand their rows to in these tests.
struct Recorder {
  // Counts every call, including the one that is refused, so a refusal at call 1000 leaves exactly
  // 1000.
  uint64_t calls = 0;
  // Rows with at least one nonzero byte; the scan stops at the first one, so each row counts once.
  uint64_t inkRows = 0;
  uint64_t refuseAt = 0;  // call number that gets -1 (0: none)
  // Collapses consecutive equal lengths, so a single entry of 2128 means every row of the job had
  // that length.
  std::vector<int32_t> lengths;
};
// A global because the feeders take a plain function with no context; each test resets it with
// Recorder{} before a feed.
Recorder gRec;

// Counts and inspects the row before checking for the refusal, then returns -1 on call `refuseAt`
// and the row length on every other call.
int32_t Record(const unsigned char* row, int32_t len) {
  ++gRec.calls;
  if (gRec.lengths.empty() || gRec.lengths.back() != len) gRec.lengths.push_back(len);
  for (int32_t i = 0; i < len; ++i)
    if (row[i]) {
      ++gRec.inkRows;
      break;
    }
  if (gRec.refuseAt != 0 && gRec.calls == gRec.refuseAt) return -1;
  return len;
}

JobProp FeedJob(uint32_t height, uint32_t bytesPerLine) {
  return testjob::Job(360, 180, bytesPerLine * 4, bytesPerLine, height, 6, 1);
}

// Calls are rows times the six planes. With 180 nozzles and height 200, the height is taken up to
// two swaths of 180, giving 2 x 180 x 6 = 2160 calls; the step pattern feeds exactly Height rows
// instead.
TEST(PatternFeed, RowsPerJob) {
  struct Case {
    const char* what;
    uint8_t id;
    uint32_t nozzles, height;
    uint64_t calls;
    uint64_t inkRows;  // the step pattern: every row of its plane has guides or a line
  };
  const Case cases[] = {
      {"one swath of both heads", 8, 360, 360, 360 * 6, 0},
      {"height taken up to whole swaths", 8, 180, 200, 2 * 180 * 6, 0},
      {"blank pattern of 360 rows, one head", 8, 180, 360, 360 * 6, 0},
      {"step pattern: exactly Height rows", 4, 180, 3240, 3240 * 6, 3240},
      {"step pattern, height not a swath multiple", 4, 360, 200, 200 * 6, 200},
      {"a number without a job still feeds blank rows", 0, 180, 180, 180 * 6, 0},
  };
  for (const Case& c : cases) {
    gRec = Recorder{};
    PatternContext ctx;
    ctx.nozzles = c.nozzles;
    // A feed that reaches the end returns 1; the next test expects 0 when it stops early.
    EXPECT_EQ(PatternSwathFeed(c.id, FeedJob(c.height, 2128), ctx, Record), 1) << c.what;
    EXPECT_EQ(gRec.calls, c.calls) << c.what;
    EXPECT_EQ(gRec.inkRows, c.inkRows) << c.what;
    EXPECT_EQ(gRec.lengths, std::vector<int32_t>{2128}) << c.what;
  }
}

// Pattern 8 rounds 720 up to whole swaths and pattern 4 feeds exactly 720 rows; both must stop at
// the refused call, never after it.
TEST(PatternFeed, StopsAtTheFirstRefusedRowOrAStop) {
  PatternContext ctx;
  ctx.nozzles = 180;
  for (uint8_t id : {uint8_t{8}, uint8_t{4}}) {
    gRec = Recorder{};
    gRec.refuseAt = 1000;
    EXPECT_EQ(PatternSwathFeed(id, FeedJob(720, 100), ctx, Record), 0) << int{id};
    EXPECT_EQ(gRec.calls, 1000u) << "no row after the refused one, pattern " << int{id};
  }
  gRec = Recorder{};
  // The stop flag is already set, so the feed returns 0 before handing over any row.
  std::atomic<bool> stop{true};
  EXPECT_EQ(PatternSwathFeed(8, FeedJob(720, 100), ctx, Record, &stop), 0);
  EXPECT_EQ(gRec.calls, 0u);
  // A row longer than the row buffer is never drawn.
  gRec = Recorder{};
  EXPECT_EQ(PatternSwathFeed(8, FeedJob(180, 35440), ctx, Record), 0);
  EXPECT_EQ(gRec.calls, 0u);
}

// Six colour codes, position 0 first, into bytes 69 to 71 (low nibble first).
void SetColourOrder(const uint8_t (&codes)[6]) {
  // The codes are packed two to a byte: {1, 2, 3, 4, 5, 6} becomes 0x21, 0x43, 0x65 in bytes 69,
  // 70 and 71.
  SetupRecordGuard guard;
  uint8_t* rec = reinterpret_cast<uint8_t*>(&UI_CurSetting);
  for (int i = 0; i < 3; ++i) rec[69 + i] = static_cast<uint8_t>(codes[2 * i] | codes[2 * i + 1] << 4);
}

TEST(PatternFeed, ColourOfChannel) {
  struct Case {
    const char* what;
    uint8_t order[6];
    uint8_t expected[6];
  };
  const Case cases[] = {
      {"the usual order", {1, 2, 3, 4, 5, 6}, {3, 2, 1, 0, 4, 5}},
      {"reversed", {6, 5, 4, 3, 2, 1}, {5, 4, 0, 1, 2, 3}},
      {"a code twice takes its lower channel, a missing one channel 0", {1, 1, 3, 4, 5, 6}, {3, 3, 1, 0, 4, 5}},
      {"the last missing code wins position 5", {1, 1, 2, 2, 3, 4}, {3, 3, 1, 2, 1, 5}},
  };
  for (const Case& c : cases) {
    SetColourOrder(c.order);
    // Whatever the last job left, every build gives the same table.
    for (int run = 0; run < 2; ++run) {
      // Run 0 starts from a table of 7s and run 1 from the expected values, so the result cannot
      // depend on what the table held before the build.
      std::memset(gColorOfChan, 7, sizeof gColorOfChan);
      if (run == 1) std::memcpy(gColorOfChan, c.expected, sizeof gColorOfChan);
      BuildPatternColorOfChan();
      for (int p = 0; p < 6; ++p) EXPECT_EQ(gColorOfChan[p], c.expected[p]) << c.what << " position " << p << " run " << run;
    }
  }
  // Undoes the colour order written into UI_CurSetting, so later tests see the default settings.
  ResetSettingsForTest();
}

TEST(PatternFeed, ClockAndLocalTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  // With the test clock set, CurrentTime returns that value and also stores it through the
  // pointer; under UTC it reads as 2024-05-17 08:03:20.
  SetPatternClockForTest(1715933000);
  int64_t out = 0;
  EXPECT_EQ(CurrentTime(&out), 1715933000);
  EXPECT_EQ(out, 1715933000);
  std::tm t{};
  ASSERT_TRUE(LocalTimeOf(&out, &t));
  EXPECT_EQ(t.tm_year + 1900, 2024);
  EXPECT_EQ(t.tm_mon + 1, 5);
  EXPECT_EQ(t.tm_mday, 17);
  EXPECT_EQ(t.tm_hour, 8);
  EXPECT_EQ(t.tm_min, 3);
  EXPECT_EQ(t.tm_sec, 20);
  // A zero clock switches back to the real time, which can only be at or after the time read just
  // before.
  SetPatternClockForTest(0);
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  EXPECT_GE(CurrentTime(nullptr), before);
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
