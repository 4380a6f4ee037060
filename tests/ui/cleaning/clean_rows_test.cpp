// The cleaning sequence list's rows: step rows over a sequence written out
// byte by byte, their edits as stored bytes, module rows, the step form,
// and the wheel over the boxes of a scrolled list of rows.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>
#include <QTranslator>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "tests/support/gui/wheel_input.h"
#include "ui/cleaning/clean_child_item.h"
#include "ui/cleaning/clean_father_item.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui_clean_child_item.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Record offset 20 on: payload word, payload length 69, then three modules.
// Module 0 (record offset 24): id 32, L 37, a step of every type 0 to 12,
// type 13, a one-byte filler (0x41, no step), type 24, end mark.
// Module 1 (offset 61): id 33, L 19, choices beyond their boxes' rows.
// Module 2 (offset 80): id 5, L 9, a flash step, then type 25 ending the
// list before a wait that is therefore no step.
const Bytes kPayload = {
    0x34, 0x12, 69, 0,
    0x20, 37,
    0x00, 37,               // 26 NULLTASK 37 (3700 ms)
    0x01, 5, 7,             // 28 INKTASK 500 ms, force 7
    0x02, 3,                // 31 WIPETASK position 3
    0x03, 2,                // 33 CAPTASK wiper height
    0x04, 255, 3, 10,       // 35 SPITTASK 51000, 3, 10
    0x05, 0, 40,            // 39 CARMOVE capping position, speed 40
    0x06, 19,               // 42 BGTASK row 19
    0x07, 0x81,             // 44 INKSEL heads 1 and 8
    0x08, 0x05,             // 46 WIPEPULL wipers 1 and 3
    0x09, 4,                // 48 UPDOWN flash height
    0x0A, 10, 100,          // 50 CARMOVEWIDTHOUT wiper position 8, speed 100
    0x0B, 0x3C,             // 53 HEAD heads 3 to 6
    0x0C, 8,                // 55 WIPERMOVEWITHOUT position 8
    0x0D,                   // 57 extension board start
    0x41,                   // 58 filler
    0x18,                   // 59 extension board wipe 8
    0x80,                   // 60 end
    0x21, 19,
    0x02, 9,                // 63 WIPETASK 9 (rows 0-8)
    0x03, 4,                // 65 CAPTASK 4 (rows 0-3)
    0x06, 27,               // 67 BGTASK 27 (rows 0-26)
    0x09, 5,                // 69 UPDOWN 5 (rows 0-4)
    0x05, 11, 1,            // 71 CARMOVE 11 (rows 0-10)
    0x0A, 11, 2,            // 74 CARMOVEWIDTHOUT 11
    0x0C, 9,                // 77 WIPERMOVEWITHOUT 9
    0x80,                   // 79 end
    0x05, 9,
    0x04, 1, 2, 3,          // 82 SPITTASK
    0x19,                   // 86 type 25 ends the list
    0x00, 10,               // 87 not a step
};

// The whole record as the fixture lays it: bytes in front of the payload
// that no row may touch, the payload, zeros after it.
Bytes FixtureRecord() {
  // The record is kCleanSeqRecordSize bytes. Bytes 0 to 19 get distinct values 0xA0 + i, so any
  // write in front of the payload shows as a mismatch. Payload index k sits at record offset 20 +
  // k: module 0's id is at 24 and its first step at 26.
  Bytes record(kCleanSeqRecordSize, 0);
  for (int i = 0; i < 20; ++i) record[i] = uint8_t(0xA0 + i);
  std::memcpy(record.data() + 20, kPayload.data(), kPayload.size());
  return record;
}

void LoadFixture() {
  const Bytes record = FixtureRecord();
  // Rows read and write g_CleanSeqData.record, so reloading it here restores every byte a previous
  // edit changed.
  std::memcpy(g_CleanSeqData.record, record.data(), record.size());
}

// A copy of the whole shared record, compared against FixtureRecord to see exactly which bytes an
// action wrote.
Bytes Buffer() { return Bytes(g_CleanSeqData.record, g_CleanSeqData.record + kCleanSeqRecordSize); }

