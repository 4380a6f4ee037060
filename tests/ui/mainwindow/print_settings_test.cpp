// The print-settings panel: the constructor's layout, the status banner,
// the values shown and their mirror, each edit against the page record's
// bytes, the save-button rule, the speed change, the save on the simulated
// board and the settings-file rewrite of the two check boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

namespace {

// Byte offsets of the page record the panel edits.
constexpr size_t kPageDir = 12, kPageSpeed = 13, kPageD4c = 16, kPageColors = 18, kPageChantable = 19,
                 kPageRev0 = 35;

uint8_t PageByte(size_t at) {
  // Reads one raw byte of PcAlignPara at a kPage offset while a SetupRecordGuard is alive, as
  // every access to the records in this file does, so tests can check single fields the panel's
  // handlers pack into bits.
  SetupRecordGuard guard;
  return reinterpret_cast<const uint8_t*>(&PcAlignPara)[at];
}
void SetPageByte(size_t at, uint8_t value) {
  // Lets a test put a known byte in place before an edit, so the expected result shows which bits
  // the handler touched and which it kept.
  SetupRecordGuard guard;
  reinterpret_cast<uint8_t*>(&PcAlignPara)[at] = value;
}

// Fixture shared by every test here: it resets the settings globals, captures message boxes and
// owns the window and any simulated board for the test's life.
class PrintSettings : public ::testing::Test {
 protected:
  // Each reset runs before any window is built, so a test starts from default records, default
  // white-function values and no recorded pushes.
  void SetUp() override {
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
    ResetSettingsChangesForTest();
    ResetPrintSetupOnceForTests();
    // The identity is saved here and put back in TearDown, because several tests change it and it
    // would otherwise carry into later tests.
    tagBefore_ = Zorn_GetBoardTag();  // the banner tests set the board's identity
    subTagBefore_ = Zorn_GetBoardSubTag();
    Zorn_LoadWhiteFuncConfig();  // start-up creates the white-function file
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    // Every message the code shows is appended to boxes in order and answered with boxAnswer, 1
    // unless a test sets 0; a non-empty title fails the test.
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      EXPECT_TRUE(title.isEmpty()) << title.toStdString();
      return boxAnswer;
    });
    // Pushes made while resetting are dropped so a test sees only the ones its own actions cause.
    MainDialog::instance()->clearPushesForTests();
  }
  void TearDown() override {
    // The window is closed and destroyed while the message hook is still installed; the hook is
    // removed only after.
    if (window) {
      window->close();
      window.reset();
    }
    SetMessageBoxHookForTests(nullptr);
    // Undoes the shortened link timing that BoardAt sets, even for tests that never started a
    // board.
    ScaleLinkTimingForTests(1.0);
    Zorn_SetBoardIdentity(tagBefore_, subTagBefore_);
  }
  MainDlg& Build() {
    // Each call replaces the previous window, so the window built last is the one Child searches.
    window = std::make_unique<MainDlg>();
    return *window;
  }
  template <typename T>
  T* Child(const char* name) {
    // The settings dialog, a page of the window, has widgets of the same
    // names (spinBoxmove); the window's own are meant here.
    return testgui::NamedChildOutside<T, SetupDlg>(window.get(), name);
  }
  // Chooses an item so that its handler runs even when the box showed it.
  void Pick(const char* name, int index) {
    // Moving to -1 with signals blocked makes the later setCurrentIndex a real change: a box
    // already on 1, picked again at 1, still emits and runs its handler once.
    QComboBox* box = Child<QComboBox>(name);
    box->blockSignals(true);
    box->setCurrentIndex(-1);
    box->blockSignals(false);
    box->setCurrentIndex(index);
  }
  void Spin(const char* name, double value) {
    // Same trick as Pick: the box first moves, silently, to whichever end differs from the target
    // (maximum when the target is the minimum, else minimum), so setting the target always emits
    // valueChanged.
    QDoubleSpinBox* spin = Child<QDoubleSpinBox>(name);
    spin->blockSignals(true);
    spin->setValue(value == spin->minimum() ? spin->maximum() : spin->minimum());
    spin->blockSignals(false);
    spin->setValue(value);
  }
  // Uses isHidden rather than isVisible because most tests never show the window, and isVisible
  // would then be false for every child.
  bool SaveShown() { return !Child<QPushButton>("savesetuppushButton")->isHidden(); }
  std::vector<std::string> PushedKeys() {
    // Keys of all recorded pushes, from every page, in the order they were made.
    std::vector<std::string> keys;
    for (const auto& p : MainDialog::instance()->pushesForTests()) keys.push_back(p.key);
    return keys;
  }
  // The board answers on its own loopback address; the link is pointed at it.
  simboard::SimBoard& Board(int k) { return BoardAt("127.24." + std::to_string(k) + ".25"); }
  simboard::SimBoard& BoardAt(const std::string& addr) {
    // The board is held by the fixture so it keeps answering until the test ends; a second call
    // replaces it.
    board = std::make_unique<simboard::SimBoard>(addr);
    EXPECT_TRUE(board->Start());
    UpdateIPAddr(addr.c_str());
    UpdateLocalIPAddr("127.0.0.1");
    // Link waits shrink to a tenth, scaled by the environment's slow factor; TearDown puts the
    // scale back to 1.0.
    ScaleLinkTimingForTests(0.1 * testenv::SlowFactor());
    return *board;
  }
  // A board that keeps one voltage record per speed: 5 at 80, 7 at 84.
  static void GiveTags() {
    SetupRecordGuard guard;
    // Both the current and the backup copy get the same tags, records and speed, so before any
    // edit the two compare equal.
    for (UISetupPara* s : {&UI_CurSetting, &UI_BakSetting}) {
      s->tag1 = 13343;
      s->tag2 = 61763;
      const uint8_t low[4] = {1, 2, 3, 4}, high[4] = {5, 6, 7, 8};
      std::memcpy(s->MulParas + 80, low, 4);
      std::memcpy(s->MulParas + 84, high, 4);
      s->PrintSpeed = 5;
      s->HeadSpacing[1] = {0, 0, 0, 11, 9, 10};  // In, vsd4, Out, vsd3, H, L
    }
    // The page starts at speed 5, the same as both copies, so picking index 1 is a move away from
    // the board's speed.
    PcAlignPara.PrintSpeed = 5;
    const uint8_t page[4] = {9, 10, 11, 0};
    std::memcpy(PcAlignPara.res1Bidi, page, 4);
  }

  // Messages passed to the hook, in order; tests compare the whole list.
  QStringList boxes;
  // Returned by the hook as the user's answer.
  int boxAnswer = 1;
  uint8_t tagBefore_ = 0, subTagBefore_ = 0;
  // The window under test, built by Build and destroyed in TearDown.
  std::unique_ptr<MainDlg> window;
  std::unique_ptr<simboard::SimBoard> board;
};

