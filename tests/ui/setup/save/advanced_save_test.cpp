// The advanced page's save end to end against the simulated board: the
// colour-order checks and what they store, the bytes each group reaches the
// board with (written out from the wire tables), the voltage type and its
// keypad commands, a group that is not saved when its send fails, and the
// machine-length save of the vendor page.
#include <QSignalSpy>
#include <QTimer>
#include <filesystem>
#include <unistd.h>

#include "tests/support/keypad_frames.h"
#include "tests/support/gui/english.h"
#include "tests/support/write_failure.h"
#include "tests/ui/setup/save/save_fixture.h"

namespace savetest {
namespace {

using simboard::Reply;

// Data of the head-parameter frame (sub-mode 3) from frame byte 6: the
// eight step words (16 bytes), the word at 128 with a zero byte, then
// record bytes 222-229 (vertoffset), four low bytes, eight head bytes, two
// words, then record bytes 67-74 (chantable).
constexpr size_t kFrameVertoffset = 6 + 16 + 2;
constexpr size_t kFrameChantable = kFrameVertoffset + 8 + 4 + 8 + 4;

using keypadframes::AsKeyCmd;
using keypadframes::KeyCmd;

class AdvancedSave : public SaveFixture {
 public:
  std::vector<uint8_t> PageBytes(size_t at, size_t count) {
    SetupRecordGuard guard;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&PcAlignPara);
    return std::vector<uint8_t>(p + at, p + at + count);
  }
  void SetPageBytes(size_t at, std::vector<uint8_t> bytes) {
    SetupRecordGuard guard;
    std::memcpy(reinterpret_cast<uint8_t*>(&PcAlignPara) + at, bytes.data(), bytes.size());
  }
};

// The colour-order table: what each pair of texts shows and what reaches
// the page record (double-head order at page bytes 140-145, six-colour
// order at 21-23); a refused save sends nothing.
TEST_F(AdvancedSave, ColourOrdersAreCheckedAndStored) {
  const std::vector<uint8_t> kDouble = {0x11, 0x22, 0x33, 0x44, 0x22, 0x33};
  const std::vector<uint8_t> kSix = {0x21, 0x43, 0x65};
  const std::vector<uint8_t> none6(6, 0xEE), none3(3, 0xEE);
  struct Case {
    const char* doubleOrder;
    const char* sixOrder;
    uint16_t firmware;
    const char* message;
    std::vector<uint8_t> storedDouble, storedSix;
    bool whiteAndVoltageSaved;
  };
  const Case cases[] = {
      {"KKCCMMYYCCMM", "KCMYcm", 367, "保存成功", kDouble, kSix, true},
      {"KKKCCCMMMYYY", "KCMYcm", 367, "颜色排列错误", none6, none3, false},
      {"kkccmmyyccmm", "KCMYcm", 367, "颜色不存在", none6, none3, false},
      {"KKCCMMYYCCM", "KCMYcm", 367, "颜色总数错误", none6, none3, false},
      {"KKCCMMYYCCMM", "KCMYCM", 367, "颜色排列错误", kDouble, none3, false},
      {"KKCCMMYYCCMM", "KCMYcx", 367, "颜色不存在", kDouble, none3, false},
      {"KKCCMMYYCCMM", "KCMYc", 367, "颜色总数错误", kDouble, none3, false},
      {"abcdefghijkl", "xyzxyz", 366, "保存成功", none6, none3, true},
      {"KKKKKKKKKKKK", "cccccc", 0, "保存成功", none6, none3, true},
      {"abc", "KCMYcm", 0, "颜色总数错误", none6, none3, false},
  };
  StartBoard(1);
  Build();
  OfferVoltageTypes({}, -1);
  for (const Case& c : cases) {
    const std::string name = std::string(c.doubleOrder) + " / " + c.sixOrder + " @" + std::to_string(c.firmware);
    {
      SetupRecordGuard guard;
      UI_CurSetting.CarVersion = c.firmware;
      std::memset(PcAlignPara.vertoffset + 2, 0xEE, 6);
      std::memset(PcAlignPara.chantable + 2, 0xEE, 3);
      PcAlignPara.voltageBase = 0;
      std::memset(g_WhiteFuncTemp.w_colorarr, 0, sizeof g_WhiteFuncTemp.w_colorarr);
    }
    Edit("inkorderlineEdit_Double")->setText(QString::fromUtf8(c.doubleOrder));
    Edit("inkorderlineEdit")->setText(QString::fromUtf8(c.sixOrder));
    W<QDoubleSpinBox>("voltagebasedoubleSpinBox")->setValue(512);
    Edit("whiteinkorder")->setText("NNNNNN");  // stored by the save only
    boxes.clear();
    mark = board->Frames().size();
    Save();
    EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.message)}) << name;
    EXPECT_EQ(PageBytes(140, 6), c.storedDouble) << name;
    EXPECT_EQ(PageBytes(21, 3), c.storedSix) << name;
    EXPECT_EQ(PcAlignPara.voltageBase, c.whiteAndVoltageSaved ? 512 : 0) << name;
    EXPECT_EQ(g_WhiteFuncTemp.w_colorarr[0], c.whiteAndVoltageSaved ? 1 : 0) << name;
    if (!c.whiteAndVoltageSaved) {
      EXPECT_TRUE(NewFrames().empty()) << name;
    }
    WaitForIdleLink();
  }
}

