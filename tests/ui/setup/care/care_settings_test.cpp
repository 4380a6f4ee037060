// Moisturising, print clean and the external relay of the settings dialog:
// the two switches (widgets, stored byte, pushes to the page-based dialog),
// the bound checks, and the saves end to end against the simulated board
// (sub-mode 41 with scripted replies, item 122 on the second channel, the
// relay's sub-mode 42), their verdicts and what a failed save restores. The
// frame bytes are written out from the wire tables.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/settings/print_cfg_file.h"
#include "tests/support/gui/english.h"
#include "tests/ui/setup/lamps/setup_board_fixture.h"

namespace setupboard {
namespace {

constexpr uint8_t kUpdatePara = 7;  // wire code of UPDATE_PARA
constexpr uint8_t kDevItem = 100;   // second-channel frame of item 122

// Record bytes: 698 moisturising switch, 700-701 draw-ink time (ms), 702
// interval (h); 703 print-clean switch, 704 unit, 706-707 interval.
Bytes Moisture() { return Bytes{CurBytes(698, 1)[0], CurBytes(700, 1)[0], CurBytes(701, 1)[0], CurBytes(702, 1)[0]}; }
Bytes PrintClean() { return Bytes{CurBytes(703, 1)[0], CurBytes(704, 1)[0], CurBytes(706, 1)[0], CurBytes(707, 1)[0]}; }

// A sub-mode 41 reply from reply byte 4: the words 236 and 128, two bytes,
// the switch at reply byte 10, the draw-ink time at 12-13, the interval at
// 14, the function flag at 16-17.
Bytes MoistureReply(uint8_t mode, uint16_t drawInk, uint8_t interval) {
  return Bytes{236, 0, 128, 0, 0, 0, mode, 0, static_cast<uint8_t>(drawInk), static_cast<uint8_t>(drawInk >> 8),
               interval, 0, 1, 0};
}

class Care : public BoardFixture {
 public:
  QComboBox* Combo(const char* name) { return W<QComboBox>(name); }
  QLineEdit* Edit(const char* name) { return W<QLineEdit>(name); }
  // Frames of sub-mode 41 (sub-keys 236, 128) from byte 4 on, up to the
  // data they carry; a resend on the same connection counted once.
  std::vector<Bytes> MoistureFrames() const {
    std::vector<Bytes> out;
    int lastConn = -1;
    Bytes last;
    for (const auto& f : Frames(kUpdatePara)) {
      if (f.head[4] != 236 || f.head[5] != 128) continue;
      const Bytes b = Slice(f.head, 4, f.head[6] == 1 ? 7 : 3);
      if (f.connection == lastConn && b == last) continue;
      out.push_back(b);
      lastConn = f.connection;
      last = b;
    }
    return out;
  }
  // Item-122 frames from byte 4 on: item number, mode, and for a write the
  // switch, unit and interval.
  std::vector<Bytes> PrintCleanFrames() const {
    std::vector<Bytes> out;
    for (const auto& f : Frames(kDevItem))
      if (f.head[4] == 122 && f.head[5] == 0) out.push_back(Slice(f.head, 4, f.head[6] == 1 ? 7 : 3));
    return out;
  }
};

// The moisturising switch: index 1 shows the six value widgets filled from
// the record, 0 hides them; both store the index and push the six keys.
TEST_F(Care, MoisturisingSwitchShowsValuesAndStoresTheIndex) {
  PutCur(700, {0xC4, 0x09});  // 2500 ms
  PutCur(702, {8});
  Build();
  const char* widgets[] = {"label_24", "label_25", "label_26", "label_27", "DrawInklineEdit", "MoisturizinglineEdit"};
  for (int index : {1, 0}) {
    MainDialog::instance()->clearPushesForTests();
    Combo("MoisturizingCBX")->setCurrentIndex(index);
    const bool on = index == 1;
    for (const char* w : widgets) EXPECT_EQ(W<QWidget>(w)->isHidden(), !on) << w << " " << index;
    const QString v = on ? "true" : "false";
    EXPECT_EQ(Pushes(), (QStringList{"DrawInk.time.lineedit=align.advanced.page:" + v,
                                     "Moisturizing.time.lineedit=align.advanced.page:" + v,
                                     "Moisturizing.label8.label=align.advanced.page:" + v,
                                     "Moisturizing.label10.label=align.advanced.page:" + v,
                                     "Moisturizing.label16.label=align.advanced.page:" + v,
                                     "Moisturizing.label19.label=align.advanced.page:" + v}));
    EXPECT_EQ(Moisture(), (Bytes{static_cast<uint8_t>(index), 0xC4, 0x09, 8}));
  }
  EXPECT_EQ(Edit("DrawInklineEdit")->text(), "2500");
  EXPECT_EQ(Edit("MoisturizinglineEdit")->text(), "8");
  EXPECT_TRUE(boxes.isEmpty());
}

// The bounds of the moisturising save while it is on; a refused value
// sends nothing and stores nothing. Off, nothing is checked.
TEST_F(Care, MoisturisingBounds) {
  struct Case {
    int index;
    const char* drawInk;
    const char* interval;
    const char* refusal;  // nullptr: passes the checks
  };
  const Case cases[] = {
      {1, "99", "6", "保湿抽墨时间请设置在100-9999之间!"},
      {1, "10000", "6", "保湿抽墨时间请设置在100-9999之间!"},
      {1, "", "6", "保湿抽墨时间请设置在100-9999之间!"},
      {1, "100", "0", "保湿间隔时间请设置在1-99之间!"},
      {1, "9999", "100", "保湿间隔时间请设置在1-99之间!"},
      {1, "100", "1", nullptr},
      {1, "9999", "99", nullptr},
      {0, "5", "500", nullptr},
  };
  StartBoard(101);
  board->SetUpdateParaReply(236 | 128 << 8, MoistureReply(0, 0, 0));
  Build();
  for (const Case& c : cases) {
    const std::string name = std::string(c.drawInk) + "/" + c.interval + " @" + std::to_string(c.index);
    Combo("MoisturizingCBX")->setCurrentIndex(c.index);
    Edit("DrawInklineEdit")->setText(c.drawInk);
    Edit("MoisturizinglineEdit")->setText(c.interval);
    PutCur(700, {0x34, 0x12});
    const size_t framesBefore = MoistureFrames().size();
    boxes.clear();
    Click("pushButton_10");
    ASSERT_FALSE(boxes.isEmpty()) << name;
    if (c.refusal) {
      EXPECT_EQ(boxes, QStringList{c.refusal}) << name;
      EXPECT_EQ(MoistureFrames().size(), framesBefore) << name;
      EXPECT_EQ(CurBytes(700, 2), (Bytes{0x34, 0x12})) << name;
    } else {
      EXPECT_EQ(MoistureFrames().size(), framesBefore + 2) << name;
    }
  }
}

// The moisturising save: the write frame (data byte 0 = 1, the switch, the
// draw-ink time, the interval), the read-back frame (data byte 0 = 2), and
// the verdict from the board's answer. A board that keeps silent or fails
// the exchange gives "保存失败" and the stored values of before the save.
TEST_F(Care, MoisturisingSaveVerdicts) {
  struct Case {
    const char* name;
    int index;
    Bytes reply;  // empty: a silent board
    const char* verdict;
    Bytes storedAfter;         // bytes 698, 700, 701, 702
    const char* drawInkShown;  // DrawInklineEdit afterwards
    const char* intervalShown;
  };
  const Case cases[] = {
      {"same values", 1, MoistureReply(1, 2500, 8), "保存成功", {1, 0xC4, 0x09, 8}, "2500", "8"},
      {"other draw-ink time", 1, MoistureReply(1, 3000, 8), "保存失败", {1, 0xB8, 0x0B, 8}, "3000", "8"},
      {"other interval", 1, MoistureReply(1, 2500, 9), "保存失败", {1, 0xC4, 0x09, 9}, "2500", "9"},
      {"switched off on the board", 1, MoistureReply(0, 2500, 8), "保存失败", {0, 0xC4, 0x09, 8}, "2500", "8"},
      {"off and off", 0, MoistureReply(0, 700, 3), "保存成功", {0, 0xBC, 0x02, 3}, "2500", "8"},
      {"off but on", 0, MoistureReply(1, 700, 3), "保存失败", {1, 0xBC, 0x02, 3}, "700", "3"},
      {"silent board", 1, {}, "保存失败", {1, 0xE8, 0x03, 2}, "2500", "8"},
  };
  int k = 110;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettingsForTest();
    StartBoard(k++);
    PutCur(698, {static_cast<uint8_t>(c.index)});
    PutCur(700, {0xE8, 0x03, 2});  // 1000 ms, 2 h before the save
    if (c.reply.empty()) {
      ShortenReplyWaits();
      board->Script({kUpdatePara}, simboard::Reply::Silent(), -1);
    } else {
      board->SetUpdateParaReply(236 | 128 << 8, c.reply);
    }
    Build();
    Combo("MoisturizingCBX")->setCurrentIndex(c.index);
    Edit("DrawInklineEdit")->setText("2500");
    Edit("MoisturizinglineEdit")->setText("8");
    Click("pushButton_10");
    EXPECT_EQ(boxes, QStringList{c.verdict});
    EXPECT_EQ(Moisture(), c.storedAfter);
    EXPECT_EQ(Edit("DrawInklineEdit")->text(), c.drawInkShown);
    EXPECT_EQ(Edit("MoisturizinglineEdit")->text(), c.intervalShown);
    const std::vector<Bytes> sent = MoistureFrames();
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.index == 1 ? (Bytes{236, 128, 1, 1, 0xC4, 0x09, 8}) : (Bytes{236, 128, 1, 0, 0xE8, 0x03, 2}));
    if (!c.reply.empty()) {
      ASSERT_EQ(sent.size(), 2u);
      EXPECT_EQ(sent[1], (Bytes{236, 128, 2}));
      EXPECT_EQ(MoistureAvailable.load(), 1);
    }
  }
}

