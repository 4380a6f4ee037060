// The settings dialog's network settings: "应用" of the IP page (the link's
// address texts and the address block of printcfg.cfg), the network check
// against made-up adapters with a recording command runner and the
// simulated board over loopback, the print-data address and port, and the
// settings-file writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/ip_line_edit.h"
#include "engine/link/network_repair.h"
#include "engine/link/reply_parser.h"
#include "platform/command_runner.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "tests/support/gui/english.h"
#include "tests/support/net_seams.h"
#include "tests/ui/setup/setup_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The dialog's read during Build creates this record when it is missing; ApplyAddresses relies on
// that and expects 288 bytes right after Build.
std::string CfgPath() { return testenv::TempDir() + "/Prnlog/printcfg.cfg"; }
// The JSON settings file that the port group and SaveSettingsJson rewrite; tests write their own
// text here before Build.
std::string SettingsPath() { return testenv::TempDir() + "/LumoraSetting.json"; }

Bytes ReadBytes(const std::string& path) {
  const std::string s = testenv::ReadFile(path);
  return Bytes(s.begin(), s.end());
}
// Offsets are not checked against the size, so callers first assert that the record is 288 bytes
// long, which covers every slice up to byte 287.
Bytes Slice(const Bytes& b, size_t from, size_t count) {
  return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + count));
}

// The file sum of printcfg.cfg: start 0x7800, little-endian words of
// bytes 0-279 added, carries folded back in.
uint16_t CfgSum(const Bytes& b) {
  // Worked example: bytes 0x01 0x02 add the word 0x0201 to the start value. If the total reaches
  // 0x12345, folding gives 0x1 + 0x2345 = 0x2346. The loop repeats until no carry remains, so the
  // result always fits in 16 bits. The record stores this sum little-endian at bytes 284-285.
  uint32_t acc = 0x7800;
  for (size_t i = 0; i < 280; i += 2) acc += static_cast<uint32_t>(b[i] | b[i + 1] << 8);
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  return static_cast<uint16_t>(acc);
}

