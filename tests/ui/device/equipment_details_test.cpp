// The device information page: its form, the labels fed from the set-up
// records and the nozzle-masking file, and the board's answers end to end
// against the simulated board (127.0.214.25 to 127.0.217.25; nothing listens
// on 127.0.218.25, where the tests without a board send).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <memory>

#include "app/board_action.h"
#include "app/startup.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/device/equipment_details_form.h"
#include "ui/device/equipment_details_widget.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Labels filled only from the board's answers; the silent-board test expects each one still to
// read "--" when no answer arrives.
const char* const kBoardLabels[] = {"headTypeLabel",      "headCountLabel",     "printWidthLabel",
                                    "motorTypeLabel",     "mainBoardCpuLabel",  "mainBoardFPGALabel",
                                    "CarCpuLabel",        "carFPGALabel",       "ipAddressLabel",
                                    "paraVisionLabel"};
// Labels driven by the feature word; the all-zero and all-ones answers in the board test hide or
// show all four together. suportCleanSetLabel and suportWhiteInk are checked one by one elsewhere.
const char* const kFeatureLabels[] = {"suportHomeBackSpirtLabel", "suportPrintSpirt", "suportUVLabel",
                                      "suportCloseSpirt"};

// A missing label records a non-fatal failure naming it and yields an empty string, so the
// caller's comparison fails as well but the test keeps running.
QString ChildText(QWidget* page, const char* name) {
  auto* label = page->findChild<QLabel*>(name);
  if (!label) {
    ADD_FAILURE() << name;
    return {};
  }
  return label->text();
}

// A label that cannot be found counts as not shown, so an EXPECT_FALSE on a misspelt name still
// passes.
bool Shown(QWidget* page, const char* name) {
  auto* label = page->findChild<QLabel*>(name);
  return label && !label->isHidden();
}

// Debug lines starting "erro:" seen during a test.
QStringList g_errors;
// This handler only collects messages and does not forward anything to the previous handler, so
// nothing else sees messages while a test runs.
void CatchErrors(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (text.startsWith("erro:")) g_errors << text;
}

// The page-value record and the board's record written byte by byte at
// their offsets.
void PutPc(size_t at, std::initializer_list<uint8_t> bytes) {
  // The caller must keep at plus the byte count within the record's size, because memcpy does no
  // bounds check. Bytes land in the order given, so multi-byte values are passed low byte first.
  SetupRecordGuard guard;
  std::memcpy(reinterpret_cast<uint8_t*>(&PcAlignPara) + at, bytes.begin(), bytes.size());
}
// Same as PutPc, but into the board's record; it takes the same guard object for the copy.
void PutCur(size_t at, std::initializer_list<uint8_t> bytes) {
  SetupRecordGuard guard;
  std::memcpy(reinterpret_cast<uint8_t*>(&UI_CurSetting) + at, bytes.begin(), bytes.size());
}

// SetUp shortens both timings so that waits for absent replies end quickly, clears the settings
// and board-reply state, and loads the defaults for machine type 1. It then points the link at an
// address with no listener, so a test reaches a board only through Board().
class DevicePage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both scales are set back to 1.0 in TearDown, so later suites are not affected.
    ScaleLinkTimingForTests(0.01);
    ScaleSecondChannelTimingForTests(0.01);
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    LoadMachineTypeDefaults(&gMachineDefaults, 1);
    // No board listens here unless a test starts one.
    UpdateIPAddr("127.0.218.25");
    UpdateLocalIPAddr("127.0.0.1");
    g_errors.clear();
    // previous_ keeps the handler that was active before, so TearDown can put it back.
    previous_ = qInstallMessageHandler(CatchErrors);
  }
  void TearDown() override {
    qInstallMessageHandler(previous_);
    // sim_ is released before board_ because it was built from *board_.
    if (board_) board_->Stop();
    sim_.reset();
    board_.reset();
    ScaleSecondChannelTimingForTests(1.0);
    ScaleLinkTimingForTests(1.0);
  }
  // Starts a simulated board on the address built from k, points the link at it, and wraps it in a
  // second-channel simulation that the caller fills with answers. A failed Start is recorded, but
  // the reference is still returned. Calling this again replaces both objects.
  simboard::SecondChannelSim& Board(int k) {
    const std::string address = "127.0." + std::to_string(k) + ".25";
    board_ = std::make_unique<simboard::SimBoard>(address);
    EXPECT_TRUE(board_->Start()) << address;
    UpdateIPAddr(address.c_str());
    sim_ = std::make_unique<simboard::SecondChannelSim>(*board_);
    return *sim_;
  }

  std::unique_ptr<simboard::SimBoard> board_;
  std::unique_ptr<simboard::SecondChannelSim> sim_;
  QtMessageHandler previous_ = nullptr;
};