// "KKCCMMYYCCMM" and "KCMYcm" reach the board in the head-parameter frame
// as 11 22 33 44 22 33 (vertoffset bytes 2-7) and 21 43 65 (chantable
// bytes 2-4), after one log line per double-head byte.
TEST_F(AdvancedSave, ColourOrdersReachTheHeadParameterFrame) {
  InStep(2);
  Edit("inkorderlineEdit_Double")->setText("MMCCKKYYCCMM");
  Edit("inkorderlineEdit")->setText("mcYMCK");
  Save();
  Edit("inkorderlineEdit_Double")->setText("KKCCMMYYCCMM");
  Edit("inkorderlineEdit")->setText("KCMYcm");
  Save();
  EXPECT_EQ(boxes, (QStringList{"保存成功", "保存成功"}));
  const auto frames = Sent(kHeadParaKeys);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(Bytes(frames[0].head, kFrameVertoffset + 2, 6), (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x44, 0x22, 0x33}));
  EXPECT_EQ(Bytes(frames[0].head, kFrameChantable + 2, 3), (std::vector<uint8_t>{0x56, 0x34, 0x12}));
  EXPECT_EQ(Bytes(frames[1].head, kFrameVertoffset + 2, 6), (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x22, 0x33}));
  EXPECT_EQ(Bytes(frames[1].head, kFrameChantable + 2, 3), (std::vector<uint8_t>{0x21, 0x43, 0x65}));
  EXPECT_NE(Log().find("vertoffset:11\nvertoffset:22\nvertoffset:33\nvertoffset:44\nvertoffset:22\nvertoffset:33\n"),
            std::string::npos);
  // Saved: the backup holds the orders.
  EXPECT_EQ(Bytes(std::vector<uint8_t>(UI_BakSetting.vertoffset, UI_BakSetting.vertoffset + 8), 2, 6),
            (std::vector<uint8_t>{0x11, 0x22, 0x33, 0x44, 0x22, 0x33}));
}

