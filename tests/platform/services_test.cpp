#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <poll.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/command_runner.h"
#include "platform/ini_file.h"
#include "platform/language.h"
#include "platform/memory.h"
#include "platform/message.h"
#include "platform/named_lock.h"
#include "platform/net_query.h"
#include "platform/paths.h"
#include "platform/tick.h"
#include "tests/support/test_env.h"

namespace {

TEST(TickTest, IsTheSteadyClockInThirtyTwoBits) {
  auto clockMs = [] {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
  };
  const uint32_t before = clockMs();
  const uint32_t tick = platform::GetTickCount();
  const uint32_t after = clockMs();
  // The tick is the low 32 bits of the clock's milliseconds, so it wraps:
  // it lies between the clock's readings on either side (compared as
  // distances, which wrap with it).
  EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before));
  const uint32_t start = platform::GetTickCount();
  platform::Sleep(20);
  EXPECT_GE(static_cast<uint32_t>(platform::GetTickCount() - start), 19u);
}

uint32_t g_fakeTick = 0;
uint32_t FakeTick() { return g_fakeTick; }

TEST(TickTest, TestSourceReplacesClock) {
  g_fakeTick = 0xFFFFFFF0u;
  platform::SetTickSourceForTests(&FakeTick);
  EXPECT_EQ(platform::GetTickCount(), 0xFFFFFFF0u);
  g_fakeTick += 0x20;  // wraps
  EXPECT_EQ(platform::GetTickCount(), 0x10u);
  platform::SetTickSourceForTests(nullptr);
}

TEST(MemoryTest, ZeroedAlignedAndFailurePath) {
  auto* block = static_cast<uint8_t*>(platform::AllocZeroed(1000));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(block[i], 0);
  platform::FreeZeroed(block);

  platform::SetAllocFailAfterForTests(1);
  void* ok = platform::AllocZeroed(64);
  EXPECT_NE(ok, nullptr);
  EXPECT_EQ(platform::AllocZeroed(64), nullptr);
  EXPECT_EQ(platform::AllocZeroed(64), nullptr);
  platform::SetAllocFailAfterForTests(-1);
  void* again = platform::AllocZeroed(64);
  EXPECT_NE(again, nullptr);
  platform::FreeZeroed(ok);
  platform::FreeZeroed(again);
  EXPECT_EQ(platform::AllocZeroed(SIZE_MAX), nullptr);
}

TEST(MessageTest, HookRecordsTextAndCaption) {
  platform::ShowMessage("连接失败", "Error Tip");
  const auto messages = testenv::Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "连接失败");
  EXPECT_EQ(messages[0].caption, "Error Tip");
}

TEST(MessageTest, HeadlessGoesToLogSinkAndPresenterWhenNoHook) {
  platform::SetMessageHook(nullptr);
  std::vector<std::string> seen;
  platform::SetMessageLogSink([&](const std::string& t, const std::string& c) { seen.push_back(c + "|" + t); });
  platform::ShowMessage("Memory fail", "Error");
  EXPECT_EQ(seen, std::vector<std::string>{"Error|Memory fail"});
  std::vector<std::string> shown;
  platform::SetMessagePresenter([&](const std::string& t, const std::string&) { shown.push_back(t); });
  platform::ShowMessage("Tip text", "Tip");
  EXPECT_EQ(shown, std::vector<std::string>{"Tip text"});
  EXPECT_EQ(seen.size(), 1u);
  platform::SetMessagePresenter(nullptr);
  platform::SetMessageLogSink(nullptr);
}

