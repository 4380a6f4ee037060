// ./LumoraSetting.json against the bytes its layout gives: four spaces per
// level, keys in byte order, a line feed after the last brace.
#include <gtest/gtest.h>

#include <QJsonValue>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

#include "app/app_settings.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/parameter_files.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

// These are the exact bytes a reset writes. Keys are sorted by byte order, so uppercase UVMode
// comes before itemDelete, and Hori_Bidi_Double precedes Hori_Double, which precedes
// Hori_L_R_Flag. NoStepAndRepeat is not among them.
const char kDefaults[] =
    "{\n"
    "    \"config\": {\n"
    "        \"DPI\": 360,\n"
    "        \"Hori_Bidi_Double\": 0,\n"
    "        \"Hori_Double\": 0,\n"
    "        \"Hori_L_R_Flag\": 0,\n"
    "        \"UVMode\": 0,\n"
    "        \"itemDelete\": 0\n"
    "    },\n"
    "    \"ipconfig\": {\n"
    "        \"IP\": \"127.0.0.1\",\n"
    "        \"Port\": 9100\n"
    "    }\n"
    "}\n";

// A complete file as an operator might have it: odd spacing, no optional keys.
std::string Complete(const std::string& config, const std::string& ip = "\"IP\":\"10.0.0.5\",\"Port\":9200") {
  // The DPI value 360 starts at offset 17 and the Hori_L_R_Flag value at offset 37. The replace
  // calls in the cases depend on these offsets, so reordering this text breaks them.
  return "{\"config\":{\"DPI\":360,\"Hori_L_R_Flag\":0,\"Hori_Bidi_Double\":0,\"Hori_Double\":0" +
         (config.empty() ? "" : "," + config) + "},\"ipconfig\":{" + ip + "}}";
}

struct Expect {
  // dpiFlag is 1 where the loaded DPI is 360 and 0 where it is 300. The other fields mirror the
  // config keys of the same meaning.
  uint32_t dpiFlag, lr, bidi, dbl, item, uv, noStep;
  const char* ip;
  uint32_t port;
};
constexpr Expect kDefaultValues{1, 0, 0, 0, 0, 0, 0, "127.0.0.1", 9100};

struct SettingsCase {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file
  Expect values;
  std::optional<std::string> after;  // nullopt: untouched
  std::optional<std::string> bak;
};

// Every byte of the block is set to 0x5A and the port to 1. A field that LoadAppSettings fails to
// set then mismatches, instead of passing on a value left over from an earlier case.
void SetBlockToNoise() {
  SettingsBlock noise;
  std::memset(static_cast<void*>(&noise), 0x5A, sizeof noise);
  g_SettingsBlock = noise;
  gPrnDataPort = 1;
}

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, LoadsValuesAndLeavesTheFileAsItShould) {
  const SettingsCase& c = GetParam();
  // The loader uses ./LumoraSetting.json, so this expected path relies on the test's working
  // folder being TempDir.
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  if (c.before) testenv::WriteFile(path, *c.before);
  SetBlockToNoise();
  // happened() must be true exactly when the old content was kept aside, which is when bak is set.
  const AppSettingsReset reset = LoadAppSettings();
  // The operator is told exactly when the old text was kept aside.
  EXPECT_EQ(reset.happened(), c.bak.has_value());
  if (c.bak) {
    EXPECT_EQ(reset.file.toStdString(), path);
    EXPECT_EQ(reset.backup.toStdString(), path + ".bak");
  }
  const SettingsBlock& s = g_SettingsBlock;
  EXPECT_EQ(s.DpiFlag, c.values.dpiFlag);
  // DPI follows the flag: 1 gives 360 and 0 gives 300. Refused values such as 720, 0, 300.5 or
  // "300" keep the flag at 1 and so read as 360.
  EXPECT_EQ(s.DPI, c.values.dpiFlag ? 360 : 300);
  EXPECT_EQ(s.Hori_L_R_Flag, c.values.lr);
  EXPECT_EQ(s.Hori_Bidi_Double, c.values.bidi);
  EXPECT_EQ(s.Hori_Double, c.values.dbl);
  EXPECT_EQ(s.itemDelete, c.values.item);
  EXPECT_EQ(s.UVMode, c.values.uv);
  EXPECT_EQ(s.NoStepAndRepeat, c.values.noStep);
  EXPECT_STREQ(s.IP, c.values.ip);
  EXPECT_EQ(s.Port, c.values.port);
  EXPECT_EQ(gPrnDataPort.load(), c.values.port);
  // An unset after means the file must still equal before. NoFile has no before, but it always
  // sets after, so it never dereferences an empty before.
  EXPECT_EQ(testenv::ReadFile(path), c.after ? *c.after : *c.before);
  if (c.bak)
    EXPECT_EQ(testenv::ReadFile(path + ".bak"), *c.bak);
  else
    EXPECT_FALSE(fs::exists(path + ".bak"));
}