TEST_F(PrintSettings, ConstructorGivesTheInactiveLayoutFillsTheBoxesAndHidesTheSaveButton) {
  // Before initPrintSetup the window has only its inactive layout: job and motion controls hidden,
  // settings disabled, only connect enabled.
  Build();
  for (const char* name : {"startprintbtn", "delfilebtn", "nozzletestbtn", "leftbtn", "homebtn", "upbtn", "ZValue"})
    EXPECT_TRUE(Child<QWidget>(name)->isHidden()) << name;
  for (const char* name : {"printterviewtabWidget", "settingTabWidget", "addfilebtn", "autocleanbtn", "alignbtn",
                           "setbtn", "spinBoxmove"})
    EXPECT_FALSE(Child<QWidget>(name)->isEnabled()) << name;
  EXPECT_TRUE(Child<QWidget>("conncetbtn")->isEnabled());
  EXPECT_FALSE(SaveShown());
  EXPECT_EQ(Child<QComboBox>("printdircomboBox")->count(), 2);
  EXPECT_EQ(Child<QComboBox>("wcsetcomboBox")->count(), 5);
  EXPECT_EQ(Child<QComboBox>("softenmodecomboBox")->itemText(3), QString::fromUtf8("模式3"));
  // Construction also sets the pattern request's resolution index and selects the machine row
  // whose pid is 1003.
  EXPECT_EQ(gPatternRequest.resolutionIndex, 1);
  EXPECT_EQ(gCurMachineRow->pid, 1003);

  // The lists go out in the order the boxes are filled (each fill runs its
  // box's handler, which decides the button); the last push hides it.
  const std::vector<std::string> lists = {
      "dir.setting.combox", "speed.setting.combox", "soft.setting.combox", "print.model.combox",
      "soft.model.combox", "high.increment.combox", "color.white.combox", "color.white.order.combox",
      "color.strip.out.combox", "color.strip.combox"};
  std::vector<std::string> seen;
  const MainDialog::Push* last = nullptr;
  // Only string-list pushes for the main page count as item lists; print_config_save is tracked
  // separately so the final button state can be read.
  for (const auto& p : MainDialog::instance()->pushesForTests()) {
    // The settings dialog, built with the window, mirrors its own page.
    if (p.page != "main.page") continue;
    if (p.value.type() == QVariant::StringList) {
      seen.push_back(p.key);
      if (p.key == "dir.setting.combox") {
        EXPECT_EQ(p.value.toStringList(), (QStringList{QString::fromUtf8("双向"), QString::fromUtf8("单向")}));
      }
    }
    if (p.key == "print_config_save") last = &p;
  }
  EXPECT_EQ(seen, lists);
  ASSERT_NE(last, nullptr);
  // The last save-button push decides its final state; false means hidden after all fills.
  EXPECT_FALSE(last->value.toBool());
}

// The record ends at 200 bytes and its 20-byte name at 144 is followed by 'Z' rather than a
// terminator, so the label must show exactly those 20 characters and stop before the 'Z'.
TEST_F(PrintSettings, BrandingRecordShortOrUnterminatedShowsItsNameWithinTwentyBytes) {
  // 200 bytes only: name flag at start 2, a name of 20 bytes without NUL.
  std::string record(200, '\0');
  record[12] = 2;
  record.replace(144, 20, "ABCDEFGHIJKLMNOPQRST");
  record[164] = 'Z';
  testenv::WriteFile("config.txt", record);
  Build();
  EXPECT_EQ(Child<QLabel>("statebarlabel")->text(), "ABCDEFGHIJKLMNOPQRST");
}

