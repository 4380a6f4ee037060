// The settings dialog's refresh: records written at their byte offsets give
// the widgets' values and visibility and the ordered list of values pushed
// to the page-based dialog's advanced page; a second refresh changes
// nothing. Also the newer/older parameter widgets and the device records.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ip_line_edit.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/setup/setup_fixture.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

namespace {
using testgui::NamedChild;

// Little-endian writes at a record's byte offset.
void Put8(void* rec, size_t off, uint8_t v) { static_cast<uint8_t*>(rec)[off] = v; }
// Little-endian: Put16 of 0x4100 writes 0x00 at off and 0x41 at off + 1.
void Put16(void* rec, size_t off, uint16_t v) {
  Put8(rec, off, static_cast<uint8_t>(v));
  Put8(rec, off + 1, static_cast<uint8_t>(v >> 8));
}
void Put32(void* rec, size_t off, uint32_t v) {
  Put16(rec, off, static_cast<uint16_t>(v));
  Put16(rec, off + 2, static_cast<uint16_t>(v >> 16));
}
// No bounds check; callers keep offsets inside the record.
void PutBytes(void* rec, size_t off, const std::vector<uint8_t>& bytes) {
  std::memcpy(static_cast<uint8_t*>(rec) + off, bytes.data(), bytes.size());
}
// A white-function key into both blocks, as after loading the file.
void PutWhite(size_t off, int32_t v) {
  // Both blocks get the same value, and RecordBytes covers both, so a refresh that wrote either
  // one would be caught.
  Put32(&g_WhiteFunc, off, static_cast<uint32_t>(v));
  Put32(&g_WhiteFuncTemp, off, static_cast<uint32_t>(v));
}

// A push as text: key = value, the value written by its type.
std::string Describe(const MainDialog::Push& p) {
  const QVariant& v = p.value;
  std::string value;
  // Bools, ints, quoted strings and bracketed lists are told apart, so "= 15" and "= \"15\""
  // differ. Any other type prints "?" and its name, which fails any expected line.
  switch (static_cast<int>(v.type())) {
    case QVariant::Bool: value = v.toBool() ? "true" : "false"; break;
    case QVariant::Int: value = std::to_string(v.toInt()); break;
    case QVariant::String: value = '"' + v.toString().toStdString() + '"'; break;
    case QVariant::StringList: value = "[" + v.toStringList().join(',').toStdString() + "]"; break;
    default: value = std::string("? ") + v.typeName(); break;
  }
  return p.key + " = " + value;
}

// A widget's shown value as text.
QString Shown(QWidget* w) {
  // Combos report their index, not their text; widget types not listed give an empty string.
  if (auto* c = qobject_cast<QComboBox*>(w)) return QString::number(c->currentIndex());
  if (auto* ip = qobject_cast<QIPLineEdit*>(w)) return ip->text();
  if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  return QString();
}

// The eleven fixed type names, pushed as a list when that set is offered.
const char* const kFixedTypes = "[B,C,D,A,User,Std,O,M,N,T,R]";

// Every feature reported: the pushes of one refresh in order.
const std::vector<std::string> kFullBoardMirrors = {
    "Printclean.open.combox = 1",
    "Printclean.time.lineedit = \"15\"",
    "Printclean.time.combox = 2",
    "jump.empty.combox = 1",
    "white.ink.order.lineedit = \"WNGKCM\"",
    "split.combox = 2",
    "ink.white.percent.combox = 3",
    "ink.V.percent.combox = 4",
    "ink.G.percent.combox = 5",
    "ink.white.count.combox = 6",
    "ink.V.count.combox = 2",
    "ink.G.count.combox = 3",
    "channel.config.combox = 1",
    "empty.space.spinbox = 9",
    "plat.reset.combox = 1",
    "start.point.consist.combox = 1",
    "voltage.adjust.spinbox.1 = 520",
    std::string("voltage.type.combox = ") + kFixedTypes,
    "voltage.type.combox = 3",
    "head.two.inkorder.lineedit = \"KCMYKCMYKCMY\"",
    "ink.order.lineedit = \"CKYMmc\"",
    "wsitch.flush.combox = 1",
    "flush.points.spinbox = 12",
    "nullflush.spacing.spinbox = 7",
    "uv.lamp.offset.combox = 1",
    "DrawInk.time.lineedit = true",
    "Moisturizing.time.lineedit = true",
    "Moisturizing.label8.label = true",
    "Moisturizing.label10.label = true",
    "Moisturizing.label16.label = true",
    "Moisturizing.label19.label = true",
    "Printclean.label13.label = true",
    "Printclean.time.lineedit = true",
    "Printclean.time.combox = true",
    "Printclean.group = true",
    "Printclean.time.lineedit = 15",
    "Printclean.time.combox = 2",
    "Moisturizing.group = true",
    "Moisturizing.open.combox = 1",
    "DrawInk.time.lineedit = \"2500\"",
    "Moisturizing.time.lineedit = \"8\"",
};

// Zeroed records, nothing reported: no flash step, no voltage index, the
// groups hidden.
const std::vector<std::string> kBareBoardMirrors = {
    "Printclean.open.combox = 0",
    "Printclean.time.lineedit = \"0\"",
    "Printclean.time.combox = 0",
    "jump.empty.combox = 0",
    "white.ink.order.lineedit = \"WWWWWW\"",
    "split.combox = 0",
    "ink.white.percent.combox = 0",
    "ink.V.percent.combox = 0",
    "ink.G.percent.combox = 0",
    "ink.white.count.combox = 0",
    "ink.V.count.combox = 0",
    "ink.G.count.combox = 0",
    "channel.config.combox = 0",
    "empty.space.spinbox = 0",
    "plat.reset.combox = 0",
    "start.point.consist.combox = 0",
    "voltage.adjust.spinbox.1 = 0",
    "voltage.type.combox = [B,C]",
    "head.two.inkorder.lineedit = \"KKCCMMYYCCMM\"",
    "ink.order.lineedit = \"KCMYcm\"",
    "uv.lamp.offset.combox = 0",
    "DrawInk.time.lineedit = false",
    "Moisturizing.time.lineedit = false",
    "Moisturizing.label8.label = false",
    "Moisturizing.label10.label = false",
    "Moisturizing.label16.label = false",
    "Moisturizing.label19.label = false",
    "Printclean.label13.label = false",
    "Printclean.time.lineedit = false",
    "Printclean.time.combox = false",
    "Printclean.group = false",
    "Moisturizing.group = false",
};

// Each test builds its own dialog and writes the records before refreshing.
class RefreshTest : public setuptest::SetupFixture {
 protected:
  RefreshTest() : SetupFixture("127.44", kForgetBuild) {}
  void SetUp() override {
    SetupFixture::SetUp();
    // The file is loaded first, then both white-function blocks are zeroed, so only values the
    // test writes count.
    Zorn_LoadWhiteFuncConfig();  // creates the white-function file the slots save into
    std::memset(&g_WhiteFunc, 0, sizeof g_WhiteFunc);
    std::memset(&g_WhiteFuncTemp, 0, sizeof g_WhiteFuncTemp);
    // The device block and the feature reports are reset, so each test starts from a bare board.
    g_DevNewPara = DevNewParaBlock{};
    gPrintCleanSupported = 0;
    MoistureAvailable = 0;
    ExternalSettingByte = 0;
  }
  void TearDown() override {
    // Pushes are cleared after the base teardown, so the next test's Mirrors sees only its own.
    SetupFixture::TearDown();
    MainDialog::instance()->clearPushesForTests();
  }

