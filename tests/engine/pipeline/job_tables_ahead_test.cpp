// The tables the first job of a process needs are made ahead: a thread the
// printer initialisation starts makes those that depend on no job, and the
// job start builds the byte offset tables of its job while it waits for
// the board's answer to PRINT_START. What is made ahead is what the job
// start would make itself, and a job start that comes before the thread is
// done prints as one that comes after.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/settings/job_record.h"
#include "engine/pipeline/job_tables_ahead.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// Every entry of the 32 byte offset tables.
std::vector<uint32_t> OffsetTables() {
  std::vector<uint32_t> all;
  all.reserve(size_t{32} * MAX_SLICE_NUMBER);
  for (int dir = 0; dir < 2; ++dir)
    for (int c = 0; c < 16; ++c) all.insert(all.end(), gByteOffsetTable[dir][c], gByteOffsetTable[dir][c] + MAX_SLICE_NUMBER);
  return all;
}

struct Shape {
  const char* name;
  int32_t config;
  int heads;
  uint32_t xdpi, ydpi, widthMm;
  uint8_t blockMode;  // 0: 360-byte column blocks, 1: 180
  uint8_t printDir;   // 10 one direction, 11 both
  int32_t headOffset;
};

// Sets the job state as the job start has it when it builds the tables
// ahead: the job record after the pass set-up, its vertical mode, the
// column block size.
void EnterJob(const Shape& s) {
  testjob::Machine(s.config, 0, s.heads);
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintDir = s.printDir;
    UI_CurSetting.twoheadoffset[0] = UI_CurSetting.twoheadoffset[1] = static_cast<int16_t>(s.headOffset);
  }
  const uint32_t width = s.widthMm * s.xdpi * 10 / 254;
  gJobProp = testjob::Job(s.xdpi, s.ydpi, width, (width + 3) / 4, 100, 6, 4);
  Zorn_SetJobVsdInfo(&gJobProp);
  Zorn_SetColumnBlockMode(s.blockMode);
}

// Builds the tables of the job as the job start does after PRINT_START:
// its slice count set first.
void BuildOnDemand() {
  Zorn_SetupSliceNum(&gJobProp, &UI_CurSetting);
  gByteOffsetRebuild = 1;
  Zorn_BuildByteOffsetTable(&gJobProp, &UI_CurSetting);
}

// The tables built ahead for a job hold what the job start builds for it
// from scratch, entry for entry; and the job start, finding them built,
// does not build them again.
TEST(JobTablesAhead, ByteOffsetTablesBuiltAheadAreTheOnesTheJobStartBuilds) {
  const Shape shapes[] = {
      {"1.6 m, 720 dpi, two heads", 0, 2, 720, 720, 1600, 0, 10, 0},
      {"7 cm, 360 dpi, 180-byte blocks", 2, 2, 360, 720, 70, 1, 10, 0},
      {"0.5 m, 720 dpi, one head, both directions", 3, 1, 720, 720, 500, 0, 11, 0},
      {"3.2 m, 360 dpi, head offset", 0, 2, 360, 360, 3200, 0, 11, 40},
  };
  // Another job's tables between the two builds, so the second is made
  // from scratch.
  const Shape other = {"other", 0, 2, 720, 720, 300, 1, 10, 7};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    EnterJob(s);
    Zorn_BuildByteOffsetTableAhead(&gJobProp, &UI_CurSetting);
    const std::vector<uint32_t> ahead = OffsetTables();

    // The job start goes on after PRINT_START: the tables are as it would
    // build them, so it leaves them (an entry changed here stays changed).
    const uint32_t entry = gByteOffsetTable[1][5][1000];
    gByteOffsetTable[1][5][1000] = entry ^ 1u;
    BuildOnDemand();
    EXPECT_EQ(gByteOffsetTable[1][5][1000], entry ^ 1u) << "the job start built the tables again";
    gByteOffsetTable[1][5][1000] = entry;

    EnterJob(other);
    BuildOnDemand();
    ASSERT_NE(OffsetTables(), ahead);
    EnterJob(s);
    BuildOnDemand();
    EXPECT_TRUE(OffsetTables() == ahead) << "the tables built ahead differ from the job start's own";
  }
}