// One banner case: the three order bytes copied to chantable+2, the two version letters, the
// expected text before the build stamp, whether the stamp follows, and the colour string after the
// eleven blanks.
struct BannerCase {
  const char* name;
  uint8_t order[3];
  uint8_t fpgaLetter;
  uint8_t cpuLetter;
  const char* expectedHead;  // up to the build stamp, or the whole text before the blanks
  bool stampFollows;
  const char* colours;
};

// Parameterised form of the fixture, so each case gets the same set-up and teardown.
class Banner : public PrintSettings, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, IsWrittenFromTheBoardInformation) {
  const BannerCase& c = GetParam();
  // The identity, versions, letters and records are all set after Build and before initPrintSetup,
  // which is what writes the banner text.
  Build();
  Zorn_SetBoardIdentity('G', 'X');
  gCarVersion = 310;
  gFpgaVersion = 21;
  gMainVersion = 7;
  gCarVersionLetter = c.cpuLetter;
  gFpgaVersionLetter = c.fpgaLetter;
  gBoardLanguage = 2;
  {
    SetupRecordGuard guard;
    std::memcpy(gCarCodeText, "P123", 5);
    std::memcpy(gMainCodeText, "O456", 5);
    UI_CurSetting.b1Rev2 = 160;  // two mechanical heads
    UI_CurSetting.headnum = 16;
    UI_CurSetting.EncoderWord = 2 << 12;
    UI_CurSetting.BoardFlags = 0x60;  // carriage parameters stored, informal wave table
    const uint8_t para[4] = {0x01, 0x02, 0xAB, 0xCD};
    std::memcpy(UI_CurSetting.para, para, 4);
    std::memcpy(PcAlignPara.chantable + 2, c.order, 3);
  }
  window->initPrintSetup(true, false);
  QString expected = QString::fromLatin1(c.expectedHead);
  // With stampFollows the build date goes in parentheses after the head, then eleven blanks, then
  // the colour order.
  if (c.stampFollows) expected += " (" + buildDateText() + ")";
  expected += QString(11, ' ') + QString::fromLatin1(c.colours);
  EXPECT_EQ(Child<QLabel>("statebarlabel")->text(), expected);
  // A letter of 0x7F is also replaced in the global itself, not only in the text.
  if (c.cpuLetter == 0x7F) {
    EXPECT_EQ(gCarVersionLetter.load(), '-');
  }
}

// The three cases share every value except the order bytes and the two letters, so each expected
// difference traces to those; the lambda turns each case's name into the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, Banner,
    ::testing::Values(
        BannerCase{"InOrder", {0x21, 0x43, 0x65}, 'C', 'B',
                   "V162GX XP600 2H NETT CV310B FV21C UV7 DEV:P123-O456  ENG PID:1003 EncC VV*W cdab0201", true,
                   "KCMYcm"},
        BannerCase{"Reversed", {0x34, 0x12, 0x56}, 'C', 'B',
                   "V162GX XP600 2H NETT CV310B FV21C UV7 DEV:P123-O456  ENG PID:1003 EncC VV*W cdab0201", true,
                   "YMCKmc"},
        // A zero order value gives the plain order; a CPU letter that is no
        // letter shows as '-'; a zero FPGA letter ends the text.
        BannerCase{"ZeroOrderNoLetters", {0x21, 0x03, 0x65}, 0, 0x7F, "V162GX XP600 2H NETT CV310- FV21", false,
                   "KCMYcm"}),
    [](const auto& info) { return std::string(info.param.name); });

// No board reports a second identity character: the banner goes on past it
// to the versions.
TEST_F(PrintSettings, BannerWithoutASecondIdentityCharacterStillShowsTheVersions) {
  // With a zero second identity character the banner reads "V162G" with nothing after the G, and
  // the version part must still follow.
  Build();
  Zorn_SetBoardIdentity('G', 0);
  gCarVersion = 310;
  gFpgaVersion = 21;
  gMainVersion = 7;
  gCarVersionLetter = 'B';
  gFpgaVersionLetter = 'C';
  window->initPrintSetup(true, false);
  const QString text = Child<QLabel>("statebarlabel")->text();
  EXPECT_TRUE(text.startsWith("V162G XP600 ")) << text.toStdString();
  EXPECT_TRUE(text.contains(" CV310B FV21C UV7 DEV:")) << text.toStdString();
  Zorn_SetBoardIdentity('G', 0);
}