  // Every feature on, each value distinct.
  static void FullBoard() {
    Put8(&UI_CurSetting, 703, 1);      // print-clean switch
    Put8(&UI_CurSetting, 704, 2);      // its unit
    Put16(&UI_CurSetting, 706, 15);    // its interval
    Put8(&UI_CurSetting, 692, 1);      // flash switch supported
    Put8(&UI_CurSetting, 696, 0);      // board's flash switch (the page's is shown)
    Put8(&UI_CurSetting, 698, 1);      // moisturising on
    Put16(&UI_CurSetting, 700, 2500);  // draw-ink time, ms
    Put8(&UI_CurSetting, 702, 8);      // interval, h
    Put16(&UI_CurSetting, 134, 339);   // firmware
    gBoardModeByte = 1;
    // The backup record is copied after the writes above, so it holds the same values as the
    // current one.
    UI_BakSetting = UI_CurSetting;

    Put8(&PcAlignPara, 139, 0x80);  // no-skip-white bit
    PutBytes(&PcAlignPara, 140, {0x21, 0x43, 0x21, 0x43, 0x21, 0x43});
    // These codes show as "CKYMmc".
    PutBytes(&PcAlignPara, 21, {0x12, 0x34, 0x56});
    Put8(&PcAlignPara, 25, 0);            // wave number 0
    Put16(&PcAlignPara, 32, 0x4100);      // voltage type 'A'
    Put16(&PcAlignPara, 28, 520);         // voltage base
    Put16(&PcAlignPara, 416, 12);         // flash points
    Put8(&PcAlignPara, 418, 1);           // flash switch
    Put8(&PcAlignPara, 419, 7);           // empty-data spacing
    // Negative offsets are stored as their 16-bit pattern, for example -100 as 0xFF9C; the widgets
    // show -100, so the refresh reads them as signed.
    Put16(&PcAlignPara, 324, static_cast<uint16_t>(-100));
    Put16(&PcAlignPara, 326, 200);
    Put16(&PcAlignPara, 328, static_cast<uint16_t>(-300));
    Put16(&PcAlignPara, 330, 400);
    Put16(&PcAlignPara, 332, 55);

    // These five words show in order as UVL2ROpen 10, UVL2RClose -20, UVR2LOpen 30, UVR2LClose -40
    // and UVDistance 50.
    Put16(CarDefConfig, 32, 10);
    Put16(CarDefConfig, 34, static_cast<uint16_t>(-20));
    Put16(CarDefConfig, 36, 30);
    Put16(CarDefConfig, 38, static_cast<uint16_t>(-40));
    Put16(CarDefConfig, 40, 50);

    // The colour codes 0, 1, 2, 10, 11, 12 give "WNGKCM".
    const int32_t colors[6] = {0, 1, 2, 10, 11, 12};
    for (int i = 0; i < 6; ++i) PutWhite(36 + 4 * i, colors[i]);
    PutWhite(32, 2);    // cutdots
    PutWhite(20, 3);    // whiteper
    PutWhite(24, 4);    // varnishper
    PutWhite(28, 5);    // glueper
    PutWhite(12, 6);    // wmulpass
    PutWhite(104, 2);   // vmulpass
    PutWhite(108, 3);   // gmulpass
    PutWhite(60, 1);    // channel
    PutWhite(16, 9);    // emptypass
    PutWhite(68, 1);    // yhome
    PutWhite(64, 1);    // ysame
    PutWhite(92, 257);  // uvoffset: only the low byte counts
    PutWhite(96, 1);    // printmode_2

    std::strcpy(g_SettingsBlock.IP, "192.168.1.7");
    g_SettingsBlock.Port = 9100;
    g_SettingsBlock.UVMode = 1;
    gPrintCleanSupported = 1;
    MoistureAvailable = 1;
    ExternalSettingByte = 0;
  }