// ---------------------------------------------------------------------------
// Form

TEST(DevicePageForm, NamesTextsAndEmptyCells) {
  // setupUi keeps an object name that is already set; only the unnamed page below gets
  // "equipmentDetailsWidget".
  QWidget named;
  named.setObjectName("kept");
  Ui_equipmentDetailsWidget namedForm;
  namedForm.setupUi(&named);
  EXPECT_EQ(QString("kept"), named.objectName());

  QWidget page;
  Ui_equipmentDetailsWidget form;
  form.setupUi(&page);
  EXPECT_EQ(QString("equipmentDetailsWidget"), page.objectName());
  EXPECT_EQ(QString("Lumor "), page.windowTitle());
  EXPECT_EQ(QSize(850, 685), page.size());
  // Resources must be loaded before the window icon can yield a non-null pixmap.
  InitLumoraResources();
  EXPECT_FALSE(page.windowIcon().pixmap(50, 50).isNull());
  // Captions keep their blanks and their colons.
  EXPECT_EQ(QString("通信方式：    "), form.label_16->text());
  EXPECT_EQ(QString("驱动板编码：  "), form.label_11->text());
  EXPECT_EQ(QString("小车架构： "), form.label_13->text());
  EXPECT_EQ(QString("喷头个数:"), form.label_10->text());
  EXPECT_EQ(QString("主板FPAGA版本："), form.label_17->text());
  // Value labels sit beside their captions.
  EXPECT_EQ(form.carFPGALabel, form.gridLayout->itemAtPosition(3, 3)->widget());
  EXPECT_EQ(form.featherModelLabel, form.gridLayout_2->itemAtPosition(7, 3)->widget());
  EXPECT_EQ(form.suportCloseSpirt, form.gridLayout_3->itemAtPosition(5, 1)->widget());
  EXPECT_EQ(form.widget_2, form.gridLayout_6->itemAtPosition(4, 0)->widget());
  // The empty cells.
  EXPECT_EQ(nullptr, form.gridLayout_6->itemAtPosition(2, 0));
  for (int row : {1, 2, 4})
    for (int column : {0, 1}) EXPECT_EQ(nullptr, form.gridLayout_3->itemAtPosition(row, column)) << row;
  EXPECT_EQ(nullptr, form.gridLayout->itemAtPosition(7, 2));
  EXPECT_EQ(nullptr, form.gridLayout->itemAtPosition(7, 3));
  EXPECT_EQ(nullptr, form.gridLayout_2->itemAtPosition(7, 0));
  EXPECT_EQ(nullptr, form.gridLayout_2->itemAtPosition(7, 1));

  // A second translation pass puts "--" back into the value labels.
  form.headTypeLabel->setText("X600");
  form.retranslateUi(&page);
  EXPECT_EQ(QString("--"), form.headTypeLabel->text());
}

// The translator is installed only while the page is built, so captions are translated at
// construction. The window title and the "--" placeholders stay untranslated.
TEST(DevicePageForm, EnglishCaptionsAroundUntranslatedValues) {
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  qApp->installTranslator(&english);
  equipmentDetailsWidget page;
  qApp->removeTranslator(&english);
  EXPECT_EQ(QString("Lumor "), page.windowTitle());
  EXPECT_EQ(QString("communication mode:"), ChildText(&page, "label_16"));
  EXPECT_EQ(QString("Print Order："), ChildText(&page, "label_43"));
  EXPECT_EQ(QString("Parameter configuration"), ChildText(&page, "label_2"));
  EXPECT_EQ(QString("Support headSpirt"), ChildText(&page, "suportCloseSpirt"));
  EXPECT_EQ(QString("--"), ChildText(&page, "headTypeLabel"));
}