TEST_F(PrintSettings, ActiveRefreshShowsTheRecordsEdgeCodesAndMirrorsInOrder) {
  // Values are put into the records after Build, then initPrintSetup(true, false) must copy them
  // into the boxes and mirror them.
  Build();
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintDir = 10;
    PcAlignPara.PrintSpeed = 7;
    PcAlignPara.chantable[0] = 0x80 | 3;  // mode 2, soften off
    PcAlignPara.chantable[6] = 2;
    PcAlignPara.rev0 = 0x30 | 0x80;       // strip output 3, ink 50 %
    PcAlignPara.colors = 0x9C;            // width 12, spacing 9: above the boxes' maxima
    g_WhiteFunc.wcset = 3;
    g_WhiteFunc.wcseq = 1;
    g_WhiteFunc.xoffset = 29;
    g_WhiteFunc.yoffset = -5;
    g_WhiteFunc.HighPass = 1;
  }
  // Dropping earlier pushes leaves only those of this refresh for the order check below.
  MainDialog::instance()->clearPushesForTests();
  window->initPrintSetup(true, false);
  // Direction 10 selects index 1 and speed 7 selects index 1; the edit table below shows the
  // handlers writing those same codes back.
  EXPECT_EQ(Child<QComboBox>("printdircomboBox")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("printspeedcomboBox")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("softencomboBox")->currentText(), QString::fromUtf8("关"));
  EXPECT_EQ(Child<QComboBox>("softenmodecomboBox")->currentIndex(), 2);
  EXPECT_EQ(Child<QComboBox>("colorstripoutputcomboBox")->currentText(), QString::fromUtf8("双头彩条"));
  EXPECT_EQ(Child<QComboBox>("comboBox_StripInkQua")->currentIndex(), 2);
  EXPECT_EQ(Child<QComboBox>("wcsetcomboBox")->currentIndex(), 3);
  // Width 12 and spacing 9 exceed the boxes' maxima and are shown as 10 and 8.
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("stripwidthdoubleSpinBox")->value(), 10);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("stripspacingdoubleSpinBox")->value(), 8);
  // The offsets are held in hundredths: 29 shows as 0.29, while -5 shows as 0.
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("patternxoffsetdoubleSpinBox")->value(), 0.29);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("patternyoffsetdoubleSpinBox")->value(), 0);
  EXPECT_FALSE(Child<QWidget>("startprintbtn")->isHidden());
  // The limited widths went through the handlers into the page record.
  EXPECT_EQ(PageByte(kPageColors), 0x8A);

  const std::vector<std::string> values = {
      "dir.setting.combox", "speed.setting.combox", "soft.setting.combox", "soft.model.combox",
      "high.increment.combox", "print.model.combox", "color.strip.out.combox", "color.strip.combox",
      "color.strip.per.combox", "color.white.combox", "color.white.order.combox", "color.strip.width.spinbox",
      "color.strip.dist.combox", "pattern.x.offset.spinbox", "pattern.y.offset.spinbox"};
  std::vector<std::string> seen;
  // Filtering keeps push order, so the comparison checks both that every value was mirrored and in
  // which order.
  for (const std::string& key : PushedKeys())
    if (std::find(values.begin(), values.end(), key) != values.end()) seen.push_back(key);
  EXPECT_EQ(seen, values);

  // Direction 20 selects no item; another speed code leaves box and mirror.
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintDir = 20;
    PcAlignPara.PrintSpeed = 6;
  }
  MainDialog::instance()->clearPushesForTests();
  window->initPrintSetup(true, false);
  EXPECT_EQ(Child<QComboBox>("printdircomboBox")->currentIndex(), -1);
  // Showing no item runs the direction handler with -1, which stores 11, the same code index 0
  // writes.
  EXPECT_EQ(PageByte(kPageDir), 11) << "no item stores the bidirectional code";
  EXPECT_EQ(Child<QComboBox>("printspeedcomboBox")->currentIndex(), 1);
  const auto keys = PushedKeys();
  // A speed code with no item leaves the box on its previous index and pushes nothing for speed.
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "speed.setting.combox"), 0);
}

