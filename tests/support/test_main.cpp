// One main for every test program: a QCoreApplication, a fresh temporary
// LUMORA_SYSTEM_ROOT and working folder per test, and the message hook.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <unistd.h>

#include "engine/settings/log.h"
#include "platform/cpu_features.h"
#include "platform/message.h"
#include "tests/support/test_env.h"

namespace testenv {
namespace {
std::string g_tempDir;
std::string g_startDir;
std::mutex g_messagesMutex;
// Never destroyed: the thread of a box that does not wait may still record
// its message while the process ends.
std::vector<Message>& g_messages = *new std::vector<Message>;
}  // namespace

const std::string& TempDir() { return g_tempDir; }

std::vector<Message> Messages() {
  std::lock_guard<std::mutex> guard(g_messagesMutex);
  return g_messages;
}

void ClearMessages() {
  std::lock_guard<std::mutex> guard(g_messagesMutex);
  g_messages.clear();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

uint64_t ResidentBytes() {
  std::ifstream in("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  in >> size >> resident;
  return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

namespace {
class PerTestFolders : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumora-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    g_tempDir = pattern;
    ::setenv("LUMORA_SYSTEM_ROOT", g_tempDir.c_str(), 1);
    if (::chdir(g_tempDir.c_str()) != 0) std::abort();
    ClearMessages();
    platform::SetMessageHook([](const std::string& text, const std::string& caption) {
      std::lock_guard<std::mutex> guard(g_messagesMutex);
      g_messages.push_back({text, caption});
    });
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // The log stays open between lines; the next test must not find it
    // open in this test's folder (or count its descriptor).
    CloseLog();
    if (::chdir(g_startDir.c_str()) != 0) std::abort();
    std::error_code ec;
    // Make everything removable again (tests leave read-only files behind).
    for (auto& entry : std::filesystem::recursive_directory_iterator(g_tempDir, ec))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(g_tempDir, ec);
  }
};
}  // namespace
}  // namespace testenv

// The application object of the test program: a QCoreApplication, unless
// the program defines this (widget tests return a QApplication).
__attribute__((weak)) std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv) {
  return std::make_unique<QCoreApplication>(argc, argv);
}

// The processor level the kernels run at (LUMORA_CPU_LEVEL). An unknown
// level refuses the run. A run of the level tests (LUMORA_CPU_LEVEL_BELOW=1)
// at a level that takes nothing away from this processor would repeat the
// machine's own run: it is skipped (exit code 77, which CTest reports as a
// skip).
int CheckCpuLevel() {
  if (platform::RefuseUnknownCpuLevel()) return 2;
  const platform::CpuLevel level = platform::ActiveCpuLevel();
  const char* below = std::getenv("LUMORA_CPU_LEVEL_BELOW");
  if (below && std::string(below) == "1" && !platform::CpuLevelBelowProcessor(level)) {
    std::printf("processor level %s: this processor has nothing beyond it, so its run is the machine's own\n",
                platform::CpuLevelName(level));
    return 77;
  }
  if (level != platform::CpuLevel::Native) std::printf("processor level: %s\n", platform::CpuLevelName(level));
  return 0;
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const int refused = CheckCpuLevel()) return refused;
  std::unique_ptr<QCoreApplication> app = CreateTestApplication(argc, argv);
  char cwd[4096];
  testenv::g_startDir = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
  ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::PerTestFolders);
  return RUN_ALL_TESTS();
}
