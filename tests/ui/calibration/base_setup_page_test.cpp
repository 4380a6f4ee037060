// The base set-up page: the two boxes drive the pattern globals at once;
// the save stores the choice in the mode block of printcfg.cfg, which the
// refresh reads back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/patterns/pattern_line.h"
#include "tests/support/write_failure.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "tests/ui/calibration/mirrored.h"
#include "ui/calibration/align_scroll_base_setup.h"

namespace {

// The record's sum as the file format gives it: start 0x7800 (kind 0), add
// the little-endian words of bytes 0-279, fold the carries back in.
uint16_t RecordSum(const std::string& r) {
  uint32_t acc = 0x7800;
  for (size_t i = 0; i + 1 < 280; i += 2)
    acc += static_cast<uint8_t>(r[i]) | static_cast<uint8_t>(r[i + 1]) << 8;
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  return static_cast<uint16_t>(acc);
}

// A 288-byte record with the mode block (marker 0x1AC7834E at 168, colour
// code at 172, dot code at 173) and its sum at 284.
std::string RecordWithMode(uint8_t color, uint8_t dot) {
  std::string r(288, '\0');
  const uint8_t marker[4] = {0x4E, 0x83, 0xC7, 0x1A};
  for (int i = 0; i < 4; ++i) r[168 + i] = static_cast<char>(marker[i]);
  r[172] = static_cast<char>(color);
  r[173] = static_cast<char>(dot);
  const uint16_t sum = RecordSum(r);
  r[284] = static_cast<char>(sum & 0xFF);
  r[285] = static_cast<char>(sum >> 8);
  return r;
}

class BaseSetupPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    cfgPath = testenv::TempDir() + "/Prnlog/printcfg.cfg";
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    gBaseColorPlane.store(0);
    gBaseDotSize.store(0);
  }
  void TearDown() override {
    page.reset();
    gBaseColorPlane.store(3);
    gBaseDotSize.store(3);
    CalibPageFixture::TearDown();
  }
  // A new page and its first refresh, as a start of the program.
  AlignScrollBaseSetup& Start() {
    page = std::make_unique<AlignScrollBaseSetup>();
    page->RefreshPage(false);
    return *page;
  }
  QComboBox* Colour() { return page->findChild<QComboBox*>("basecolorcomboBox"); }
  QComboBox* Dot() { return page->findChild<QComboBox*>("basedotcomboBox"); }
  // The pushes as ints (the refresh sends indexes).
  static std::vector<std::pair<std::string, int>> MirroredIndexes() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [key, value] : Mirrored()) {
      EXPECT_EQ(value.type(), QVariant::Int) << key;
      out.emplace_back(key, value.toInt());
    }
    return out;
  }

  std::unique_ptr<AlignScrollBaseSetup> page;
  std::string cfgPath;
};

TEST_F(BaseSetupPage, FirstStartSelectsKAndTheLargeDotAndCreatesTheRecord) {
  page = std::make_unique<AlignScrollBaseSetup>();
  EXPECT_EQ(gBaseColorPlane.load(), 3);  // set by the construction
  EXPECT_EQ(gBaseDotSize.load(), 3);
  page->RefreshPage(false);
  EXPECT_EQ(Colour()->currentText(), "K");
  EXPECT_EQ(Dot()->currentText(), QString::fromUtf8("大点"));
  EXPECT_EQ(MirroredIndexes(), (std::vector<std::pair<std::string, int>>{{"base.color.combox", 0},
                                                                   {"base.point.button", 0}}));
  EXPECT_EQ(gBaseColorPlane.load(), 3);
  EXPECT_EQ(gBaseDotSize.load(), 3);
  EXPECT_EQ(testenv::ReadFile(cfgPath).size(), 288u);
  EXPECT_TRUE(boxes.empty());
}

// A choice takes effect at once, survives a restart only once saved, and
// lands in the record's bytes as the file format gives them.
TEST_F(BaseSetupPage, SavedChoiceSurvivesARestartThroughTheRecord) {
  Start();
  Colour()->setCurrentIndex(3);  // Y
  Dot()->setCurrentIndex(2);     // small
  EXPECT_EQ(gBaseColorPlane.load(), 0);
  EXPECT_EQ(gBaseDotSize.load(), 1);
  Start();  // not saved: the stored choice comes back
  EXPECT_EQ(Colour()->currentIndex(), 0);
  EXPECT_EQ(gBaseColorPlane.load(), 3);

  Colour()->setCurrentIndex(3);
  Dot()->setCurrentIndex(2);
  page->findChild<QPushButton*>("savebasesetuppushButton")->click();
  page->findChild<QPushButton*>("savebasesetuppushButton")->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"更新成功", ""}, {"更新成功", ""}}));
  EXPECT_EQ(testenv::ReadFile(cfgPath), RecordWithMode(0, 1));

  gBaseColorPlane.store(0xEE);
  gBaseDotSize.store(0xEE);
  MirroredIndexes();
  Start();
  EXPECT_EQ(Colour()->currentIndex(), 3);
  EXPECT_EQ(Dot()->currentIndex(), 2);
  EXPECT_EQ(gBaseColorPlane.load(), 0);
  EXPECT_EQ(gBaseDotSize.load(), 1);
  EXPECT_EQ(MirroredIndexes(), (std::vector<std::pair<std::string, int>>{{"base.color.combox", 3},
                                                                   {"base.point.button", 2}}));
  int color = -1, dot = -1;
  page->GetBaseSetup(&color, &dot);
  EXPECT_EQ(color, 3);
  EXPECT_EQ(dot, 2);
}