  // The dialog's own widget of that name: the cleaning and nozzle-masking
  // pages it hosts have forms of their own with names that recur.
  template <typename T = QWidget>
  T* W(const char* name) {
    // Widgets inside these two hosted pages are skipped. If the name matches no other widget, a
    // failure is recorded and nullptr is returned.
    const QWidget* cleaning = NamedChild<QWidget>(dlg.get(), "stackedWidgetPage4");
    const QWidget* masking = NamedChild<QWidget>(dlg.get(), "page");
    std::vector<T*> own;
    for (T* w : dlg->findChildren<T*>(name)) {
      if (!cleaning->isAncestorOf(w) && !masking->isAncestorOf(w)) own.push_back(w);
    }
    EXPECT_EQ(own.size(), 1u) << name;
    return own.empty() ? nullptr : own.front();
  }
  QString Value(const char* name) { return Shown(W(name)); }

  // The pushes since the last call, all to the advanced page.
  static std::vector<std::string> Mirrors() {
    // Every push must go to the advanced page. The list keeps push order and is cleared, so the
    // next call returns only newer pushes.
    std::vector<std::string> out;
    for (const auto& p : MainDialog::instance()->pushesForTests()) {
      EXPECT_EQ(p.page, "align.advanced.page") << p.key;
      out.push_back(Describe(p));
    }
    MainDialog::instance()->clearPushesForTests();
    return out;
  }

  // Value, visibility and enabled state of every widget of the dialog.
  QStringList WidgetStates() {
    QStringList out;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
      if (w->objectName().isEmpty()) continue;
      QString line = w->objectName() + ':' + Shown(w) + (w->isHidden() ? ":hidden" : ":shown") +
                     (w->isEnabled() ? ":on" : ":off");
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < c->count(); ++i) line += '|' + c->itemText(i);
      }
      out << line;
    }
    return out;
  }
  // The raw bytes of all four records refreshed from, joined in a fixed order.
  static std::string RecordBytes() {
    std::string s(reinterpret_cast<const char*>(&UI_CurSetting), sizeof UI_CurSetting);
    s.append(reinterpret_cast<const char*>(&PcAlignPara), sizeof PcAlignPara);
    s.append(reinterpret_cast<const char*>(&g_WhiteFunc), sizeof g_WhiteFunc);
    s.append(reinterpret_cast<const char*>(&g_WhiteFuncTemp), sizeof g_WhiteFuncTemp);
    return s;
  }

  // Refreshes twice more: widgets, records and pushes stay as they were.
  void ExpectRefreshChangesNothing(const std::vector<std::string>& mirrors) {
    // Snapshots of the widgets and records are taken before a further refresh and compared after
    // it. The pushes from that refresh must match the first list in full, so each refresh repeats
    // every push.
    const QStringList widgets = WidgetStates();
    const std::string records = RecordBytes();
    dlg->RefreshAllData(false);
    EXPECT_EQ(WidgetStates(), widgets);
    EXPECT_EQ(RecordBytes(), records);
    EXPECT_EQ(Mirrors(), mirrors);
  }
};

