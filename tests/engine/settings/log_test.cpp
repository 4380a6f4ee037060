#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "engine/settings/log.h"
#include "platform/message.h"
#include "platform/paths.h"
#include "tests/support/log_lines.h"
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
  // The older part of an earlier run's log goes as well.
  testenv::WriteFile(OldLogFilePath(), "older part\n");
  InitLog();
  EXPECT_FALSE(platform::FileExists(OldLogFilePath()));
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

uint64_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

std::set<std::string> FolderEntries(const std::string& folder) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
    ::closedir(d);
  }
  return names;
}

constexpr uint64_t kSmallBound = 4096;
const char kMovedOnNote[] = "earlier lines of this run are in lumora.log.1\n";

// Lines written one call each or many in a batch: at the bound the file is
// moved to lumora.log.1 and a new one started, neither passes the bound,
// there are never more than the two, and the lines of both, read in order,
// are the last ones written, each whole.
TEST(LogBoundTest, TheLogIsMovedOnAtTheBoundAndNoLineIsLost) {
  const struct {
    const char* name;
    int group;  // lines written by one call of `write`
    std::function<void(int first, int count)> write;
  } cases[] = {
      {"one line a call", 1,
       [](int first, int) { LogPrintf("line %d of the bound test\n", first); }},
      {"batches", 100,
       [](int first, int count) {
         LogBatch batch;
         for (int i = first; i < first + count; ++i) batch.Printf("line %d of the bound test\n", i);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const testenv::LogLimits limits(kSmallBound, 0);
    InitLog();
    constexpr int kLines = 2000;  // about 13 times the bound
    for (int i = 0; i < kLines; i += c.group) {
      c.write(i, c.group);
      ASSERT_LE(FileSize(LogFilePath()), kSmallBound) << i;
    }
    EXPECT_LE(FileSize(OldLogFilePath()), kSmallBound);
    EXPECT_EQ(FolderEntries(testenv::TempDir() + "/Prnlog"),
              (std::set<std::string>{"lumora.log", "lumora.log.1", "LogWR.lock"}));
    const std::string both = testenv::ReadFile(OldLogFilePath()) + testenv::ReadFile(LogFilePath());
    EXPECT_EQ(both.rfind(kMovedOnNote, 0), 0u) << "the new file says where the earlier lines are";
    std::vector<int> numbers;
    size_t start = 0;
    while (start < both.size()) {
      const size_t nl = both.find('\n', start);
      ASSERT_NE(nl, std::string::npos);
      const std::string line = both.substr(start, nl + 1 - start);
      start = nl + 1;
      if (line == kMovedOnNote) continue;
      int n = -1;
      char tail[32] = {};
      ASSERT_EQ(std::sscanf(line.c_str(), "line %d of the bound %31s", &n, tail), 2) << line;
      ASSERT_STREQ(tail, "test");
      numbers.push_back(n);
    }
    ASSERT_GT(numbers.size(), kSmallBound / 30);  // more than one file's worth
    for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], kLines - static_cast<int>(numbers.size() - i));
  }
}

// When lumora.log.1 cannot be replaced (a folder of that name), the log is
// emptied instead, says so, and still keeps within the bound.
TEST(LogBoundTest, AnOldNameThatCannotBeReplacedEmptiesTheLog) {
  const testenv::LogLimits limits(kSmallBound, 0);
  InitLog();
  ASSERT_EQ(::mkdir(OldLogFilePath().c_str(), 0755), 0);
  for (int i = 0; i < 300; ++i) {
    LogPrintf("line %d of the bound test\n", i);
    ASSERT_LE(FileSize(LogFilePath()), kSmallBound) << i;
  }
  const std::string log = testenv::ReadFile(LogFilePath());
  EXPECT_EQ(log.rfind("lumora.log.1 cannot be replaced (Is a directory): earlier lines of this run dropped\n", 0), 0u)
      << log.substr(0, 120);
  EXPECT_NE(log.find("line 299 of the bound test\n"), std::string::npos);
}