// A changed voltage base goes out as keypad command 236 (base, set-up word,
// wave) on boards with a mode byte and firmware 342 or later, else as
// command 6 (1, set-up word, 0); the head parameters follow on a link of
// their own.
TEST_F(AdvancedSave, VoltageKeypadCommandByFirmware) {
  struct Case {
    uint8_t boardMode;
    uint16_t firmware;
    KeyCmd expected;
  };
  const Case cases[] = {
      {1, 342, {236, 555, 0x4512, 0x0321}},
      {1, 341, {6, 1, 0x4512, 0}},
      {0, 400, {6, 1, 0x4512, 0}},
      {2, 400, {236, 555, 0x4512, 0x0321}},
  };
  int k = 10;
  for (const Case& c : cases) {
    InStep(++k);
    gBoardModeByte = c.boardMode;
    {
      SetupRecordGuard guard;
      UI_CurSetting.CarVersion = c.firmware;
    }
    W<QDoubleSpinBox>("voltagebasedoubleSpinBox")->setValue(555);
    Save();
    EXPECT_EQ(boxes, QStringList{"保存成功"}) << c.firmware;
    WaitForCode(c.expected.command, 1);
    const auto keys = WithCode(static_cast<uint8_t>(c.expected.command));
    ASSERT_EQ(keys.size(), 1u) << c.firmware;
    EXPECT_EQ(AsKeyCmd(keys[0]), c.expected) << c.firmware;
    const auto head = Sent(kHeadParaKeys);
    ASSERT_EQ(head.size(), 1u) << c.firmware;
    EXPECT_LT(keys[0].connection, head[0].connection) << "the keypad command goes first";
    EXPECT_EQ(UI_BakSetting.WaveBase, 555) << c.firmware;
    EXPECT_NE(Log().find("Vol.Change\n"), std::string::npos);
    dlg.reset();
  }
}

// The voltage-type entry: letter and number into the page record, the type
// byte into the set-up word's high byte (whole, whatever it held before),
// and for the type byte 'G' the wave table of the new type as two frames of
// command 240 (none for the type 0 that "G" stands for, none for a user
// table the board never sent).
TEST_F(AdvancedSave, VoltageTypeEntries) {
  struct Case {
    const char* entry;
    uint8_t userWaveValid;
    uint8_t voltageType, typeByte;  // gVoltageType (and page byte 34), high byte of the set-up word
    uint8_t channelByte6;           // page byte 25 (bits 0-1 kept from 0xFF)
    size_t tableFrames;
  };
  const Case cases[] = {
      {"A$12", 0, 'A', 'G', 0x33, 2},
      {"User", 0, 'U', 'G', 0x03, 0},
      {"U", 1, 'U', 'G', 0x03, 2},
      {"G$5", 0, 0, 'G', 0x17, 0},
      {"E 01020304", 0, 'S', 'E', 0x03, 0},  // the board's type stays
      {" X", 0, 'S', 0x53, 0xFF, 0},          // no type: nothing changes
  };
  int k = 20;
  for (const Case& c : cases) {
    InStep(++k);
    gBoardVoltageType = 'S';
    gVoltageType = 'S';
    gUserWaveValid = c.userWaveValid;
    {
      SetupRecordGuard guard;
      PcAlignPara.VoltageSetup = 0x5307;  // a board that reported 'S'
      PcAlignPara.waveType = 'S';
      PcAlignPara.chantable[6] = 0xFF;
      PcAlignPara.chantable[7] = 'S';
    }
    OfferVoltageTypes({"K 00000000", QString::fromLatin1(c.entry)}, 1);
    Save();
    EXPECT_EQ(boxes, QStringList{"保存成功"}) << c.entry;
    EXPECT_EQ(PcAlignPara.VoltageSetup, c.typeByte << 8 | 0x07) << c.entry;
    EXPECT_EQ(PcAlignPara.waveType, c.voltageType) << c.entry;
    EXPECT_EQ(PcAlignPara.chantable[7], c.voltageType) << c.entry;
    EXPECT_EQ(PcAlignPara.chantable[6], c.channelByte6) << c.entry;
    if (c.tableFrames) WaitForCode(240, c.tableFrames);
    WaitForIdleLink();
    EXPECT_EQ(WithCode(240).size(), c.tableFrames) << c.entry;
    EXPECT_EQ(gBoardVoltageType.load(), c.voltageType) << c.entry << ": backed up";
    dlg.reset();
  }
}