TEST_F(PrintSettings, SettingsRefreshShowsThePageValuesWithoutMirroringThem) {
  Build();
  // The first refresh fills the boxes; the record values below are changed after it, and
  // refreshSlot must pick them up.
  window->initPrintSetup(true, false);
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintDir = 10;
    // Mode bit 0x40 gives mode index 1 and low bits 1 give the middle softening level; colors 0x35
    // gives width 5 and yoffset 150 gives 1.5.
    PcAlignPara.chantable[0] = 0x40 | 1;
    PcAlignPara.colors = 0x35;
    g_WhiteFunc.wcset = 4;
    g_WhiteFunc.printmode = 2;
    g_WhiteFunc.yoffset = 150;
    // Only the live copy gets channel 9; refreshPrintSetup below reads it to decide the white
    // controls.
    g_WhiteFuncTemp.channel = 9;
  }
  MainDialog::instance()->clearPushesForTests();
  window->refreshSlot();
  EXPECT_EQ(Child<QComboBox>("printdircomboBox")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("softencomboBox")->currentText(), QString::fromUtf8("中"));
  EXPECT_EQ(Child<QComboBox>("softenmodecomboBox")->currentIndex(), 1);
  EXPECT_EQ(Child<QComboBox>("wcsetcomboBox")->currentIndex(), 4);
  // refreshSlot leaves print_mode on index 0; it changes only in refreshPrintSetup below.
  EXPECT_EQ(Child<QComboBox>("print_mode")->currentIndex(), 0);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("stripwidthdoubleSpinBox")->value(), 5);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("patternyoffsetdoubleSpinBox")->value(), 1.5);
  // The settings refresh shows values without mirroring them: any push it makes is a save-button
  // push.
  for (const std::string& key : PushedKeys()) EXPECT_EQ(key, "print_config_save");

  // The white controls follow the live channel set-up: 9 has no white.
  window->refreshPrintSetup();
  EXPECT_EQ(Child<QComboBox>("print_mode")->currentIndex(), -1) << "a saved mode 2 selects no item";
  EXPECT_TRUE(Child<QWidget>("wcsetcomboBox")->isHidden());
  EXPECT_TRUE(Child<QWidget>("wcsetlabel_2")->isHidden());
  // Collects the keys of pushes carrying false, in order.
  std::vector<std::string> white;
  for (const auto& p : MainDialog::instance()->pushesForTests())
    if (p.value.type() == QVariant::Bool && !p.value.toBool()) white.push_back(p.key);
  const std::vector<std::string> hidden = {"color.white.label", "color.white.combox", "color.white.order.label",
                                           "color.white.order.combox"};
  // std::search requires the four hide pushes to appear back to back in this order, not merely
  // somewhere.
  EXPECT_TRUE(std::search(white.begin(), white.end(), hidden.begin(), hidden.end()) != white.end());
}

TEST_F(PrintSettings, PrintingLeavesJobControlsEnabledAndMirrorsMotionTwice) {
  Build();
  MainDialog::instance()->clearPushesForTests();
  // The second argument true sets up the printing layout.
  window->initPrintSetup(true, true);
  for (const char* name : {"startprintbtn", "delfilebtn", "printterviewtabWidget"})
    EXPECT_TRUE(Child<QWidget>(name)->isEnabled()) << name;
  for (const char* name : {"conncetbtn", "addfilebtn", "alignbtn", "setbtn", "settingTabWidget", "flashbtn", "leftbtn"})
    EXPECT_FALSE(Child<QWidget>(name)->isEnabled()) << name;
  std::vector<bool> left;
  // The left-move control is pushed twice, first enabled and then disabled, so the final mirrored
  // state is disabled.
  for (const auto& p : MainDialog::instance()->pushesForTests())
    if (p.key == "car.move.left") left.push_back(p.value.toJsonObject().value("enable").toBool());
  EXPECT_EQ(left, (std::vector<bool>{true, false}));
}

TEST_F(PrintSettings, EditsWriteTheirBitsOfThePageRecord) {
  Build();
  window->initPrintSetup(true, false);
  // One edit: a label for failures, the action, the byte offset, the value put there first and the
  // value expected after.
  struct Edit {
    const char* what;
    std::function<void()> act;
    size_t at;
    uint8_t before, after;
  };
  // The factories capture name and index by value, so each action still has them when the loop
  // runs it later.
  auto box = [this](const char* name, int index) { return [=] { Pick(name, index); }; };
  auto spin = [this](const char* name, double v) { return [=] { Spin(name, v); }; };
  // Direct handler calls pass indices the boxes do not have, such as -1, 2, 4, 8 or 9, to reach
  // the handlers' other branches.
  MainDlg* w = window.get();
  // Out-of-range indices either store a fallback (direction -1 stores 11, soften 7 sets low bits
  // 2, soften mode 9 clears both mode bits so 0x43 becomes 0x03) or leave the byte alone (speed 8
  // and -1, strip 5, ink 4).
  const std::vector<Edit> edits = {
      {"dir one-way", box("printdircomboBox", 1), kPageDir, 11, 10},
      {"dir bidi", box("printdircomboBox", 0), kPageDir, 10, 11},
      {"dir no item", [w] { w->on_printdircomboBox_currentIndexChanged(-1); }, kPageDir, 20, 11},
      {"dir 2", [w] { w->on_printdircomboBox_currentIndexChanged(2); }, kPageDir, 11, 20},
      {"speed high", box("printspeedcomboBox", 1), kPageSpeed, 5, 7},
      {"speed index 4", [w] { w->on_printspeedcomboBox_currentIndexChanged(4); }, kPageSpeed, 5, 15},
      {"speed index 8", [w] { w->on_printspeedcomboBox_currentIndexChanged(8); }, kPageSpeed, 7, 7},
      {"speed no item", [w] { w->on_printspeedcomboBox_currentIndexChanged(-1); }, kPageSpeed, 7, 7},
      {"soften off", box("softencomboBox", 0), kPageChantable, 0xC1, 0xC3},
      {"soften high", box("softencomboBox", 3), kPageChantable, 0xC3, 0xC0},
      {"soften other", [w] { w->on_softencomboBox_currentIndexChanged(7); }, kPageChantable, 0xC0, 0xC2},
      {"soften mode 1", box("softenmodecomboBox", 1), kPageChantable, 0x83, 0x43},
      {"soften mode other", [w] { w->on_softenmodecomboBox_currentIndexChanged(9); }, kPageChantable, 0x43, 0x03},
      {"strip both", box("colorstripcomboBox", 3), kPageChantable + 6, 0xF0, 0xF3},
      {"strip other", [w] { w->on_colorstripcomboBox_currentIndexChanged(5); }, kPageChantable + 6, 0xF1, 0xF1},
      {"strip output white", box("colorstripoutputcomboBox", 2), kPageRev0, 0xCF, 0xEF},
      {"ink 25", box("comboBox_StripInkQua", 3), kPageRev0, 0x15, 0xD5},
      {"ink other", [w] { w->on_comboBox_StripInkQua_currentIndexChanged(4); }, kPageRev0, 0x15, 0x15},
      {"width 10", spin("stripwidthdoubleSpinBox", 10), kPageColors, 0x73, 0x7A},
      {"spacing 8", spin("stripspacingdoubleSpinBox", 8), kPageColors, 0x73, 0x83},
  };
  // Each edit sets its byte first, so bits outside the edited field must survive: ink 25 turns
  // 0x15 into 0xD5, adding only the top two bits, and width 10 turns 0x73 into 0x7A, changing only
  // the low nibble.
  for (const Edit& e : edits) {
    SetPageByte(e.at, e.before);
    e.act();
    EXPECT_EQ(PageByte(e.at), e.after) << e.what;
  }

  // The head choice: ready after a refill, ignored while it is refilled.
  {
    // Two heads are configured so that refreshHeadChoice(true) refills the head box with items to
    // pick.
    SetupRecordGuard guard;
    UI_CurSetting.b1Rev2 = 160;
    UI_CurSetting.headnum = 16;
  }
  window->refreshHeadChoice(true);
  // Byte 16 is cleared first, so the 2 seen after the pick comes from its handler.
  SetPageByte(kPageD4c, 0);
  Pick("selectheadcomboBox1", 0);
  EXPECT_EQ(PageByte(kPageD4c), 2);
  // With m_headChoiceReady false the handler ignores index 1 and the byte keeps its 2.
  window->m_headChoiceReady = false;
  window->on_selectheadcomboBox1_currentIndexChanged(1);
  EXPECT_EQ(PageByte(kPageD4c), 2);

  // The list mode takes effect at once.
  Pick("printsinglecomboBox", 1);
  // Index 1 clears the flag and index 0 sets it, with no save needed in between.
  EXPECT_FALSE(window->m_printSingleFlag);
  Pick("printsinglecomboBox", 0);
  EXPECT_TRUE(window->m_printSingleFlag);
}