// The step is decoded from the shared record as it is now. A row keeps the step index and type it
// was built with, which the replaced-step test relies on.
std::unique_ptr<CleanChildItem> Row(int func, int step) {
  const CleanStep s = GetCleanStep(func, step, g_CleanSeqData);
  return std::make_unique<CleanChildItem>(func, step, &s);
}

// What a control shows, as one text: a number box its value, a choice box
// its row's text ("-" for none), a head box "on" or "off"; " disabled"
// is added for a control that cannot be edited.
QString Shown(const CleanChildItem& row, const char* name) {
  // "missing" makes a misspelled control name fail the comparison instead of dereferencing null.
  QWidget* w = row.findChild<QWidget*>(name);
  if (!w) return "missing";
  QString text;
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) text = QString::number(spin->value());
  // currentIndex -1 is how a stored choice beyond the box's rows shows, for example WIPETASK byte
  // 9 against rows 0 to 8.
  if (auto* combo = qobject_cast<QComboBox*>(w)) text = combo->currentIndex() < 0 ? "-" : combo->currentText();
  if (auto* check = qobject_cast<QCheckBox*>(w)) text = check->isChecked() ? "on" : "off";
  // " disabled" marks the speed boxes and status choices that a step type shows but does not let
  // the user edit.
  return w->isEnabled() ? text : text + " disabled";
}

// There is one panel per step type, groupBox0 to groupBox24. isVisibleTo(&row) asks about
// visibility within the row, so it works although the row is never shown.
std::vector<int> VisiblePanels(const CleanChildItem& row) {
  std::vector<int> shown;
  for (int n = 0; n <= 24; ++n)
    if (row.findChild<QGroupBox*>(QString("groupBox%1").arg(n))->isVisibleTo(&row)) shown.push_back(n);
  return shown;
}

// selectAll makes the typed text replace the old value, and Return ends the edit so the box takes
// the value and the row stores it.
void TypeInto(QDoubleSpinBox* box, const QString& text) {
  box->selectAll();
  QTest::keyClicks(box, text);
  QTest::keyClick(box, Qt::Key_Return);
}

// The global is zeroed after each test so tests outside this fixture never see the fixture's
// sequence.
class CleanRows : public ::testing::Test {
 protected:
  void SetUp() override { LoadFixture(); }
  void TearDown() override { std::memset(&g_CleanSeqData, 0, sizeof g_CleanSeqData); }
};

struct ShownCase {
  int func;
  int step;
  const char* order;  // labelOrder
  std::vector<std::pair<const char*, const char*>> controls;
};

