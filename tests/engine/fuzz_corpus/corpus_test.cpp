// Runs every file of fuzz/corpus/<target>/ through that target's entry
// point: seeds built from the formats and every reproducer a fuzzer found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// The engine's targets; the window's corpus test names its own targets and
// their folder of sources, then includes this file.
#ifndef LUMORA_FUZZ_TARGETS
#define LUMORA_FUZZ_TARGETS(X)                                                                             \
  X(board_message) X(keypad_reply) X(log_format) X(net_reply) X(nibble_rle) X(para_reply)                  \
  X(parameter_files) X(print_cfg) X(print_data_header) X(prn_header) X(second_channel) X(usb_packets)     \
  X(wave_info) X(white_func)
#define LUMORA_FUZZ_SOURCES LUMORA_FUZZ_DIR
#endif

#define DECLARE_TARGET(name) int LumoraFuzz_##name(const uint8_t* data, size_t size);
LUMORA_FUZZ_TARGETS(DECLARE_TARGET)
#undef DECLARE_TARGET

namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  int (*entry)(const uint8_t*, size_t);
};

#define TARGET_ENTRY(name) Target{#name, &LumoraFuzz_##name},
const Target kTargets[] = {LUMORA_FUZZ_TARGETS(TARGET_ENTRY)};
#undef TARGET_ENTRY

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EverySavedInputRunsClean) {
  const fs::path dir = fs::path(LUMORA_FUZZ_DIR) / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no seeds in " << dir;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::vector<uint8_t> bytes = ReadAll(file);
    // A failing invariant or a sanitizer report ends the program here.
    EXPECT_EQ(GetParam().entry(bytes.data(), bytes.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

// Every target in the folder of sources has its corpus run here.
TEST(FuzzCorpusList, CoversEveryTarget) {
  std::set<std::string> sources;
  for (const auto& entry : fs::directory_iterator(LUMORA_FUZZ_SOURCES)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = "_fuzz.cpp";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      sources.insert(name.substr(0, name.size() - suffix.size()));
  }
  std::set<std::string> listed;
  for (const Target& t : kTargets) listed.insert(t.name);
  EXPECT_EQ(sources, listed);
}

}  // namespace
