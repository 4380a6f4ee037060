// The channel registration page: the two columns of slots and the bytes of
// the two channel alignment blocks they edit, the head choice of its two
// patterns, and the save end to end against the simulated board.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/head_choice.h"
#include "engine/link/frames.h"
#include "engine/settings/log.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/calibration/mirrored.h"
#include "ui/calibration/align_scroll_channelalign.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ChannelPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();  // this test's log file
  }
  void TearDown() override {
    page.reset();
    gHeadSelNoBoth = 0;
    CalibPageFixture::TearDown();
  }
  AlignScrollChannelalign& Build() {
    page = std::make_unique<AlignScrollChannelalign>();
    page->show();
    return *page;
  }
  simboard::SimBoard& Board(int k) { return CalibPageFixture::Board("127.33." + std::to_string(k) + ".25"); }
  QSpinBox* Box(bool right, int slot) {
    return page->findChild<QSpinBox*>(QString("%1Align%2SpinBox").arg(right ? 'R' : 'L').arg(slot));
  }
  QPushButton* SaveButton() { return page->findChild<QPushButton*>("saveChannelButton"); }
  // Record byte `at` of UI_CurSetting / UI_BakSetting, PcAlignPara.
  static uint8_t Cur(size_t at) {
    SetupRecordGuard guard;
    return reinterpret_cast<const uint8_t*>(&UI_CurSetting)[at];
  }
  static uint8_t Bak(size_t at) {
    SetupRecordGuard guard;
    return reinterpret_cast<const uint8_t*>(&UI_BakSetting)[at];
  }
  static uint8_t Page(size_t at) {
    SetupRecordGuard guard;
    return reinterpret_cast<const uint8_t*>(&PcAlignPara)[at];
  }
  // Both blocks hold 1..64 in the current record (234..297), the page
  // values and the backup, as after a parameter read.
  static void SeedBlocks() {
    {
      SetupRecordGuard guard;
      uint8_t* u = reinterpret_cast<uint8_t*>(&UI_CurSetting);
      uint8_t* p = reinterpret_cast<uint8_t*>(&PcAlignPara);
      for (int i = 0; i < 64; ++i) u[234 + i] = p[56 + i] = static_cast<uint8_t>(i + 1);
    }
    InSync();
  }
  // The channel alignment frames (UPDATE_PARA, keys 205/235 or 205/251);
  // a frame sent again on its connection after a missed reply counts once.
  std::vector<Bytes> AlignFrames() const {
    std::vector<Bytes> out;
    const simboard::Frame* last = nullptr;
    const auto frames = board_->FramesWithCode(NET_CMD_UPDATE_PARA);
    for (const auto& f : frames) {
      if (f.head.size() != 64 || f.head[4] != 205 || (f.head[5] != 235 && f.head[5] != 251)) continue;
      if (!last || last->connection != f.connection || last->head != f.head) out.push_back(f.head);
      last = &f;
    }
    return out;
  }
  static std::string Log() { return testenv::ReadFile(LogFilePath()); }
  static void BothHeads() {
    SetupRecordGuard guard;
    UI_CurSetting.b1Rev2 = 160;
    UI_CurSetting.headnum = 16;
    UI_CurSetting.d4c = 0;
  }

  std::unique_ptr<AlignScrollChannelalign> page;
};

TEST_F(ChannelPage, NewPageShowsTwelveZeroSlotsPerColumnAndMirrorsTheHiddenOnes) {
  SeedBlocks();
  Build();
  const char* const hiddenOrder[] = {"spinbox.15", "spinbox.14", "label.15", "label.14",
                                     "spinbox.7",  "spinbox.6",  "label.7",  "label.6"};
  Mirrors expected{{"align.pattern.save.button", false}};
  for (const char* side : {"left", "right"})
    for (const char* h : hiddenOrder) expected.emplace_back(std::string(side) + ".align.pattern." + h, false);
  EXPECT_EQ(Mirrored("align.color.page"), expected);
  EXPECT_FALSE(SaveButton()->isVisible());
  for (bool right : {false, true}) {
    int shown = 0;
    for (int slot = 0; slot < 16; ++slot) {
      EXPECT_EQ(Box(right, slot)->value(), 0) << right << slot;
      EXPECT_EQ(Box(right, slot)->minimum(), -128);
      EXPECT_EQ(Box(right, slot)->maximum(), 127);
      shown += Box(right, slot)->isVisible();
    }
    EXPECT_EQ(shown, 12);
    for (int slot : {6, 7, 14, 15}) EXPECT_FALSE(Box(right, slot)->isVisible()) << right << slot;
  }
  // The form disables three of the hidden boxes.
  EXPECT_FALSE(Box(false, 7)->isEnabled());
  EXPECT_FALSE(Box(true, 7)->isEnabled());
  EXPECT_FALSE(Box(true, 15)->isEnabled());
  EXPECT_TRUE(Box(false, 15)->isEnabled());
  // The visible labels run ch0 to ch11 down from the top row of each half.
  EXPECT_EQ(page->findChild<QLabel*>("label_21")->text(), "ch11");
  EXPECT_EQ(page->findChild<QLabel*>("label_26")->text(), "ch6");
  EXPECT_EQ(page->findChild<QLabel*>("label_34")->text(), "ch0");
  EXPECT_EQ(SaveButton()->text(), "       保存       ");
}