// ---------------------------------------------------------------------------
// Before any refresh, and with no board

TEST_F(DevicePage, BeforeARefreshEveryValueIsADashAndNoFeatureShows) {
  // Counts labels whose names end in "Label", except the feature labels and stepCalibLabel; at
  // least 30 such labels must read "--" before any refresh.
  equipmentDetailsWidget page;
  int values = 0;
  for (QLabel* label : page.findChildren<QLabel*>())
    if (label->objectName().endsWith("Label") && !label->objectName().startsWith("suport") &&
        label->objectName() != "stepCalibLabel") {
      EXPECT_EQ(QString("--"), label->text()) << label->objectName().toStdString();
      ++values;
    }
  EXPECT_GE(values, 30);
  for (const char* name : {"suportCleanSetLabel", "suportUVLabel", "suportCloseSpirt", "suportHomeBackSpirtLabel",
                           "suportPrintSpirt", "suportWhiteInk"})
    EXPECT_FALSE(Shown(&page, name)) << name;
}

// what names a case for the failure message; set writes the state that refresh will read; label
// and want give the label to check and the text it should show.
struct RecordCase {
  const char* what;
  std::function<void()> set;
  const char* label;
  QString want;
};

// Feather model comes from byte 19: 0x40 and 0x80 give modes 1 and 2, while 0xC2 shows the same
// text as 0. That same byte 0xC2 also sets featherLabel. For ink order, changing only the last
// byte of 21..24 to 0x45 sends the whole label to the fallback order KCMYYMCK.
TEST_F(DevicePage, RecordFieldsByOffset) {
  // Steps: after the two 9s at 122 and 123, four little-endian words 100, 200, 0x012C = 300 and
  // 0x0190 = 400 feed 2, 3, 4 and 6 PASS. Horizontal: the words 10, 20, 30 at 218 show as H1H2,
  // H1H4 and H1H3 in that order; 0xFB 0xFF is -5 as a signed word. Vertical: the first column uses
  // the signed bytes at 334 (0xFF is -1), and the second uses the words at 250 (0xFE 0xFF is -2).
  const RecordCase cases[] = {
      {"direction 10", [] { PutPc(12, {10}); }, "dirLabel", "右往左"},
      {"direction 20", [] { PutPc(12, {20}); }, "dirLabel", "左往右"},
      {"direction 0", [] { PutPc(12, {0}); }, "dirLabel", "双向"},
      {"speed 5", [] { PutPc(13, {5}); }, "speedLabel", "低速"},
      {"head 0", [] { PutPc(16, {0}); }, "headLabel", "双头"},
      {"head 1", [] { PutPc(16, {1}); }, "headLabel", "左头"},
      {"head 2", [] { PutPc(16, {2}); }, "headLabel", "右头"},
      {"feather 0", [] { PutPc(19, {0x00}); }, "featherModelLabel", "默认"},
      {"feather 1", [] { PutPc(19, {0x40}); }, "featherModelLabel", "模式1"},
      {"feather 2", [] { PutPc(19, {0x80}); }, "featherModelLabel", "模式2"},
      {"feather 3", [] { PutPc(19, {0xC2}); }, "featherModelLabel", "默认"},
      {"feather strength", [] { PutPc(19, {0xC2}); }, "featherLabel", "低"},
      {"paper 0x23", [] { PutPc(35, {0x23}); }, "paperTpyeLabel", "车贴"},
      {"print mode", [] { PutPc(36, {0xC0}); }, "printModelLabel", "高增量模式"},
      {"steps", [] { PutPc(122, {9, 9, 100, 0, 200, 0, 0x2C, 0x01, 0x90, 0x01}); }, "stepValueLabel",
       "2PASS:<100>\t3PASS:<200>\n4PASS:<300>\t6PASS:<400>"},
      {"horizontal", [] { PutPc(218, {10, 0, 20, 0, 30, 0}); }, "horizDisLabel",
       "H1H2:<10> \nH1H3:<30> \nH1H4:<20>"},
      {"horizontal -5", [] { PutPc(218, {0xFB, 0xFF}); }, "horizDisLabel", "H1H2:<-5> \nH1H3:<0> \nH1H4:<0>"},
      {"vertical", [] { PutPc(250, {1, 0, 0xFE, 0xFF, 3, 0}), PutPc(334, {0xFF, 2, 3}); }, "verticalDisLabel",
       "H1H2:<-1>\t<1> \nH1H3:<2>\t<-2> \nH1H4:<3>\t<3>"},
      {"ink order", [] { PutPc(21, {0x11, 0x22, 0x33, 0x44}); }, "inkOrderLAabel", "KKCCMMYY"},
      {"bad ink order", [] { PutPc(21, {0x11, 0x22, 0x33, 0x45}); }, "inkOrderLAabel", "KCMYYMCK"},
      {"bidirectional", [] { PutPc(0, {27}); }, "twoWayLabel", "27"},
      {"voltage adjust", [] { PutPc(28, {0x34, 0x12}); }, "voltageAdjustLabel", "4660"},
      {"voltage User",
       [] {
         // Byte 33 holds 'U'. The parameter version at 134 is 0x0153 = 339, and together with
         // board print mode 1 it lets the name "User" show.
         PutPc(32, {0x00, 'U'});
         PutCur(134, {0x53, 0x01});  // 339
         gBoardPrintMode = 1;
       },
       "voltageTypeLabel", "User"},
      {"wave table not formal", [] { PutCur(492, {0x40}); }, "waveFormLabel", "未激活"},
      {"parameter table formal", [] { PutCur(492, {0x20}); }, "pareFormLabel", "已激活"},
      {"communication", [] {}, "communicationModeLabel", "NET"},
      {"carriage architecture", [] {}, "vehicleStructureParametersLabel", "1101"},
      {"identity", [] { Zorn_SetBoardIdentity('H', 'S'); }, "idInfoLabel", "HS"},
      {"driver code",
       [] {
         SetupRecordGuard guard;
         // Copying 5 bytes takes the four characters and the terminating zero; the label joins the
         // carriage code and the main code with "-".
         std::memcpy(gCarCodeText, "N042", 5);
         std::memcpy(gMainCodeText, "Q317", 5);
       },
       "dirverCodeLabel", "N042-Q317"},
  };
  equipmentDetailsWidget page;
  // Before each case, settings and board reply are reset and the defaults reloaded, so only that
  // case's writes differ. The page is reused across cases, however, and labels it does not rewrite
  // keep their earlier text.
  for (const RecordCase& c : cases) {
    ResetSettingsForTest();
    ResetBoardReplyForTest();
    LoadMachineTypeDefaults(&gMachineDefaults, 1);
    c.set();
    page.refresh();
    EXPECT_EQ(c.want, ChildText(&page, c.label)) << c.what;
  }
}