TEST_F(PrintSettings, EachHandlerDecidesTheSaveButtonFromItsOwnTest) {
  Build();
  {
    // Both copies hold offset 29, so the offset box starts equal to the saved value.
    SetupRecordGuard guard;
    g_WhiteFunc.xoffset = 29;
    g_WhiteFuncTemp.xoffset = 29;
  }
  window->initPrintSetup(true, false);
  // Calling the handler with 0 directly must leave the button hidden.
  window->on_doubleSpinBox_softenPercent_valueChanged(0);
  EXPECT_FALSE(SaveShown());
  Pick("printspeedcomboBox", 1);
  EXPECT_TRUE(SaveShown());
  Pick("wcsetcomboBox", 2);
  EXPECT_TRUE(SaveShown());
  // Each handler compares only its own value: wcset back to 0 hides the button though the speed
  // still differs from the saved one.
  Pick("wcsetcomboBox", 0);
  EXPECT_FALSE(SaveShown()) << "wcset back to its saved value hides the button while the speed waits";
  EXPECT_EQ(MainDialog::instance()->pushesForTests().back().key, "print_config_save");
  EXPECT_FALSE(MainDialog::instance()->pushesForTests().back().value.toBool());

  // 0.29 is 29 hundredths: the saved offset, so no change.
  Child<QDoubleSpinBox>("patternxoffsetdoubleSpinBox")->setValue(0.30);
  // 0.30 is 30 hundredths, not the saved 29, so the button shows; 0.29 hides it again.
  EXPECT_TRUE(SaveShown());
  Child<QDoubleSpinBox>("patternxoffsetdoubleSpinBox")->setValue(0.29);
  EXPECT_FALSE(SaveShown());
}