// The print-clean switch: shows or hides the interval row, pushes its
// three keys and stores the index.
TEST_F(Care, PrintCleanSwitchShowsTheIntervalRow) {
  Build();
  for (int index : {1, 0}) {
    MainDialog::instance()->clearPushesForTests();
    Combo("printcleanBox")->setCurrentIndex(index);
    for (const char* w : {"label_30", "cleantimeEdit", "timeBox"}) EXPECT_EQ(W<QWidget>(w)->isHidden(), index == 0) << w;
    const QString v = index ? "true" : "false";
    EXPECT_EQ(Pushes(), (QStringList{"Printclean.label13.label=align.advanced.page:" + v,
                                     "Printclean.time.lineedit=align.advanced.page:" + v,
                                     "Printclean.time.combox=align.advanced.page:" + v}));
    EXPECT_EQ(CurBytes(703, 1), Bytes{static_cast<uint8_t>(index)});
  }
}

// The print-clean bounds by unit while it is on; off, any interval is
// stored and sent unchecked. What passes reaches the board as item 122:
// write (mode 1, switch, unit, interval) then read (mode 2).
TEST_F(Care, PrintCleanBoundsAndFrames) {
  struct Case {
    int index, unit;
    const char* interval;
    const char* verdict;
  };
  const Case cases[] = {
      {1, 0, "9", "清洗间隔时间请设置在10~999之间!"},
      {1, 0, "1000", "清洗间隔时间请设置在10~999之间!"},
      {1, 1, "0", "清洗间隔时间请设置在1~99之间!"},
      {1, 2, "100", "清洗间隔时间请设置在1~99之间!"},
      {1, 0, "10", "保存成功"},
      {1, 2, "99", "保存成功"},
      {0, 0, "5000", "保存成功"},
  };
  StartBoard(102);
  Build();
  for (const Case& c : cases) {
    const std::string name = std::string(c.interval) + " unit " + std::to_string(c.unit) + " @" + std::to_string(c.index);
    Combo("printcleanBox")->setCurrentIndex(c.index);
    Combo("timeBox")->setCurrentIndex(c.unit);
    Edit("cleantimeEdit")->setText(c.interval);
    const size_t before = PrintCleanFrames().size();
    boxes.clear();
    Click("savaprintcleanBtn");
    EXPECT_EQ(boxes, QStringList{c.verdict}) << name;
    const auto sent = PrintCleanFrames();
    if (QString(c.verdict) != "保存成功") {
      EXPECT_EQ(sent.size(), before) << name;
      continue;
    }
    ASSERT_EQ(sent.size(), before + 2) << name;
    const uint16_t v = static_cast<uint16_t>(std::stoi(c.interval));
    EXPECT_EQ(sent[before], (Bytes{122, 0, 1, static_cast<uint8_t>(c.index), static_cast<uint8_t>(c.unit),
                                   static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}))
        << name;
    EXPECT_EQ(sent[before + 1], (Bytes{122, 0, 2})) << name;
    EXPECT_EQ(PrintClean(), (Bytes{static_cast<uint8_t>(c.index), static_cast<uint8_t>(c.unit),
                                   static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}))
        << name;
  }
}