// The shown values are the stored bytes scaled. Wait and suction time use units of 100 ms (37
// gives 3700, 5 gives 500), and flash frequency uses units of 200 (255 gives 51000). Head boxes
// follow the bits: INKSEL 0x81 ticks boxes 0 and 7, and HEAD 0x3C ticks boxes 2 to 5. Choices show
// the row whose index is the byte.
TEST_F(CleanRows, EachStepShowsThePanelAndValuesOfItsType) {
  const std::vector<ShownCase> cases = {
      {0, 0, "时序1", {{"doubleSpinBoxNULLTASKtime", "3700"}}},
      {0, 1, "时序2", {{"doubleSpinBoxINKTASKtime", "500"}, {"doubleSpinBoxINKTASKforce", "7"}}},
      {0, 2, "时序3", {{"comboBoxWIPETASKpos", "位置3"}, {"doubleSpinBoxWIPETASKspeed", "0 disabled"}}},
      {0, 3, "时序4", {{"comboBoxCAPTASKpos", "刮嘴高度"}, {"doubleSpinBoxCAPTASKspeed", "0 disabled"}}},
      {0, 4, "时序5",
       {{"doubleSpinBoxSPITTASKfreq", "51000"}, {"doubleSpinBoxSPITTASKtimes", "3"}, {"doubleSpinBoxSPITTASKloops", "10"}}},
      {0, 5, "时序6", {{"comboBoxCARMOVEpos", "封头位置"}, {"doubleSpinBoxCARMOVEspeed", "40"}}},
      {0, 6, "时序7", {{"comboBoxBGTASKselect", "吸墨时序1"}, {"comboBoxBGTASKstatus", "开始 disabled"}}},
      {0, 7, "时序8", {{"checkBoxINKSEL0", "on"}, {"checkBoxINKSEL1", "off"}, {"checkBoxINKSEL6", "off"}, {"checkBoxINKSEL7", "on"}}},
      {0, 8, "时序9", {{"checkBoxWIPEPULL0", "on"}, {"checkBoxWIPEPULL1", "off"}, {"checkBoxWIPEPULL2", "on"}}},
      {0, 9, "时序10", {{"comboBoxUPDOWNpos", "闪喷高度"}, {"doubleSpinBoxUPDOWNspeed", "0 disabled"}}},
      {0, 10, "时序11", {{"comboBoxCARMOVEWIDTHOUTpos", "刮嘴位置8"}, {"doubleSpinBoxCARMOVEWIDTHOUTspeed", "100"}}},
      {0, 11, "时序12", {{"checkBoxHEAD1", "off"}, {"checkBoxHEAD2", "on"}, {"checkBoxHEAD5", "on"}, {"checkBoxHEAD6", "off"}}},
      {0, 12, "时序13", {{"comboBoxWIPERMOVEWITHOUTpos", "位置8"}, {"doubleSpinBoxWIPERMOVEWITHOUTspeed", "0 disabled"}}},
      {0, 13, "时序14", {}},
      {0, 14, "时序15", {}},
      {1, 0, "时序1", {{"comboBoxWIPETASKpos", "-"}}},
      {1, 1, "时序2", {{"comboBoxCAPTASKpos", "-"}}},
      {1, 2, "时序3", {{"comboBoxBGTASKselect", "-"}}},
      {1, 3, "时序4", {{"comboBoxUPDOWNpos", "-"}}},
      {1, 4, "时序5", {{"comboBoxCARMOVEpos", "-"}, {"doubleSpinBoxCARMOVEspeed", "1"}}},
      {1, 5, "时序6", {{"comboBoxCARMOVEWIDTHOUTpos", "-"}}},
      {1, 6, "时序7", {{"comboBoxWIPERMOVEWITHOUTpos", "-"}}},
  };
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "module " << c.func << " step " << c.step);
    auto row = Row(c.func, c.step);
    EXPECT_EQ(row->findChild<QLabel*>("labelOrder")->text(), QString::fromUtf8(c.order));
    // The one visible panel is groupBox<opcode>. Step 14 of module 0 is type 24 because the 0x41
    // filler before it makes no step.
    EXPECT_EQ(VisiblePanels(*row), std::vector<int>{GetCleanStep(c.func, c.step, g_CleanSeqData).opcode});
    for (const auto& [name, shown] : c.controls) EXPECT_EQ(Shown(*row, name), QString::fromUtf8(shown)) << name;
    // Every row has the same height whatever its type, so the list can size items from any row.
    EXPECT_EQ(row->height(), 70);
  }
  // Types 13 to 24 carry only their caption; a byte above 24 shows no panel.
  EXPECT_TRUE(Row(0, 13)->findChild<QGroupBox*>("groupBox13")->findChildren<QAbstractSpinBox*>().isEmpty());
  // A type above 24 matches no panel, so none shows. The order label still numbers from the step
  // index, here step 3 shown as the fourth.
  for (uint8_t type : {25, 63, 0xFF}) {
    const CleanStep beyond = {type, 1, 2, 3, 0};
    CleanChildItem row(0, 3, &beyond);
    EXPECT_TRUE(VisiblePanels(row).empty()) << int(type);
    EXPECT_EQ(row.findChild<QLabel*>("labelOrder")->text(), "时序4");
  }
}