TEST_F(DevicePage, ValuesWithoutANameKeepTheLabel) {
  equipmentDetailsWidget page;
  PutPc(13, {6});     // no speed name
  PutPc(16, {3});     // no head choice
  PutPc(35, {0x07});  // no paper name
  PutPc(32, {0x00, 'U'});
  // 0x0152 is 338, a version whose list lacks 'U', so no name is found for the voltage type.
  PutCur(134, {0x52, 0x01});  // parameter version 338: only "B" and "C" are listed
  gBoardPrintMode = 1;
  page.refresh();
  for (const char* label : {"speedLabel", "headLabel", "paperTpyeLabel", "voltageTypeLabel"})
    EXPECT_EQ(QString("--"), ChildText(&page, label)) << label;
  PutCur(134, {0x53, 0x01});
  page.refresh();
  EXPECT_EQ(QString("User"), ChildText(&page, "voltageTypeLabel"));
  // A value with no name leaves the label untouched rather than resetting it to "--", so the text
  // from the 339 refresh survives.
  PutCur(134, {0x52, 0x01});
  page.refresh();
  EXPECT_EQ(QString("User"), ChildText(&page, "voltageTypeLabel"));  // kept from before
}

TEST_F(DevicePage, NozzleMaskingFromTheCheckedFile) {
  equipmentDetailsWidget page;
  page.refresh();
  EXPECT_EQ(QString("--"), ChildText(&page, "ShielNoizzeLabel"));  // no file

  Bytes record(kMakeupRecordSize, 0);
  // Offset 16384 is 8 × 2048, where the test's comment places the end of the mask rows. The 1s
  // written there must not count as masked nozzles.
  for (size_t i = 16384; i < 16384 + 23; ++i) record[i] = 1;  // a 1 only after the mask rows
  // Zorn_WriteCheckedFile returns 1 on success.
  ASSERT_EQ(1, Zorn_WriteCheckedFile(kMakeupFile, record.data(), static_cast<uint32_t>(record.size())));
  page.refresh();
  EXPECT_EQ(QString("无"), ChildText(&page, "ShielNoizzeLabel"));

  // Mask rows are 2048 bytes apart, so 5 * 2048 + 17 is nozzle 17 of the sixth row.
  record[5 * 2048 + 17] = 1;  // one nozzle of the sixth mask row
  ASSERT_EQ(1, Zorn_WriteCheckedFile(kMakeupFile, record.data(), static_cast<uint32_t>(record.size())));
  page.refresh();
  EXPECT_EQ(QString("有"), ChildText(&page, "ShielNoizzeLabel"));
  EXPECT_TRUE(page.hasMaskedNozzles());

  // A record whose sum does not match leaves the label as it was.
  record[5 * 2048 + 17] = 0;
  ASSERT_EQ(1, Zorn_WriteCheckedFile(kMakeupFile, record.data(), static_cast<uint32_t>(record.size())));
  std::string bytes = testenv::ReadFile(testenv::TempDir() + "/Prnlog/MakeupFileDual_Four.cfg");
  ASSERT_EQ(kMakeupRecordSize, bytes.size());
  // The nozzle was cleared before this write, so a file that read correctly would turn the label
  // to "无". XOR with 0x5A changes the last byte, which breaks the sum; readMakeupFile then fails,
  // and the label keeping "有" shows that the bad file was ignored.
  bytes[bytes.size() - 1] ^= 0x5A;
  testenv::WriteFile(testenv::TempDir() + "/Prnlog/MakeupFileDual_Four.cfg", bytes);
  EXPECT_FALSE(page.readMakeupFile());
  page.refresh();
  EXPECT_EQ(QString("有"), ChildText(&page, "ShielNoizzeLabel"));
}

