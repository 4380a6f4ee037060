#include <gtest/gtest.h>

#include <algorithm>
#include <cjson/cJSON.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"
#include "tests/support/write_failure.h"

namespace {

// The members in the order the file keeps them.
const char* const kNames[28] = {
    "printmode", "wcset", "wcseq", "wmulpass", "emptypass", "whiteper", "varnishper",
    "glueper", "cutdots", "w_colorarr1", "w_colorarr2", "w_colorarr3", "w_colorarr4",
    "w_colorarr5", "w_colorarr6", "channel", "ysame", "yhome", "twoheadv",
    "Head1InsideVertoffset", "Head2InsideVertoffset", "xoffset", "yoffset", "uvoffset",
    "printmode_2", "HighPass", "vmulpass", "gmulpass"};

class WhiteFuncTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWhiteFuncForTest();
    path_ = testenv::TempDir() + "/Prnlog/WhiteFunc_XP_1H2H.json";
    platform::EnsureDir(testenv::TempDir() + "/Prnlog");
  }
  void TearDown() override { ResetWhiteFuncForTest(); }

  // A formatted flat object: one member per line, tab-indented.
  static std::string Json(const std::vector<std::pair<std::string, std::string>>& members) {
    std::string s = "{\n";
    for (size_t i = 0; i < members.size(); ++i) {
      s += "\t\"" + members[i].first + "\":\t" + members[i].second;
      s += i + 1 < members.size() ? ",\n" : "\n";
    }
    return s + "}";
  }
  static std::vector<std::pair<std::string, std::string>> AllZero(int count = 28) {
    std::vector<std::pair<std::string, std::string>> m;
    for (int i = 0; i < count; ++i) m.emplace_back(kNames[i], "0");
    return m;
  }
  // Member names of the file in their order, and one member's value.
  std::vector<std::string> Keys() const {
    std::vector<std::string> keys;
    cJSON* doc = cJSON_Parse(testenv::ReadFile(path_).c_str());
    for (cJSON* item = doc ? doc->child : nullptr; item; item = item->next)
      keys.push_back(item->string);
    cJSON_Delete(doc);
    return keys;
  }
  int Value(const char* name) const {
    cJSON* doc = cJSON_Parse(testenv::ReadFile(path_).c_str());
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(doc, name);
    const int v = item ? item->valueint : -999;
    cJSON_Delete(doc);
    return v;
  }
  static bool BlocksEqual() {
    return std::memcmp(&g_WhiteFunc, &g_WhiteFuncTemp, sizeof(WhiteFuncSettings)) == 0;
  }

  std::string path_;
};

TEST_F(WhiteFuncTest, MissingFileIsCreatedWithEveryMemberZero) {
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(testenv::ReadFile(path_), Json(AllZero()));
  const WhiteFuncSettings zero = {};
  EXPECT_EQ(0, std::memcmp(&g_WhiteFunc, &zero, sizeof zero));
  EXPECT_TRUE(BlocksEqual());
  // No temporary file of the write is left beside the file.
  const std::filesystem::path file(path_);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_NE(0u, entry.path().filename().string().rfind(file.filename().string() + ".tmp", 0))
        << entry.path();
  }
}

TEST_F(WhiteFuncTest, LoadsEveryMemberInAnyLetterCase) {
  std::vector<std::pair<std::string, std::string>> m;
  for (int i = 0; i < 28; ++i) m.emplace_back(kNames[i], std::to_string(i + 1));
  m[0].first = "PRINTMODE";
  m[15].first = "Channel";
  m[21].second = "3.9";    // integer part
  m[22].second = "-2.7";
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  const int32_t* v = &g_WhiteFunc.printmode;
  for (int i = 0; i < 28; ++i) {
    if (i == 21 || i == 22) continue;
    EXPECT_EQ(v[i], i + 1) << kNames[i];
  }
  EXPECT_EQ(g_WhiteFunc.xoffset, 3);
  EXPECT_EQ(g_WhiteFunc.yoffset, -2);
  EXPECT_EQ(Zorn_GetChanConfigSetting(), 16);
  EXPECT_TRUE(BlocksEqual());
}