// The refresh loads every slot from its byte (sign-extended) and mirrors
// the values; each box maps to the byte of the slot table.
TEST_F(ChannelPage, RefreshLoadsEachSlotFromItsByte) {
  {
    SetupRecordGuard guard;
    uint8_t* p = reinterpret_cast<uint8_t*>(&PcAlignPara);
    for (int i = 0; i < 64; ++i) p[56 + i] = static_cast<uint8_t>(0xC0 + i);  // all negative
  }
  Build();
  // The first refresh also runs the change slot of every box it changes;
  // the second shows what a refresh itself mirrors.
  page->RefreshPage(false);
  Mirrored("align.color.page");
  page->RefreshPage(true);
  struct Slot {
    bool right;
    int slot;
    size_t pageByte;
  };
  const Slot cases[] = {{false, 0, 56}, {false, 7, 63},  {false, 8, 88},   {false, 15, 95},
                        {true, 0, 64},  {true, 7, 71},   {true, 8, 96},    {true, 15, 103}};
  for (const Slot& s : cases)
    EXPECT_EQ(Box(s.right, s.slot)->value(), static_cast<int8_t>(0xC0 + s.pageByte - 56)) << s.right << s.slot;
  const Mirrors m = Mirrored("align.color.page");
  ASSERT_EQ(m.size(), 33u);
  EXPECT_EQ(m[0], (Mirrors::value_type{"left.align.pattern.spinbox.15", static_cast<int8_t>(0xC0 + 39)}));
  EXPECT_EQ(m[15], (Mirrors::value_type{"left.align.pattern.spinbox.0", static_cast<int8_t>(0xC0)}));
  EXPECT_EQ(m[16], (Mirrors::value_type{"right.align.pattern.spinbox.15", static_cast<int8_t>(0xC0 + 47)}));
  EXPECT_EQ(m[32], (Mirrors::value_type{"align.pattern.save.button", true}));
  // Bytes 16-31 of each block are not the page's.
  for (size_t at : {72u, 87u, 104u, 119u}) EXPECT_EQ(Page(at), 0xC0 + at - 56);
}

// A box's change writes its byte and logs it unsigned; the page-based
// dialog's SetAlignValue stores by mode and logs what it was given.
TEST_F(ChannelPage, ValueChangesStoreTheLowByteByMode) {
  SeedBlocks();
  Build();
  Box(false, 3)->setValue(-1);
  EXPECT_EQ(Page(56 + 3), 0xFF);
  EXPECT_NE(Log().find("AlignValueChangeSlot mode:3  value:255\n"), std::string::npos);
  EXPECT_TRUE(SaveButton()->isVisible());
  Box(false, 3)->setValue(4);  // its seeded value back: nothing unsaved
  EXPECT_FALSE(SaveButton()->isVisible());

  struct Case {
    int mode;
    int value;
    int byte;  // PcAlignPara byte written, -1 none
  };
  const Case cases[] = {{3, -1, 59},     {12, 0x1F0, 92}, {100, 7, 64},  {115, -128, 103},
                        {16, 5, -1},     {99, 5, -1},     {116, 5, -1},  {-1, 5, -1}};
  for (const Case& c : cases) {
    SeedBlocks();
    Mirrored("align.color.page");
    page->SetAlignValue(c.mode, c.value);
    for (int at = 56; at < 120; ++at) {
      const uint8_t expected = at == c.byte ? static_cast<uint8_t>(c.value & 0xFF) : static_cast<uint8_t>(at - 55);
      ASSERT_EQ(Page(at), expected) << "mode " << c.mode << " byte " << at;
    }
    EXPECT_NE(Log().find("AlignValueChangeSlot mode:" + std::to_string(c.mode) + "  value:" + std::to_string(c.value) +
                         "\n"),
              std::string::npos)
        << c.mode;
    // The boxes wait for the next refresh; the button follows at once.
    EXPECT_EQ(SaveButton()->isVisible(), c.byte >= 0) << c.mode;
    EXPECT_EQ(Mirrored("align.color.page"), (Mirrors{{"align.pattern.save.button", c.byte >= 0}})) << c.mode;
  }
}