TEST_F(RefreshTest, FullBoardFillsEveryWidgetAndMirrorsInOrder) {
  FullBoard();
  Build().RefreshAllData(false);
  // The whole list must match, order included.
  EXPECT_EQ(Mirrors(), kFullBoardMirrors);

  const std::vector<std::pair<const char*, const char*>> shown = {
      {"printcleanBox", "1"}, {"cleantimeEdit", "15"}, {"timeBox", "2"}, {"PrintEmptyCBX", "1"},
      {"whiteinkorder", "WNGKCM"}, {"cutdots", "2"}, {"whiteper", "3"}, {"varnishper", "4"}, {"glueper", "5"},
      {"WMulPassCBX", "6"}, {"VMulPassCBX", "2"}, {"GMulPassCBX", "3"}, {"channelconf", "1"},
      {"spinBox_EmptyPass", "9"}, {"yhome", "1"}, {"ysame", "1"}, {"comboBox_PrintMode", "1"},
      {"UVR2LOpendoubleSpinBox", "30"}, {"UVR2LClosedoubleSpinBox", "-40"}, {"UVL2ROpendoubleSpinBox", "10"},
      {"UVL2RClosedoubleSpinBox", "-20"}, {"UVDistancedoubleSpinBox", "50"}, {"voltagebasedoubleSpinBox", "520"},
      {"voltagetypecomboBox", "3"}, {"inkorderlineEdit_Double", "KCMYKCMYKCMY"}, {"inkorderlineEdit", "CKYMmc"},
      {"SwitchFlushCBX", "1"}, {"FlushPointsspinBox", "12"}, {"NullFlushSpacingspinBox", "7"},
      {"UVOffsetcomboBox", "1"}, {"spinBox_LOffset_Start", "-100"}, {"spinBox_LOffset_End", "200"},
      {"spinBox_ROffset_Start", "-300"}, {"spinBox_ROffset_End", "400"}, {"spinBox_UVOffset", "55"},
      {"MoisturizingCBX", "1"}, {"DrawInklineEdit", "2500"}, {"MoisturizinglineEdit", "8"}, {"comboBox", "1"},
      {"linePortEdit", "9100"}, {"comboBox_UVMode", "1"}};
  for (const auto& s : shown) EXPECT_EQ(Value(s.first), s.second) << s.first;
  // The IP editor is checked directly for its combined text.
  EXPECT_EQ(W<QIPLineEdit>("lineIpEdit")->text(), "192.168.1.7");
  for (const char* name : {"groupBox_3", "groupBox_12", "groupBox_13", "label_24", "label_25", "label_26", "label_27",
                           "DrawInklineEdit", "MoisturizinglineEdit", "label_30", "cleantimeEdit", "timeBox",
                           "MoisturizingCBX", "SwitchFlushCBX", "FlushPointsspinBox", "NullFlushSpacingspinBox"}) {
    EXPECT_FALSE(W(name)->isHidden()) << name;
  }
  for (const char* name : {"UVCtrlgroupBox", "cfggroupBox", "advancedgroupBox"}) EXPECT_TRUE(W(name)->isEnabled()) << name;
  // The letter is the high byte of the page word written as 0x4100.
  EXPECT_EQ(gVoltageTypeByte.load(), 'A');

  ExpectRefreshChangesNothing(kFullBoardMirrors);
}

TEST_F(RefreshTest, BareBoardHidesWhatItDoesNotReport) {
  Build().RefreshAllData(false);
  // All-zero white codes give "WWWWWW". Only two types are listed and no index is pushed.
  EXPECT_EQ(Mirrors(), kBareBoardMirrors);
  for (const char* name : {"groupBox_3", "groupBox_12", "groupBox_13", "label_24", "label_25", "label_26", "label_27",
                           "DrawInklineEdit", "MoisturizinglineEdit", "label_30", "cleantimeEdit", "timeBox"}) {
    EXPECT_TRUE(W(name)->isHidden()) << name;
  }
  // The moisturising combo stays visible even though its group and fields are hidden.
  EXPECT_FALSE(W("MoisturizingCBX")->isHidden());
  EXPECT_EQ(W<QComboBox>("voltagetypecomboBox")->currentIndex(), 0);
  ExpectRefreshChangesNothing(kBareBoardMirrors);
}

TEST_F(RefreshTest, OrderTextsFromTheirCodes) {
  struct Row {
    std::vector<int32_t> white;       // w_colorarr1..6 of the saved block
    std::vector<uint8_t> twoHead;     // page bytes 140..145
    std::vector<uint8_t> singleHead;  // page bytes 21..23
    const char* whiteText;
    const char* twoHeadText;
    const char* singleHeadText;
  };
  // Each byte holds two codes, low nibble first: 0x21 gives "KC" and 0x43 gives "MY", so 1-4 are
  // K, C, M, Y. Single-head codes 5 and 6 are c and m, so 0x56 0x34 0x12 reads "mcYMCK". White
  // codes without a letter show as a space.
  const std::vector<Row> rows = {
      {{0, 1, 2, 10, 11, 12}, {0x21, 0x43, 0x21, 0x43, 0x21, 0x43}, {0x21, 0x43, 0x65}, "WNGKCM", "KCMYKCMYKCMY",
       "KCMYcm"},
      {{13, 20, 5, 3, -10, -1}, {0x01, 0x43, 0x21, 0x43, 0x21, 0x40}, {0x56, 0x34, 0x12}, "YK YK ", "K MYKCMYKC Y",
       "mcYMCK"},
      // A first two-head code of 0 stands for the default order whatever follows.
      {{4, 9, 14, 22, 23, 31}, {0x10, 0x43, 0x21, 0x43, 0x21, 0x43}, {0x21, 0x43, 0x05}, "   MYC", "KKCCMMYYCCMM",
       "KCMYcm"},
      // Two-head codes 5..15 have no letter; a single-head code above 6 means the default.
      {{0, 0, 0, 0, 0, 0}, {0xF1, 0x53, 0x21, 0x43, 0x21, 0x43}, {0x21, 0x43, 0x75}, "WWWWWW", "K M KCMYKCMY",
       "KCMYcm"},
  };
  Build();
  // All rows refresh the same dialog, so each row's codes must fully replace the previous row's
  // text.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.whiteText);
    for (int i = 0; i < 6; ++i) PutWhite(36 + 4 * i, r.white[static_cast<size_t>(i)]);
    PutBytes(&PcAlignPara, 140, r.twoHead);
    PutBytes(&PcAlignPara, 21, r.singleHead);
    dlg->RefreshAllData(false);
    EXPECT_EQ(Value("whiteinkorder"), r.whiteText);
    EXPECT_EQ(Value("inkorderlineEdit_Double"), r.twoHeadText);
    EXPECT_EQ(Value("inkorderlineEdit"), r.singleHeadText);
    const std::vector<std::string> pushed = Mirrors();
    for (const std::string& want :
         {"white.ink.order.lineedit = \"" + std::string(r.whiteText) + '"',
          "head.two.inkorder.lineedit = \"" + std::string(r.twoHeadText) + '"',
          "ink.order.lineedit = \"" + std::string(r.singleHeadText) + '"'}) {
      // Each order text must be among the pushes; its position is not checked here.
      EXPECT_NE(std::find(pushed.begin(), pushed.end(), want), pushed.end()) << want;
    }
  }
}

