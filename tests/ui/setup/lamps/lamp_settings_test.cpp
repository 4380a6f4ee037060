// The UV lamp settings end to end against the simulated board: every
// button's keypad frame (bytes written out from the command table: command
// at byte 0, group at 22, code at 38, value at 18, little-endian) and the
// record bytes it stores; the printer-busy question; the two carriage
// configuration reads; a refused link; the UV mode in LumoraSetting.json;
// the two white-function settings of the advanced page.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSpinBox>
#include <sys/stat.h>

#include "engine/settings/print_cfg_file.h"
#include "tests/ui/setup/lamps/setup_board_fixture.h"

namespace setupboard {
namespace {

constexpr uint8_t kCarReg = 11;
constexpr uint8_t kCarMove = 12;

// Where a button's value lands: CarDefConfig, or m_CarConfig (record byte)
// together with its page copy (page byte).
enum class Store { None, CarDef, CarConfig };

struct KeyCase {
  int k;  // the board's address 127.47.k.25
  const char* button;
  const char* box;  // the spin box the value comes from (nullptr: none)
  double value;
  uint8_t command;
  Bytes group, code, valueBytes;  // frame bytes 22-23, 38-39, 18-19
  Store store;
  size_t at, pageAt;  // CarDefConfig byte, or UISetupPara byte and PcAlignPara byte
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.button; }

const KeyCase kKeyCases[] = {
    {1, "UVR2LOpenpushButton", "UVR2LOpendoubleSpinBox", 40000, kCarReg, {0x00, 0x02}, {0x00, 0x20}, {0x40, 0x9C}, Store::CarDef, 36, 0},
    {2, "UVR2LClosepushButton", "UVR2LClosedoubleSpinBox", -1, kCarReg, {0x00, 0x02}, {0x00, 0x40}, {0xFF, 0xFF}, Store::CarDef, 38, 0},
    {3, "UVL2ROpenpushButton", "UVL2ROpendoubleSpinBox", 65535, kCarReg, {0x00, 0x02}, {0x00, 0x60}, {0xFF, 0xFF}, Store::CarDef, 32, 0},
    {4, "UVL2RClosepushButton", "UVL2RClosedoubleSpinBox", -65535, kCarReg, {0x00, 0x02}, {0x00, 0x80}, {0x01, 0x00}, Store::CarDef, 34, 0},
    {5, "UVDistancepushButton", "UVDistancedoubleSpinBox", 300, kCarReg, {0x00, 0x02}, {0x00, 0xA0}, {0x2C, 0x01}, Store::CarDef, 40, 0},
    {6, "pushButton_5", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0x40}, {0x00, 0x00}, Store::None, 0, 0},
    {7, "pushButton_4", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0x60}, {0x00, 0x00}, Store::None, 0, 0},
    {8, "pushButton_6", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0x80}, {0x00, 0x00}, Store::None, 0, 0},
    {9, "pushButton_7", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0xA0}, {0x00, 0x00}, Store::None, 0, 0},
    {10, "pushButton_8", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0xC0}, {0x00, 0x00}, Store::None, 0, 0},
    {11, "pushButton_Reset", nullptr, 0, kCarReg, {0x00, 0x08}, {0x00, 0xE0}, {0x00, 0x00}, Store::None, 0, 0},
    {12, "pushButton_UVOffset", "spinBox_UVOffset", 100, kCarReg, {0x00, 0x08}, {0x00, 0xF0}, {0x64, 0x00}, Store::CarConfig, 658, 332},
    {13, "pushButton_LOffset_Start", "spinBox_LOffset_Start", -300, kCarReg, {0x00, 0x10}, {0x01, 0x00}, {0xD4, 0xFE}, Store::CarConfig, 650, 324},
    {14, "pushButton_LOffset_End", "spinBox_LOffset_End", 30000, kCarReg, {0x00, 0x10}, {0x02, 0x00}, {0x30, 0x75}, Store::CarConfig, 652, 326},
    {15, "pushButton_ROffset_Start", "spinBox_ROffset_Start", -30000, kCarReg, {0x00, 0x10}, {0x03, 0x00}, {0xD0, 0x8A}, Store::CarConfig, 654, 328},
    {16, "pushButton_ROffset_End", "spinBox_ROffset_End", 1, kCarReg, {0x00, 0x10}, {0x04, 0x00}, {0x01, 0x00}, Store::CarConfig, 656, 330},
    // Moves: distance in 1/600 inch as the code, value 21000 (08 52).
    {17, "pushButton_15", "spinBoxmove", 1000, kCarMove, {0x00, 0x00}, {0x46, 0x5C}, {0x08, 0x52}, Store::None, 0, 0},
    {18, "pushButton_16", "spinBoxmove", 1, kCarMove, {0x01, 0x00}, {0x17, 0x00}, {0x08, 0x52}, Store::None, 0, 0},
    {19, "pushButton_15", "spinBoxmove", 0, kCarMove, {0x00, 0x00}, {0x00, 0x00}, {0x08, 0x52}, Store::None, 0, 0},
};