// The board's user table goes back in two halves laid out as the voltage
// data block says (block from frame byte 4).
TEST_F(AdvancedSave, UserWaveTableFrames) {
  InStep(30);
  uint16_t table[50];
  table[0] = 0x1234;
  table[1] = 0xABCD;
  for (int i = 0; i < 24; ++i) {
    table[2 + 2 * i] = static_cast<uint16_t>(0x0100 + i);  // first value
    table[3 + 2 * i] = static_cast<uint16_t>(0x0200 + i);  // second value
  }
  {
    SetupRecordGuard guard;
    std::memcpy(gUserWave, table, sizeof table);
  }
  gUserWaveValid = 1;
  gBoardVoltageType = 'E';
  OfferVoltageTypes({"U"}, 0);
  Save();
  WaitForCode(240, 2);
  const auto frames = WithCode(240);
  ASSERT_EQ(frames.size(), 2u);
  // Block offset -> (pair within the half, 0 first / 1 second value).
  struct Slot {
    size_t at;
    int pair, value;
  };
  const Slot layout[] = {{4, 0, 1},   {6, 2, 0},   {8, 1, 0},   {10, 2, 1},  {12, 1, 1},  {14, 3, 0},
                        {16, 0, 0},  {18, 3, 1},  {20, 4, 1},  {22, 6, 0},  {24, 5, 0},  {26, 6, 1},
                        {28, 5, 1},  {30, 7, 0},  {32, 4, 0},  {34, 7, 1},  {36, 10, 0}, {38, 10, 1},
                        {40, 8, 1},  {42, 9, 0},  {44, 9, 1},  {46, 8, 0},  {54, 11, 1}, {56, 11, 0}};
  for (int half = 0; half < 2; ++half) {
    const std::vector<uint8_t> block = Bytes(frames[half].head, 4, 60);
    const int first = 12 * half;
    EXPECT_EQ(block[2], first);
    EXPECT_EQ(block[3], 0x12) << "high byte of header word 0";
    EXPECT_EQ(Bytes(block, 48, 4), (std::vector<uint8_t>{0, 0xC0, 0, 0x58}));
    EXPECT_EQ(block[52], 0x34) << "low byte of header word 0";
    EXPECT_EQ(Le16(block, 58), 0xABCD);
    for (const Slot& s : layout) EXPECT_EQ(Le16(block, s.at), table[2 + 2 * (first + s.pair) + s.value]) << half << "@" << s.at;
  }
}

// Flash values (sub-mode 40: points, switch, spacing) and the multi-head
// block (sub-mode 20, item 30) go out when changed, and are backed up.
TEST_F(AdvancedSave, FlashAndMultiHeadFrames) {
  InStep(40);
  W<QComboBox>("SwitchFlushCBX")->setCurrentIndex(1);
  W<QSpinBox>("FlushPointsspinBox")->setValue(77);
  W<QSpinBox>("NullFlushSpacingspinBox")->setValue(9);
  std::vector<uint8_t> block(32);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(0x40 + i);
  {
    SetupRecordGuard guard;
    std::memcpy(PcAlignPara.mulHeadPara, block.data(), 32);
  }
  Save();
  EXPECT_EQ(boxes, QStringList{"保存成功"});
  const auto spit = Sent(kSpitKeys);
  ASSERT_EQ(spit.size(), 1u);
  EXPECT_EQ(Bytes(spit[0].head, 6, 4), (std::vector<uint8_t>{77, 0, 1, 9}));
  const auto mul = Sent(kMulHeadKeys);
  ASSERT_EQ(mul.size(), 1u);
  EXPECT_EQ(Bytes(mul[0].head, 6, 2), (std::vector<uint8_t>{1, 30}));
  EXPECT_EQ(Bytes(mul[0].head, 8, 32), block);
  EXPECT_TRUE(Sent(kHeadParaKeys).empty()) << "the voltage group did not change";
  EXPECT_EQ(UI_BakSetting.FlushPoints, 77);
  EXPECT_EQ(UI_BakSetting.printingSpitSwitch, 1);
  EXPECT_EQ(UI_BakSetting.NullFlushSpacing, 9);
  EXPECT_EQ(std::vector<uint8_t>(UI_BakSetting.MulHeadBlock, UI_BakSetting.MulHeadBlock + 32), block);
}

// Nothing changed since the last save: no frame, "保存成功" and the refresh
// signal.
TEST_F(AdvancedSave, NothingChangedSendsNothing) {
  InStep(41);
  QSignalSpy refresh(dlg.get(), &SetupDlg::refreshAllSignal);
  Save();
  EXPECT_EQ(boxes, QStringList{"保存成功"});
  EXPECT_EQ(refresh.count(), 1);
  WaitForIdleLink();
  EXPECT_TRUE(NewFrames().empty());
}