// A job whose start reads every table made ahead: the layer density masks
// (white, varnish and glue levels), the up-conversion split masks, the
// colour-strip bars and the feathering ramps.
void TablesJobSettings() {
  testjob::Machine(7, 0, 2);
  g_WhiteFunc.whiteper = 5;
  g_WhiteFunc.varnishper = 3;
  g_WhiteFunc.glueper = 7;
  g_WhiteFunc.HighPass = 1;
  SetupRecordGuard guard;
  Zorn_SetSoftenMode(&UI_CurSetting, 0);
  Zorn_SetColorStripMode(&UI_CurSetting, 3);
  UI_CurSetting.colors = 5 | 2 << 4;
  UI_CurSetting.rev0 = 0;
}

// Runs the job (InitPrinter to ClosePrint) and returns the swath data the
// board received for it.
std::vector<std::vector<uint8_t>> RunTablesJob(simboard::SimBoard& board) {
  const size_t before = board.Frames().size();
  JobProp job = testjob::Job(360, 720, 800, 200, 120, 6, 4);
  std::vector<uint8_t> plane(job.BytesPerLine);
  EXPECT_EQ(API_InitPrinter(), 1);
  EXPECT_EQ(API_StartPrint(&job), 1);
  for (uint32_t l = 0; l < job.Height; ++l)
    for (uint32_t p = 0; p < job.Colors; ++p) {
      for (size_t i = 0; i < plane.size(); ++i) plane[i] = static_cast<uint8_t>((i * 31 + l * 7 + p * 13) ^ (i >> 3));
      EXPECT_GE(API_PrintALine(plane.data(), job.BytesPerLine), 0);
    }
  EXPECT_EQ(API_EndPrint(), 1);
  EXPECT_EQ(API_ClosePrint(), 1);
  std::vector<std::vector<uint8_t>> swaths;
  const std::vector<simboard::Frame> frames = board.Frames();
  for (size_t i = before; i < frames.size(); ++i)
    if (frames[i].code() == NET_CMD_SWATH_CREATE) swaths.push_back(frames[i].data);
  return swaths;
}

// The process's first job starts on a second thread at once, its pauses
// scaled down to almost nothing: its start meets the thread the printer
// initialisation started still making the tables, and waits for them or
// makes them itself. It prints, byte for byte, what the same job prints
// once every table is made.
TEST(JobTablesAhead, AFirstJobStartedAtOnceOnASecondThreadPrintsAsALaterOne) {
  if (Zorn_JobTablesMade()) GTEST_SKIP() << "an earlier test of this process made the tables";
  ScaleLinkTimingForTests(0.01 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();
  Zorn_ScaleBoardJobTimingForTests(100);
  simboard::SimBoard board("127.102.1.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  TablesJobSettings();

  std::vector<std::vector<uint8_t>> first;
  std::thread rip([&] { first = RunTablesJob(board); });
  rip.join();
  ASSERT_TRUE(Zorn_JobTablesMade());

  TablesJobSettings();
  const std::vector<std::vector<uint8_t>> later = RunTablesJob(board);
  ASSERT_FALSE(later.empty());
  ASSERT_EQ(first.size(), later.size());
  for (size_t i = 0; i < later.size(); ++i) EXPECT_TRUE(first[i] == later[i]) << "swath " << i + 1 << " differs";
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);
  ScaleLinkTimingForTests(1.0);
}

// Threads that ask for the tables while the thread making them ahead is at
// work all return with every table made.
TEST(JobTablesAhead, ThreadsAskingMeanwhileWaitForTheTables) {
  Zorn_MakeJobTablesAhead();
  std::vector<std::thread> askers;
  for (int i = 0; i < 3; ++i) askers.emplace_back([] { Zorn_MakeJobTables(); });
  for (std::thread& t : askers) t.join();
  EXPECT_TRUE(Zorn_JobTablesMade());
}

}  // namespace