// A wave-information block as the board sends it: size, count, then one
// 12-byte entry per letter with the value bytes 2..5 = 0x11 0x22 0x33 0x44.
std::vector<uint8_t> WaveBlock(const std::vector<uint8_t>& letters) {
  // Two letters give 6 + 24 = 30 bytes, so b[2] = 30 and b[3] = 0; bytes 0, 1 and 5 stay zero. The
  // value bytes appear in item texts as "44332211".
  std::vector<uint8_t> b(6 + 12 * letters.size(), 0);
  const size_t size = b.size();
  b[2] = static_cast<uint8_t>(size);
  b[3] = static_cast<uint8_t>(size >> 8);
  b[4] = static_cast<uint8_t>(letters.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    uint8_t* e = b.data() + 6 + 12 * i;
    e[0] = letters[i];
    e[2] = 0x11;
    e[3] = 0x22;
    e[4] = 0x33;
    e[5] = 0x44;
  }
  return b;
}

TEST_F(RefreshTest, VoltageTypeListAndChoice) {
  struct Row {
    const char* name;
    uint8_t boardMode;
    uint16_t firmware;
    std::vector<uint8_t> waves;  // empty: no valid wave table
    uint8_t letter;              // high byte of the page's voltage set-up word
    uint8_t wanted;              // wave number, page byte 25 bits 2..7
    uint8_t chosen;              // gVoltageType
    const char* items;
    int index;  // -1: no index mirrored (the combo stays on its first item)
  };
  // 48 entries are more than the table holds; the row expects only "[U]", so the board list is not
  // used.
  const std::vector<uint8_t> tooMany(48, 'A');
  // Firmware 338 or board mode 0 offers "[B,C]", and firmware 339 offers the fixed eleven. Letter
  // 'G' selects the chosen gVoltageType, so 'U' lands on "User" at index 4. A board list gets a
  // final "U" item, and the first U entry wins.
  const std::vector<Row> rows = {
      {"firmware 338", 1, 338, {}, 'C', 0, 'E', "[B,C]", 1},
      {"no new-format record", 0, 400, {}, 'B', 0, 'E', "[B,C]", 0},
      {"firmware 339", 1, 339, {}, 'R', 0, 'E', kFixedTypes, 10},
      {"G takes the chosen letter", 1, 339, {}, 'G', 0, 'U', kFixedTypes, 4},
      {"G with a letter out of range", 1, 339, {}, 'G', 0, 200, kFixedTypes, -1},
      {"wave number must match", 1, 339, {}, 'B', 1, 'E', kFixedTypes, -1},
      {"letter offered by neither", 1, 338, {}, 'D', 0, 'E', "[B,C]", -1},
      {"board list, first U entry", 1, 339, {'A', 'U', 'U'}, 'G', 0, 'U',
       "[A 44332211,U 44332211,U 44332211,U]", 1},
      {"board list without U", 1, 339, {'A', 'B'}, 'G', 0, 'U', "[A 44332211,B 44332211,U]", 2},
      {"board list, no printable entry", 1, 339, {0x01}, 'U', 0, 'E', "[U]", 0},
      {"board list longer than the table", 1, 339, tooMany, 'U', 0, 'E', "[U]", 0},
  };
  Build();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Clears wave information stored by an earlier row, so each row's list depends only on its own
    // data.
    ResetBoardReplyForTest();
    gBoardModeByte = r.boardMode;
    gVoltageType = r.chosen;
    Put16(&UI_CurSetting, 134, r.firmware);
    if (!r.waves.empty()) {
      const std::vector<uint8_t> block = WaveBlock(r.waves);
      ASSERT_EQ(StoreWaveInfo(block.data(), static_cast<int32_t>(block.size())), 1);
      ASSERT_EQ(gWaveInfoValid.load(), 1);
    }
    // The letter goes into the high byte, and the wave number is shifted into bits 2..7 of byte
    // 25.
    Put16(&PcAlignPara, 32, static_cast<uint16_t>(r.letter << 8));
    Put8(&PcAlignPara, 25, static_cast<uint8_t>(r.wanted << 2));
    dlg->RefreshAllData(false);

    std::vector<std::string> voltage;
    // Only voltage pushes are kept: the list always comes first, then the index when one is
    // chosen.
    for (const std::string& m : Mirrors()) {
      if (m.rfind("voltage.type.combox", 0) == 0) voltage.push_back(m);
    }
    std::vector<std::string> want = {std::string("voltage.type.combox = ") + r.items};
    if (r.index >= 0) want.push_back("voltage.type.combox = " + std::to_string(r.index));
    EXPECT_EQ(voltage, want);

    auto* combo = W<QComboBox>("voltagetypecomboBox");
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
      texts << combo->itemText(i);
      // The global type table mirrors the combo items entry by entry.
      EXPECT_STREQ(gVoltageTypeList[i], combo->itemText(i).toLatin1().constData());
    }
    EXPECT_EQ("[" + texts.join(',').toStdString() + "]", r.items);
    EXPECT_EQ(combo->currentIndex(), r.index < 0 ? 0 : r.index);
    // The stored letter is the page's own letter, including 'G', whatever item ends up chosen.
    EXPECT_EQ(gVoltageTypeByte.load(), r.letter);
  }
}