// A group whose send the board refuses is reported, keeps its old backup,
// and goes out again with the next save, which then backs it up.
TEST_F(AdvancedSave, RefusedGroupIsNotSavedAndIsResent) {
  struct Case {
    const char* name;
    SubKeys keys;
    std::function<void(AdvancedSave&)> change;
    std::function<bool()> backedUp;
  };
  const Case cases[] = {
      {"colour order", kHeadParaKeys,
       [](AdvancedSave& t) { t.Edit("inkorderlineEdit_Double")->setText("MMCCKKYYCCMM"); },
       [] { return UI_BakSetting.vertoffset[2] == 0x33; }},
      {"flash", kSpitKeys, [](AdvancedSave& t) { t.W<QSpinBox>("FlushPointsspinBox")->setValue(61); },
       [] { return UI_BakSetting.FlushPoints == 61; }},
      {"multi-head", kMulHeadKeys,
       [](AdvancedSave&) {
         SetupRecordGuard guard;
         PcAlignPara.mulHeadPara[5] = 0x5A;
       },
       [] { return UI_BakSetting.MulHeadBlock[5] == 0x5A; }},
  };
  int k = 50;
  for (const Case& c : cases) {
    InStep(++k);
    c.change(*this);
    board->Script({kUpdatePara}, Reply::Refuse(2), 1);
    const uint8_t boardTypeBefore = gBoardVoltageType.load();
    Save();
    EXPECT_EQ(boxes, QStringList{"保存失败"}) << c.name;
    EXPECT_EQ(Sent(c.keys).size(), 1u) << c.name;
    EXPECT_FALSE(c.backedUp()) << c.name;
    EXPECT_EQ(gBoardVoltageType.load(), boardTypeBefore) << c.name;

    boxes.clear();
    Save();
    EXPECT_EQ(boxes, QStringList{"保存成功"}) << c.name;
    EXPECT_EQ(Sent(c.keys).size(), 2u) << c.name << ": sent again";
    EXPECT_TRUE(c.backedUp()) << c.name;
    dlg.reset();
  }
}

// A board that never answers: the window goes on serving its events while
// the save waits, the save fails and the group stays unsaved.
TEST_F(AdvancedSave, SilentBoardKeepsTheWindowRunning) {
  InStep(55);
  W<QSpinBox>("FlushPointsspinBox")->setValue(33);
  board->Script({kUpdatePara}, Reply::Silent(), -1);
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(1);
  Save();
  timer.stop();
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(boxes, QStringList{"保存失败"});
  EXPECT_NE(UI_BakSetting.FlushPoints, 33);
  board->ClearScripts();
  boxes.clear();
  Save();
  EXPECT_EQ(boxes, QStringList{"保存成功"});
  EXPECT_EQ(UI_BakSetting.FlushPoints, 33);
}

// ApplyVoltageChange (also used by the parameter-file import) is true only
// when the keypad command went out and the head parameters were taken.
TEST_F(AdvancedSave, ApplyVoltageChangeReportsTheBoard) {
  struct Case {
    const char* name;
    bool board;
    bool refuseHeadPara;
    bool result;
  };
  const Case cases[] = {
      {"taken", true, false, true},
      {"head parameters refused", true, true, false},
      {"no board", false, false, false},
  };
  int k = 60;
  for (const Case& c : cases) {
    ResetSettingsForTest();
    ResetSettingsChangesForTest();
    UpdateIPAddr("127.45.250.25");
    if (c.board) StartBoard(++k);
    if (c.refuseHeadPara) board->Script({kUpdatePara}, Reply::Refuse(2), 1);
    Build();
    {
      SetupRecordGuard guard;
      PcAlignPara.voltageBase = 530;  // a keypad command is due
    }
    EXPECT_EQ(dlg->ApplyVoltageChange(), c.result) << c.name;
    if (c.board) {
      WaitForCode(6, 1);
      EXPECT_EQ(Sent(kHeadParaKeys).size(), 1u) << c.name;
    }
    EXPECT_TRUE(boxes.isEmpty()) << c.name;
    dlg.reset();
    if (board) board->Stop();
    board.reset();
  }
}