// A file that cannot be opened gives an empty object. Text that does not parse gives a null
// document, whose object() is also empty. Either way, the lookups in the tests fail as mismatched
// values instead of crashing.
QJsonObject SettingsFile() {
  QFile f(QString::fromStdString(SettingsPath()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// A text that does not parse records a non-fatal failure naming it and yields 0. The test goes on,
// so a bad literal shows up as a failed comparison further on.
uint32_t Ip(const char* text) {
  uint32_t v = 0;
  EXPECT_TRUE(platform::ParseIpv4(text, &v)) << text;
  return v;
}

class SetupNetwork : public setuptest::SetupFixture {
 protected:
  SetupNetwork() : SetupFixture("127.46", 0) {}
  // The base teardown runs first, then the seams that FakeNetwork installed are put back. The
  // language variable is cleared so it does not leak into later tests.
  void TearDown() override {
    SetupFixture::TearDown();
    testenv::RestoreNetSeams();
    ::unsetenv("LUMORA_LCID");
  }

  // Types into the editor's four fields as the operator would, empty
  // fields included (the editor itself takes only whole addresses).
  void Type(const char* editor, const QStringList& fields) {
    // Only direct children are taken, so these are the editor's own four fields. If the count is
    // wrong, the ASSERT returns from this helper only, and the test continues with the fields
    // untouched.
    const auto edits = W<QIPLineEdit>(editor)->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(edits.size(), 4);
    // Text is set on each field directly, which bypasses the editor's own whole-address check; the
    // caller must pass at least four strings.
    for (int i = 0; i < 4; ++i) edits[i]->setText(fields[i]);
  }
  QString Shown(const char* editor) { return W<QIPLineEdit>(editor)->text(); }

  // The network check's world: made-up adapters and neighbour entries, a
  // runner that records and applies address changes to them, probes that
  // only count, and 196.12.0.208 reached at the simulated board
  // 127.46.k.25 (every other board address at 127.46.k.1, where nothing
  // listens).
  void FakeNetwork(int k) {
    ::setenv("LUMORA_LCID", "1033", 1);
    // Language 1 together with the environment setting is what the English check messages in
    // NetworkCheck are compared under.
    g_language = 1;
    // Shortens the repair step's waits so that checks against the silent 127.46.k.1 addresses
    // finish quickly; the reset clears state left by an earlier test.
    ScaleNetRepairTimingForTests(0.01);
    ResetNetRepairForTests();
    // The seams point at the fixture's own members, which live until TearDown restores the real
    // implementations.
    platform::SetNetQueryForTests(&net);
    platform::SetRunnerForTests(&runner);
    // Every address probe reports 1 and the admin check passes, so only the connect map decides
    // which board is reached.
    platform::SetArpProbeForTests([](uint32_t, uint32_t) { return 1; });
    platform::SetNetAdminCheckForTests([] { return 1; });
    const std::string boardAt = Address(k);
    const std::string nobody = "127.46." + std::to_string(k) + ".1";
    SetNetRepairConnectMapForTests([=](uint32_t address) {
      if (address == Ip("196.12.0.208")) return Ip(boardAt.c_str());
      if ((address & 0xFFFFFF) == (Ip("196.12.0.0") & 0xFFFFFF)) return Ip(nobody.c_str());
      return address;
    });
    // The board is started after the seams are in place; if it cannot listen, the test stops here
    // with the address in the message.
    board = std::make_unique<simboard::SimBoard>(boardAt);
    ASSERT_TRUE(board->Start()) << boardAt;
  }

  // The made-up adapters and neighbour entries that each test fills before the check runs.
  platform::FakeNetQuery net;
  // Records every command it is given; an empty calls list means the check changed nothing on the
  // adapters.
  platform::RecordingRunner runner;
};

// --- "应用" of the IP page --------------------------------------------------

struct ApplyCase {
  const char* name;
  QStringList printer;  // the four fields of editPIp
  QStringList pc;       // and of editIp
  // The single message box expected after the click.
  const char* box;
  const char* printerText;  // the link's texts afterwards (nullptr: unchanged)
  const char* pcText;
  Bytes pcBytes;  // printcfg.cfg bytes 160-163 and 164-167 (empty: file unchanged)
  Bytes printerBytes;
};
// Lets gtest print a parameter by its case name rather than as raw bytes.
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class ApplyAddresses : public SetupNetwork, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyAddresses, StoresOnlyWholeAddresses) {
  const ApplyCase& c = GetParam();
  Build();
  // The snapshot lets refused cases prove the file is byte-for-byte unchanged.
  const Bytes before = ReadBytes(CfgPath());
  ASSERT_EQ(before.size(), 288u) << "the dialog's read creates the record";
  Type("editPIp", c.printer);
  Type("editIp", c.pc);
  // pushButton_2 is the IP page's "应用".
  Click("pushButton_2");

  EXPECT_EQ(boxes, QStringList{c.box});
  EXPECT_STREQ(Kq_GetPrinterAddrText(), c.printerText ? c.printerText : "127.46.250.25");
  EXPECT_STREQ(Kq_GetLocalAddrText(), c.pcText ? c.pcText : "127.0.0.1");
  const Bytes after = ReadBytes(CfgPath());
  if (c.pcBytes.empty()) {
    EXPECT_EQ(after, before);
    return;
  }
  ASSERT_EQ(after.size(), 288u);
  // These four bytes must be the same in every stored case, whatever addresses were typed.
  EXPECT_EQ(Slice(after, 156, 4), (Bytes{0x68, 0x99, 0xCF, 0xA6}));
  EXPECT_EQ(Slice(after, 160, 4), c.pcBytes);
  EXPECT_EQ(Slice(after, 164, 4), c.printerBytes);
  // The writer recomputes the sum over bytes 0-279 after changing the addresses; a stale sum would
  // fail here.
  EXPECT_EQ(after[284] | after[285] << 8, CfgSum(after));
}

// "LeadingZeros" shows "07" stored as 0x07. "AllZero" is refused even though each field is in
// range. The names double as test names, so they must stay plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyAddresses,
    ::testing::Values(
        ApplyCase{"Factory", {"196", "12", "0", "25"}, {"196", "12", "0", "188"}, "保存成功", "196.12.0.25",
                  "196.12.0.188", {0xBC, 0x00, 0x0C, 0xC4}, {0x19, 0x00, 0x0C, 0xC4}},
        // Leading zeros of a field are dropped: the link parses plain numbers.
        ApplyCase{"LeadingZeros", {"10", "01", "00", "9"}, {"172", "16", "254", "07"}, "保存成功", "10.1.0.9",
                  "172.16.254.7", {0x07, 0xFE, 0x10, 0xAC}, {0x09, 0x00, 0x01, 0x0A}},
        ApplyCase{"EmptyPrinterField", {"196", "", "0", "25"}, {"196", "12", "0", "188"}, "IP地址无效", nullptr,
                  nullptr, {}, {}},
        ApplyCase{"EmptyPcField", {"196", "12", "0", "25"}, {"196", "12", "0", ""}, "IP地址无效", nullptr, nullptr,
                  {}, {}},
        ApplyCase{"OutOfRange", {"196", "12", "0", "256"}, {"196", "12", "0", "188"}, "IP地址无效", nullptr, nullptr,
                  {}, {}},
        ApplyCase{"AllZero", {"0", "0", "0", "0"}, {"196", "12", "0", "188"}, "IP地址无效", nullptr, nullptr,
                  {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record the program must not rewrite (a damaged sum, or something else
// where the file belongs): "保存失败", and the addresses are current all
// the same, as the next connection needs them.
TEST_F(SetupNetwork, ApplyReportsARecordThatCannotBeWritten) {
  // Two ways the record cannot be rewritten run in one test; SCOPED_TRACE names the one that
  // failed.
  for (const bool directory : {false, true}) {
    SCOPED_TRACE(directory ? "directory in its place" : "damaged sum");
    // Boxes accumulate across iterations, so they are cleared before each one.
    boxes.clear();
    // remove_all also clears a directory left by the previous iteration, so Build can create a
    // fresh record.
    std::filesystem::remove_all(CfgPath());
    Build();
    if (directory) {
      // The directory replaces the file only after Build, so the dialog's own read of the record
      // has already succeeded.
      std::filesystem::remove(CfgPath());
      std::filesystem::create_directory(CfgPath());
    } else {
      Bytes b = ReadBytes(CfgPath());
      // Byte 200 lies inside the summed range 0-279, so the stored sum no longer matches.
      b[200] ^= 0x5A;
      testenv::WriteFile(CfgPath(), std::string(b.begin(), b.end()));
    }
    // Only the damaged-sum case has file bytes to compare afterwards.
    const Bytes before = directory ? Bytes() : ReadBytes(CfgPath());
    Type("editPIp", {"196", "12", "0", "201"});
    Type("editIp", {"196", "12", "0", "150"});
    Click("pushButton_2");
    EXPECT_EQ(boxes, QStringList{"保存失败"});
    // The addresses become current even though the save failed.
    EXPECT_STREQ(Kq_GetPrinterAddrText(), "196.12.0.201");
    EXPECT_STREQ(Kq_GetLocalAddrText(), "196.12.0.150");
    // The directory is left in place; nothing replaces it with a file.
    EXPECT_EQ(std::filesystem::is_directory(CfgPath()), directory);
    if (!directory) {
      EXPECT_EQ(ReadBytes(CfgPath()), before);
    }
  }
}

// --- the network check ------------------------------------------------------

struct CheckCase {
  const char* name;
  // Each case uses its own k, so every case starts a board on a distinct address.
  int k;  // the board's address 127.46.k.25
  const char* local;  // the link's texts when the check starts
  const char* printer;
  std::vector<testenv::Message> messages;
  const char* printerShown;  // the editors afterwards
  const char* localShown;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class NetworkCheck : public SetupNetwork, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(NetworkCheck, ShowsTheAddressesItSettledOn) {
  const CheckCase& c = GetParam();
  FakeNetwork(c.k);
  // The board answers on 196.12.0.208 through an adapter that already
  // holds an address of the board's range.
  platform::NetAdapter eth0;
  eth0.name = "eth0";
  eth0.up = true;
  eth0.mtu = 1500;
  eth0.addresses = {{Ip("192.168.1.5"), Ip("255.255.255.0")}, {Ip("196.12.0.150"), Ip("255.255.255.0")}};
  net.adapters = {eth0};
  platform::NeighbourEntry entry;
  entry.address = Ip("196.12.0.208");
  ASSERT_TRUE(platform::ParseMac("00:60:03:6e:21:12", &entry.mac));
  entry.adapter = "eth0";
  net.neighbours = {entry};

  // The link texts are set before Build, so the dialog starts from them.
  UpdateLocalIPAddr(c.local);
  UpdateIPAddr(c.printer);
  Build();
  // Text typed but not applied does not take part.
  Type("editPIp", {"10", "0", "0", "1"});
  Type("editIp", {"10", "0", "0", "2"});
  Click("netcheckbtn");

  // Messages are compared in order, by text and caption; they come through this channel rather
  // than as boxes.
  const auto messages = testenv::Messages();
  ASSERT_EQ(messages.size(), c.messages.size());
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].text, c.messages[i].text);
    EXPECT_EQ(messages[i].caption, c.messages[i].caption);
  }
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(Shown("editPIp"), c.printerShown);
  EXPECT_EQ(Shown("editIp"), c.localShown);
  // The check makes nothing current: "应用" does.
  EXPECT_STREQ(Kq_GetPrinterAddrText(), c.printer);
  EXPECT_STREQ(Kq_GetLocalAddrText(), c.local);
}

// NotABoardNumber fails because 30 is not among the listed last parts. BoardFoundAtAnotherNumber
// starts at .25 and ends at the neighbour .208, with the adapter's .150 as local.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkCheck,
    ::testing::Values(
        CheckCase{"EqualAddresses",
                  10,
                  "196.12.0.25",
                  "196.12.0.25",
                  {{"Printer IP and local IP should not be the same !", "Error"}},
                  "196.12.0.25",
                  "196.12.0.25"},
        CheckCase{"NotABoardNumber",
                  11,
                  "196.12.0.188",
                  "196.12.0.30",
                  {{"The last part of printer IP should be the value below！\n25\n201\n202\n203\n204\n206\n208\n212\n"
                    "216\n",
                    "Error"}},
                  "196.12.0.30",
                  "196.12.0.188"},
        CheckCase{"BoardFoundAtAnotherNumber",
                  12,
                  "196.12.0.188",
                  "196.12.0.25",
                  {{"configuration success", "tip"}},
                  "196.12.0.208",
                  "196.12.0.150"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupNetwork, NetworkCheckReachesTheBoardOnlyWhenTheRulesHold) {
  FakeNetwork(13);
  UpdateLocalIPAddr("196.12.0.188");
  UpdateIPAddr("196.12.0.30");
  Build();
  Click("netcheckbtn");
  EXPECT_TRUE(runner.calls.empty());
  EXPECT_EQ(board->ConnectionsAccepted(), 0);
}

// --- the print-data address and port -----------------------------------------

struct PortCase {
  const char* name;
  QStringList ip;
  const char* port;
  const char* box;
};
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortRefused : public SetupNetwork, public ::testing::WithParamInterface<PortCase> {};

// A refused click leaves the settings file exactly as written.
TEST_P(PortRefused, LeavesTheFile) {
  const PortCase& c = GetParam();
  const std::string text = R"({"config": {"DPI": 360}, "ipconfig": {"IP": "127.0.0.1", "Port": 9100}})";
  testenv::WriteFile(SettingsPath(), text);
  Build();
  Type("lineIpEdit", c.ip);
  W<QLineEdit>("linePortEdit")->setText(c.port);
  Click("pushportButton");
  EXPECT_EQ(boxes, QStringList{c.box});
  EXPECT_EQ(testenv::ReadFile(SettingsPath()), text);
}

// Zero, 65536, a sign or a trailing letter are all refused as a port; 65535 is accepted further
// down. A valid port with an incomplete address gets the IP box instead.
INSTANTIATE_TEST_SUITE_P(Cases, PortRefused,
                         ::testing::Values(PortCase{"TrailingLetter", {"192", "168", "3", "7"}, "9100x", "端口号无效"},
                                           PortCase{"Empty", {"192", "168", "3", "7"}, "", "端口号无效"},
                                           PortCase{"Zero", {"192", "168", "3", "7"}, "0", "端口号无效"},
                                           PortCase{"Above16Bits", {"192", "168", "3", "7"}, "65536", "端口号无效"},
                                           PortCase{"Negative", {"192", "168", "3", "7"}, "-9100", "端口号无效"},
                                           PortCase{"IncompleteAddress", {"192", "", "3", "7"}, "9101", "IP地址无效"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupNetwork, PortChangesOnlyItsPairAndWaitsForTheNextStart) {
  testenv::WriteFile(SettingsPath(),
                     R"({"config": {"DPI": 300, "Extra": 5}, "ipconfig": {"IP": "127.0.0.1", "Port": 9100},)"
                     R"( "other": {"x": [1, 2]}})");
  Build();
  // A copy of the block read at start-up, to show the click does not touch the running values.
  const SettingsBlock startUp = g_SettingsBlock;
  // "003" is stored as "3" in the file's IP text.
  Type("lineIpEdit", {"192", "168", "003", "7"});
  W<QLineEdit>("linePortEdit")->setText("65535");
  Click("pushportButton");
  // This box is the "Reboot to take effect" text of MessagesInEnglish.
  EXPECT_EQ(boxes, QStringList{"重启以生效"});
  const QJsonObject root = SettingsFile();
  EXPECT_EQ(root["ipconfig"].toObject()["IP"].toString(), "192.168.3.7");
  EXPECT_EQ(root["ipconfig"].toObject()["Port"].toInt(), 65535);
  // Keys the port group does not own, including the unknown "Extra" and "other", survive the
  // rewrite.
  EXPECT_EQ(root["config"].toObject()["DPI"].toInt(), 300);
  EXPECT_EQ(root["config"].toObject()["Extra"].toInt(), 5);
  EXPECT_EQ(root["other"].toObject()["x"].toArray().size(), 2);
  // The running server keeps what start-up read.
  EXPECT_EQ(g_SettingsBlock.Port, startUp.Port);
  EXPECT_STREQ(g_SettingsBlock.IP, startUp.IP);
}

// Text that does not parse is kept as a .bak copy, and a new file is written holding the new
// ipconfig pair.
TEST_F(SetupNetwork, PortKeepsAnUnparsableFileAsBak) {
  const std::string text = "{\"config\": {\"DPI\": 3";
  testenv::WriteFile(SettingsPath(), text);
  Build();
  Type("lineIpEdit", {"10", "0", "0", "5"});
  W<QLineEdit>("linePortEdit")->setText("9101");
  Click("pushportButton");
  EXPECT_EQ(boxes, QStringList{"重启以生效"});
  EXPECT_EQ(testenv::ReadFile(SettingsPath() + ".bak"), text);
  const QJsonObject ipconfig = SettingsFile()["ipconfig"].toObject();
  EXPECT_EQ(ipconfig["IP"].toString(), "10.0.0.5");
  EXPECT_EQ(ipconfig["Port"].toInt(), 9101);
}

TEST_F(SetupNetwork, PortReportsAFileThatCannotBeReplaced) {
  const std::string text = R"({"config": {"DPI": 360}, "ipconfig": {"IP": "127.0.0.1", "Port": 9100}})";
  testenv::WriteFile(SettingsPath(), text);
  Build();
  // Leaving only owner read permission makes the replacement fail; the box reports it and the old
  // text remains.
  std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_read);
  Type("lineIpEdit", {"10", "0", "0", "5"});
  W<QLineEdit>("linePortEdit")->setText("9101");
  Click("pushportButton");
  EXPECT_EQ(boxes, QStringList{"保存失败"});
  EXPECT_EQ(testenv::ReadFile(SettingsPath()), text);
}

// --- SaveSettingsJson ---------------------------------------------------------

TEST_F(SetupNetwork, SaveSettingsJsonWritesTheValuesInForceAndKeepsTheRest) {
  testenv::WriteFile(SettingsPath(), R"({"config": {"DPI": 360, "Extra": 7}, "ipconfig": {"IP": "127.0.0.1",)"
                                     R"( "Port": 9100}, "more": "kept"})");
  Build();
  // The port group's value lasts only until the values in force are saved.
  Type("lineIpEdit", {"10", "0", "0", "5"});
  W<QLineEdit>("linePortEdit")->setText("9101");
  Click("pushportButton");
  {
    // The guard is held only while the globals are written and is released at the end of this
    // block.
    SetupRecordGuard guard;
    SettingsBlock& s = g_SettingsBlock;
    s.DpiFlag = 0;
    s.DPI = 300;
    s.Hori_L_R_Flag = 1;
    s.Hori_Bidi_Double = 0;
    s.Hori_Double = 1;
    s.UVMode = 1;
    s.itemDelete = 2;
    s.NoStepAndRepeat = 1;
    // Clearing first means no bytes of the previous IP remain after the shorter copy.
    std::memset(s.IP, 0, sizeof s.IP);
    std::strcpy(s.IP, "172.16.9.8");
    s.Port = 9200;
  }
  dlg->SaveSettingsJson();

  const QJsonObject root = SettingsFile();
  const QJsonObject config = root["config"].toObject();
  const QJsonObject ipconfig = root["ipconfig"].toObject();
  const std::vector<std::pair<const char*, int>> numbers = {
      {"DPI", 300},  {"Hori_L_R_Flag", 1}, {"Hori_Bidi_Double", 0}, {"Hori_Double", 1},
      {"UVMode", 1}, {"itemDelete", 2},    {"NoStepAndRepeat", 1},  {"Extra", 7}};
  for (const auto& [key, value] : numbers) {
    // isDouble confirms each value is written as a JSON number, not as a string; "Extra" survives
    // from the file.
    EXPECT_TRUE(config[key].isDouble()) << key;
    EXPECT_EQ(config[key].toInt(), value) << key;
  }
  EXPECT_EQ(ipconfig["IP"].toString(), "172.16.9.8");
  EXPECT_EQ(ipconfig["Port"].toInt(), 9200);
  EXPECT_EQ(root["more"].toString(), "kept");
  // The single box comes from the port click; SaveSettingsJson itself shows none.
  EXPECT_TRUE(boxes.size() == 1) << "only the port group's box";

  // The next start reads the resolution 300 again.
  g_SettingsBlock = SettingsBlock();
  LoadAppSettings();
  EXPECT_EQ(g_SettingsBlock.DPI, 300);
  EXPECT_EQ(g_SettingsBlock.DpiFlag, 0u);
}

TEST_F(SetupNetwork, PushButton3DoesNothing) {
  Build();
  const Bytes cfg = ReadBytes(CfgPath());
  const std::string settings = testenv::ReadFile(SettingsPath());
  // Called through the meta-object because the button is hidden and cannot be clicked.
  QMetaObject::invokeMethod(dlg.get(), "on_pushButton_3_clicked");
  EXPECT_TRUE(W<QPushButton>("pushButton_3")->isHidden());
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_TRUE(testenv::Messages().empty());
  EXPECT_EQ(ReadBytes(CfgPath()), cfg);
  EXPECT_EQ(testenv::ReadFile(SettingsPath()), settings);
  EXPECT_STREQ(Kq_GetPrinterAddrText(), "127.46.250.25");
}

// The four boxes appear in click order: invalid IP, saved, invalid port, reboot.
TEST_F(SetupNetwork, MessagesInEnglish) {
  testgui::English english;
  Build();
  Type("editPIp", {"196", "", "0", "25"});
  Click("pushButton_2");
  Type("editPIp", {"196", "12", "0", "25"});
  Click("pushButton_2");
  Type("lineIpEdit", {"10", "0", "0", "5"});
  W<QLineEdit>("linePortEdit")->setText("9100x");
  Click("pushportButton");
  W<QLineEdit>("linePortEdit")->setText("9100");
  Click("pushportButton");
  EXPECT_EQ(boxes,
            (QStringList{"Invalid IP address", "Saved successfully", "Invalid port", "Reboot to take effect"}));
}

}  // namespace