TEST_F(PrintSettings, SpeedChangeLoadsThePerSpeedVoltagesOnlyWithTheTags) {
  Build();
  window->initPrintSetup(true, false);
  // Copies the four bytes of res1Bidi while the guard is held.
  auto page = [] {
    SetupRecordGuard guard;
    return std::vector<uint8_t>(PcAlignPara.res1Bidi, PcAlignPara.res1Bidi + 4);
  };
  SetPageByte(0, 9);  // page values without tags stay as they are
  // Without tags, speed 7 only stores its code; the 9 in byte 0 stays.
  Pick("printspeedcomboBox", 1);
  EXPECT_EQ(PageByte(kPageSpeed), 7);
  EXPECT_EQ(page()[0], 9);

  // Going back to index 0 first makes the later pick at index 1 a speed change with tags present.
  Pick("printspeedcomboBox", 0);
  GiveTags();
  // With tags, speed 7 loads the record at MulParas+84, which GiveTags filled with 5, 6, 7, 8.
  Pick("printspeedcomboBox", 1);
  EXPECT_EQ(page(), (std::vector<uint8_t>{5, 6, 7, 8})) << "the record of speed code 7";
  {
    SetupRecordGuard guard;
    // An unsaved 99 in the live set-up checks what the return to speed 5 does with it.
    UI_CurSetting.HeadSpacing[1].H = 99;
  }
  Pick("printspeedcomboBox", 0);
  EXPECT_EQ(page(), (std::vector<uint8_t>{9, 10, 11, 0})) << "back to the board's speed: the saved values";
  SetupRecordGuard guard;
  // Returning to the board's speed takes the saved values: the page regains 9, 10, 11, 0 and H
  // regains 9, dropping the 99.
  EXPECT_EQ(UI_CurSetting.HeadSpacing[1].H, 9);
}

// Sub-mode frames of UPDATE_PARA: the two sub-keys at bytes 4 and 5.
std::vector<std::pair<int, int>> UpdateParaKeys(const simboard::SimBoard& b) {
  // Collects the two sub-keys of every code-7 frame, dropping a key equal to the one just before
  // it; the same key after a different one is listed again.
  std::vector<std::pair<int, int>> keys;
  for (const auto& f : b.FramesWithCode(7)) {
    const std::pair<int, int> k{f.head[4], f.head[5]};
    if (keys.empty() || keys.back() != k) keys.push_back(k);  // a resend counts once
  }
  return keys;
}

TEST_F(PrintSettings, SaveSendsThePerSpeedRecordOnlyWhenItChangedThenTheSetUp) {
  simboard::SimBoard& b = Board(11);
  Build();
  window->initPrintSetup(true, false);
  // Tags are given after initPrintSetup, which would otherwise refresh the records it sets.
  GiveTags();
  {
    SetupRecordGuard guard;
    UI_CurSetting.HeadSpacing[1].H = 42;  // differs from the low-speed record's 1
  }
  // Speed 7 and direction 10 make the set-up differ from the saved copy before saving.
  Pick("printspeedcomboBox", 1);
  Pick("printdircomboBox", 1);
  window->on_savesetuppushButton_clicked();
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("保存成功")});
  // 221/171 with data byte 0 = 1 (the second half), then 205/254.
  EXPECT_EQ(UpdateParaKeys(b), (std::vector<std::pair<int, int>>{{221, 171}, {205, 254}}));
  const auto frames = b.FramesWithCode(7);
  // The first code-7 frame carries 1 as its first data byte.
  EXPECT_EQ(frames.front().head[6], 1);
  // Data bytes 50.. of sub-mode 3: direction, speed, then the rest.
  EXPECT_EQ(frames.back().head[6 + 50], 10);
  EXPECT_EQ(frames.back().head[6 + 51], 7);
  {
    SetupRecordGuard guard;
    // After the save the speed-5 record at offset 80 holds the 42 set at that speed, while the
    // backup copy carries speed 7, direction 10, and H of 5, the first byte of speed 7's record.
    EXPECT_EQ(UI_CurSetting.MulParas[80], 42);
    EXPECT_EQ(UI_BakSetting.PrintSpeed, 7);
    EXPECT_EQ(UI_BakSetting.PrintDir, 10);
    EXPECT_EQ(UI_BakSetting.HeadSpacing[1].H, 5);
  }
  // A successful save makes the set-up equal to the saved copy, so the button hides.
  EXPECT_FALSE(SaveShown());

  // Nothing of the per-speed record changed: only the set-up goes out.
  boxes.clear();
  // Frames already received are counted so only those of the second save are checked.
  const size_t before = b.FramesWithCode(7).size();
  Pick("printdircomboBox", 0);
  window->on_savesetuppushButton_clicked();
  const auto after = b.FramesWithCode(7);
  ASSERT_GT(after.size(), before);
  // Every new frame has sub-key 254: the per-speed record went out only in the first save.
  for (size_t i = before; i < after.size(); ++i) EXPECT_EQ(after[i].head[5], 254);
}

TEST_F(PrintSettings, RefusedSaveSaysSoAndKeepsTheLastSavedCopy) {
  simboard::SimBoard& b = Board(12);
  // The board is scripted to refuse frames of code 7, so the save cannot succeed.
  b.Script({7}, simboard::Reply::Refuse(2), -1);
  Build();
  window->initPrintSetup(true, false);
  // The live and backup copies agree on the direction before the edit, so any later difference
  // comes from the refused save.
  const uint8_t savedDir = SnapshotCurSetting().PrintDir;
  ASSERT_EQ(savedDir, [] {
    SetupRecordGuard guard;
    return UI_BakSetting.PrintDir;
  }());
  // Picks the other direction: index 0 when the saved code is 10, else index 1, so the set-up
  // really changes.
  Pick("printdircomboBox", savedDir == 10 ? 0 : 1);
  window->on_savesetuppushButton_clicked();
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("保存失败")});
  SetupRecordGuard guard;
  // The refusal leaves the edit in the live copy and the backup untouched, so the two still
  // differ.
  EXPECT_NE(UI_CurSetting.PrintDir, savedDir);
  EXPECT_EQ(UI_BakSetting.PrintDir, savedDir);
  EXPECT_TRUE(SaveShown()) << "the set-up still differs from the last saved";
}

