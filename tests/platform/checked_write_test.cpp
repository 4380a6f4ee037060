// The one checked write: whole or nothing, against injected failures at
// every step and against a real full file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/checked_write.h"
#include "platform/message.h"
#include "tests/support/full_folder.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;
using Step = platform::WriteFaultForTests::Step;

// Lines the routine logs, and no fault left behind for the next test.
class CheckedWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetMessageLogSink([this](const std::string& text, const std::string& caption) {
      std::lock_guard<std::mutex> guard(mutex_);
      lines_.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    platform::ClearWriteFaultForTests();
    platform::SetMessageLogSink(nullptr);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> guard(mutex_);
    return lines_;
  }

  std::mutex mutex_;
  std::vector<std::string> lines_;
};

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST_F(CheckedWrite, ReplacesTheFileWholeAndKeepsItsPermissions) {
  const std::string path = testenv::TempDir() + "/a.cfg";
  testenv::WriteFile(path, "old");
  ::chmod(path.c_str(), 0664);
  std::string error = "unset";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "new bytes", 9, &error));
  EXPECT_EQ(error, "");
  EXPECT_EQ(testenv::ReadFile(path), "new bytes");
  EXPECT_EQ(ModeOf(path), 0664u);
  // A read-only file becomes its owner's to write again; the rest stays.
  ::chmod(path.c_str(), 0444);
  ASSERT_TRUE(platform::WriteFileAtomically(path, "newer", 5));
  EXPECT_EQ(ModeOf(path), 0644u);
  EXPECT_EQ(Names(testenv::TempDir()), std::vector<std::string>{"a.cfg"});
  EXPECT_TRUE(Lines().empty());

  // A new file gets the usual bits of the process (mode 0666 less the umask).
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(platform::WriteFileAtomically(testenv::TempDir() + "/b.cfg", "", 0));
  ::umask(mask);
  EXPECT_EQ(ModeOf(testenv::TempDir() + "/b.cfg"), 0644u);
  EXPECT_EQ(testenv::ReadFile(testenv::TempDir() + "/b.cfg"), "");
}