class LampKeys : public BoardFixture, public ::testing::WithParamInterface<KeyCase> {};

void SetBox(QWidget* w, double v) {
  if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
    d->setValue(v);
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    s->setValue(static_cast<int>(v));
  }
}

TEST_P(LampKeys, SendsItsFrameAndStoresItsValue) {
  const KeyCase& c = GetParam();
  StartBoard(c.k);
  Build();
  if (c.box) SetBox(W<QWidget>(c.box), c.value);
  W<QPushButton>(c.button)->click();
  WaitForFrames(c.command, 1);

  const auto frames = Frames(c.command);
  ASSERT_EQ(frames.size(), 1u);
  const Bytes& f = frames[0].head;
  ASSERT_EQ(f.size(), 64u);
  EXPECT_EQ(f[0], c.command);
  EXPECT_EQ(Slice(f, 22, 2), c.group);
  EXPECT_EQ(Slice(f, 38, 2), c.code);
  EXPECT_EQ(Slice(f, 18, 2), c.valueBytes);
  EXPECT_EQ(board->Frames().size(), 1u);  // that frame and nothing else
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('|').toStdString();

  if (c.store == Store::CarDef) {
    EXPECT_EQ(CarDefBytes(c.at, 2), c.valueBytes);
  }
  if (c.store == Store::CarConfig) {
    EXPECT_EQ(CurBytes(c.at, 2), c.valueBytes);
    EXPECT_EQ(PageBytes(c.pageAt, 2), c.valueBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LampKeys, ::testing::ValuesIn(kKeyCases));

// A stored delay of 40000 shows as its signed 16-bit reading after the
// refresh.
TEST_F(BoardFixture, StoredDelayShowsSignedAfterRefresh) {
  StartBoard(30);
  Build();
  W<QDoubleSpinBox>("UVR2LOpendoubleSpinBox")->setValue(40000);
  W<QPushButton>("UVR2LOpenpushButton")->click();
  dlg->RefreshAllData(false);
  EXPECT_EQ(W<QDoubleSpinBox>("UVR2LOpendoubleSpinBox")->value(), -25536);
}

// The busy marker of printcfg.cfg: the guarded buttons ask, and cancel sends
// nothing and stores nothing (the reset still clears its boxes); the
// unguarded ones do not ask. OK marks the file idle, so the next guarded
// button goes on without asking.
TEST_F(BoardFixture, BusyMarkerAsksAndCancelSendsNothing) {
  StartBoard(31);
  Build();
  ASSERT_EQ(writePrintCfgBusy(), 1);
  W<QDoubleSpinBox>("UVDistancedoubleSpinBox")->setValue(77);
  for (const char* name : {"spinBox_LOffset_Start", "spinBox_LOffset_End", "spinBox_ROffset_Start",
                           "spinBox_ROffset_End", "spinBox_UVOffset"})
    W<QSpinBox>(name)->setValue(9);

  answer = 0;
  const char* guarded[] = {"UVR2LOpenpushButton", "UVR2LClosepushButton", "UVL2ROpenpushButton",
                           "UVL2RClosepushButton", "UVDistancepushButton", "pushButton_4", "pushButton_5",
                           "pushButton_6", "pushButton_7", "pushButton_8", "pushButton_Reset"};
  for (const char* name : guarded) {
    boxes.clear();
    W<QPushButton>(name)->click();
    EXPECT_EQ(boxes, QStringList{"请确认机器没有进行列印作业"}) << name;
  }
  EXPECT_EQ(board->Frames().size(), 0u);
  EXPECT_EQ(CarDefBytes(0, 52), Bytes(52, 0));
  for (const char* name : {"spinBox_LOffset_Start", "spinBox_LOffset_End", "spinBox_ROffset_Start",
                           "spinBox_ROffset_End", "spinBox_UVOffset"})
    EXPECT_EQ(W<QSpinBox>(name)->value(), 0) << name;
  EXPECT_EQ(checkPrintCfgIdle(), 0);

  // Unguarded: no question on the busy marker.
  boxes.clear();
  W<QPushButton>("pushButton_16")->click();
  WaitForFrames(kCarMove, 1);
  EXPECT_TRUE(boxes.isEmpty());

  // OK: the marker goes idle, the command goes out, the next one asks not.
  answer = 1;
  W<QPushButton>("UVDistancepushButton")->click();
  EXPECT_EQ(boxes, QStringList{"请确认机器没有进行列印作业"});
  EXPECT_EQ(checkPrintCfgIdle(), 1);
  EXPECT_EQ(CarDefBytes(40, 2), (Bytes{77, 0}));
  boxes.clear();
  W<QPushButton>("pushButton_7")->click();
  EXPECT_TRUE(boxes.isEmpty());
  WaitForFrames(kCarReg, 2);
}

// The carriage configuration as a sub-mode 14 reply carries it: reply bytes
// 4-5 the sub-keys 237, 171 (the word 0xABED), then the 52 bytes from byte
// 6, then two more.
Bytes CarConfigReply(const Bytes& car52) {
  Bytes r = {0xED, 0xAB};
  r.insert(r.end(), car52.begin(), car52.end());
  r.insert(r.end(), {0, 0});
  return r;
}

// A carriage configuration: delay R to L open 0x9C40 at 36, the four offsets
// -300, 2, -3, 4 at 42-49 and the delay distance 55 at 50.
Bytes BoardCarConfig() {
  Bytes car(52, 0);
  car[36] = 0x40;
  car[37] = 0x9C;
  const Bytes offsets = {0xD4, 0xFE, 0x02, 0x00, 0xFD, 0xFF, 0x04, 0x00, 0x37, 0x00};
  std::copy(offsets.begin(), offsets.end(), car.begin() + 42);
  return car;
}

// Both read buttons: on an answer the board's configuration reaches
// CarDefConfig, m_CarConfig and the page copy and the boxes; only the base
// page's button says so. Without a board only the base page's says it
// failed; the stored values and the page copy stay, and the lamp page's
// boxes show the page copy.
TEST_F(BoardFixture, ReadButtonsFetchTheCarriageConfiguration) {
  struct Case {
    const char* button;
    bool boardThere;
    QStringList messages;
  };
  const Case cases[] = {
      {"UVReadDispushButton", true, {"读取成功"}},
      {"pushButton_9", true, {}},
      {"UVReadDispushButton", false, {"读取失败"}},
      {"pushButton_9", false, {}},
  };
  int k = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.boardThere ? " answered" : " no board"));
    ResetParameterFilesForTest();
    ResetSettingsForTest();
    const Bytes page = {0x0A, 0x00, 0x0B, 0x00, 0x0C, 0x00, 0x0D, 0x00, 0x0E, 0x00};
    {
      SetupRecordGuard guard;
      std::memcpy(PcAlignPara.m_CarConfig + 42, page.data(), page.size());
    }
    if (c.boardThere) {
      StartBoard(k++);
      board->SetUpdateParaReply(237 | 171 << 8, CarConfigReply(BoardCarConfig()));
    } else {
      if (board) board->Stop();
      UpdateIPAddr("127.47.250.25");
    }
    Build();
    W<QSpinBox>("spinBox_LOffset_Start")->setValue(99);
    W<QPushButton>(c.button)->click();
    EXPECT_EQ(boxes, c.messages);
    if (c.boardThere) {
      EXPECT_EQ(CarDefBytes(0, 52), BoardCarConfig());
      EXPECT_EQ(CurBytes(608, 52), BoardCarConfig());
      EXPECT_EQ(PageBytes(282, 52), BoardCarConfig());
      EXPECT_EQ(W<QDoubleSpinBox>("UVR2LOpendoubleSpinBox")->value(), -25536);
      EXPECT_EQ(W<QSpinBox>("spinBox_LOffset_Start")->value(), -300);
      EXPECT_EQ(W<QSpinBox>("spinBox_ROffset_Start")->value(), -3);
      EXPECT_EQ(W<QSpinBox>("spinBox_UVOffset")->value(), 55);
      const auto frames = Frames(7);
      ASSERT_FALSE(frames.empty());
      EXPECT_EQ(Slice(frames[0].head, 4, 4), (Bytes{237, 171, 3, 0}));
    } else {
      EXPECT_EQ(CarDefBytes(0, 52), Bytes(52, 0));
      EXPECT_EQ(PageBytes(324, 10), page);
      if (std::string(c.button) == "pushButton_9") {
        EXPECT_EQ(W<QSpinBox>("spinBox_LOffset_Start")->value(), 10);
        EXPECT_EQ(W<QSpinBox>("spinBox_UVOffset")->value(), 14);
      }
    }
  }
}