TEST_F(PrintSettings, CancelOnTheBusyQuestionWritesTheWhiteFileAndLeavesTheBoard) {
  simboard::SimBoard& b = Board(13);
  // Sets the print-config busy state, so the save first asks whether the machine is printing.
  ASSERT_EQ(writePrintCfgBusy(), 1);
  Build();
  window->initPrintSetup(true, false);
  Pick("wcsetcomboBox", 2);
  // Answer 0 declines the question, and the save stops before anything reaches the board.
  boxAnswer = 0;
  window->on_savesetuppushButton_clicked();
  EXPECT_EQ(boxes, QStringList{QString::fromUtf8("请确认机器没有进行列印作业")});
  EXPECT_EQ(SnapshotWhiteFunc().wcset, 2);
  // The white value is still written to its file, formatted with a tab after the colon.
  EXPECT_NE(testenv::ReadFile("Prnlog/WhiteFunc_XP_1H2H.json").find("\"wcset\":\t2"), std::string::npos)
      << testenv::ReadFile("Prnlog/WhiteFunc_XP_1H2H.json");
  EXPECT_EQ(b.Frames().size(), 0u);
  // checkPrintCfgIdle still returns 0 after the declined save.
  EXPECT_EQ(checkPrintCfgIdle(), 0);
}

TEST_F(PrintSettings, SavedOffsetsAreRoundedToTheNearestHundredth) {
  // The save goes on to the board: one that answers, so the test does not
  // wait out the connect tries of a board that is not there.
  BoardAt("127.92.1.25");
  Build();
  window->initPrintSetup(true, false);
  // Answer 1 lets the save go on to the board.
  boxAnswer = 1;
  // 0.29 times 100 is 28.999999999999996 in double arithmetic and 1.13 times 100 is
  // 112.99999999999999, so only rounding, not truncation, yields 29 and 113.
  Child<QDoubleSpinBox>("patternxoffsetdoubleSpinBox")->setValue(0.29);
  Child<QDoubleSpinBox>("patternyoffsetdoubleSpinBox")->setValue(1.13);
  window->on_savesetuppushButton_clicked();
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  EXPECT_EQ(saved.xoffset, 29);
  EXPECT_EQ(saved.yoffset, 113);
  // A fresh refresh from the saved 29 shows 0.29 again, with no drift.
  window->initPrintSetup(true, false);
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("patternxoffsetdoubleSpinBox")->value(), 0.29);
}

TEST_F(PrintSettings, CheckBoxesRewriteTheirKeyAndKeepTheRest) {
  // Keys the panel does not own, and the other sections, must come back unchanged after the
  // rewrite.
  testenv::WriteFile("LumoraSetting.json",
                     "{\"config\":{\"DPI\":360,\"Hori_Bidi_Double\":0,\"Hori_Double\":0,\"Hori_L_R_Flag\":0,"
                     "\"NoStepAndRepeat\":0,\"UVMode\":1,\"itemDelete\":0,\"Vendor\":\"x\"},"
                     "\"ipconfig\":{\"IP\":\"10.0.0.5\",\"Port\":9200},\"extra\":[1,2]}");
  // The in-memory flags start at 0 so each click must set its own to 1.
  g_SettingsBlock.NoStepAndRepeat = 0;
  g_SettingsBlock.itemDelete = 0;
  Build();
  window->initPrintSetup(true, false);
  window->show();
  Child<QCheckBox>("PrintType1checkBox")->click();
  EXPECT_EQ(g_SettingsBlock.NoStepAndRepeat, 1u);
  Child<QCheckBox>("PrintType1checkBox_2")->click();
  EXPECT_EQ(g_SettingsBlock.itemDelete, 1u);
  // The file is rewritten whole with four-space indents and keys in sorted order, upper-case
  // before lower-case, so Vendor precedes itemDelete and extra precedes ipconfig; only the two
  // clicked keys change value.
  EXPECT_EQ(testenv::ReadFile("LumoraSetting.json"),
            "{\n"
            "    \"config\": {\n"
            "        \"DPI\": 360,\n"
            "        \"Hori_Bidi_Double\": 0,\n"
            "        \"Hori_Double\": 0,\n"
            "        \"Hori_L_R_Flag\": 0,\n"
            "        \"NoStepAndRepeat\": 1,\n"
            "        \"UVMode\": 1,\n"
            "        \"Vendor\": \"x\",\n"
            "        \"itemDelete\": 1\n"
            "    },\n"
            "    \"extra\": [\n"
            "        1,\n"
            "        2\n"
            "    ],\n"
            "    \"ipconfig\": {\n"
            "        \"IP\": \"10.0.0.5\",\n"
            "        \"Port\": 9200\n"
            "    }\n"
            "}\n");
}

}  // namespace
