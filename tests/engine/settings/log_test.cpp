#include <gtest/gtest.h>
#include <climits>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "engine/settings/log.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

std::string Format(const char* fmt, std::initializer_list<LogArg> args) {
  char line[kLogLineMax + 1];
  const size_t n = LogFormat(line, fmt, args.begin(), args.size());
  return std::string(line, n);
}

struct FormatCase {
  const char* format;
  std::vector<LogArg> args;
  std::string expected;
};

TEST(LogFormatTest, ConversionsAsTheLogDefinesThem) {
  const std::string two = "two";
  const std::vector<FormatCase> cases = {
      {"%d", {INT_MIN}, "-2147483648"},
      {"%d", {0}, "0"},
      {"%D|%d", {42, -7}, "42|-7"},
      {"%x", {0}, "0"},
      {"%x %X", {0xABC, 0xABC}, "abc ABC"},
      {"%x", {-1}, "ffffffff"},
      {"%X", {0x80000000u}, "80000000"},
      {"%%", {}, "%"},
      {"%5d", {99}, "5d"},  // no widths: '5' is copied and no value is taken
      {"%ld", {99}, "ld"},
      {"%u", {99}, "u"},
      {"%c%C", {'A', 0x142}, "AB"},  // low 8 bits
      {"a%cb", {0}, "a"},            // a NUL character ends the text
      {"%s and %s", {"one", two}, "one and two"},
      {"[%s]", {static_cast<const char*>(nullptr)}, "[(null)]"},
      {"end%", {}, "end"},
      {"x%", {1}, "x"},
      {"%d %d", {1}, "1 0"},  // a missing value reads as zero, never as stack garbage
      {"%d", {static_cast<int64_t>(0x100000005LL)}, "5"},  // low 32 bits
  };
  for (const auto& c : cases) {
    char line[kLogLineMax + 1];
    const size_t n = LogFormat(line, c.format, c.args.data(), c.args.size());
    EXPECT_EQ(std::string(line, n), c.expected) << c.format;
  }
}

TEST(LogFormatTest, CutsAt511CharactersAndStillTakesLaterValues) {
  const std::string long500(500, 'a');
  // 500 + 20 characters: only 11 of the second text fit.
  EXPECT_EQ(Format("%s%s", {long500.c_str(), "0123456789ABCDEFGHIJ"}), long500 + "0123456789A");
  const std::string fmt = std::string(600, 'b') + "%d";
  EXPECT_EQ(Format(fmt.c_str(), {5}), std::string(511, 'b'));
}

// The text is returned, so a caller can append it where it is built.
TEST(IntToTextTest, ReturnsTheText) {
  char buf[12];
  EXPECT_EQ(std::string("recvsize:") + IntToText(buf, 765), "recvsize:765");
  const struct {
    int32_t v;
    const char* text;
  } cases[] = {{INT_MIN, "-2147483648"}, {-7, "-7"}, {0, "0"}, {2147483647, "2147483647"}};
  for (const auto& c : cases) {
    EXPECT_EQ(IntToText(buf, c.v), buf);
    EXPECT_STREQ(buf, c.text);
  }
}

TEST(LogFileTest, LinesReachTheFileBeforeTheCallReturns) {
  InitLog();
  EXPECT_EQ(LogPrintf("API_StartPrint %d\n", 7), 17);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "API_StartPrint 7\n");
  LogPrintf("%s:%x\n", "Kq", 255);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "API_StartPrint 7\nKq:ff\n");
  EXPECT_EQ(LogFilePath(), testenv::TempDir() + "/Prnlog/lumora.log");
}

TEST(LogFileTest, SecondRunTruncatesAndReadOnlyFileIsReset) {
  InitLog();
  LogPrintf("first run\n");
  ASSERT_EQ(::chmod(LogFilePath().c_str(), 0444), 0);
  InitLog();
  struct stat st {};
  ASSERT_EQ(::stat(LogFilePath().c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "");
  LogPrintf("second run\n");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "second run\n");
}

TEST(LogFileTest, WithoutALogFileNothingIsWrittenAndNothingCrashes) {
  CloseLog();
  // As before InitLog: no stream.
  EXPECT_EQ(LogPrintf("lost %d\n", 1), 7);
  EXPECT_FALSE(platform::FileExists(LogFilePath()));
  // A folder that cannot be created (a file stands in its place).
  testenv::WriteFile(testenv::TempDir() + "/Prnlog", "not a folder");
  InitLog();
  EXPECT_EQ(LogPrintf("still %s\n", "fine"), 11);
}

TEST(LogFileTest, EightThreadsGiveWholeLines) {
  InitLog();
  constexpr int kThreads = 8, kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) LogPrintf("thread %d line %d %s\n", t, i, "payload-payload-payload");
    });
  for (auto& t : threads) t.join();
  const std::string text = testenv::ReadFile(LogFilePath());
  std::vector<int> seen(kThreads, 0);
  size_t start = 0, lines = 0;
  while (start < text.size()) {
    const size_t nl = text.find('\n', start);
    ASSERT_NE(nl, std::string::npos);
    int t = -1, i = -1;
    char tail[64] = {};
    const std::string line = text.substr(start, nl - start);
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %63s", &t, &i, tail), 3) << line;
    EXPECT_STREQ(tail, "payload-payload-payload");
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(i, seen[t]++) << "lines of one thread stay in order";
    ++lines;
    start = nl + 1;
  }
  EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

TEST(LogFileTest, BatchWritesManyLinesWithOneReopen) {
  InitLog();
  {
    LogBatch batch;
    for (int i = 0; i < 3; ++i) batch.Printf("row %d\n", i);
  }
  LogPrintf("after\n");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "row 0\nrow 1\nrow 2\nafter\n");
}

TEST(LogFileTest, HeadlessMessagesAreLogged) {
  InitLog();
  platform::SetMessageHook(nullptr);
  platform::ShowMessage("Memory fail", "Error");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "Error: Memory fail\n");
}

}  // namespace