// A white-function file that cannot be written fails the save although the
// board took everything; the next save writes the file whole.
TEST_F(AdvancedSave, UnwritableWhiteFileFailsTheSave) {
  InStep(70);
  testenv::WriteFailure failing(WhiteFilePath());
  Edit("whiteinkorder")->setText("KCMYNG");
  W<QSpinBox>("FlushPointsspinBox")->setValue(12);
  Save();
  EXPECT_EQ(boxes, QStringList{"保存失败"});
  EXPECT_EQ(UI_BakSetting.FlushPoints, 12) << "the board's group is saved";
  EXPECT_EQ(WhiteFile().value("w_colorarr1").toInt(), 0);

  failing.Clear();
  boxes.clear();
  Save();
  EXPECT_EQ(boxes, QStringList{"保存成功"});
  const QJsonObject file = WhiteFile();
  const int expected[6] = {10, 11, 12, 13, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(file.value(QString("w_colorarr%1").arg(i + 1)).toInt(), expected[i]) << i;
}

// The machine-length save: sub-mode 8 (data 1), then sub-mode 9 (data 2)
// only when the first was taken; the window keeps serving its events while
// a silent board keeps it waiting.
TEST_F(AdvancedSave, MachineLengthSave) {
  struct Case {
    const char* name;
    std::vector<Reply> replies;  // for the UPDATE_PARA frames, in order
    bool silent;                 // the board never answers
    const char* message;
    std::vector<uint8_t> sent;   // data byte 0 of each frame
  };
  const Case cases[] = {
      {"taken", {}, false, "保存成功", {1, 2}},
      {"first refused", {Reply::Refuse(2)}, false, "保存失败", {1}},
      {"second refused", {Reply::Ok(), Reply::Refuse(2)}, false, "保存失败", {1, 2}},
      {"silent", {}, true, "保存失败", {1}},
  };
  int k = 80;
  for (const Case& c : cases) {
    StartBoard(++k);
    for (const Reply& r : c.replies) board->Script({kUpdatePara}, r, 1);
    if (c.silent) board->Script({kUpdatePara}, Reply::Silent(), -1);
    Build();
    boxes.clear();
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    W<QPushButton>("savemax")->click();
    timer.stop();
    EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.message)}) << c.name;
    // One click sends each sub-mode at most once: the same frame again is
    // a resend, also one the link sends after reconnecting to a board whose
    // reply it missed (a slow build's reply waits run out more often).
    const auto frames = Sent(kMachineLenKeys);
    std::vector<uint8_t> sent;
    for (size_t i = 0; i < frames.size(); ++i)
      if (i == 0 || frames[i].head != frames[i - 1].head) sent.push_back(frames[i].head[6]);
    EXPECT_EQ(sent, c.sent) << c.name;
    if (c.silent) {
      EXPECT_GT(ticks, 0) << "the GUI thread kept running";
    }
    dlg.reset();
  }
}

// With the English translation the save's outcome and the three
// colour-order refusals read in English.
TEST_F(AdvancedSave, MessagesInEnglish) {
  testgui::English english;
  StartBoard(90);
  board->Script({kUpdatePara}, Reply::Refuse(2), 1);
  Build();
  W<QPushButton>("savemax")->click();
  W<QPushButton>("savemax")->click();
  {
    SetupRecordGuard guard;
    UI_CurSetting.CarVersion = 400;
  }
  const char* refusals[][2] = {{"KKCCMMYYCCM", "KCMYcm"}, {"KKCCMMYYCCMx", "KCMYcm"}, {"KKKCCCMMMYYY", "KCMYcm"}};
  for (const auto& r : refusals) {
    Edit("inkorderlineEdit_Double")->setText(r[0]);
    Edit("inkorderlineEdit")->setText(r[1]);
    Save();
  }
  EXPECT_EQ(boxes, (QStringList{"Saving failed", "Saved successfully", "Ink count error", "Ink dose not exist",
                                 "Ink rank error"}));
}

}  // namespace
}  // namespace savetest