// Building rows must only read. The counts follow the payload: module 0 has 15 steps (types 0 to
// 13 and 24), module 1 has 7, and module 2 has 1, because type 25 ends its list before the wait.
TEST_F(CleanRows, BuildingRowsForEveryStepLeavesTheSequenceAsItWas) {
  std::vector<std::unique_ptr<CleanChildItem>> rows;
  const int modules = GetCleanFuncCount(g_CleanSeqData);
  ASSERT_EQ(modules, 3);
  for (int f = 0; f < modules; ++f)
    for (uint32_t s = 0; s < GetCleanFuncInfo(f, g_CleanSeqData).stepCount; ++s) rows.push_back(Row(f, int(s)));
  // One extra row uses a type-25 step built by hand, to check that a row with no panel also writes
  // nothing.
  ASSERT_EQ(rows.size(), 15u + 7u + 1u);
  const CleanStep beyond = {25, 0, 0, 0, 0};
  rows.push_back(std::make_unique<CleanChildItem>(2, 0, &beyond));
  EXPECT_EQ(Buffer(), FixtureRecord());
  // A choice box made to show no row has nothing to store.
  for (auto& row : rows)
    for (QComboBox* box : row->findChildren<QComboBox*>()) box->setCurrentIndex(-1);
  EXPECT_EQ(Buffer(), FixtureRecord());
}

// stored lists only the bytes the edit may change. Every other byte of the record, including the
// 20 leading bytes, must still equal the fixture.
struct EditCase {
  const char* name;
  int func;
  int step;
  std::function<void(CleanChildItem&)> edit;
  std::vector<std::pair<int, uint8_t>> stored;  // record offset, new byte
  std::pair<const char*, const char*> shownAfter;
};

template <typename T>
T* Child(CleanChildItem& row, const char* name) {
  return row.findChild<T*>(name);
}

auto Type(const char* box, const char* text) {
  return [=](CleanChildItem& row) { TypeInto(Child<QDoubleSpinBox>(row, box), QString::fromUtf8(text)); };
}
auto Choose(const char* box, const char* text) {
  return [=](CleanChildItem& row) {
    auto* combo = Child<QComboBox>(row, box);
    combo->setCurrentIndex(combo->findText(QString::fromUtf8(text)));
  };
}
auto Click(std::vector<const char*> boxes) {
  return [=](CleanChildItem& row) {
    for (const char* box : boxes) Child<QCheckBox>(row, box)->click();
  };
}