// A command that cannot go out (no board): the saves say "保存失败" and
// store nothing; blinks and moves stay silent.
TEST_F(BoardFixture, RefusedLinkStoresNothing) {
  struct Case {
    const char* button;
    const char* box;
    bool told;
  };
  const Case cases[] = {
      {"UVR2LOpenpushButton", "UVR2LOpendoubleSpinBox", true},
      {"UVDistancepushButton", "UVDistancedoubleSpinBox", true},
      {"pushButton_LOffset_Start", "spinBox_LOffset_Start", true},
      {"pushButton_UVOffset", "spinBox_UVOffset", true},
      {"pushButton_4", nullptr, true},
      {"pushButton_7", nullptr, false},
      {"pushButton_15", "spinBoxmove", false},
      {"pushButton_Reset", nullptr, false},
  };
  Build();
  for (const Case& c : cases) {
    boxes.clear();
    if (c.box) SetBox(W<QWidget>(c.box), 12);
    W<QPushButton>(c.button)->click();
    EXPECT_EQ(boxes, c.told ? QStringList{"保存失败"} : QStringList{}) << c.button;
  }
  EXPECT_EQ(CarDefBytes(0, 52), Bytes(52, 0));
  EXPECT_EQ(CurBytes(608, 52), Bytes(52, 0));
  EXPECT_EQ(PageBytes(282, 52), Bytes(52, 0));
}

