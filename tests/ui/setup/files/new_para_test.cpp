// The board's new parameters on the vendor page: read, save (the four
// device records at the simulated board's kind-100 items, or the older
// record of a board without them), the spit mode, and the new-parameter
// file's export and import.
#include <QComboBox>
#include <QFile>

#include "tests/support/gui/english.h"
#include "tests/ui/setup/files/files_fixture.h"

namespace filestest {
namespace {

// Record writes are told apart from other kind-100 frames by the 0xAC, 0xCA marker that Writes()
// checks in header bytes 6-7.
constexpr uint8_t kDevItem = 100;  // wire code of the device-record frames

// The four records as the block lays them out (size word first):
// spit 1 kHz, 2 spits, 300 ms, 200 ms, empty 5 kHz, 6 empty spits, mode 6;
// pre-print 7, 8, 400, 100, 9, 10; acceleration 11, 12; gear ratio 1234,
// 20 mm, 100 mm/s.
const Bytes kBlock = {16, 0, 0,    0, 1,  0, 2, 0, 0x2C, 1, 0xC8, 0, 5,  0, 6, 0, 6,   0, 0, 0,
                      12, 0, 0,    0, 7,  0, 8, 0, 0x90, 1, 0x64, 0, 9,  0, 10, 0,
                      4,  0, 0,    0, 11, 0, 12, 0,
                      8,  0, 0,    0, 0xD2, 4, 0, 0, 20, 0, 100, 0};
// Where each item's record sits in the block, and its length.
struct Record {
  int item;
  size_t at, length;
};
// Writes() keeps arrival order and ExpectedWrites follows this array, so the save tests pin the
// write order 101, 104, 102, 103. Each length counts the four-byte size word plus the size it
// gives; for example, item 101 at 0 is 4 + 16 = 20 bytes.
constexpr Record kRecords[] = {{101, 0, 20}, {104, 44, 12}, {102, 20, 16}, {103, 36, 8}};  // the write order

struct BoxValue {
  const char* name;
  int value;
};
// With spit mode index 5, these values serialize to kBlock; for example, spit time 300 is the
// 0x2C, 0x01 pair at block bytes 8-9.
const BoxValue kBoxes[] = {
    {"spinBox_SpitFreq", 1},        {"spinBox_SpitNum", 2},          {"spinBox_SpitTime", 300},
    {"spinBox_SpitInterval", 200},  {"spinBox_EmptyFreq", 5},        {"spinBox_EmptyBumber", 6},
    {"spinBox_PreSpitFreq", 7},     {"spinBox_PreSpitNum", 8},       {"spinBox_PreSpitTime", 400},
    {"spinBox_PreSpitInterval", 100}, {"spinBox_PreEmptyFreq", 9},   {"spinBox_PreEmptyBumber", 10},
    {"spinBox_FpgaAccelDis", 11},   {"spinBox_McuAccelDis", 12},     {"spinBox_TransmissionRatio", 1234},
    {"spinBox_AccelDistance", 20},  {"spinBox_PapperSpeed", 100},
};
// The twelve spit and pre-print spit boxes whose enabled state follows the spit mode; the
// acceleration and feed boxes are not among them.
const char* const kSpitBoxes[] = {"spinBox_SpitFreq",     "spinBox_SpitNum",         "spinBox_SpitTime",
                                  "spinBox_SpitInterval", "spinBox_EmptyFreq",       "spinBox_EmptyBumber",
                                  "spinBox_PreSpitFreq",  "spinBox_PreSpitNum",      "spinBox_PreSpitTime",
                                  "spinBox_PreSpitInterval", "spinBox_PreEmptyFreq", "spinBox_PreEmptyBumber"};

// BlockOf and BytesOf go through the engine's own parse and serialize, so g_DevNewPara can be
// compared with kBlock byte for byte.
DevNewParaBlock BlockOf(const Bytes& b) {
  DevNewParaBlock out;
  ParseDevNewParaBlock(b.data(), &out);
  return out;
}
Bytes BytesOf(const DevNewParaBlock& block) {
  Bytes b(56);
  SerializeDevNewParaBlock(block, b.data());
  return b;
}

class NewPara : public FilesFixture {
 public:
  // A board that carries the new records, found so at the last connect.
  void StartNewBoard(int k) {
    StartBoard(k);
    gIsNewParaDataFlag2 = 1;
    SetupRecordGuard guard;
    reinterpret_cast<uint8_t*>(&UI_CurSetting)[565] |= 2;
  }
  // Index 5 is saved as mode 6 at block byte 16, and it is also the index that enables the spit
  // boxes.
  void FillBoxes(int spitMode = 5) {
    for (const BoxValue& b : kBoxes) W<QSpinBox>(b.name)->setValue(b.value);
    W<QComboBox>("comboBox_SpitType")->setCurrentIndex(spitMode);
  }
  // The record bytes of each kind-100 write, by item, in arrival order.
  std::vector<std::pair<int, Bytes>> Writes() const {
    std::vector<std::pair<int, Bytes>> out;
    for (const auto& f : board->FramesWithCode(kDevItem)) {
      // The item number is the little-endian word at header bytes 4-5.
      if (f.head[6] != 0xAC || f.head[7] != 0xCA) continue;
      size_t length = 0;
      for (const Record& r : kRecords)
        if (r.item == Le16(f.head, 4)) length = r.length;
      out.push_back({Le16(f.head, 4), Slice(f.head, 8, length)});
    }
    return out;
  }
  static std::vector<std::pair<int, Bytes>> ExpectedWrites(const Bytes& block) {
    std::vector<std::pair<int, Bytes>> out;
    for (const Record& r : kRecords) out.push_back({r.item, Slice(block, r.at, r.length)});
    return out;
  }
  // The file as its layout gives it for `block`.
  static Bytes ExpectedFile(const Bytes& block) {
    // Layout: a 16-bit sum at 0-1, two zero bytes, the 56-byte block at 4-59, signature D at
    // 60-75, signature C at 76-91, then zeros.
    Bytes f(1048, 0);
    std::copy(block.begin(), block.end(), f.begin() + 4);
    PutWords(f, 60, kSigD);
    PutWords(f, 76, kSigC);
    // The sum covers everything after byte 3, signatures and zero tail included. For kind 0xABCC
    // it starts at 0x7800 - 255 x 0xCC, which wraps to 44236 as a 16-bit value.
    Put16(f, 0, RefSum(f.data() + 4, 1044, 0xABCC));
    return f;
  }
};

TEST_F(NewPara, SaveWritesTheFourRecordsInTheBoardsOrder) {
  StartNewBoard(20);
  Build();
  FillBoxes();
  Click("pushButton_SaveNewPara");
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("确定保存？", boxes[0]);
  EXPECT_EQ("注意", titles[0]);
  EXPECT_EQ("保存成功!", boxes[1]);
  EXPECT_TRUE(Writes() == ExpectedWrites(kBlock));
  EXPECT_TRUE(BytesOf(g_DevNewPara) == kBlock);
}

TEST_F(NewPara, SpitTimeShorterThanItsIntervalIsRefused) {
  struct Case {
    int time, interval, preTime, preInterval;
    bool sent;
  } cases[] = {
      {100, 200, 200, 200, false},
      {200, 200, 100, 200, false},
      {200, 200, 200, 200, true},
  };
  StartNewBoard(21);
  Build();
  FillBoxes();
  // The first two cases each fail on one pair (spit, then pre-print); the third shows that equal
  // time and interval are accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << "/" << c.interval << " " << c.preTime << "/" << c.preInterval);
    ClearBoxes();
    const size_t before = board->FramesWithCode(kDevItem).size();
    W<QSpinBox>("spinBox_SpitTime")->setValue(c.time);
    W<QSpinBox>("spinBox_SpitInterval")->setValue(c.interval);
    W<QSpinBox>("spinBox_PreSpitTime")->setValue(c.preTime);
    W<QSpinBox>("spinBox_PreSpitInterval")->setValue(c.preInterval);
    Click("pushButton_SaveNewPara");
    const QStringList expected =
        c.sent ? QStringList{"确定保存？", "保存成功!"} : QStringList{"闪喷时间不能比闪喷间隔时间短!"};
    EXPECT_EQ(expected, boxes);
    // Counting from `before` keeps earlier cases' frames out: a refusal sends none, an accepted
    // save sends all four.
    EXPECT_EQ(c.sent ? 4u : 0u, board->FramesWithCode(kDevItem).size() - before);
  }
}

TEST_F(NewPara, ARecordTheBoardRefusesFailsTheSave) {
  StartNewBoard(22);
  // The board takes every record but the pre-print spit record (102).
  board->SetResponder(kDevItem, [](const simboard::Frame& f, const simboard::Reply&) {
    std::vector<uint8_t> r(10, 0);
    r[0] = kDevItem;
    r[1] = f.head[1];
    r[2] = f.head[4] == 102 ? 1 : 0;
    r[4] = f.head[4];
    r[5] = f.head[5];
    return r;
  });
  Build();
  FillBoxes();
  Click("pushButton_SaveNewPara");
  EXPECT_EQ((QStringList{"确定保存？", "保存失败!"}), boxes);
  EXPECT_EQ(4u, Writes().size()) << "every record is offered";
  EXPECT_TRUE(BytesOf(g_DevNewPara) == kBlock) << "the values entered stay";
}

TEST_F(NewPara, ReadFillsTheWidgetsFromTheBoard) {
  StartNewBoard(23);
  for (const Record& r : kRecords)
    second->SetDevItem(static_cast<uint16_t>(r.item), Slice(kBlock, r.at + 4, r.length - 4));
  Build();
  Click("pushButton_ReadNewPara");
  EXPECT_TRUE(boxes.isEmpty());
  for (const BoxValue& b : kBoxes) EXPECT_EQ(b.value, W<QSpinBox>(b.name)->value()) << b.name;
  // Mode 6 from the record shows as the text "6", the same index 5 that FillBoxes picks.
  EXPECT_EQ("6", W<QComboBox>("comboBox_SpitType")->currentText());
  EXPECT_TRUE(BytesOf(g_DevNewPara) == kBlock);
}

TEST_F(NewPara, OnlySpitModeSixEnablesTheSpitBoxesAndTheSaveSendsThemAnyway) {
  StartNewBoard(24);
  Build();
  FillBoxes();
  auto* mode = W<QComboBox>("comboBox_SpitType");
  for (int index = 0; index < 6; ++index) {
    mode->setCurrentIndex(index);
    for (const char* name : kSpitBoxes)
      EXPECT_EQ(index == 5, W<QSpinBox>(name)->isEnabled()) << mode->currentText().toStdString() << " " << name;
  }
  mode->setCurrentIndex(2);
  Click("pushButton_SaveNewPara");
  Bytes block = kBlock;
  // Index 2 is saved as mode 3, and the disabled spit boxes still send their values unchanged.
  block[16] = 3;  // spit mode "3"
  EXPECT_TRUE(Writes() == ExpectedWrites(block));
}

TEST_F(NewPara, ExportWritesTheLayoutOnlyForPfgNames) {
  StartNewBoard(25);
  Build();
  g_DevNewPara = BlockOf(kBlock);
  // A regular file named afile makes afile/new.pfg unwritable, the only case that shows the
  // failure box. A non-pfg name is skipped silently, and new.PFG shows that the extension check
  // ignores case.
  testenv::WriteFile(Path("afile"), "x");  // a "folder" that is a file
  struct Case {
    const char* name;
    bool written;
    QStringList messages;
  } cases[] = {
      {"new.PFG", true, {}},
      {"new.txt", false, {}},
      {"afile/new.pfg", false, {"保存失败!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    PickFile(c.name);
    Click("pushButton_ExportNewPara");
    // A count of 0 means the scripted dialog step ran, so each export did open its dialog.
    EXPECT_EQ(0u, driver->Pending());
    EXPECT_EQ(c.messages, boxes);
    EXPECT_EQ(c.written, QFile::exists(QString::fromStdString(Path(c.name))));
    if (c.written) {
      EXPECT_TRUE(ReadBytes(c.name) == ExpectedFile(kBlock));
    }
  }
  EXPECT_EQ((QStringList{"保存PFG文件", "保存PFG文件", "保存PFG文件"}), dialogCaptions);
}

TEST_F(NewPara, ImportSendsAGoodFileAndKeepsTheRecordsOtherwise) {
  StartNewBoard(26);
  Build();
  // Its own export of the records, which then change in memory.
  g_DevNewPara = BlockOf(kBlock);
  PickFile("good.pfg");
  Click("pushButton_ExportNewPara");
  ASSERT_TRUE(ReadBytes("good.pfg") == ExpectedFile(kBlock));
  g_DevNewPara = DevNewParaBlock{};
  // held is the zeroed block; none of the imports below may change it.
  const Bytes held = BytesOf(g_DevNewPara);
  Bytes changed = ExpectedFile(kBlock);
  // Block byte 10 is the low byte of the spit interval, so the layout still holds but the sum at
  // 0-1 no longer matches.
  changed[4 + 10] ^= 0x01;  // a data byte: the sum no longer matches
  WriteBytes("changed.pfg", changed);
  Bytes badSize = ExpectedFile(kBlock);
  // With the sum recomputed, only the size word (17 instead of 16) is wrong, which shows that the
  // import checks record sizes and not only the sum.
  badSize[4] = 17;  // the first record's length, with a matching sum
  Put16(badSize, 0, RefSum(badSize.data() + 4, 1044, 0xABCC));
  WriteBytes("badsize.pfg", badSize);
  struct Case {
    const char* name;
    bool boardRefuses;
    QStringList messages;
    size_t writes;
  } cases[] = {
      {"changed.pfg", false, {"保存失败!"}, 0},
      {"badsize.pfg", false, {"保存失败!"}, 0},
      {"good.pfg", true, {"确定保存？", "保存失败!"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBoxes();
    const size_t before = Writes().size();
    // The refusal is on only for the good file, so its confirm box and four writes come before the
    // failure. The two damaged files fail before any confirm or write.
    second->SetFault(simboard::SecondChannelSim::Fault::ItemRefused, c.boardRefuses ? -1 : 0);
    PickFile(c.name);
    Click("pushButton_importNewPara");
    EXPECT_EQ(c.messages, boxes);
    EXPECT_EQ(c.writes, Writes().size() - before);
    EXPECT_TRUE(BytesOf(g_DevNewPara) == held) << "the records in memory stay";
  }
  second->SetFault(simboard::SecondChannelSim::Fault::None, 0);
  ClearBoxes();
  const size_t before = Writes().size();
  PickFile("good.pfg");
  Click("pushButton_importNewPara");
  EXPECT_EQ((QStringList{"确定保存？", "保存成功!"}), boxes);
  const auto writes = Writes();
  // Only the writes after `before` belong to this import; the refused import above sent four of
  // its own.
  const std::vector<std::pair<int, Bytes>> sent(writes.begin() + static_cast<long>(before), writes.end());
  EXPECT_TRUE(sent == ExpectedWrites(kBlock));
  EXPECT_TRUE(BytesOf(g_DevNewPara) == kBlock);
  EXPECT_EQ(300, W<QSpinBox>("spinBox_SpitTime")->value()) << "the widgets show the imported records";
}

TEST_F(NewPara, ImportWithoutTheNewRecordsShowsNoDialog) {
  Build();
  PickFile("any.pfg");
  Click("pushButton_importNewPara");
  // The driver's step is still queued: on a board not set up by StartNewBoard, the import button
  // returns without a file dialog.
  EXPECT_EQ(1u, driver->Pending()) << "no file dialog came up";
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(NewPara, BoardWithoutTheNewRecordsKeepsTheOlderRecordAndFails) {
  StartBoard(27);
  Build();
  FillBoxes();
  W<QComboBox>("comboBoxNewSpitSwitch")->setCurrentIndex(1);
  W<QComboBox>("comboBoxNewPreSpitSwitch")->setCurrentIndex(0);
  Click("pushButton_SaveNewPara");
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("确定保存？", boxes[0]);
  EXPECT_EQ("注意", titles[0]);
  EXPECT_EQ("保存失败!", boxes[1]) << "the wave-information job does not exist on this link";
  // 16-bit fields at 4 (switch), 6-12 (spit), 20 (switch), 22-28 (pre-print), 30, 32.
  Bytes expected(40, 0);
  // The switch from comboBoxNewSpitSwitch index 1, then spit frequency, count, time and interval;
  // the empty-spit values have no place in this record.
  PutWords(expected, 4, {1, 1, 2, 300, 200});
  // Pre-print switch 0 and its four spit values, then the acceleration distances 11 and 12 at
  // bytes 30 and 32.
  PutWords(expected, 20, {0, 7, 8, 400, 100, 11, 12});
  EXPECT_TRUE(Bytes(gLegacySpitPara, gLegacySpitPara + 40) == expected);
  EXPECT_TRUE(board->FramesWithCode(kDevItem).empty());

  ClearBoxes();
  // Pre-print time 50 under its interval 100 is refused with the confirm box's title and no
  // confirm.
  W<QSpinBox>("spinBox_PreSpitTime")->setValue(50);
  Click("pushButton_SaveNewPara");
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("闪喷时间不能比闪喷间隔时间短!", boxes[0]);
  EXPECT_EQ("注意", titles[0]);
}

TEST_F(NewPara, MessagesAndCaptionsInEnglish) {
  testgui::English english;
  StartNewBoard(28);
  Build();
  FillBoxes();
  W<QSpinBox>("spinBox_SpitTime")->setValue(100);
  Click("pushButton_SaveNewPara");
  W<QSpinBox>("spinBox_SpitTime")->setValue(300);
  Click("pushButton_SaveNewPara");
  second->SetFault(simboard::SecondChannelSim::Fault::ItemRefused, -1);
  Click("pushButton_SaveNewPara");
  // An all-zero file of the same 4328 bytes as the damaged file carries no signatures, so the
  // import reports a read failure without asking.
  Bytes foreign(4328, 0);
  WriteBytes("foreign.pfg", foreign);
  PickFile("foreign.pfg");
  Click("importcfgpushButton");
  Bytes pfg(4328, 0);
  PutWords(pfg, 4, kSigA);
  PutWords(pfg, 4312, kSigB);
  Put16(pfg, 0, 1);  // not the sum of the file
  WriteBytes("damaged.pfg", pfg);
  // Seven boxes appear in all; the checksum question comes seventh and is the one answered 0.
  answers = {1, 1, 1, 1, 1, 1, 0};
  PickFile("damaged.pfg");
  Click("importcfgpushButton_2");
  // An empty name cancels the export dialog: its caption is noted, but no box follows.
  PickFile("");
  Click("exportcfgpushButton");
  EXPECT_EQ((QStringList{"The flash time cannot be shorter than the flash interval time!", "Confirm to save?",
                         "Saved successfully", "Confirm to save?", "Saving failed!", "CFG read failed!",
                         "The parameter file's checksum does not match. Import anyway?"}),
            boxes);
  EXPECT_EQ((QStringList{"Open PFG", "Open PFG", "Save PFG"}), dialogCaptions);
}

}  // namespace
}  // namespace filestest