// Worked values. Wait is byte = typed / 100 rounded down: 3799 gives 37 (unchanged, so nothing
// listed), 99 gives 0, 150 gives 1 (shown as 100), and 25500 gives 255. Flash frequency 1999 / 200
// stores 9 and shows 1800. A choice stores its row index, for example row 3 of the wipe start
// positions. A head box toggles its own bit: 0x3C with boxes 0 and 5 clicked gives 0x1D. Some
// cases check a sibling control to show the step's other field is kept.
TEST_F(CleanRows, AnEditStoresOnlyItsStepsBytes) {
  const std::vector<EditCase> cases = {
      {"wait 3799 keeps 37", 0, 0, Type("doubleSpinBoxNULLTASKtime", "3799"), {}, {"doubleSpinBoxNULLTASKtime", "3700"}},
      {"wait 25500", 0, 0, Type("doubleSpinBoxNULLTASKtime", "25500"), {{27, 255}}, {"doubleSpinBoxNULLTASKtime", "25500"}},
      {"wait 99", 0, 0, Type("doubleSpinBoxNULLTASKtime", "99"), {{27, 0}}, {"doubleSpinBoxNULLTASKtime", "0"}},
      {"wait 150 shows 100", 0, 0, Type("doubleSpinBoxNULLTASKtime", "150"), {{27, 1}}, {"doubleSpinBoxNULLTASKtime", "100"}},
      {"suction force", 0, 1, Type("doubleSpinBoxINKTASKforce", "9"), {{30, 9}}, {"doubleSpinBoxINKTASKforce", "9"}},
      {"suction time", 0, 1, Type("doubleSpinBoxINKTASKtime", "1234"), {{29, 12}}, {"doubleSpinBoxINKTASKtime", "1200"}},
      {"wiper position", 0, 2, Choose("comboBoxWIPETASKpos", "位置5"), {{32, 5}}, {"comboBoxWIPETASKpos", "位置5"}},
      {"ink station", 0, 3, Choose("comboBoxCAPTASKpos", "高度HOME"), {{34, 0}}, {"comboBoxCAPTASKpos", "高度HOME"}},
      {"flash 1999 stores 9", 0, 4, Type("doubleSpinBoxSPITTASKfreq", "1999"), {{36, 9}}, {"doubleSpinBoxSPITTASKfreq", "1800"}},
      {"flash times", 0, 4, Type("doubleSpinBoxSPITTASKtimes", "200"), {{37, 200}}, {"doubleSpinBoxSPITTASKtimes", "200"}},
      {"flash loops", 0, 4, Type("doubleSpinBoxSPITTASKloops", "1"), {{38, 1}}, {"doubleSpinBoxSPITTASKloops", "1"}},
      {"carriage speed 41", 0, 5, Type("doubleSpinBoxCARMOVEspeed", "41"), {{41, 41}}, {"comboBoxCARMOVEpos", "封头位置"}},
      {"carriage position", 0, 5, Choose("comboBoxCARMOVEpos", "闪喷位置"), {{40, 2}}, {"doubleSpinBoxCARMOVEspeed", "40"}},
      {"called module weak clean", 0, 6, Choose("comboBoxBGTASKselect", "弱清洗喷头"), {{43, 21}}, {"comboBoxBGTASKselect", "弱清洗喷头"}},
      {"suction heads", 0, 7, Click({"checkBoxINKSEL7"}), {{45, 0x01}}, {"checkBoxINKSEL0", "on"}},
      {"suction heads accumulate", 0, 7, Click({"checkBoxINKSEL7", "checkBoxINKSEL1"}), {{45, 0x03}}, {"checkBoxINKSEL1", "on"}},
      {"pop-up wipers", 0, 8, Click({"checkBoxWIPEPULL1"}), {{47, 0x07}}, {"checkBoxWIPEPULL1", "on"}},
      {"head lift", 0, 9, Choose("comboBoxUPDOWNpos", "高度HOME"), {{49, 1}}, {"comboBoxUPDOWNpos", "高度HOME"}},
      {"wipe start position", 0, 10, Choose("comboBoxCARMOVEWIDTHOUTpos", "刮嘴位置1"), {{51, 3}}, {"doubleSpinBoxCARMOVEWIDTHOUTspeed", "100"}},
      {"wipe start speed", 0, 10, Type("doubleSpinBoxCARMOVEWIDTHOUTspeed", "255"), {{52, 255}}, {"doubleSpinBoxCARMOVEWIDTHOUTspeed", "255"}},
      {"acting heads", 0, 11, Click({"checkBoxHEAD0", "checkBoxHEAD5"}), {{54, 0x1D}}, {"checkBoxHEAD5", "off"}},
      {"wiper start position", 0, 12, Choose("comboBoxWIPERMOVEWITHOUTpos", "位置HOME"), {{56, 0}}, {"comboBoxWIPERMOVEWITHOUTpos", "位置HOME"}},
      {"choice beyond rows, then a row", 1, 0, Choose("comboBoxWIPETASKpos", "位置1"), {{64, 1}}, {"comboBoxWIPETASKpos", "位置1"}},
      {"speed kept beside a choice beyond rows", 1, 4, Type("doubleSpinBoxCARMOVEspeed", "7"), {{73, 7}}, {"comboBoxCARMOVEpos", "-"}},
      {"flash in the third module", 2, 0, Type("doubleSpinBoxSPITTASKloops", "30"), {{85, 30}}, {"doubleSpinBoxSPITTASKloops", "30"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The record is reloaded for each case because the previous case's edit changed it.
    LoadFixture();
    auto row = Row(c.func, c.step);
    c.edit(*row);
    Bytes expected = FixtureRecord();
    for (const auto& [offset, byte] : c.stored) expected[size_t(offset)] = byte;
    EXPECT_EQ(Buffer(), expected);
    EXPECT_EQ(Shown(*row, c.shownAfter.first), QString::fromUtf8(c.shownAfter.second)) << c.shownAfter.first;
  }
}

// A row is built, then the record changes under it. Its edit must be refused when the step at its
// index now has another type, and the refusal is logged to stdout.
TEST_F(CleanRows, ARowWhoseStepWasReplacedUnderItWritesNothing) {
  auto waitRow = Row(0, 0);    // NULLTASK at record offset 26
  auto flashRow = Row(2, 0);   // SPITTASK at record offset 82
  // An import puts a suction step (3 bytes) where the wait was, and a wait
  // where the flash was.
  Bytes replaced = FixtureRecord();
  const Bytes suction = {0x01, 9, 9};
  std::memcpy(replaced.data() + 26, suction.data(), suction.size());
  replaced[82] = 0x00;
  std::memcpy(g_CleanSeqData.record, replaced.data(), replaced.size());

  testing::internal::CaptureStdout();
  TypeInto(waitRow->findChild<QDoubleSpinBox*>("doubleSpinBoxNULLTASKtime"), "5000");
  TypeInto(flashRow->findChild<QDoubleSpinBox*>("doubleSpinBoxSPITTASKtimes"), "4");
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Buffer(), replaced);
  EXPECT_NE(log.find("clean step 0 of module 0 is now of type 1, not 0: edit not stored"), std::string::npos) << log;
  EXPECT_NE(log.find("clean step 0 of module 2 is now of type 0, not 4: edit not stored"), std::string::npos) << log;

  // A row built over the new sequence writes as before.
  auto suctionRow = Row(0, 0);
  TypeInto(suctionRow->findChild<QDoubleSpinBox*>("doubleSpinBoxINKTASKforce"), "8");
  // The new row reads type 1 at offset 26, so its force byte is offset 28, two past the opcode.
  replaced[28] = 8;
  EXPECT_EQ(Buffer(), replaced);
}

// The number label is position + 1. The name comes from the id alone: ids 21, 31, 38 and 63 get
// the same generic text, and every row is 1027 by 77.
TEST(CleanModuleRow, NumberAndNameByPositionAndId) {
  struct Case {
    int position;
    int id;
    const char* order;
    const char* name;
  };
  const std::vector<Case> cases = {
      {0, 6, "时序模块1:", "所有外设回HOME"}, {9, 19, "时序模块10:", "弱清洗喷头"}, {1, 32, "时序模块2:", "吸墨时序1"},
      {2, 37, "时序模块3:", "吸墨时序6"},     {3, 0, "时序模块4:", "清洗喷头1"},   {4, 20, "时序模块5:", "强清洗喷头"},
      {5, 21, "时序模块6:", "模块名称"},      {6, 31, "时序模块7:", "模块名称"},    {7, 38, "时序模块8:", "模块名称"},
      {8, 63, "时序模块9:", "模块名称"},
  };
  for (const Case& c : cases) {
    CleanFatherItem row(c.position, c.id);
    EXPECT_EQ(row.findChild<QLabel*>("labelOrder")->text(), QString::fromUtf8(c.order)) << c.id;
    EXPECT_EQ(row.findChild<QLabel*>("labelname")->text(), QString::fromUtf8(c.name)) << c.id;
    EXPECT_EQ(row.size(), QSize(1027, 77));
  }
  CleanFatherItem unnamed(0, 25);
  // A row whose id has no name still gives its name label an Expanding horizontal policy.
  EXPECT_EQ(unnamed.findChild<QLabel*>("labelname")->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// The inner scope destroys every row before removeTranslator runs. Each expected text is the
// translation file's string as it stands.
TEST(CleanRowsEnglish, ModuleNamesAndStepTexts) {
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  qApp->installTranslator(&english);
  {
    CleanFatherItem strong(0, 20), wipe(1, 3), unnamed(2, 30);
    EXPECT_EQ(strong.findChild<QLabel*>("labelname")->text(), "Stromg Clean Head");
    EXPECT_EQ(wipe.findChild<QLabel*>("labelname")->text(), "Blowing1");
    EXPECT_EQ(unnamed.findChild<QLabel*>("labelname")->text(), "Module name");
    EXPECT_EQ(wipe.findChild<QLabel*>("labelOrder")->text(), "Sequential module2:");
    const CleanStep pump = {15, 0, 0, 0, 0};
    CleanChildItem step(0, 0, &pump);
    EXPECT_EQ(step.findChild<QLabel*>("labelOrder")->text(), "Seq1");
    EXPECT_EQ(step.windowTitle(), "Form");
    EXPECT_EQ(step.findChild<QLabel*>("label_37")->text(), "Ink station expansion board cleaning and pumping ink");
    // label_38 is checked only against label_37, so the two must carry the same text.
    EXPECT_EQ(step.findChild<QLabel*>("label_38")->text(), step.findChild<QLabel*>("label_37")->text());
    EXPECT_EQ(step.findChild<QCheckBox*>("checkBoxHEAD7")->text(), "8");
    EXPECT_EQ(step.findChild<QComboBox*>("comboBoxBGTASKselect")->itemText(22), "Strong Clean head");
    for (QGroupBox* panel : step.findChildren<QGroupBox*>()) EXPECT_TRUE(panel->title().isEmpty());
  }
  qApp->removeTranslator(&english);
}

// setupUi on a plain widget keeps the object name set before it. All 25 panels are visible within
// the form and sit in verticalLayout at index n in type order. Every choice box starts on row 0.
TEST(CleanStepForm, SetUpAsDrawn) {
  QWidget top;
  top.setObjectName("mine");
  Ui::CleanChildItem form;
  form.setupUi(&top);
  EXPECT_EQ(top.objectName(), "mine");
  EXPECT_EQ(top.size(), QSize(951, 1356));
  for (int n = 0; n <= 24; ++n) {
    auto* panel = top.findChild<QGroupBox*>(QString("groupBox%1").arg(n));
    ASSERT_NE(panel, nullptr) << n;
    EXPECT_TRUE(panel->isVisibleTo(&top)) << n;
    EXPECT_TRUE(panel->title().isEmpty()) << n;
    EXPECT_EQ(form.verticalLayout->indexOf(panel), n);
  }
  const std::vector<std::tuple<const char*, int, const char*>> combos = {
      {"comboBoxWIPETASKpos", 9, "位置HOME"},     {"comboBoxCAPTASKpos", 4, "高度HOME"},
      {"comboBoxCARMOVEpos", 11, "封头位置"},      {"comboBoxBGTASKselect", 27, "清洗喷头1"},
      {"comboBoxBGTASKstatus", 5, "开始"},        {"comboBoxUPDOWNpos", 5, "无动作"},
      {"comboBoxCARMOVEWIDTHOUTpos", 11, "封头位置"}, {"comboBoxWIPERMOVEWITHOUTpos", 9, "位置HOME"},
  };
  for (const auto& [name, count, first] : combos) {
    auto* box = top.findChild<QComboBox*>(name);
    EXPECT_EQ(box->count(), count) << name;
    EXPECT_EQ(box->currentIndex(), 0) << name;
    EXPECT_EQ(box->currentText(), QString::fromUtf8(first)) << name;
  }
  EXPECT_EQ(form.comboBoxCARMOVEWIDTHOUTpos->itemText(3), "刮嘴位置1");
  EXPECT_EQ(form.comboBoxCARMOVEWIDTHOUTpos->itemText(10), "刮嘴位置8");
  EXPECT_EQ(form.comboBoxBGTASKselect->itemText(19), "吸墨时序1");
  const std::vector<std::pair<const char*, double>> spins = {
      {"doubleSpinBoxNULLTASKtime", 25500}, {"doubleSpinBoxINKTASKtime", 25500},
      {"doubleSpinBoxINKTASKforce", 255},   {"doubleSpinBoxWIPETASKspeed", 255},
      {"doubleSpinBoxCAPTASKspeed", 255},   {"doubleSpinBoxSPITTASKfreq", 51000},
      {"doubleSpinBoxSPITTASKtimes", 255},  {"doubleSpinBoxSPITTASKloops", 255},
      {"doubleSpinBoxCARMOVEspeed", 255},   {"doubleSpinBoxUPDOWNspeed", 255},
      {"doubleSpinBoxCARMOVEWIDTHOUTspeed", 255}, {"doubleSpinBoxWIPERMOVEWITHOUTspeed", 255},
  };
  // The count check makes the table below cover every number box on the form.
  ASSERT_EQ(top.findChildren<QDoubleSpinBox*>().size(), int(spins.size()));
  for (const auto& [name, maximum] : spins) {
    auto* box = top.findChild<QDoubleSpinBox*>(name);
    EXPECT_EQ(box->maximum(), maximum) << name;
    EXPECT_EQ(box->minimum(), 0) << name;
    EXPECT_EQ(box->decimals(), 0) << name;
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons) << name;
    box->setValue(7);
    // With no buttons and no decimals, the arrow and page keys must leave 7 unchanged, so only
    // typing or choosing can change a stored byte.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) QTest::keyClick(box, key);
    EXPECT_EQ(box->value(), 7) << name;
    // setValue clamps to the maximum: 25500 + 1000 reads back as 25500, the largest value a byte
    // of 100 ms units can hold.
    box->setValue(maximum + 1000);
    EXPECT_EQ(box->value(), maximum) << name;
  }
  for (QCheckBox* box : top.findChildren<QCheckBox*>()) EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(top.findChildren<QCheckBox*>().size(), 24);
}

// A list of step rows too long for its height, as the cleaning page shows
// it: the wheel over a box scrolls the list and leaves the box alone.
TEST_F(CleanRows, WheelOverABoxScrollsTheListAndKeepsTheValue) {
  // Thirteen rows of 70 px in a list 200 px high cannot fit, so the vertical scroll bar gets a
  // maximum above 0.
  QListWidget list;
  list.resize(1000, 200);
  std::vector<CleanChildItem*> rows;
  for (int s = 0; s < 13; ++s) {
    auto* item = new QListWidgetItem(&list);
    // release hands the row to the list through setItemWidget, and rows keeps plain pointers only
    // for looking up controls.
    auto* row = Row(0, s).release();
    item->setSizeHint(row->size());
    list.setItemWidget(item, row);
    rows.push_back(row);
  }
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  QScrollBar* bar = list.verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);

  auto* time = rows[0]->findChild<QDoubleSpinBox*>("doubleSpinBoxNULLTASKtime");
  auto* position = rows[2]->findChild<QComboBox*>("comboBoxWIPETASKpos");
  auto* frequency = rows[4]->findChild<QDoubleSpinBox*>("doubleSpinBoxSPITTASKfreq");
  // The spin box's inner line edit is tried too, because a wheel over the text part is delivered
  // there rather than to the box.
  const std::vector<std::pair<const char*, QWidget*>> targets = {
      {"spin box", time}, {"spin box's line edit", time->findChild<QLineEdit*>()},
      {"combo box", position}, {"flash box", frequency}};
  for (const auto& [what, target] : targets) {
    SCOPED_TRACE(what);
    bar->setValue(0);
    // The deltas -120, 120, -120 are one notch each. Starting from 0, the net notch down must move
    // the bar, while no box value and no record byte changes.
    for (int delta : {-120, 120, -120}) testgui::TurnWheel(target, delta);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(time->value(), 3700);
    EXPECT_EQ(position->currentIndex(), 3);
    EXPECT_EQ(frequency->value(), 51000);
  }
  EXPECT_EQ(Buffer(), FixtureRecord());
}
}  // namespace