// Each changed block goes as its own sub-mode, its 32 bytes from frame byte
// 6 in the order block bytes 0-7, 16-23, 8-15, 24-31; the backup follows.
TEST_F(ChannelPage, SaveSendsOnlyTheChangedBlocksInWireOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> left, right;  // (slot, value)
    std::vector<uint8_t> subKeys;                  // frame byte 5 of each frame sent
  };
  const Case cases[] = {
      {"left 2", {{2, -3}}, {}, {235}},
      {"right 5", {}, {{5, 9}}, {235}},
      {"left 8 and right 13", {{8, 100}}, {{13, -100}}, {251}},
      {"both halves", {{0, -1}}, {{9, 2}}, {235, 251}},
      {"nothing", {}, {}, {}},
  };
  int k = 0;
  for (const Case& c : cases) {
    ResetSettingsForTest();
    SeedBlocks();
    auto& b = Board(++k);
    Build();
    page->RefreshPage(false);
    Bytes expectedLo(32), expectedHi(32);  // the record's blocks after the edits
    for (int i = 0; i < 32; ++i) {
      expectedLo[i] = static_cast<uint8_t>(i + 1);
      expectedHi[i] = static_cast<uint8_t>(i + 33);
    }
    for (auto [slot, value] : c.left) {
      Box(false, slot)->setValue(value);
      (slot < 8 ? expectedLo : expectedHi)[slot % 8] = static_cast<uint8_t>(value);
    }
    for (auto [slot, value] : c.right) {
      Box(true, slot)->setValue(value);
      (slot < 8 ? expectedLo : expectedHi)[8 + slot % 8] = static_cast<uint8_t>(value);
    }
    EXPECT_EQ(SaveButton()->isVisible(), !c.subKeys.empty()) << c.name;
    SaveButton()->click();

    const std::vector<Bytes> frames = AlignFrames();
    ASSERT_EQ(frames.size(), c.subKeys.size()) << c.name;
    for (size_t i = 0; i < frames.size(); ++i) {
      const Bytes& block = c.subKeys[i] == 235 ? expectedLo : expectedHi;
      Bytes wire;
      for (int from : {0, 16, 8, 24}) wire.insert(wire.end(), block.begin() + from, block.begin() + from + 8);
      EXPECT_EQ(frames[i][5], c.subKeys[i]) << c.name;
      EXPECT_EQ(Bytes(frames[i].begin() + 6, frames[i].begin() + 38), wire) << c.name;
    }
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(Cur(234 + i), expectedLo[i]) << c.name << i;
      EXPECT_EQ(Bak(234 + i), expectedLo[i]) << c.name << i;
      EXPECT_EQ(Bak(266 + i), expectedHi[i]) << c.name << i;
    }
    EXPECT_FALSE(SaveButton()->isVisible()) << c.name;
    EXPECT_TRUE(boxes.empty()) << c.name;
    if (c.subKeys.empty()) {
      EXPECT_EQ(b.ConnectionsAccepted(), 0) << c.name;
    }
    board_->Stop();
  }
}

// The group also holds the first four vertical offsets, which this page
// neither sends nor copies: an edit there keeps the button, and the save
// sends nothing.
TEST_F(ChannelPage, VerticalOffsetEditKeepsTheButtonThroughASave) {
  SeedBlocks();
  auto& b = Board(22);
  {
    SetupRecordGuard guard;
    PcAlignPara.vertoffset[2] = static_cast<uint8_t>(UI_CurSetting.vertoffset[2] + 1);
  }
  Build();
  EXPECT_TRUE(SaveButton()->isVisible());
  SaveButton()->click();
  EXPECT_TRUE(SaveButton()->isVisible());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(b.ConnectionsAccepted(), 0);
}