// Another process that logs under the same lock moved the file on: this
// one's next line goes to the new file at the log's path, not after the
// old one's last line.
TEST(LogBoundTest, LinesFollowTheFileAnotherProcessMovedOn) {
  InitLog();
  LogPrintf("before\n");
  ASSERT_EQ(std::rename(LogFilePath().c_str(), OldLogFilePath().c_str()), 0);
  LogPrintf("after\n");
  EXPECT_EQ(testenv::ReadFile(OldLogFilePath()), "before\n");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "after\n");
}

// Folded lines: the first of a text is written at once, its repeats are
// counted, and the count follows on one line; a text that came once gets
// no count line, and lines logged as usual are never folded.
TEST(LogFoldTest, RepeatsOfATextAreCountedOnOneLine) {
  const testenv::LogLimits limits(0, 60000);  // the whole test within one interval
  InitLog();
  EXPECT_EQ(LogPrintfFolded("refused %s\n", "10.0.0.9"), 17);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LogPrintfFolded("refused %s\n", "10.0.0.9"), 0);
  LogPrintfFolded("refused %s\n", "10.0.0.7");
  LogPrintfFolded("closed %d\n", 3);
  LogPrintfFolded("closed %d\n", 3);
  LogPrintf("plain\n");
  LogPrintf("plain\n");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()), "refused 10.0.0.9\nrefused 10.0.0.7\nclosed 3\nplain\nplain\n");
  LogFlushFolded(true);
  EXPECT_EQ(testenv::ReadFile(LogFilePath()),
            "refused 10.0.0.9\nrefused 10.0.0.7\nclosed 3\nplain\nplain\n"
            "refused 10.0.0.9 (repeated 4 more times within 60 s)\n"
            "closed 3 (repeated 1 more times within 60 s)\n");
  // A text whose count was written starts afresh.
  LogPrintfFolded("closed %d\n", 3);
  EXPECT_EQ(testenv::CountLogged(testenv::ReadFile(LogFilePath()), "closed 3").times, 3u);
}

// When a fold's interval has ended its count is written by the next look
// (the server looks at each turn) or before the next line of any kind, so
// the file keeps the order of events; the text then starts a new interval.
TEST(LogFoldTest, ACountFollowsWhenItsIntervalEnds) {
  constexpr uint32_t kIntervalMs = 20;
  const testenv::LogLimits limits(0, kIntervalMs);
  InitLog();
  for (int i = 0; i < 3; ++i) LogPrintfFolded("flood\n");
  EXPECT_TRUE(testenv::WaitUntil([] {
    LogFlushFolded();
    return testenv::ReadFile(LogFilePath()) == "flood\nflood (repeated 2 more times within 1 s)\n";
  }));
  const auto start = std::chrono::steady_clock::now();
  LogPrintfFolded("flood\n");
  LogPrintfFolded("flood\n");
  // The interval is over by the clock the log uses; nothing has looked yet.
  ASSERT_TRUE(testenv::WaitUntil(
      [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(2 * kIntervalMs); }));
  LogPrintf("plain\n");
  EXPECT_EQ(testenv::ReadFile(LogFilePath()),
            "flood\nflood (repeated 2 more times within 1 s)\n"
            "flood\nflood (repeated 1 more times within 1 s)\nplain\n");
}

// More distinct texts than the folds held at once: the one ending soonest
// makes room and its count is written then, so no repeat is lost; closing
// the log writes the counts still open.
TEST(LogFoldTest, NoCountIsLostForManyTextsOrAtClose) {
  const testenv::LogLimits limits(0, 60000);
  InitLog();
  constexpr int kTexts = 40;
  for (int round = 0; round < 3; ++round)
    for (int t = 0; t < kTexts; ++t) LogPrintfFolded("refused peer <%d>\n", t);
  CloseLog();
  const std::string log = testenv::ReadFile(LogFilePath());
  for (int t = 0; t < kTexts; ++t)
    EXPECT_EQ(testenv::CountLogged(log, "refused peer <" + std::to_string(t) + ">").times, 3u) << t;
}

}  // namespace