// With only two types offered, the table still holds all eleven fixed names and an empty entry at
// 11, while the combo shows two.
TEST_F(RefreshTest, FixedTypesStayInTheTableWhenOnlyTwoAreOffered) {
  Build().RefreshAllData(false);
  const char* fixed[11] = {"B", "C", "D", "A", "User", "Std", "O", "M", "N", "T", "R"};
  for (int i = 0; i < 11; ++i) EXPECT_STREQ(gVoltageTypeList[i], fixed[i]);
  EXPECT_STREQ(gVoltageTypeList[11], "");
  EXPECT_EQ(W<QComboBox>("voltagetypecomboBox")->count(), 2);
}

TEST_F(RefreshTest, SwitchesAndBoardReportsDecideVisibility) {
  struct Row {
    uint8_t cleanSwitch, moistMode;
    int cleanSupported, moistSupported;
    bool cleanFields, moistFields, cleanGroup, moistGroup;
  };
  // Per the rows, the field rows show only for a switch or mode of 1. A clean report of 2 hides
  // its group, while a moisture report of 5 shows its group.
  const std::vector<Row> rows = {
      {1, 1, 1, 1, true, true, true, true},
      {2, 2, 1, 5, false, false, true, true},
      {0, 0, 0, 0, false, false, false, false},
      {1, 0, 2, 0, true, false, false, false},
  };
  Build();
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << int(r.cleanSwitch) << '/' << int(r.moistMode) << '/' << r.cleanSupported
                                      << '/' << r.moistSupported);
    Put8(&UI_CurSetting, 703, r.cleanSwitch);
    Put8(&UI_CurSetting, 698, r.moistMode);
    gPrintCleanSupported = r.cleanSupported;
    MoistureAvailable = r.moistSupported;
    dlg->RefreshAllData(false);
    for (const char* name : {"label_30", "cleantimeEdit", "timeBox"}) EXPECT_EQ(!W(name)->isHidden(), r.cleanFields) << name;
    for (const char* name :
         {"label_24", "label_25", "label_26", "label_27", "DrawInklineEdit", "MoisturizinglineEdit"}) {
      EXPECT_EQ(!W(name)->isHidden(), r.moistFields) << name;
    }
    EXPECT_EQ(!W("groupBox_13")->isHidden(), r.cleanGroup);
    EXPECT_EQ(!W("groupBox_12")->isHidden(), r.moistGroup);
    // Drains this row's pushes so they do not pile up.
    Mirrors();
  }
}

TEST_F(RefreshTest, PrintingLocksThreeGroupsAndStillFills) {
  FullBoard();
  // When printing, the three groups are disabled, but values and pushes are filled as usual; the
  // next refresh that is not printing enables them again.
  Build().RefreshAllData(true);
  for (const char* name : {"UVCtrlgroupBox", "cfggroupBox", "advancedgroupBox"}) EXPECT_FALSE(W(name)->isEnabled()) << name;
  EXPECT_EQ(Mirrors(), kFullBoardMirrors);
  EXPECT_EQ(Value("inkorderlineEdit"), "CKYMmc");
  EXPECT_EQ(Value("UVR2LOpendoubleSpinBox"), "30");
  dlg->RefreshAllData(false);
  for (const char* name : {"UVCtrlgroupBox", "cfggroupBox", "advancedgroupBox"}) EXPECT_TRUE(W(name)->isEnabled()) << name;
}