// A block the board refused is not recorded as saved: "保存失败", the
// backup keeps the old bytes, the button stays, and a later save that gets
// through sends it again. A refused first block stops the second.
TEST_F(ChannelPage, RefusedSaveKeepsTheButtonAndTheOldBackup) {
  SeedBlocks();
  auto& b = Board(20);
  b.Script({NET_CMD_UPDATE_PARA}, simboard::Reply::Refuse(2), 1);
  Build();
  page->RefreshPage(false);
  Box(false, 1)->setValue(-7);   // first block
  Box(true, 12)->setValue(50);   // second block
  SaveButton()->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
  EXPECT_EQ(Bak(235), 2);
  EXPECT_EQ(Bak(266 + 12), 45);
  EXPECT_EQ(Cur(266 + 12), 45) << "the second block was neither copied nor sent";
  EXPECT_TRUE(SaveButton()->isVisible());
  EXPECT_EQ(AlignFrames().size(), 1u);

  SaveButton()->click();
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Bak(235), static_cast<uint8_t>(-7));
  EXPECT_EQ(Bak(266 + 12), 50);
  EXPECT_FALSE(SaveButton()->isVisible());
  EXPECT_EQ(AlignFrames().size(), 3u);
}

// While the print list prints or a pattern prints, the save says why and
// sends nothing.
TEST_F(ChannelPage, SaveWaitsWhilePrinting) {
  SeedBlocks();
  auto& b = Board(21);
  Build();
  page->RefreshPage(false);
  Box(true, 0)->setValue(11);
  for (bool printList : {true, false}) {
    boxes.clear();
    if (printList)
      g_isPrinting.store(1);
    else
      gPatternRequest.busy.store(1);
    page->SaveChannelAlign();
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"正在打印，请稍后再试", ""}}));
    EXPECT_TRUE(SaveButton()->isVisible());
    EXPECT_EQ(Bak(234 + 8), 9);
  }
  EXPECT_EQ(b.ConnectionsAccepted(), 0);
}

// One head: no question, the engine's head prints. Both heads: the choice
// offers the left and the right head only; cancel requests nothing.
TEST_F(ChannelPage, PatternsAskForTheHeadOnlyWhenBothPrint) {
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintSpeed = 6;
  }
  Build();
  page->findChild<QPushButton*>("leftAlignPatternButton")->click();
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 18);
  EXPECT_EQ(accepted[0].headSel, 2);
  EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
  EXPECT_EQ(accepted[0].params.speed, 6);

  BothHeads();
  struct Case {
    bool right;
    const char* how;
    int pick;
    int head;  // -1 nothing requested
  };
  const Case cases[] = {{true, "OkBtn", 1, 2}, {false, "OkBtn", 0, 1}, {true, "CancelBtn", 1, -1},
                        {false, "closeButton", 0, -1}};
  for (const Case& c : cases) {
    accepted.clear();
    int items = -1;
    testgui::ModalDriver driver;
    driver.Then([&](QWidget* dialog) {
      auto* combo = dialog->findChild<QComboBox*>("ChooseHeadCBX");
      items = combo->count();
      combo->setCurrentIndex(c.pick);
      testgui::ClickByName(dialog, c.how);
    });
    if (c.right)
      page->RightAlignPattern();
    else
      page->LeftAlignPattern();
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(items, 2) << "left and right only";
    EXPECT_EQ(gHeadSelNoBoth, 1);
    if (c.head < 0) {
      EXPECT_TRUE(accepted.empty()) << c.how;
      EXPECT_EQ(gPatternHeadSel.load(), 2);
    } else {
      ASSERT_EQ(accepted.size(), 1u) << c.how;
      EXPECT_EQ(accepted[0].id, c.right ? 19 : 18);
      EXPECT_EQ(accepted[0].headSel, c.head);
    }
  }
}

TEST_F(ChannelPage, EnglishTexts) {
  {
    testgui::English english;
    Build();
  }
  auto text = [this](const char* name) { return page->findChild<QWidget*>(name)->property("text").toString(); };
  EXPECT_EQ(text("label_17"), "Left align");
  EXPECT_EQ(text("label_18"), "right align");
  EXPECT_EQ(text("leftAlignPatternButton"), "Left align");
  EXPECT_EQ(text("rightAlignPatternButton"), "Right align");
  EXPECT_EQ(text("saveChannelButton"), "Save");
  EXPECT_EQ(text("label_LAlign15"), "ch15");
  EXPECT_EQ(page->windowTitle(), "Overlap Nozzlee Confirm");
}

}  // namespace