TEST_F(WhiteFuncTest, OlderFileGainsTheOptionalMembersOnSave) {
  // Written before vmulpass and gmulpass existed.
  auto m = AllZero(26);
  m[3].second = "2";  // wmulpass
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(g_WhiteFunc.wmulpass, 2);
  EXPECT_EQ(g_WhiteFunc.vmulpass, 0);
  EXPECT_EQ(g_WhiteFunc.gmulpass, 0);

  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.whiteper = 4;
  }
  SaveWhiteFuncConfig();
  const std::vector<std::string> keys = Keys();
  ASSERT_EQ(keys.size(), 28u);
  EXPECT_EQ(keys[26], "vmulpass");
  EXPECT_EQ(keys[27], "gmulpass");
  EXPECT_EQ(Value("whiteper"), 4);
  EXPECT_EQ(Value("wmulpass"), 2);
  EXPECT_TRUE(BlocksEqual());
  EXPECT_EQ(g_WhiteFunc.whiteper, 4);
}

TEST_F(WhiteFuncTest, SaveWritesOnlyChangedMembersAndColourOrderAsAGroup) {
  testenv::WriteFile(path_, Json(AllZero()));
  Zorn_LoadWhiteFuncConfig();
  // Someone else edits the file meanwhile: members we do not change stay.
  auto m = AllZero();
  m[1].second = "7";  // wcset
  for (int i = 9; i <= 14; ++i) m[i].second = "50";
  m[0].first = "PrintMode";
  testenv::WriteFile(path_, Json(m));

  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.w_colorarr[2] = 13;
    g_WhiteFuncTemp.printmode = 1;
  }
  SaveWhiteFuncConfig();
  EXPECT_EQ(Value("wcset"), 7);  // unchanged in memory: not rewritten
  const int colours[6] = {0, 0, 13, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Value(kNames[9 + i]), colours[i]) << kNames[9 + i];
  EXPECT_EQ(Value("PrintMode"), 1);  // replaced in place, its spelling kept
  EXPECT_EQ(Keys()[0], "PrintMode");
  EXPECT_TRUE(BlocksEqual());
}

TEST_F(WhiteFuncTest, SaveWithoutChangesKeepsTheContent) {
  auto m = AllZero();
  m[5].second = "3";
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  SaveWhiteFuncConfig();
  EXPECT_EQ(testenv::ReadFile(path_), Json(m));
}

TEST_F(WhiteFuncTest, BadFilesAreLeftAsTheyAre) {
  auto good = AllZero();
  good[15].second = "2";
  const std::string whole = Json(good);
  const std::vector<std::string> bad = {
      "not json at all", whole.substr(0, whole.size() / 2), "[1, 2, 3]", ""};
  for (const std::string& text : bad) {
    ResetWhiteFuncForTest();
    testenv::WriteFile(path_, text);
    Zorn_LoadWhiteFuncConfig();
    EXPECT_EQ(g_WhiteFunc.channel, 0);
    EXPECT_EQ(testenv::ReadFile(path_), text);

    {
      SetupRecordGuard guard;
      g_WhiteFuncTemp.channel = 4;
    }
    SaveWhiteFuncConfig();
    EXPECT_EQ(testenv::ReadFile(path_), text) << "never overwritten by a partial document";
    EXPECT_TRUE(BlocksEqual());
  }
}

TEST_F(WhiteFuncTest, LargeFileIsReadWhole) {
  auto m = AllZero();
  m[27].second = "3";  // gmulpass, the last member, beyond 1024 bytes
  std::string text = Json(m);
  text.insert(1, std::string(4000, ' '));
  testenv::WriteFile(path_, text);
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(g_WhiteFunc.gmulpass, 3);
}

TEST_F(WhiteFuncTest, MissingRequiredMemberReadsAsZero) {
  auto m = AllZero();
  m[15].second = "2";
  m.erase(m.begin() + 1);  // no wcset
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(g_WhiteFunc.wcset, 0);
  EXPECT_EQ(g_WhiteFunc.channel, 2);
}

// Numbers are cut to 32 bits; one beyond a double's range reads as 0, and
// reads so again after a save that did not touch it.
TEST_F(WhiteFuncTest, HugeNumbersAreCutAndStayTheSameAcrossASave) {
  auto m = AllZero();
  m[2].second = "1e999";  // wcseq
  m[3].second = "-5e9";   // wmulpass
  m[4].second = "7.9";    // emptypass
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(g_WhiteFunc.wcseq, 0);
  EXPECT_EQ(g_WhiteFunc.wmulpass, -2147483647 - 1);
  EXPECT_EQ(g_WhiteFunc.emptypass, 7);
  g_WhiteFuncTemp.channel = 1;
  SaveWhiteFuncConfig();
  const WhiteFuncSettings saved = g_WhiteFunc;
  ResetWhiteFuncForTest();
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(std::memcmp(&saved, &g_WhiteFunc, sizeof saved), 0);
}