// The non-blocking form hands the box to a thread of its own: the caller
// returns while the box is open, messages meanwhile count into one box
// shown after it, and a thread's MessagesDoNotWait routes ShowMessage so.
TEST(MessageTest, NoWaitFormNeverHoldsTheCallerAndCountsWhatComesWhileItsBoxIsOpen) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> shown;
  bool answered = false;
  platform::SetMessageHook([&](const std::string& text, const std::string& caption) {
    std::unique_lock<std::mutex> lock(mutex);
    shown.push_back(caption + "|" + text);
    changed.notify_all();
    changed.wait(lock, [&] { return answered; });
  });
  auto waitShown = [&](size_t n) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60 * testenv::SlowFactor()), [&] { return shown.size() >= n; });
  };
  platform::ShowMessageNoWait("first", "Error", "(%1 more)");
  ASSERT_TRUE(waitShown(1));
  std::thread([] {
    const platform::MessagesDoNotWait scope("(%1 more)");
    platform::ShowMessage("second", "Error");
    platform::ShowMessage("third", "Tip");
  }).join();  // returned while the first box is open
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(shown, std::vector<std::string>{"Error|first"});
    answered = true;
    changed.notify_all();
  }
  ASSERT_TRUE(testenv::WaitUntil([] { return platform::NoWaitMessagesIdle(); }));
  {
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(shown, (std::vector<std::string>{"Error|first", "Tip|third\n\n(2 more)"}));
  }
  platform::SetMessageHook(nullptr);

  // Headless the text goes to the log at once; outside a scope
  // ShowMessage keeps its own road.
  std::vector<std::string> logged;
  platform::SetMessageLogSink([&](const std::string& t, const std::string& c) { logged.push_back(c + "|" + t); });
  platform::ShowMessageNoWait("refused", "Error", "(%1 more)");
  EXPECT_EQ(logged, std::vector<std::string>{"Error|refused"});
  EXPECT_TRUE(platform::NoWaitMessagesIdle());
  platform::SetMessageLogSink(nullptr);
}

// A box that does not wait is shown on a thread of its own, which may
// record it after the test that caused it is over, as the program ends. The
// program's end must not tear down what that thread wrote (under
// ThreadSanitizer a torn-down record is a race reported at the end, and
// the program's status is no longer 0). The test runs itself as a program
// of its own whose box thread has recorded its message and ended, with no
// lock that thread took taken again before the end.
TEST(MessageTest, ABoxThatDoesNotWaitMayBeRecordedAsTheProgramEnds) {
  constexpr const char* kChild = "LUMORA_TEST_BOX_AT_PROGRAM_END";
  auto threads = [] {
    std::error_code ec;
    return std::distance(std::filesystem::directory_iterator("/proc/self/task", ec),
                         std::filesystem::directory_iterator());
  };
  if (std::getenv(kChild)) {
    std::thread([] {}).join();  // helper threads that a first thread start brings come now
    const auto before = threads();
    platform::ShowMessageNoWait("late", "Tip", "");
    testenv::WaitUntil([&] { return threads() <= before; });
    return;  // the program ends next
  }
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::vector<std::string> env{std::string(kChild) + "=1"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "GTEST_", 6) != 0) env.push_back(*e);  // the child runs this test whatever the shard
  std::vector<char*> argv{const_cast<char*>(self.c_str()), filter.data(), nullptr};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LanguageTest, LocaleNamesAndOverride) {
  EXPECT_EQ(platform::LcidForLocaleName("zh_CN"), 2052);
  EXPECT_EQ(platform::LcidForLocaleName("zh_CN.UTF-8"), 2052);
  EXPECT_EQ(platform::LcidForLocaleName("zh_TW"), 1028);
  EXPECT_EQ(platform::LcidForLocaleName("zh_HK"), 3076);
  EXPECT_EQ(platform::LcidForLocaleName("zh_SG"), 4100);
  EXPECT_EQ(platform::LcidForLocaleName("en_US"), 1033);
  EXPECT_EQ(platform::LcidForLocaleName("de_DE@euro"), 1033);
  ::setenv("LUMORA_LCID", "2052", 1);
  EXPECT_EQ(platform::SystemDefaultLCID(), 2052);
  EXPECT_EQ(platform::UserDefaultUILanguage(), 2052);
  ::setenv("LUMORA_LCID", "3076", 1);
  EXPECT_EQ(platform::UserDefaultUILanguage(), 3076);
  ::unsetenv("LUMORA_LCID");
}

TEST(IniTest, ProfileIntSemantics) {
  testenv::WriteFile("language.ini",
                     "[Other]\r\nLanguage=7\r\n[Config]\r\nLanguage=1x\r\nneg=-12\r\nword=abc\r\n"
                     "  Spaced  =  42  \r\n");
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "Language", 3, ".\\language.ini"), 1);
  EXPECT_EQ(platform::GetPrivateProfileInt("config", "LANGUAGE", 3, ".\\language.ini"), 1);
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "neg", 3, ".\\language.ini"), -12);
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "word", 3, ".\\language.ini"), 0);
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "Spaced", 3, ".\\language.ini"), 42);
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "absent", 3, ".\\language.ini"), 3);
  EXPECT_EQ(platform::GetPrivateProfileInt("Nope", "Language", 3, ".\\language.ini"), 3);
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "Language", 3, ".\\missing.ini"), 3);
}

