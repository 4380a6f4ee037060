// Start-up of a fuzzer binary: a temporary system root (every "c:\..." file
// the targets touch lands there; the working folder stays, so corpus paths
// on the command line may be relative), message boxes swallowed, and
// the log's echo on standard output silenced (libFuzzer reports on stderr).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/message.h"

namespace {
std::string g_root;
void RemoveRoot() {
  std::error_code ec;
  std::filesystem::remove_all(g_root, ec);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string root = (std::filesystem::temp_directory_path() / "lumora-fuzz-XXXXXX").string();
  if (!::mkdtemp(root.data())) std::abort();
  g_root = root;
  std::atexit(RemoveRoot);
  ::setenv("LUMORA_SYSTEM_ROOT", root.c_str(), 1);
  platform::SetMessageHook([](const std::string&, const std::string&) {});
  if (!std::getenv("LUMORA_FUZZ_VERBOSE")) {
    if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  }
  return 0;
}