// ./LumoraSetting.json as the UV mode combo leaves it.
QJsonObject SettingsFile() {
  QFile f("LumoraSetting.json");
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(f.readAll()).object();
}

// "模式2" writes "UVMode": 1 into "config" and sets the mode-2 flag; "模式1"
// writes 0 and clears it; every other key stays.
TEST_F(BoardFixture, UvModeIsKeptInTheSettingsFile) {
  testenv::WriteFile("LumoraSetting.json",
                     R"({"config": {"DPI": 300, "UVMode": 0, "extra": "x"}, "ipconfig": {"IP": "10.0.0.7", "Port": 9200}, "other": [1, 2]})");
  Build();
  auto* combo = W<QComboBox>("comboBox_UVMode");
  ASSERT_EQ(combo->currentIndex(), 0);

  combo->setCurrentIndex(1);
  QJsonObject file = SettingsFile();
  EXPECT_EQ(file["config"].toObject()["UVMode"].toInt(-1), 1);
  EXPECT_EQ(file["config"].toObject()["DPI"].toInt(), 300);
  EXPECT_EQ(file["config"].toObject()["extra"].toString(), "x");
  EXPECT_EQ(file["ipconfig"].toObject()["IP"].toString(), "10.0.0.7");
  EXPECT_EQ(file["ipconfig"].toObject()["Port"].toInt(), 9200);
  EXPECT_EQ(file["other"].toArray().size(), 2);
  EXPECT_EQ(gUVMode, 1u);
  EXPECT_EQ(gUVMode2Active, 1);

  combo->setCurrentIndex(0);
  EXPECT_EQ(SettingsFile()["config"].toObject()["UVMode"].toInt(-1), 0);
  EXPECT_EQ(gUVMode, 0u);
  EXPECT_EQ(gUVMode2Active, 0);
  EXPECT_TRUE(boxes.isEmpty());
}