TEST_F(CheckedWrite, ALinkStaysALinkAndItsFileIsReplaced) {
  const std::string real = testenv::TempDir() + "/real.json";
  const std::string link = testenv::TempDir() + "/link.json";
  testenv::WriteFile(real, "old");
  fs::create_symlink(real, link);
  ASSERT_TRUE(platform::WriteFileAtomically(QString::fromStdString(link), QByteArray("new")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(testenv::ReadFile(real), "new");
}

TEST_F(CheckedWrite, ManySmallWritesMakeOneFile) {
  const std::string path = testenv::TempDir() + "/dump.txt";
  std::string expected;
  {
    platform::CheckedFileWriter out(path);
    ASSERT_TRUE(out.ok());
    for (int i = 0; i < 30000; ++i) {
      const std::string piece = std::to_string(i) + ",";
      expected += piece;
      ASSERT_TRUE(out.Write(piece));
    }
    EXPECT_FALSE(fs::exists(path)) << "nothing under the name before the commit";
    ASSERT_TRUE(out.Commit());
  }
  EXPECT_EQ(testenv::ReadFile(path), expected);
  EXPECT_EQ(Names(testenv::TempDir()), std::vector<std::string>{"dump.txt"});
}

TEST_F(CheckedWrite, AWriterNotCommittedLeavesNothing) {
  const std::string path = testenv::TempDir() + "/x.bin";
  testenv::WriteFile(path, "kept");
  {
    platform::CheckedFileWriter out(path);
    ASSERT_TRUE(out.Write("half"));
  }
  EXPECT_EQ(testenv::ReadFile(path), "kept");
  EXPECT_EQ(Names(testenv::TempDir()), std::vector<std::string>{"x.bin"});
  EXPECT_TRUE(Lines().empty()) << "a writer the caller dropped is not a failure";
}

struct FaultCase {
  const char* name;
  Step step;
  size_t afterBytes;
  int error;
  const char* reason;  // in the error and the log line
};

class CheckedWriteFault : public CheckedWrite, public ::testing::WithParamInterface<FaultCase> {};

// Every step that can fail: the old file stays byte for byte, no temporary
// file is left, the caller gets false and one log line names the path and
// the reason. Both a whole-file write (one large piece) and a streamed one
// (many small pieces through the buffer).
TEST_P(CheckedWriteFault, LeavesTheOldFileAndSaysWhy) {
  const FaultCase& c = GetParam();
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  const std::string old = "{\"config\": {\"DPI\": 300}}\n";
  const std::string bytes(200000, 'n');
  for (const bool streamed : {false, true}) {
    SCOPED_TRACE(streamed ? "streamed" : "whole");
    testenv::WriteFile(path, old);
    lines_.clear();
    platform::SetWriteFaultForTests({c.step, c.afterBytes, c.error, "LumoraSetting.json"});
    std::string error;
    bool ok;
    if (streamed) {
      platform::CheckedFileWriter out(path);
      for (size_t at = 0; at < bytes.size(); at += 1000) out.Write(bytes.data() + at, 1000);
      ok = out.Commit();
      error = out.error();
    } else {
      ok = platform::WriteFileAtomically(path, bytes.data(), bytes.size(), &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(testenv::ReadFile(path), old);
    EXPECT_EQ(Names(testenv::TempDir()), std::vector<std::string>{"LumoraSetting.json"});
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
  }
  // The fault was for that file only: another one is written.
  EXPECT_TRUE(platform::WriteFileAtomically(testenv::TempDir() + "/other", "x", 1));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CheckedWriteFault,
    ::testing::Values(FaultCase{"Open", Step::Open, 0, EACCES, "Permission denied"},
                      FaultCase{"FirstByte", Step::Write, 0, ENOSPC, "No space left on device"},
                      FaultCase{"ShortWrite", Step::Write, 70001, ENOSPC, "No space left on device"},
                      FaultCase{"LastByte", Step::Write, 199999, EFBIG, "File too large"},
                      FaultCase{"Sync", Step::Sync, 0, EIO, "Input/output error"},
                      FaultCase{"Close", Step::Close, 0, EDQUOT, "Disk quota exceeded"},
                      FaultCase{"Rename", Step::Rename, 0, EXDEV, "Invalid cross-device link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckedWrite, AFolderThatIsNotThereFailsWithALine) {
  const std::string path = testenv::TempDir() + "/none/x.ini";
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(path, "x", 1, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(Lines()[0].find(path), std::string::npos);
}

// A real full file system: the old file stays, whether the disk has no
// byte left or runs out half-way through the new bytes.
TEST_F(CheckedWrite, AFullDiskLeavesTheOldFile) {
  testenv::FullFolder full(testenv::TempDir() + "/full");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  const std::string path = full.path() + "/LumoraSetting.json";
  const std::string old(5000, 'o');
  testenv::WriteFile(path, old);

  // Room for a little, not for 100 KiB: the write runs out part-way.
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(path, std::string(100000, 'n').data(), 100000, &error));
  EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
  EXPECT_EQ(testenv::ReadFile(path), old);
  EXPECT_EQ(Names(full.path()), std::vector<std::string>{"LumoraSetting.json"});

  // No room at all: even a small file fails.
  ASSERT_TRUE(full.Fill());
  EXPECT_FALSE(platform::WriteFileAtomically(path, "{}\n", 3, &error));
  EXPECT_EQ(testenv::ReadFile(path), old);
  EXPECT_EQ(Names(full.path()), (std::vector<std::string>{".filler", "LumoraSetting.json"}));
  ASSERT_EQ(Lines().size(), 2u);
  for (const auto& line : Lines()) {
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find("No space left on device"), std::string::npos) << line;
  }

  // With room again, the same write goes through.
  full.Unfill();
  EXPECT_TRUE(platform::WriteFileAtomically(path, "{}\n", 3));
  EXPECT_EQ(testenv::ReadFile(path), "{}\n");
}

// A stream file: made afresh over an old file, every append in place; a
// failed append refuses the rest, on a full file system as from an
// injected fault.
TEST_F(CheckedWrite, AStreamFileTakesEveryByteUntilAnAppendFails) {
  const std::string path = testenv::TempDir() + "/tmp.prt";
  testenv::WriteFile(path, "an earlier stream");
  {
    platform::CheckedStreamFile stream(path);
    ASSERT_TRUE(stream.ok());
    EXPECT_EQ(testenv::ReadFile(path), "");
    EXPECT_TRUE(stream.Append("head", 4));
    EXPECT_EQ(testenv::ReadFile(path), "head");  // a reader sees each piece at once
    EXPECT_TRUE(stream.Append("rows", 4));
  }
  EXPECT_EQ(testenv::ReadFile(path), "headrows");

  platform::SetWriteFaultForTests({Step::Write, 6, ENOSPC, "tmp.prt"});
  platform::CheckedStreamFile stream(path);
  EXPECT_TRUE(stream.Append("head", 4));
  EXPECT_FALSE(stream.Append("rows", 4));
  EXPECT_EQ(stream.errorNumber(), ENOSPC);
  EXPECT_FALSE(stream.Append("more", 4));
  EXPECT_EQ(testenv::ReadFile(path), "headro");

  platform::SetWriteFaultForTests({Step::Open, 0, EACCES, "tmp.prt"});
  EXPECT_EQ(platform::CheckedStreamFile(path).errorNumber(), EACCES);

  platform::ClearWriteFaultForTests();
  testenv::FullFolder full(testenv::TempDir() + "/full");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_TRUE(full.Fill(4096));
  platform::CheckedStreamFile onFull(full.path() + "/tmp.prt");
  ASSERT_TRUE(onFull.ok());
  EXPECT_TRUE(onFull.Append(std::string(4096, 'r').data(), 4096));
  EXPECT_FALSE(onFull.Append(std::string(100000, 'r').data(), 100000));
  EXPECT_EQ(onFull.errorNumber(), ENOSPC);
}

// What a write cut off by a crash leaves, "<file>.tmp<pid>.<n>" of a
// process that has ended, goes; every other name, kind of entry or a
// process that runs keeps its file, and nothing below the folder is looked at.
TEST_F(CheckedWrite, TempFilesOfEndedWritersAreRemovedAndNothingElse) {
  const std::string gone = "99999999";  // above any process id the system gives
  const std::string self = std::to_string(::getpid());
  const std::vector<std::string> removed = {"a.json.tmp" + gone + ".0", "printHistory2H.ini.tmp" + gone + ".17",
                                            "x.tmp" + gone + ".3"};
  const std::vector<std::string> kept = {"a.json.tmp" + self + ".0",   // this process: a write may be under way
                                         "a.json.tmp1.0",              // a process that runs
                                         ".tmp" + gone + ".0",         // no file before it
                                         "a.json.tmp" + gone,          // no counter
                                         "a.json.tmp" + gone + ".",    // an empty counter
                                         "a.json.tmp.0",               // no process id
                                         "a.json.tmpx" + gone + ".0",  // not the form
                                         "a.json.tmp" + gone + ".0.bak",
                                         "a.json.tmp0.0",
                                         "a.json.tmp1234567890.0",  // more digits than a process id has
                                         "a.json"};
  for (const std::string& name : removed) testenv::WriteFile(name, "cut");
  for (const std::string& name : kept) testenv::WriteFile(name, "keep");
  fs::create_directory("dir.tmp" + gone + ".0");
  fs::create_symlink("a.json", "link.tmp" + gone + ".0");
  fs::create_directory("below");
  testenv::WriteFile("below/b.tmp" + gone + ".0", "keep");

  EXPECT_EQ(platform::RemoveLeftTempFiles("."), 3);
  std::vector<std::string> expected = kept;
  for (const char* name : {"below", "dir.tmp99999999.0", "link.tmp99999999.0"}) expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names("."), expected);
  EXPECT_EQ(testenv::ReadFile("below/b.tmp" + gone + ".0"), "keep");
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& name : removed)
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "file write: ./" + name + ": removed, a temporary file left by a write that never ended"),
              lines.end())
        << name;
  EXPECT_EQ(platform::RemoveLeftTempFiles("no such folder"), 0);
}

}  // namespace