TEST_F(RefreshTest, SmallRulesOfSingleWidgets) {
  Build();
  auto* relay = W<QComboBox>("comboBox");
  auto* uvOffset = W<QComboBox>("UVOffsetcomboBox");
  // The relay byte: 1 on (item 0), 0 off (item 1), anything else leaves it.
  const struct {
    uint8_t relay;
    int before, after;
  } relays[] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {2, 0, 0}};
  // Per the rows, 0 selects item 1, 1 selects item 0, and 2 keeps whatever index was set.
  for (const auto& r : relays) {
    relay->setCurrentIndex(r.before);
    ExternalSettingByte = r.relay;
    dlg->RefreshAllData(false);
    EXPECT_EQ(relay->currentIndex(), r.after) << int(r.relay) << " from " << r.before;
  }
  // The UV offset: the low byte of the saved value is 1 or not.
  const struct {
    int32_t saved;
    int index;
  } offsets[] = {{1, 1}, {257, 1}, {256, 0}, {2, 0}, {-255, 1}};
  // -255 has the low byte 0x01 and selects item 1; 256 has the low byte 0 and selects item 0.
  for (const auto& o : offsets) {
    PutWhite(92, o.saved);
    dlg->RefreshAllData(false);
    EXPECT_EQ(uvOffset->currentIndex(), o.index) << o.saved;
  }
  // The voltage spin box clamps; the mirror carries the stored value.
  Put16(&PcAlignPara, 28, 700);
  // Drains earlier pushes so the list after this refresh holds only its own.
  Mirrors();
  dlg->RefreshAllData(false);
  EXPECT_EQ(Value("voltagebasedoubleSpinBox"), "600");
  const std::vector<std::string> pushed = Mirrors();
  EXPECT_NE(std::find(pushed.begin(), pushed.end(), "voltage.adjust.spinbox.1 = 700"), pushed.end());
}

TEST_F(RefreshTest, FlashWidgetsKeepTheirValuesWithoutTheBoardSwitch) {
  FullBoard();
  // With the supported byte cleared, the refresh neither sets the flash widgets nor pushes any
  // flush value.
  Put8(&UI_CurSetting, 692, 0);
  Build();
  W<QComboBox>("SwitchFlushCBX")->setCurrentIndex(0);
  W<QSpinBox>("FlushPointsspinBox")->setValue(33);
  W<QSpinBox>("NullFlushSpacingspinBox")->setValue(44);
  Mirrors();
  dlg->RefreshAllData(false);
  EXPECT_EQ(Value("SwitchFlushCBX"), "0");
  EXPECT_EQ(Value("FlushPointsspinBox"), "33");
  EXPECT_EQ(Value("NullFlushSpacingspinBox"), "44");
  for (const std::string& m : Mirrors()) {
    EXPECT_EQ(m.find("flush"), std::string::npos) << m;
  }
}

TEST_F(RefreshTest, UvLampModeTwoShowsTheLampPageForTheBasePageOnly) {
  Build();
  auto* stack = W<QStackedWidget>("stackedWidget");
  const struct {
    int mode2;
    const char* before;
    const char* after;
  } rows[] = {{1, "stackedWidgetPage1", "page_5"},
              {0, "stackedWidgetPage1", "stackedWidgetPage1"},
              {1, "stackedWidgetPage2", "stackedWidgetPage2"},
              {2, "stackedWidgetPage1", "stackedWidgetPage1"}};
  // Only mode 1 with the base page current switches to page_5; other pages and modes 0 or 2 leave
  // the stack as it was.
  for (const auto& r : rows) {
    stack->setCurrentWidget(W(r.before));
    gUVMode2Active = r.mode2;
    dlg->RefreshAllData(false);
    EXPECT_EQ(stack->currentWidget()->objectName(), r.after) << r.mode2 << ' ' << r.before;
  }
}

// The four device records as the board sends them, written out by offset.
std::vector<uint8_t> DeviceRecords(uint16_t spitMode, uint32_t gearRatio) {
  // The six spit values fill the SpitFreq through EmptyBumber boxes in order, the pre-spit values
  // their Pre counterparts, offsets 40 and 42 the FPGA and MCU distances, and 52 and 54 the
  // acceleration distance and paper speed.
  std::vector<uint8_t> b(56, 0);
  Put32(b.data(), 0, 16);
  const uint16_t spit[6] = {12, 50, 4000, 3000, 20, 900};
  for (int i = 0; i < 6; ++i) Put16(b.data(), 4 + 2 * static_cast<size_t>(i), spit[i]);
  Put16(b.data(), 16, spitMode);
  Put32(b.data(), 20, 12);
  const uint16_t pre[6] = {9, 80, 2000, 1000, 30, 700};
  for (int i = 0; i < 6; ++i) Put16(b.data(), 24 + 2 * static_cast<size_t>(i), pre[i]);
  Put32(b.data(), 36, 4);
  Put16(b.data(), 40, 45);
  Put16(b.data(), 42, 250);
  Put32(b.data(), 44, 8);
  Put32(b.data(), 48, gearRatio);
  Put16(b.data(), 52, 25);
  Put16(b.data(), 54, 120);
  return b;
}

