// Write notices: the first failure of each file in a run reaches the
// presenter, whatever the spelling of its path and however many threads
// fail at once; later failures of that file tell nothing.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/write_notice.h"
#include "tests/support/test_env.h"

namespace {

TEST(WriteNotice, EachFileIsToldOnceARun) {
  std::mutex mutex;
  std::vector<std::string> told;
  platform::SetWriteNoticePresenter([&](const std::string& text) {
    std::lock_guard<std::mutex> guard(mutex);
    told.push_back(text);
  });
  const std::string dir = testenv::TempDir();
  struct Failure {
    std::string file;
    bool tells;
  };
  const Failure failures[] = {
      {"./a.json", true},  {dir + "/a.json", false}, {"a.json", false}, {dir + "/./a.json", false},
      {"./b.ini", true},   {"sub/a.json", true},     {"b.ini", false},
  };
  for (const Failure& f : failures) EXPECT_EQ(platform::TellWriteFailure(f.file, "text of " + f.file), f.tells) << f.file;
  EXPECT_EQ(told, (std::vector<std::string>{"text of ./a.json", "text of ./b.ini", "text of sub/a.json"}));

  // Many writers of one file failing at once: one notice.
  told.clear();
  std::vector<std::thread> writers;
  for (int i = 0; i < 8; ++i) writers.emplace_back([] { platform::TellWriteFailure("./c.db", "c"); });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(told, std::vector<std::string>{"c"});
  platform::SetWriteNoticePresenter(nullptr);
}

TEST(WriteNotice, AbsolutePathsAsANoticeNamesThem) {
  const std::string dir = testenv::TempDir();
  const std::pair<std::string, std::string> cases[] = {
      {"./tmp.prt", dir + "/tmp.prt"},  {"tmp.prt", dir + "/tmp.prt"}, {"/a//b/./c", "/a/b/c"},
      {"FunctionDescription/x.json", dir + "/FunctionDescription/x.json"},
  };
  for (const auto& [given, absolute] : cases) EXPECT_EQ(platform::AbsoluteFilePath(given), absolute) << given;
}

}  // namespace