// A change to a member the file lacks reaches the file (else it would be
// gone at the next start); an unchanged missing member stays missing.
TEST_F(WhiteFuncTest, ChangedMissingMemberIsAddedOnSave) {
  auto m = AllZero();
  m.erase(m.begin() + 15);  // no channel
  m.erase(m.begin() + 1);   // no wcset
  testenv::WriteFile(path_, Json(m));
  Zorn_LoadWhiteFuncConfig();
  g_WhiteFuncTemp.channel = 4;
  SaveWhiteFuncConfig();
  const std::vector<std::string> keys = Keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "channel"), 1);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "wcset"), 0);
  ResetWhiteFuncForTest();
  Zorn_LoadWhiteFuncConfig();
  EXPECT_EQ(g_WhiteFunc.channel, 4);
}

TEST_F(WhiteFuncTest, ReadOnlyFileIsLoadedAndReplacedOnSave) {
  testenv::WriteFile(path_, Json(AllZero()));
  ::chmod(path_.c_str(), 0444);
  Zorn_LoadWhiteFuncConfig();
  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.cutdots = 1;
  }
  SaveWhiteFuncConfig();
  EXPECT_EQ(Value("cutdots"), 1);
  struct stat st;
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

TEST_F(WhiteFuncTest, SaveRecreatesAVanishedFile) {
  Zorn_LoadWhiteFuncConfig();
  std::remove(path_.c_str());
  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.channel = 3;
  }
  SaveWhiteFuncConfig();
  EXPECT_EQ(Keys().size(), 28u);
  EXPECT_EQ(Value("channel"), 3);
}

// A save that cannot store the file says so; the saved copy already holds
// the new values, so the next save writes every member, also those it did
// not change itself.
TEST_F(WhiteFuncTest, FailedSaveReportsZeroAndTheNextSaveWritesEveryMember) {
  std::unique_ptr<testenv::WriteFailure> failing;
  struct Failure {
    const char* name;
    std::function<void()> make;
    std::function<void()> clear;
  };
  const std::vector<Failure> failures = {
      // The temporary file cannot be created.
      {"write", [&] { failing = std::make_unique<testenv::WriteFailure>(path_); }, [&] { failing.reset(); }},
      {"parse", [&] { testenv::WriteFile(path_, "{ not json"); },
       [&] { testenv::WriteFile(path_, Json(AllZero())); }},
  };
  for (const Failure& f : failures) {
    ResetWhiteFuncForTest();
    testenv::WriteFile(path_, Json(AllZero()));
    Zorn_LoadWhiteFuncConfig();
    f.make();
    const std::string before = testenv::ReadFile(path_);
    {
      SetupRecordGuard guard;
      g_WhiteFuncTemp.twoheadv = 12;
      g_WhiteFuncTemp.Head1InsideVertoffset = -3;
    }
    EXPECT_EQ(SaveWhiteFuncConfig(), 0) << f.name;
    EXPECT_EQ(testenv::ReadFile(path_), before) << f.name;
    EXPECT_EQ(g_WhiteFunc.twoheadv, 12) << f.name << ": the engine uses the new value";
    f.clear();

    {
      SetupRecordGuard guard;
      g_WhiteFuncTemp.channel = 2;  // one more change, saved by the retry
    }
    EXPECT_EQ(SaveWhiteFuncConfig(), 1) << f.name;
    EXPECT_EQ(Value("twoheadv"), 12) << f.name;
    EXPECT_EQ(Value("Head1InsideVertoffset"), -3) << f.name;
    EXPECT_EQ(Value("channel"), 2) << f.name;

    // Written once, the next save is a plain one again: a member someone
    // else changed in the file meanwhile stays as they left it.
    auto m = AllZero();
    m[1].second = "7";  // wcset
    m[18].second = "12";
    m[19].second = "-3";
    m[15].second = "2";
    testenv::WriteFile(path_, Json(m));
    EXPECT_EQ(SaveWhiteFuncConfig(), 1) << f.name;
    EXPECT_EQ(Value("wcset"), 7) << f.name;
  }
}

}  // namespace