// Stored codes by index, and what the refresh makes of each stored code.
TEST_F(BaseSetupPage, StoreByIndexAndRefreshOfEveryStoredCode) {
  struct Case {
    int colorIndex, dotIndex;   // passed to StoreBaseSetup
    uint8_t colorCode, dotCode; // stored
    int shownColor, shownDot;   // box indexes after the refresh (-1 none)
    int pushedColor, pushedDot; // mirrored and kept for GetBaseSetup
    uint8_t plane, dotSize;     // the pattern globals
  };
  const Case cases[] = {
      {0, 0, 3, 3, 0, 0, 0, 0, 3, 3},
      {1, 1, 2, 2, 1, 1, 1, 1, 2, 2},
      {2, 2, 1, 1, 2, 2, 2, 2, 1, 1},
      {4, 0, 4, 3, -1, 0, 4, 0, 3, 3},   // a code without an item
      {5, 2, 5, 1, -1, 2, 5, 2, 3, 1},
      {-1, 3, 3, 3, 0, 0, 0, 0, 3, 3},   // out of range: K, large
      {7, -1, 3, 3, 0, 0, 0, 0, 3, 3},
  };
  Start();
  for (const Case& c : cases) {
    Colour()->setCurrentIndex(1);
    Dot()->setCurrentIndex(1);
    const uint8_t planeBefore = gBaseColorPlane.load();
    page->StoreBaseSetup(c.colorIndex, c.dotIndex);
    EXPECT_EQ(gBaseColorPlane.load(), planeBefore) << "the store leaves the globals";
    EXPECT_EQ(Colour()->currentIndex(), 1) << "and the boxes";
    EXPECT_EQ(testenv::ReadFile(cfgPath), RecordWithMode(c.colorCode, c.dotCode)) << c.colorIndex;
    MirroredIndexes();
    page->RefreshPage(false);
    EXPECT_EQ(Colour()->currentIndex(), c.shownColor) << c.colorIndex;
    EXPECT_EQ(Dot()->currentIndex(), c.shownDot) << c.dotIndex;
    EXPECT_EQ(MirroredIndexes(), (std::vector<std::pair<std::string, int>>{
                              {"base.color.combox", c.pushedColor}, {"base.point.button", c.pushedDot}}));
    int color = -9, dot = -9;
    page->GetBaseSetup(&color, &dot);
    EXPECT_EQ(color, c.pushedColor);
    EXPECT_EQ(dot, c.pushedDot);
    EXPECT_EQ(gBaseColorPlane.load(), c.plane) << c.colorIndex;
    EXPECT_EQ(gBaseDotSize.load(), c.dotSize) << c.dotIndex;
  }
}

TEST_F(BaseSetupPage, UnknownStoredCodesFallBackToTheFirstItem) {
  struct Case {
    uint8_t color, dot;
  };
  for (const Case& c : {Case{6, 0}, Case{200, 4}}) {
    testenv::WriteFile(cfgPath, RecordWithMode(c.color, c.dot));
    MirroredIndexes();
    Start();
    EXPECT_EQ(Colour()->currentIndex(), 0);
    EXPECT_EQ(Dot()->currentText(), QString::fromUtf8("大点"));
    EXPECT_EQ(MirroredIndexes(), (std::vector<std::pair<std::string, int>>{{"base.color.combox", 0},
                                                                     {"base.point.button", 0}}));
    EXPECT_EQ(gBaseColorPlane.load(), 3);
    EXPECT_EQ(gBaseDotSize.load(), 3);
  }
  // A record with a wrong sum reads as K and large.
  std::string damaged = RecordWithMode(0, 1);
  damaged[284] = static_cast<char>(damaged[284] ^ 1);
  testenv::WriteFile(cfgPath, damaged);
  Start();
  EXPECT_EQ(Colour()->currentIndex(), 0);
  EXPECT_EQ(Dot()->currentIndex(), 0);
}

// The colour command of the page-based dialog sets the global by the same
// table as the box.
TEST_F(BaseSetupPage, ColourCommandSetsThePlaneByTheBoxTable) {
  Start();
  const std::pair<int, uint8_t> table[] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 3}, {5, 3}, {-1, 3}};
  for (const auto& [index, plane] : table) {
    gBaseColorPlane.store(0xEE);
    page->BaseColorChanged(index);
    EXPECT_EQ(gBaseColorPlane.load(), plane) << index;
  }
}

// A record that cannot be written: the operator is told, no success box.
TEST_F(BaseSetupPage, UnwritableRecordShowsSavingFailed) {
  Start();
  testenv::WriteFailure failing(cfgPath);
  const std::string before = testenv::ReadFile(cfgPath);
  Colour()->setCurrentIndex(2);
  page->findChild<QPushButton*>("savebasesetuppushButton")->click();
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
  EXPECT_EQ(testenv::ReadFile(cfgPath), before);
  EXPECT_EQ(gBaseColorPlane.load(), 1) << "the choice holds until the program ends";
}

}  // namespace