// ---------------------------------------------------------------------------
// The board's answers

// A board-information block: 33 little-endian words.
Bytes InfoBlock(std::initializer_list<std::pair<int, uint16_t>> words) {
  // 33 words take 66 bytes, with word i at bytes 2i and 2i+1 in little-endian order; words not
  // listed stay zero.
  Bytes block(66, 0);
  for (const auto& [index, value] : words) PutLe16(block.data() + 2 * index, value);
  return block;
}
// The two feature words as the answer carries them from payload byte 6.
Bytes FeatureAnswer(uint32_t value) {
  // Bytes 0 and 1 are zero. The high 16 bits come before the low 16 bits, each half in
  // little-endian order; 0x0000B008, for example, becomes 0, 0, 0x00, 0x00, 0x08, 0xB0.
  return {0, 0, static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value),
          static_cast<uint8_t>(value >> 8)};
}

TEST_F(DevicePage, BoardAnswersFillTheBoardLabels) {
  simboard::SecondChannelSim& sim = Board(214);
  // Item 109 answered 1 makes suportCleanSetLabel show.
  sim.SetParaItem(109, {1, 0, 0, 0});
  // Words 9–11, 12–14 and 17–19 make the three version texts, with 'B', 'C' and 'D' as letters.
  // The car FPGA text ends in 7 from word 32, not 9 from word 22. Words 24–27 are the address
  // octets, word 29 is the parameter version 338, word 6 = 1 gives the motor name, and head type
  // 11 shows "UNKNOW".
  sim.SetSubData(46, InfoBlock({{0, 11}, {1, 2}, {3, 1800}, {6, 1}, {9, 2}, {10, 'B'}, {11, 5},
                                {12, 3}, {13, 'C'}, {14, 9}, {17, 4}, {18, 'D'}, {19, 0},
                                {20, 1}, {21, 65}, {22, 9}, {32, 7}, {24, 192}, {25, 168}, {26, 1}, {27, 10},
                                {29, 338}}));
  sim.SetSubData(0, FeatureAnswer(0b1011000000001000u));
  equipmentDetailsWidget page;
  page.refresh();
  EXPECT_EQ(QString("UNKNOW"), ChildText(&page, "headTypeLabel"));
  EXPECT_EQ(QString("2"), ChildText(&page, "headCountLabel"));
  EXPECT_EQ(QString("1800"), ChildText(&page, "printWidthLabel"));
  EXPECT_EQ(QString("伺服电机"), ChildText(&page, "motorTypeLabel"));
  EXPECT_EQ(QString("2B5"), ChildText(&page, "mainBoardCpuLabel"));
  EXPECT_EQ(QString("3C9"), ChildText(&page, "mainBoardFPGALabel"));
  EXPECT_EQ(QString("4D0"), ChildText(&page, "CarCpuLabel"));
  EXPECT_EQ(QString("1A7"), ChildText(&page, "carFPGALabel"));
  EXPECT_EQ(QString("192.168.1.10"), ChildText(&page, "ipAddressLabel"));
  EXPECT_EQ(QString("338"), ChildText(&page, "paraVisionLabel"));
  EXPECT_TRUE(Shown(&page, "suportCleanSetLabel"));
  EXPECT_TRUE(Shown(&page, "suportCloseSpirt"));
  EXPECT_TRUE(Shown(&page, "suportUVLabel"));
  EXPECT_TRUE(Shown(&page, "suportPrintSpirt"));
  EXPECT_FALSE(Shown(&page, "suportHomeBackSpirtLabel"));
  EXPECT_FALSE(Shown(&page, "suportWhiteInk"));
  EXPECT_TRUE(g_errors.isEmpty()) << g_errors.join(";").toStdString();

  // Item 109, query 46 and query 0, in that order, once each.
  std::vector<std::pair<uint8_t, uint16_t>> asked;
  for (const simboard::Frame& f : board_->Frames())
    asked.emplace_back(f.code(), f.code() == 198 ? GetLe16(f.head.data() + 6) : 0);
  EXPECT_EQ((std::vector<std::pair<uint8_t, uint16_t>>{{161, 0}, {198, 46}, {198, 0}}), asked);

  // Head type 12 keeps the name; thirteen "1" digits show three features;
  // item 109 answered 0 hides its label.
  sim.SetParaItem(109, {0, 0, 0, 0});
  // Only word 0 is set, so every other board word is zero on this refresh.
  sim.SetSubData(46, InfoBlock({{0, 12}}));
  sim.SetSubData(0, FeatureAnswer(0x1FFF));
  page.refresh();
  EXPECT_EQ(QString("UNKNOW"), ChildText(&page, "headTypeLabel"));
  EXPECT_FALSE(Shown(&page, "suportCleanSetLabel"));
  EXPECT_FALSE(Shown(&page, "suportHomeBackSpirtLabel"));
  EXPECT_TRUE(Shown(&page, "suportPrintSpirt"));
  EXPECT_TRUE(Shown(&page, "suportUVLabel"));
  EXPECT_TRUE(Shown(&page, "suportCloseSpirt"));

  sim.SetSubData(0, FeatureAnswer(0));
  // Called directly to re-read the feature answer, so the all-zero and all-ones cases need no full
  // refresh.
  page.showFeatureBits();
  for (const char* name : kFeatureLabels) EXPECT_FALSE(Shown(&page, name)) << name;
  sim.SetSubData(0, FeatureAnswer(0xFFFFFFFFu));
  page.showFeatureBits();
  for (const char* name : kFeatureLabels) EXPECT_TRUE(Shown(&page, name)) << name;
}