TEST(IniTest, WriteReplacesAddsAndKeepsOtherLines) {
  testenv::WriteFile("k.ini", "; note\r\n[Config]\r\nLanguage=0\r\nOther=5\r\n[Tail]\r\nx=1\r\n");
  ASSERT_TRUE(platform::WritePrivateProfileString("Config", "Language", "2", ".\\k.ini"));
  ASSERT_TRUE(platform::WritePrivateProfileString("Config", "PortNum", "8888", ".\\k.ini"));
  ASSERT_TRUE(platform::WritePrivateProfileString("New", "a", "b", ".\\k.ini"));
  EXPECT_EQ(testenv::ReadFile("k.ini"),
            "; note\r\n[Config]\r\nLanguage=2\r\nOther=5\r\nPortNum=8888\r\n[Tail]\r\nx=1\r\n[New]\r\na=b\r\n");
  ASSERT_TRUE(platform::WritePrivateProfileString("Config", "Language", "1", "fresh.ini"));
  EXPECT_EQ(platform::GetPrivateProfileInt("Config", "Language", 3, "fresh.ini"), 1);
}

TEST(CommandRunnerTest, ArgumentsAreNeverInterpretedByAShell) {
  platform::ProcessRunner runner;
  std::string out;
  const std::string marker = testenv::TempDir() + "/pwned";
  EXPECT_EQ(runner.Run({"echo", "a; touch " + marker, "$(touch " + marker + ")", "`id`"}, &out), 0);
  EXPECT_EQ(out, "a; touch " + marker + " $(touch " + marker + ") `id`\n");
  EXPECT_FALSE(platform::FileExists(marker));
  EXPECT_EQ(runner.Run({"sh", "-c", "exit 3"}, &out), 3);
  EXPECT_EQ(runner.Run({"/nonexistent/program"}, &out), 127);
  EXPECT_EQ(runner.Run({}, &out), -1);
}

// The child writes to the caller through one pipe for both of its output
// streams, reads nothing (its input is empty), and its status comes back
// however fast it ends; many in a row leave no child behind.
TEST(CommandRunnerTest, OutputOfBothStreamsEmptyInputAndStatusOfEveryRun) {
  platform::ProcessRunner runner;
  std::string out;
  EXPECT_EQ(runner.Run({"sh", "-c", "echo out; echo err >&2; cat; exit 5"}, &out), 5);
  EXPECT_EQ(out, "out\nerr\n");
  for (int i = 0; i < 20; ++i) {
    ASSERT_EQ(runner.Run({"sh", "-c", "printf $0", std::to_string(i)}, &out), 0);
    ASSERT_EQ(out, std::to_string(i));
  }
  EXPECT_EQ(runner.Run({"sh", "-c", "kill -9 $$"}, &out), -1) << "killed by a signal";
  // A background descendant that keeps the pipe open is not waited for.
  EXPECT_EQ(runner.Run({"sh", "-c", "sleep 3 & echo started"}, &out), 0);
  EXPECT_EQ(out, "started\n");
}

TEST(CommandRunnerTest, AChildOverItsTimeLimitIsKilledByItsId) {
  // The child writes its id and then hangs; the runner must give up on it
  // and end exactly that process.
  platform::ProcessRunner runner(std::chrono::milliseconds(3000));
  const std::string pidFile = testenv::TempDir() + "/child.pid";
  std::string out;
  EXPECT_EQ(runner.Run({"sh", "-c", "echo $$ > " + pidFile + "; exec sleep 20"}, &out), -1);
  const pid_t child = static_cast<pid_t>(std::stol("0" + testenv::ReadFile(pidFile)));
  ASSERT_GT(child, 0);
  EXPECT_NE(::kill(child, 0), 0) << "the hung child is gone (killed and reaped)";
  EXPECT_NE(out.find("killed after its time limit"), std::string::npos);
  // A quick command under the same limit runs as before, output and all.
  EXPECT_EQ(runner.Run({"sh", "-c", "echo done; exit 4"}, &out), 4);
  EXPECT_EQ(out, "done\n");
}