// An item-122 answer of the board's own: bytes 0 kind 100, 2 status, 4-5
// the item, 6 switch, 7 unit, 8-9 interval.
Bytes PrintCleanAnswer(const simboard::Frame& f, uint8_t enable, uint8_t unit, uint16_t interval) {
  Bytes r(10, 0);
  r[0] = 100;
  r[1] = f.head[1];
  r[4] = 122;
  r[6] = enable;
  r[7] = unit;
  r[8] = static_cast<uint8_t>(interval);
  r[9] = static_cast<uint8_t>(interval >> 8);
  return r;
}

// The print-clean verdict: the unit and the interval read back decide (the
// switch does not); the edits keep the operator's values. A refused write
// or a silent board gives "保存失败" and the values of before the save.
TEST_F(Care, PrintCleanSaveVerdicts) {
  enum class Board { Keeps, AnswersOwn, RefusesWrite, Silent };
  struct Case {
    const char* name;
    Board board;
    const char* verdict;
    Bytes storedAfter;  // bytes 703, 704, 706, 707
  };
  const Case cases[] = {
      {"keeps what it got", Board::Keeps, "保存成功", {1, 1, 30, 0}},
      {"answers its own interval", Board::AnswersOwn, "保存失败", {1, 1, 45, 0}},
      {"refuses the write", Board::RefusesWrite, "保存失败", {1, 2, 5, 0}},
      {"silent", Board::Silent, "保存失败", {1, 2, 5, 0}},
  };
  int k = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSettingsForTest();
    StartBoard(k++);
    PutCur(703, {1, 2, 0, 5, 0});  // on, hours, 5 before the save
    switch (c.board) {
      case Board::Keeps: break;
      case Board::AnswersOwn:
        board->SetResponder(kDevItem, [](const simboard::Frame& f, const simboard::Reply&) {
          return PrintCleanAnswer(f, 1, 1, 45);
        });
        break;
      case Board::RefusesWrite: second->SetFault(simboard::SecondChannelSim::Fault::ItemRefused, 1); break;
      case Board::Silent:
        board->SetResponder(kDevItem, [](const simboard::Frame&, const simboard::Reply&) { return Bytes{}; });
        break;
    }
    Build();
    Combo("printcleanBox")->setCurrentIndex(1);
    Combo("timeBox")->setCurrentIndex(1);
    Edit("cleantimeEdit")->setText("30");
    Click("savaprintcleanBtn");
    EXPECT_EQ(boxes, QStringList{c.verdict});
    EXPECT_EQ(PrintClean(), c.storedAfter);
    EXPECT_EQ(Edit("cleantimeEdit")->text(), "30");
    EXPECT_EQ(Combo("timeBox")->currentIndex(), 1);
  }
}