TEST_F(DevicePage, SilentBoardLeavesTheBoardLabelsWhileTheWindowRuns) {
  // A scale of 0.1 instead of 0.01 makes each silent reply's wait long enough for the 1 ms timer
  // to fire during it.
  ScaleSecondChannelTimingForTests(0.1);  // replies long enough awaited for timers to fire
  Board(215);
  board_->Script({198}, simboard::Reply::Silent(), -1);
  board_->Script({161}, simboard::Reply::Silent(), -1);
  PutPc(12, {10});
  equipmentDetailsWidget page;
  int ticksWhileAsking = 0;
  QTimer timer;
  // Counts ticks that arrive while a board action is running; at least one proves the event loop
  // kept turning during refresh.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (BoardActionRunning()) ++ticksWhileAsking;
  });
  timer.start(1);
  page.refresh();
  timer.stop();
  EXPECT_GE(ticksWhileAsking, 1);  // the GUI thread kept running its timers
  for (const char* name : kBoardLabels) EXPECT_EQ(QString("--"), ChildText(&page, name)) << name;
  for (const char* name : kFeatureLabels) EXPECT_FALSE(Shown(&page, name)) << name;
  EXPECT_FALSE(Shown(&page, "suportCleanSetLabel"));
  // Fields from the set-up record are still filled when the board stays silent; only the board-fed
  // labels keep "--".
  EXPECT_EQ(QString("右往左"), ChildText(&page, "dirLabel"));
  // Exactly two "erro: 0" debug lines are logged, one per unanswered request.
  EXPECT_EQ((QStringList{"erro: 0", "erro: 0"}), g_errors);
}