// Copies e with one field replaced. For example, With(kCompleteValues, &Expect::port, 9100) gives
// port 9100 with everything else as Complete("") loads.
Expect With(Expect e, uint32_t Expect::*field, uint32_t v) {
  e.*field = v;
  return e;
}
constexpr Expect kCompleteValues{1, 0, 0, 0, 0, 0, 0, "10.0.0.5", 9200};

// A missing file or an empty object is filled with the defaults and gets no backup. Text that is
// not an object, or a section of the wrong type, is rewritten with .bak holding the old text; a
// wrong-typed section takes the defaults while the other section keeps its values. A complete file
// is never rewritten even when a value is refused: Hori_L_R_Flag 2 counts as off, a port given as
// a string, 0 or 65536 falls back to 9100, and a padded, undotted or non-string IP falls back to
// 127.0.0.1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFile,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, kDefaultValues, kDefaults, std::nullopt},
        SettingsCase{"EmptyObject", "{}", kDefaultValues, kDefaults, std::nullopt},
        SettingsCase{"NotJson", "DPI=300\n", kDefaultValues, kDefaults, "DPI=300\n"},
        SettingsCase{"ArrayIsNotAnObject", "[1,2]", kDefaultValues, kDefaults, "[1,2]"},
        // Members of another type: the defaults replace them, the text is kept first.
        SettingsCase{"ConfigIsNoObject", "{\"config\":5,\"ipconfig\":{\"IP\":\"10.0.0.5\",\"Port\":9200}}",
             Expect{1, 0, 0, 0, 0, 0, 0, "10.0.0.5", 9200},
             "{\n    \"config\": {\n        \"DPI\": 360,\n        \"Hori_Bidi_Double\": 0,\n"
             "        \"Hori_Double\": 0,\n        \"Hori_L_R_Flag\": 0,\n        \"UVMode\": 0,\n"
             "        \"itemDelete\": 0\n    },\n    \"ipconfig\": {\n        \"IP\": \"10.0.0.5\",\n"
             "        \"Port\": 9200\n    }\n}\n",
             "{\"config\":5,\"ipconfig\":{\"IP\":\"10.0.0.5\",\"Port\":9200}}"},
        SettingsCase{"IpconfigIsAList",
             "{\"config\":{\"DPI\":300,\"Hori_L_R_Flag\":0,\"Hori_Bidi_Double\":0,\"Hori_Double\":0,"
             "\"UVMode\":1},\"ipconfig\":[\"10.0.0.5\",9200]}",
             Expect{0, 0, 0, 0, 0, 1, 0, "127.0.0.1", 9100},
             "{\n    \"config\": {\n        \"DPI\": 300,\n        \"Hori_Bidi_Double\": 0,\n"
             "        \"Hori_Double\": 0,\n        \"Hori_L_R_Flag\": 0,\n        \"UVMode\": 1,\n"
             "        \"itemDelete\": 0\n    },\n    \"ipconfig\": {\n        \"IP\": \"127.0.0.1\",\n"
             "        \"Port\": 9100\n    }\n}\n",
             "{\"config\":{\"DPI\":300,\"Hori_L_R_Flag\":0,\"Hori_Bidi_Double\":0,\"Hori_Double\":0,"
             "\"UVMode\":1},\"ipconfig\":[\"10.0.0.5\",9200]}"},
        // Every key but Hori_Double, UVMode 1: the keys present keep their values.
        SettingsCase{"Incomplete",
             "{\"config\":{\"DPI\":300,\"Hori_L_R_Flag\":1,\"Hori_Bidi_Double\":1,\"UVMode\":1,"
             "\"itemDelete\":1},\"ipconfig\":{\"IP\":\"192.168.1.20\",\"Port\":9101},\"extra\":5}",
             Expect{0, 1, 1, 0, 1, 1, 0, "192.168.1.20", 9101},
             "{\n    \"config\": {\n        \"DPI\": 300,\n        \"Hori_Bidi_Double\": 1,\n"
             "        \"Hori_Double\": 0,\n        \"Hori_L_R_Flag\": 1,\n        \"UVMode\": 1,\n"
             "        \"itemDelete\": 1\n    },\n    \"extra\": 5,\n    \"ipconfig\": {\n"
             "        \"IP\": \"192.168.1.20\",\n        \"Port\": 9101\n    }\n}\n",
             std::nullopt},
        SettingsCase{"CompleteIsUntouched", Complete(""), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"ExtraKeysUntouched", Complete("\"Other\":[1]"), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"Dpi300", Complete("").replace(17, 3, "300"), With(kCompleteValues, &Expect::dpiFlag, 0),
             std::nullopt, std::nullopt},
        SettingsCase{"Dpi720", Complete("").replace(17, 3, "720"), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"Dpi0", Complete("").replace(17, 3, "0"), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"DpiFraction", Complete("").replace(17, 3, "300.5"), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"DpiString", Complete("").replace(17, 3, "\"300\""), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"HoriTwoIsOff", Complete("").replace(37, 1, "2"), kCompleteValues, std::nullopt, std::nullopt},
        SettingsCase{"HoriOneIsOn", Complete("").replace(37, 1, "1"), With(kCompleteValues, &Expect::lr, 1),
             std::nullopt, std::nullopt},
        SettingsCase{"UvNull", Complete("\"UVMode\":null,\"itemDelete\":2,\"NoStepAndRepeat\":1"),
             Expect{1, 0, 0, 0, 2, 0, 1, "10.0.0.5", 9200}, std::nullopt, std::nullopt},
        SettingsCase{"PortString", Complete("", "\"IP\":\"10.0.0.5\",\"Port\":\"9100\""),
             With(kCompleteValues, &Expect::port, 9100), std::nullopt, std::nullopt},
        SettingsCase{"PortZero", Complete("", "\"IP\":\"10.0.0.5\",\"Port\":0"), With(kCompleteValues, &Expect::port, 9100),
             std::nullopt, std::nullopt},
        SettingsCase{"PortTooLarge", Complete("", "\"IP\":\"10.0.0.5\",\"Port\":65536"),
             With(kCompleteValues, &Expect::port, 9100), std::nullopt, std::nullopt},
        SettingsCase{"IpTooLong", Complete("", "\"IP\":\"10.0.0.5           \",\"Port\":9200"),
             Expect{1, 0, 0, 0, 0, 0, 0, "127.0.0.1", 9200}, std::nullopt, std::nullopt},
        SettingsCase{"IpNotDotted", Complete("", "\"IP\":\"printer\",\"Port\":9200"),
             Expect{1, 0, 0, 0, 0, 0, 0, "127.0.0.1", 9200}, std::nullopt, std::nullopt},
        SettingsCase{"IpNotString", Complete("", "\"IP\":5,\"Port\":9200"), Expect{1, 0, 0, 0, 0, 0, 0, "127.0.0.1", 9200},
             std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Every reset keeps what it replaced under a name of its own: the first
// free one of .bak, .bak.1, ... (a dangling link takes its name too); a
// folder of the file's name is moved there whole.
TEST(SettingsFile, EachResetKeepsTheOldFileUnderAFreeBackupName) {
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  // The dangling link occupies .bak.2, so the third reset must skip it and take .bak.3.
  ASSERT_EQ(::symlink("nowhere", (path + ".bak.2").c_str()), 0);
  struct Reset {
    const char* name;
    std::function<void()> damage;
    const char* backup;
  };
  // Each reset leaves the defaults file behind, so every damage step starts from a valid file. The
  // text goes to .bak, the wrong-typed member to .bak.1 and the folder to .bak.3.
  const Reset resets[] = {
      {"text", [&] { testenv::WriteFile(path, "first"); }, ".bak"},
      {"member", [&] { testenv::WriteFile(path, "{\"config\":5}"); }, ".bak.1"},
      {"folder",
       [&] {
         // The defaults file from the previous reset sits at the path, so it has to go before the
         // folder can take its name.
         fs::remove(path);
         fs::create_directory(path);
         testenv::WriteFile(path + "/inside.txt", "kept");
       },
       ".bak.3"},
  };
  for (const Reset& r : resets) {
    r.damage();
    SetBlockToNoise();
    const AppSettingsReset reset = LoadAppSettings();
    EXPECT_EQ(reset.file.toStdString(), path) << r.name;
    EXPECT_EQ(reset.backup.toStdString(), path + r.backup) << r.name;
    // A regular file here shows the folder was moved away whole, not merely emptied or left in
    // place.
    ASSERT_TRUE(fs::is_regular_file(path)) << r.name;
    EXPECT_EQ(testenv::ReadFile(path), kDefaults) << r.name;
    EXPECT_EQ(g_SettingsBlock.Port, 9100u) << r.name;
  }
  EXPECT_EQ(testenv::ReadFile(path + ".bak"), "first");
  EXPECT_EQ(testenv::ReadFile(path + ".bak.1"), "{\"config\":5}");
  EXPECT_TRUE(fs::is_symlink(path + ".bak.2"));
  EXPECT_EQ(testenv::ReadFile(path + ".bak.3/inside.txt"), "kept");
  // The file the defaults made is used from now on.
  EXPECT_FALSE(LoadAppSettings().happened());
  // Each entry is a section, a key and a value. Success here shows the reset file is writable as a
  // normal file again.
  EXPECT_TRUE(WriteAppSettings({{"config", "itemDelete", 1}}));
}

TEST(SettingsFileWriter, ChangesTheGivenKeysAndKeepsTheRest) {
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  testenv::WriteFile(path, Complete("\"Other\":\"x\"", "\"IP\":\"10.0.0.5\",\"Port\":9200"));
  // Only the named keys change. NoStepAndRepeat is added in sorted position, Other is kept, and
  // the whole file comes back in the four-space layout.
  ASSERT_TRUE(WriteAppSettings({{"config", "NoStepAndRepeat", 1}, {"ipconfig", "Port", 9300}}));
  EXPECT_EQ(testenv::ReadFile(path),
            "{\n    \"config\": {\n        \"DPI\": 360,\n        \"Hori_Bidi_Double\": 0,\n"
            "        \"Hori_Double\": 0,\n        \"Hori_L_R_Flag\": 0,\n        \"NoStepAndRepeat\": 1,\n"
            "        \"Other\": \"x\"\n    },\n    \"ipconfig\": {\n        \"IP\": \"10.0.0.5\",\n"
            "        \"Port\": 9300\n    }\n}\n");
}

TEST(SettingsFileWriter, StartsFromTheDefaultsAndKeepsTextThatIsNoObject) {
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  // With no file the writer starts from the defaults. Since itemDelete 0 equals the default, the
  // bytes match kDefaults exactly.
  ASSERT_TRUE(WriteAppSettings({{"config", "itemDelete", 0}}));
  EXPECT_EQ(testenv::ReadFile(path), kDefaults);
  testenv::WriteFile(path, "garbage");
  ASSERT_TRUE(WriteAppSettings({{"config", "itemDelete", 0}}));
  EXPECT_EQ(testenv::ReadFile(path), kDefaults);
  // Unparseable text is kept in .bak before the defaults replace it, as on the load path.
  EXPECT_EQ(testenv::ReadFile(path + ".bak"), "garbage");
}

TEST(SettingsFileWriter, AReadOnlyFileIsReportedAndLeft) {
  const std::string path = testenv::TempDir() + "/LumoraSetting.json";
  testenv::WriteFile(path, Complete(""));
  // With no write permission for anyone, the writer must return false and leave the bytes as they
  // were.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(WriteAppSettings({{"config", "itemDelete", 1}}));
  EXPECT_EQ(testenv::ReadFile(path), Complete(""));
}

}  // namespace