// An answer to item 122 marks the function as present, and the refresh then
// shows its group; pushButton_11 reads without a message.
TEST_F(Care, PrintCleanAnswerShowsTheGroup) {
  StartBoard(103);
  second->SetPrintClean({1, 2, 7});
  Build();
  dlg->RefreshAllData(false);
  EXPECT_TRUE(W<QGroupBox>("groupBox_13")->isHidden());
  Click("pushButton_11");
  EXPECT_EQ(PrintCleanFrames(), std::vector<Bytes>{(Bytes{122, 0, 2})});
  EXPECT_EQ(gPrintCleanSupported.load(), 1);
  EXPECT_EQ(PrintClean(), (Bytes{1, 2, 7, 0}));
  dlg->RefreshAllData(false);
  EXPECT_FALSE(W<QGroupBox>("groupBox_13")->isHidden());
  EXPECT_TRUE(boxes.isEmpty());
}

// The external relay save: sub-mode 42 carries data byte 0 = 1 and the
// relay switch; the verdict follows the job.
TEST_F(Care, ExternalRelaySave) {
  Build();
  gExternalRelayOn = 1;
  Click("ExternalSettingBtn");
  EXPECT_EQ(boxes, QStringList{"保存失败"});

  StartBoard(104);
  boxes.clear();
  Click("ExternalSettingBtn");
  EXPECT_EQ(boxes, QStringList{"保存成功"});
  const auto frames = Frames(kUpdatePara);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(Slice(frames[0].head, 4, 4), (Bytes{236, 129, 1, 1}));
}