// Per the rows, modes 1-6 select items 0-5 and other modes select none. The ratio shows clamped to
// 10..5000, and 0xFFFFFFFF lands on 5000.
TEST_F(RefreshTest, NewParameterWidgetsFromTheDeviceRecords) {
  const std::vector<std::pair<const char*, const char*>> common = {
      {"spinBox_SpitFreq", "12"},       {"spinBox_SpitNum", "50"},          {"spinBox_SpitTime", "4000"},
      {"spinBox_SpitInterval", "3000"}, {"spinBox_EmptyFreq", "20"},        {"spinBox_EmptyBumber", "900"},
      {"spinBox_PreSpitFreq", "9"},     {"spinBox_PreSpitNum", "80"},       {"spinBox_PreSpitTime", "2000"},
      {"spinBox_PreSpitInterval", "1000"}, {"spinBox_PreEmptyFreq", "30"},  {"spinBox_PreEmptyBumber", "700"},
      {"spinBox_FpgaAccelDis", "45"},   {"spinBox_McuAccelDis", "250"},     {"spinBox_AccelDistance", "25"},
      {"spinBox_PapperSpeed", "120"}};
  const struct {
    uint16_t spitMode;
    uint32_t ratio;
    const char* spitType;
    const char* ratioShown;
  } rows[] = {{1, 3000, "0", "3000"},
              {6, 4999, "5", "4999"},
              {0, 5, "-1", "10"},              // no such mode: no selection; ratio clamped up
              {7, 0xFFFFFFFFu, "-1", "5000"}};  // a huge ratio shows the maximum, not the minimum
  // With this flag set, RefreshAllData fills the device widgets; the next test shows them left
  // alone without it.
  gIsNewParaDataFlag2 = 1;
  Build();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.spitMode);
    const std::vector<uint8_t> image = DeviceRecords(r.spitMode, r.ratio);
    ParseDevNewParaBlock(image.data(), &g_DevNewPara);
    dlg->RefreshAllData(false);
    for (const auto& c : common) EXPECT_EQ(Value(c.first), c.second) << c.first;
    EXPECT_EQ(Value("comboBox_SpitType"), r.spitType);
    EXPECT_EQ(Value("spinBox_TransmissionRatio"), r.ratioShown);
  }
}

TEST_F(RefreshTest, NewParameterWidgetsUntouchedWithoutTheBoardsSupport) {
  Build();
  auto* freq = W<QSpinBox>("spinBox_SpitFreq");
  freq->setValue(3);
  const std::vector<uint8_t> image = DeviceRecords(2, 3000);
  ParseDevNewParaBlock(image.data(), &g_DevNewPara);
  dlg->RefreshAllData(false);
  EXPECT_EQ(freq->value(), 3);
  // RefreshNewParaData fills the widgets whatever its argument is.
  dlg->RefreshNewParaData(true);  // the argument changes nothing
  EXPECT_EQ(freq->value(), 12);
}

TEST_F(RefreshTest, NewerOrOlderParameterWidgets) {
  const char* older[] = {"label_31", "comboBoxNewSpitSwitch", "label_36", "comboBoxNewPreSpitSwitch"};
  const char* newer[] = {"label_45", "label_46", "label_47", "spinBox_EmptyFreq", "spinBox_EmptyBumber",
                         "comboBox_SpitType", "groupBox_11", "label_49", "label_50", "spinBox_PreEmptyFreq",
                         "spinBox_PreEmptyBumber"};
  Build();
  // Until the first call both sets show, with the form's label texts.
  for (const char* n : older) EXPECT_FALSE(W(n)->isHidden()) << n;
  for (const char* n : newer) EXPECT_FALSE(W(n)->isHidden()) << n;
  EXPECT_EQ(Value("label_42"), "加减速距离细调(mm)");
  EXPECT_EQ(Value("label_41"), "默认加减速距离(mm)");

  const struct {
    int isNewPara;
    const char* label42;
    const char* label41;
  } rows[] = {{1, "打印加速区距离(mm)", "小车停止到图边距离(mm)"},
              {0, "加减速距离细调(mm)", "默认加减速距离(mm)"},
              {1, "打印加速区距离(mm)", "小车停止到图边距离(mm)"},
              {2, "加减速距离细调(mm)", "默认加减速距离(mm)"}};
  // Only 1 hides the older set, shows the newer one and relabels; 0 and 2 restore the form's set
  // and labels. The last two rows switch back and forth to show both directions work.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.isNewPara);
    dlg->ShowNewParaWidgets(r.isNewPara);
    for (const char* n : older) EXPECT_EQ(W(n)->isHidden(), r.isNewPara == 1) << n;
    for (const char* n : newer) EXPECT_EQ(W(n)->isHidden(), r.isNewPara != 1) << n;
    EXPECT_EQ(Value("label_42"), QString::fromUtf8(r.label42));
    EXPECT_EQ(Value("label_41"), QString::fromUtf8(r.label41));
  }
}

TEST_F(RefreshTest, NewerOrOlderLabelsInEnglish) {
  testgui::English english;
  Build();
  dlg->ShowNewParaWidgets(1);
  // The English label texts checked here are the same ones the Chinese test checks for each
  // setting of ShowNewParaWidgets.
  EXPECT_EQ(Value("label_42"), "Print acceleration zone distance (mm)");
  EXPECT_EQ(Value("label_41"), "Distance from the trolley stopping to the edge of the figure (mm)");
  dlg->ShowNewParaWidgets(0);
  EXPECT_EQ(Value("label_42"), "Acc and Dec Dis. Tuning(mm)");
  EXPECT_EQ(Value("label_41"), "Defualt Acc and Dec Dis.(mm)");
}

}  // namespace