TEST(CommandRunnerTest, RecordingRunnerTakesThePlaceOfTheRealOne) {
  platform::RecordingRunner recorder;
  recorder.reply = [](const std::vector<std::string>& argv, std::string* out) {
    *out = "done";
    return argv.size() == 3 ? 0 : 1;
  };
  platform::SetRunnerForTests(&recorder);
  std::string out;
  EXPECT_EQ(platform::Runner().Run({"ip", "link", "show"}, &out), 0);
  EXPECT_EQ(out, "done");
  platform::SetRunnerForTests(nullptr);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0], (std::vector<std::string>{"ip", "link", "show"}));
}

TEST(NetQueryTest, ParsesAddressesStrictly) {
  uint32_t v = 0;
  ASSERT_TRUE(platform::ParseIpv4("196.12.0.25", &v));
  EXPECT_EQ(v, 196u | (12u << 8) | (0u << 16) | (25u << 24));
  EXPECT_EQ(platform::FormatIpv4(v), "196.12.0.25");
  for (const char* bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "1.2.3.4 ", " 1.2.3.4", "1..2.3",
                          "1.2.3.a", "1.2.3.4;rm", "0001.2.3.4", "-1.2.3.4"})
    EXPECT_FALSE(platform::ParseIpv4(bad, &v)) << bad;

  platform::MacAddress mac{};
  ASSERT_TRUE(platform::ParseMac("00:1A:2b:3c:4d:5e", &mac));
  EXPECT_EQ(platform::FormatMac(mac), "00:1a:2b:3c:4d:5e");
  ASSERT_TRUE(platform::ParseMac("00-1a-2b-3c-4d-5e", &mac));
  for (const char* bad : {"", "00:1a:2b:3c:4d", "00:1a:2b:3c:4d:5g", "00:1a:2b:3c:4d:5e:", "001a2b3c4d5e0000x"})
    EXPECT_FALSE(platform::ParseMac(bad, &mac)) << bad;
}

TEST(NetQueryTest, SystemQuerySeesLoopbackAndFakeReplacesIt) {
  bool sawLoopback = false;
  for (const auto& a : platform::SystemNetQuery().Adapters()) {
    if (!a.loopback) continue;
    sawLoopback = true;
    ASSERT_FALSE(a.addresses.empty());
    EXPECT_EQ(platform::FormatIpv4(a.addresses[0].address), "127.0.0.1");
    EXPECT_EQ(platform::FormatIpv4(a.addresses[0].mask), "255.0.0.0");
    EXPECT_GT(a.mtu, 0u);
  }
  EXPECT_TRUE(sawLoopback);

  platform::FakeNetQuery fake;
  platform::NetAdapter eth;
  eth.name = "eth9";
  eth.mtu = 1500;
  fake.adapters.push_back(eth);
  platform::SetNetQueryForTests(&fake);
  ASSERT_EQ(platform::Net().Adapters().size(), 1u);
  EXPECT_EQ(platform::Net().Adapters()[0].name, "eth9");
  platform::SetNetQueryForTests(nullptr);
}

TEST(NamedLockTest, SerialisesAnotherProcess) {
  const std::string folder = testenv::TempDir();
  platform::NamedLock lock("LogWR", folder);
  ASSERT_TRUE(lock.valid());
  lock.lock();
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::NamedLock other("LogWR", folder);
    other.lock();  // waits for the parent
    const char c = 'x';
    (void)!::write(pipeFds[1], &c, 1);
    other.unlock();
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  // The child must still be waiting.
  pollfd pfd{pipeFds[0], POLLIN, 0};
  EXPECT_EQ(::poll(&pfd, 1, 200), 0);
  lock.unlock();
  EXPECT_EQ(::poll(&pfd, 1, 5000), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(pipeFds[0]);
}

TEST(NamedLockTest, SerialisesThreads) {
  platform::NamedLock lock("LogWR", testenv::TempDir());
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        lock.lock();
        ++counter;
        lock.unlock();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 4000);
}

}  // namespace