// The page-based dialog's events do what the widgets' slots do, leaving the
// combos as they are; pushButton_12 and the two text slots do nothing.
TEST_F(Care, ForwardersRunTheSlots) {
  Build();
  dlg->MoisturizingChanged(1);
  EXPECT_EQ(CurBytes(698, 1), Bytes{1});
  EXPECT_FALSE(W<QWidget>("DrawInklineEdit")->isHidden());
  EXPECT_EQ(Combo("MoisturizingCBX")->currentIndex(), 0);
  dlg->PrintCleanChanged(1);
  EXPECT_EQ(CurBytes(703, 1), Bytes{1});
  EXPECT_FALSE(W<QWidget>("cleantimeEdit")->isHidden());
  EXPECT_EQ(Combo("printcleanBox")->currentIndex(), 0);

  Combo("MoisturizingCBX")->setCurrentIndex(1);
  Edit("DrawInklineEdit")->setText("50");
  dlg->SaveMoisturizing();
  Combo("printcleanBox")->setCurrentIndex(1);
  Combo("timeBox")->setCurrentIndex(0);
  Edit("cleantimeEdit")->setText("5");
  dlg->SavePrintClean();
  EXPECT_EQ(boxes, (QStringList{"保湿抽墨时间请设置在100-9999之间!", "清洗间隔时间请设置在10~999之间!"}));

  const Bytes before = CurBytes(0, sizeof(UISetupPara));
  boxes.clear();
  Click("pushButton_12");
  Edit("DrawInklineEdit")->setText("1234");
  Edit("MoisturizinglineEdit")->setText("12");
  EXPECT_EQ(CurBytes(0, sizeof(UISetupPara)), before);
  EXPECT_TRUE(boxes.isEmpty());
}

// The messages of these pages in English (no board: the saves fail).
TEST_F(Care, MessagesInEnglish) {
  testgui::English english;
  Build();
  ASSERT_EQ(writePrintCfgBusy(), 1);
  answer = 0;
  Click("UVR2LOpenpushButton");
  Click("UVReadDispushButton");
  answer = 1;
  Click("pushButton_LOffset_Start");
  Combo("MoisturizingCBX")->setCurrentIndex(1);
  Edit("DrawInklineEdit")->setText("1");
  Click("pushButton_10");
  Edit("DrawInklineEdit")->setText("100");
  Edit("MoisturizinglineEdit")->setText("0");
  Click("pushButton_10");
  Combo("printcleanBox")->setCurrentIndex(1);
  Combo("timeBox")->setCurrentIndex(0);
  Edit("cleantimeEdit")->setText("1");
  Click("savaprintcleanBtn");
  Combo("timeBox")->setCurrentIndex(1);
  Edit("cleantimeEdit")->setText("0");
  Click("savaprintcleanBtn");
  Click("ExternalSettingBtn");
  EXPECT_EQ(boxes, (QStringList{"Please confirm no task running", "Read failed", "Saving failed",
                                "Please set the moisturizing ink extraction time between 100-9999!",
                                "Please set the moisturizing interval between 1-99",
                                "Please set the cleaning interval between 10~999!",
                                "Please set the cleaning interval between 1~99!", "Saving failed"}));
}

}  // namespace
}  // namespace setupboard