TEST_F(DevicePage, ARefreshDuringARefreshAsksTheBoardNothing) {
  ScaleSecondChannelTimingForTests(0.1);
  simboard::SecondChannelSim& sim = Board(216);
  sim.SetSubData(46, InfoBlock({{0, 3}}));
  // Delaying the first item-109 reply by 100 ms keeps the first refresh waiting long enough for
  // the zero-delay timer below to fire inside it.
  board_->Script({161}, simboard::Reply::Late(std::chrono::milliseconds(100)), 1);
  equipmentDetailsWidget page;
  bool nested = false;
  QTimer::singleShot(0, [&] {
    nested = BoardActionRunning();
    page.refresh();  // refused while the first one asks
  });
  page.refresh();
  EXPECT_TRUE(nested);
  // One 161 frame shows that the nested refresh sent nothing; the two 198 frames are queries 46
  // and 0 of the first refresh. Head type 3 is displayed as "X600".
  EXPECT_EQ(1u, board_->CountFrames(161));
  EXPECT_EQ(2u, board_->CountFrames(198));
  EXPECT_EQ(QString("X600"), ChildText(&page, "headTypeLabel"));
}

TEST_F(DevicePage, APageDestroyedWhileTheBoardAnswersReceivesNothing) {
  ScaleSecondChannelTimingForTests(0.1);
  simboard::SecondChannelSim& sim = Board(217);
  sim.SetSubData(46, InfoBlock({{0, 3}}));
  board_->Script({161}, simboard::Reply::Late(std::chrono::milliseconds(100)), 1);
  QPointer<equipmentDetailsWidget> page = new equipmentDetailsWidget;
  // The page is deleted from inside the delayed reply's wait; the QPointer then reads null, and no
  // board action may still be running afterwards.
  QTimer::singleShot(0, [&] { delete page.data(); });
  page->refresh();
  EXPECT_TRUE(page.isNull());
  EXPECT_FALSE(BoardActionRunning());
}

}  // namespace