// A missing file is created holding the mode; unparsable text is kept as
// the .bak file first; a file that cannot be written stays as it is (and is
// logged), while the mode in memory follows the combo in every case.
TEST_F(BoardFixture, UvModeFileEdgeCases) {
  Build();
  auto* combo = W<QComboBox>("comboBox_UVMode");

  std::filesystem::remove("LumoraSetting.json");
  combo->setCurrentIndex(1);
  EXPECT_EQ(SettingsFile()["config"].toObject()["UVMode"].toInt(-1), 1);

  const std::string junk = "{ not json";
  testenv::WriteFile("LumoraSetting.json", junk);
  combo->setCurrentIndex(0);
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json.bak"), junk);
  EXPECT_EQ(SettingsFile()["config"].toObject()["UVMode"].toInt(-1), 0);

  const std::string before = testenv::ReadFile("LumoraSetting.json");
  ASSERT_EQ(chmod("LumoraSetting.json", 0444), 0);
  combo->setCurrentIndex(1);
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"), before);
  EXPECT_EQ(gUVMode, 1u);
  EXPECT_EQ(gUVMode2Active, 1);
  EXPECT_NE(testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log").find("UVMode 1: LumoraSetting.json left"),
            std::string::npos);
  EXPECT_TRUE(boxes.isEmpty());
}

// A stored mode the combo does not offer leaves it without an item: the
// refresh's change to index -1 writes nothing and keeps the mode.
TEST_F(BoardFixture, UvModeWithoutAnItemChangesNothing) {
  const std::string text = R"({"config": {"UVMode": 5}})";
  testenv::WriteFile("LumoraSetting.json", text);
  {
    SetupRecordGuard guard;
    gUVMode = 5;
  }
  gUVMode2Active = 1;
  Build();
  EXPECT_EQ(W<QComboBox>("comboBox_UVMode")->currentIndex(), -1);
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"), text);
  EXPECT_EQ(gUVMode, 5u);
  EXPECT_EQ(gUVMode2Active, 1);
}

// The UV offset switch and the empty passes go into the live white-function
// block and its file at once.
TEST_F(BoardFixture, UvOffsetAndEmptyPassesReachTheWhiteFunctionFile) {
  Zorn_LoadWhiteFuncConfig();  // creates the file
  Build();
  W<QComboBox>("UVOffsetcomboBox")->setCurrentIndex(1);
  W<QSpinBox>("spinBox_EmptyPass")->setValue(7);
  QFile f(QString::fromStdString(testenv::TempDir() + "/Prnlog/WhiteFunc_XP_1H2H.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QJsonObject file = QJsonDocument::fromJson(f.readAll()).object();
  EXPECT_EQ(file["uvoffset"].toInt(), 1);
  EXPECT_EQ(file["emptypass"].toInt(), 7);
  EXPECT_EQ(SnapshotWhiteFunc().uvoffset, 1);
  EXPECT_EQ(SnapshotWhiteFunc().emptypass, 7);
  EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
}  // namespace setupboard
