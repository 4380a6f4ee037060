// The parameter file (*.pfg) of the settings dialog: the export against
// bytes laid out from the file layout, and the import end to end against
// the simulated board (what it asks, applies, sends and shows).
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStackedWidget>

#include "engine/settings/print_cfg_file.h"
#include "tests/ui/setup/files/files_fixture.h"

namespace filestest {
namespace {

constexpr uint8_t kUpdatePara = 7;  // wire code of UPDATE_PARA

class PfgFiles : public FilesFixture {
 public:
  // Distinct values in every block the file carries; the voltage set-up's
  // type byte is 'E', so the file holds the page record as it is.
  static void FillRecords() {
    SetupRecordGuard guard;
    auto* page = reinterpret_cast<uint8_t*>(&PcAlignPara);
    for (size_t i = 0; i < sizeof PcAlignPara; ++i) page[i] = static_cast<uint8_t>(i * 7 + 3);
    page[33] = 'E';
    auto* settings = reinterpret_cast<uint8_t*>(&g_SettingsBlock);
    for (size_t i = 60; i < sizeof g_SettingsBlock; ++i) settings[i] = static_cast<uint8_t>(i * 5);
    g_SettingsBlock.Port = 9100;
    g_SettingsBlock.UVMode = 0;
    g_WhiteFunc.uvoffset = 1;
    for (size_t i = 0; i < kCarDefConfigSize; ++i) CarDefConfig[i] = static_cast<uint8_t>(200 - i);
    auto* cur = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    for (size_t at : {110, 112, 114, 118, 120}) {
      cur[at] = static_cast<uint8_t>(at);
      cur[at + 1] = static_cast<uint8_t>(at / 2);
    }
  }
  // The file as its layout gives it, from the records now in memory.
  static Bytes ExpectedFile() {
    Bytes b(4328, 0);
    PutWords(b, 4, kSigA);
    SetupRecordGuard guard;
    std::memcpy(&b[20], &PcAlignPara, 2048);
    std::memcpy(&b[2068], &g_SettingsBlock, 1024);
    std::memcpy(&b[3092], &g_WhiteFunc, 1104);
    std::memcpy(&b[4196], CarDefConfig, 52);
    const auto* cur = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
    size_t at = 4248;
    for (size_t from : {110, 112, 114, 118, 120}) {
      b[at++] = cur[from];
      b[at++] = cur[from + 1];
    }
    PutWords(b, 4312, kSigB);
    Put16(b, 0, RefSum(b.data(), 4324, 0xABCC));
    return b;
  }
  // Writes a parameter file with the records as they are now and puts
  // them back to their start afterwards, keeping the file's bytes.
  Bytes ExportAndForget(const std::string& name) {
    PickFile(QString::fromStdString(name));
    Click("exportcfgpushButton");
    EXPECT_EQ(0u, driver->Pending());
    const Bytes file = ReadBytes(name);
    ResetSettingsForTest();
    ResetParameterFilesForTest();
    return file;
  }
  void Import(const std::string& name, const char* button = "importcfgpushButton") {
    PickFile(QString::fromStdString(name));
    Click(button);
    EXPECT_EQ(0u, driver->Pending());
  }
};

TEST_F(PfgFiles, ExportWritesTheLayoutOnlyForPfgNames) {
  Build();
  FillRecords();
  testenv::WriteFile(Path("afile"), "x");  // a "folder" that is a file
  struct Case {
    const char* name;
    bool written;
    QStringList messages;
  } cases[] = {
      {"cfg.PFG", true, {}},
      {"cfg.txt", false, {}},
      {"afile/cfg.pfg", false, {"保存失败"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    PickFile(c.name);
    Click(c.name[0] == 'c' ? "exportcfgpushButton" : "exportcfgpushButton_2");
    EXPECT_EQ(0u, driver->Pending());
    EXPECT_EQ(c.messages, boxes);
    EXPECT_EQ(c.written, QFile::exists(QString::fromStdString(Path(c.name))));
    if (c.written) {
      const Bytes file = ReadBytes(c.name);
      ASSERT_EQ(4328u, file.size());
      EXPECT_TRUE(ExpectedFile() == file);
      EXPECT_EQ(0, Le16(file, 4258)) << "format word";
    }
  }
  EXPECT_EQ((QStringList{"保存PFG文件", "保存PFG文件", "保存PFG文件"}), dialogCaptions);
  EXPECT_EQ((QStringList{"PFG File(*.pfg)", "PFG File(*.pfg)", "PFG File(*.pfg)"}), dialogFilters);
}

TEST_F(PfgFiles, ImportOfItsOwnExportAppliesSendsAndSaysNothing) {
  StartBoard(1);
  Build();
  FillRecords();
  struct PcAlignPara page;
  {
    SetupRecordGuard guard;
    page = PcAlignPara;
  }
  ExportAndForget("own.pfg");
  Import("own.pfg");
  EXPECT_EQ(QStringList{"确定保存？"}, boxes);
  EXPECT_EQ((QStringList{"保存PFG文件", "打开PFG文件"}), dialogCaptions);
  {
    SetupRecordGuard guard;
    EXPECT_EQ(9100u, g_SettingsBlock.Port);
    EXPECT_EQ(1, g_WhiteFuncTemp.uvoffset);
    EXPECT_EQ(200, CarDefConfig[0]);
    EXPECT_EQ(0, std::memcmp(page.ChanAlign, PcAlignPara.ChanAlign, sizeof page.ChanAlign)) << "channel alignment";
  }
  EXPECT_GE(board->CountFrames(kUpdatePara), 1u) << "head parameters sent";
  EXPECT_EQ(dlg->findChild<QStackedWidget*>("stackedWidget")->currentWidget(), W<QWidget>("stackedWidgetPage1"));
}

TEST_F(PfgFiles, ForeignOrRefusedFilesApplyAndSendNothing) {
  StartBoard(2);
  Build();
  FillRecords();
  Bytes file = ExportAndForget("own.pfg");
  Bytes foreign(4328, 0);
  WriteBytes("foreign.pfg", foreign);
  file[20 + 100] ^= 0x01;  // one byte of the page record: the sum no longer matches
  WriteBytes("changed.pfg", file);
  struct Case {
    const char* name;
    QStringList messages;
  } cases[] = {
      {"foreign.pfg", {"配置文件读取失败!"}},
      {"changed.pfg", {"配置文件校验和不符，确定导入？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    answers = {0};  // the question, if any, declined
    Import(c.name, "importcfgpushButton_2");
    EXPECT_EQ(c.messages, boxes);
    SetupRecordGuard guard;
    EXPECT_EQ(0u, g_SettingsBlock.Port) << "nothing applied";
    EXPECT_EQ(0, CarDefConfig[0]);
  }
  WaitForIdleLink();
  EXPECT_TRUE(board->Frames().empty());
}

TEST_F(PfgFiles, ModeTwoFileWritesTheModeSendsTheOffsetsAndShowsTheLampPage) {
  StartBoard(3);
  Build();
  FillRecords();
  {
    SetupRecordGuard guard;
    g_SettingsBlock.UVMode = 1;
    uint8_t* car = PcAlignPara.m_CarConfig;
    std::memset(car, 0, sizeof PcAlignPara.m_CarConfig);  // the other registers as the board holds them
    const int16_t values[5] = {-300, 25, -7, 40, 12};  // offsets 42, 44, 46, 48; delay distance 50
    for (int i = 0; i < 5; ++i) PutLe16(car + 42 + 2 * i, static_cast<uint16_t>(values[i]));
  }
  ExportAndForget("mode2.pfg");
  Import("mode2.pfg");
  EXPECT_EQ(QStringList{"确定保存？"}, boxes);
  EXPECT_EQ(1, gUVMode2Active);
  QFile json(QString::fromStdString(Path("LumoraSetting.json")));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  EXPECT_EQ(1, QJsonDocument::fromJson(json.readAll()).object()["config"].toObject()["UVMode"].toInt(-1));
  // The registers that differ from the board's, then the five lamp slots
  // of the mode with the values the refresh put into their boxes: each
  // register twice.
  const std::vector<Key> expected = {{0x800, 0xF000, 12}, {0x800, 0xF000, 12}, {0x1000, 1, 0xFED4},
                                     {0x1000, 1, 0xFED4}, {0x1000, 2, 25},     {0x1000, 2, 25},
                                     {0x1000, 3, 0xFFF9}, {0x1000, 3, 0xFFF9}, {0x1000, 4, 40},
                                     {0x1000, 4, 40}};
  // Each command goes out on a link of its own: wait until the board took
  // all of them, not only until no link is open at this moment.
  WaitForFrames(11, expected.size());
  EXPECT_EQ(expected, LampKeys());
  EXPECT_EQ(dlg->findChild<QStackedWidget*>("stackedWidget")->currentWidget(), W<QWidget>("page_5"));
}

TEST_F(PfgFiles, BusyMarkerAsksInEachBaseLampSlotUntilOneIsConfirmed) {
  StartBoard(4);
  Build();
  FillRecords();
  for (int i = 0; i < 5; ++i) PutLe16(CarDefConfig + 32 + 2 * i, static_cast<uint16_t>(10 * (i + 1)));
  ExportAndForget("mode1.pfg");
  ASSERT_EQ(1, writePrintCfgBusy());
  // Import confirmed; right-to-left open and left-to-right open refused;
  // right-to-left close confirmed, which marks the printer idle.
  answers = {1, 0, 0, 1};
  Import("mode1.pfg");
  const QString busy = "请确认机器没有进行列印作业";
  EXPECT_EQ((QStringList{"确定保存？", busy, busy, busy}), boxes);
  EXPECT_EQ(1, checkPrintCfgIdle());
  EXPECT_EQ(0, gUVMode2Active);
  // CarDefConfig: L2R open 32, L2R close 34, R2L open 36, R2L close 38, distance 40.
  WaitForFrames(11, 3);
  EXPECT_EQ((std::vector<Key>{{0x200, 0x4000, 40}, {0x200, 0x8000, 20}, {0x200, 0xA000, 50}}), LampKeys());
  EXPECT_EQ(dlg->findChild<QStackedWidget*>("stackedWidget")->currentWidget(), W<QWidget>("stackedWidgetPage1"));
}

TEST_F(PfgFiles, RefusedHeadParametersEndWithFailureAndStayUnsaved) {
  StartBoard(5);
  Build();
  FillRecords();
  {
    SetupRecordGuard guard;
    PcAlignPara.twoheadoffset0 = 321;
  }
  ExportAndForget("head.pfg");
  board->Script({kUpdatePara}, simboard::Reply::Refuse(2), 1);
  Import("head.pfg");
  EXPECT_EQ((QStringList{"确定保存？", "保存失败"}), boxes);
  SetupRecordGuard guard;
  EXPECT_EQ(321, UI_CurSetting.twoheadoffset[0]);
  EXPECT_EQ(0, UI_BakSetting.twoheadoffset[0]) << "a refused group is not marked saved";
}

TEST_F(PfgFiles, WithoutABoardTheImportSaysSoOnceAndTheLampSlotsStayQuiet) {
  Build();
  FillRecords();
  ExportAndForget("quiet.pfg");
  Import("quiet.pfg");
  // Every send failed, the five lamp slots' among them: one box in all.
  EXPECT_EQ((QStringList{"确定保存？", "保存失败"}), boxes);
  EXPECT_EQ(nullptr, gLampSendFailures);
  // Pressed by the operator, a lamp slot reports its own failure again.
  ClearBoxes();
  Click("UVDistancepushButton");
  EXPECT_EQ(QStringList{"保存失败"}, boxes);
}

TEST_F(PfgFiles, ForwardersRunTheLampPageButtons) {
  Build();
  FillRecords();
  PickFile("fwd.pfg");
  dlg->ExportParaFile();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(Path("fwd.pfg"))));
  PickFile("");
  dlg->ImportParaFile();
  EXPECT_EQ(0u, driver->Pending());
  EXPECT_EQ((QStringList{"保存PFG文件", "打开PFG文件"}), dialogCaptions);
  EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
}  // namespace filestest
