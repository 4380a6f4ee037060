// The mechanism page: the test buttons with their count and the busy
// question of a real printcfg.cfg, and nozzle masking against real files
// whose bytes are written out here from the file's layout.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/help_texts.h"
#include "engine/settings/print_cfg_file.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/align_scroll_mechanism.h"

namespace {

using testgui::NamedChild;

constexpr size_t kRecord = 16409;
const char* const kChannels[8] = {"Y2", "Y1", "M2", "M1", "C2", "C1", "K2", "K1"};

// Byte of nozzle n of channel c at head slot h: c x 2,048 + h x 400 + n.
constexpr size_t At(int c, int h, int n) { return c * 2048 + h * 400 + n; }

// The file's sum: start 0xACCC, add bytes 0-16,405 as little-endian words
// and byte 16,406 alone, fold the carries back in; stored at 16,407.
std::string WithSum(std::string r) {
  uint32_t acc = 0xACCC;
  for (size_t i = 0; i + 1 < 16407; i += 2)
    acc += static_cast<uint8_t>(r[i]) | static_cast<uint8_t>(r[i + 1]) << 8;
  acc += static_cast<uint8_t>(r[16406]);
  while (acc > 0xFFFF) acc = (acc >> 16) + (acc & 0xFFFF);
  r[16407] = static_cast<char>(acc & 0xFF);
  r[16408] = static_cast<char>(acc >> 8);
  return r;
}

std::string ZeroRecord() { return WithSum(std::string(kRecord, '\0')); }

// Empty when the two files are equal, else where they first differ (a
// whole record in a failure message would bury it).
std::string Diff(const std::string& got, const std::string& want) {
  if (got == want) return "";
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  return "sizes " + std::to_string(got.size()) + "/" + std::to_string(want.size()) + ", first difference at byte " +
         std::to_string(i);
}

QStringList Texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QStringList Range(int from, int to) {
  QStringList out;
  for (int n = from; n <= to; ++n) out << QString::asprintf("%03d", n);
  return out;
}

class MechanismPage : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      return answer;
    });
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    maskPath = testenv::TempDir() + "/Prnlog/MakeupFileDual_Four.cfg";
    cfgPath = testenv::TempDir() + "/Prnlog/printcfg.cfg";
    gNozzleMaskLoaded = false;
    page = std::make_unique<AlignScrollMechanism>();
  }
  void TearDown() override {
    page.reset();
    gNozzleMaskLoaded = false;
    CalibPageFixture::TearDown();
  }
  template <typename T>
  T* Child(const char* name) {
    return NamedChild<T>(page.get(), name);
  }
  void Click(const char* button) { Child<QPushButton>(button)->click(); }
  QListWidget* InUse() { return Child<QListWidget>("selecNOlistWidget"); }
  QListWidget* Masked() { return Child<QListWidget>("selectYeslistWidget"); }
  void Channel(int c) { Child<QRadioButton>((std::string(kChannels[c]) + "radioButton").c_str())->setChecked(true); }
  QCheckBox* WholeChannel(int c) { return Child<QCheckBox>((std::string(kChannels[c]) + "checkBox").c_str()); }
  void Head(int h) { Child<QComboBox>("selectheadcomboBox")->setCurrentIndex(h); }
  // Selects the items of `texts` in `list`, in the given order.
  static void Select(QListWidget* list, const QStringList& texts) {
    list->clearSelection();
    for (const QString& t : texts) {
      const auto found = list->findItems(t, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << t.toStdString();
      found.front()->setSelected(true);
    }
  }
  std::string SavedFile() {
    boxes.clear();
    Click("savemakeuppushButton");
    EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存成功", ""}}));
    return testenv::ReadFile(maskPath);
  }
  void SetSpeedCode(uint8_t code) {
    SetupRecordGuard guard;
    reinterpret_cast<uint8_t*>(&UI_CurSetting)[49] = code;
  }

  int answer = 1;
  std::string maskPath, cfgPath;
  std::unique_ptr<AlignScrollMechanism> page;
};

// --- the tests page ------------------------------------------------------------

TEST_F(MechanismPage, BuiltOnTheTestRowWithTheCountAndTheAdvancedButtonHidden) {
  // The four test buttons show the help texts of their calibration items.
  const std::pair<const char*, int> tips[] = {
      {"horilinepushButton", 6}, {"vertsurfacepushButton", 7}, {"verttest1pushButton", 8}, {"MechTestpushButton", 13}};
  for (const auto& [button, entry] : tips) HelpTextTable[entry] = QString("help ") + button;
  page = std::make_unique<AlignScrollMechanism>();
  for (const auto& [button, entry] : tips) {
    EXPECT_EQ(Child<QPushButton>(button)->toolTip(), QString("help ") + button);
    HelpTextTable[entry].clear();
  }
  page->show();
  EXPECT_EQ(Child<QStackedWidget>("machismStackedWidget")->currentIndex(), 0);
  EXPECT_FALSE(Child<QPushButton>("advBihipushButton")->isVisible());
  EXPECT_TRUE(Child<QPushButton>("horilinepushButton")->isVisible());
  QDoubleSpinBox* count = Child<QDoubleSpinBox>("mechacountdoubleSpinBox");
  EXPECT_EQ(count->value(), 1.0);
  EXPECT_EQ(count->decimals(), 0);
  count->setValue(150);
  EXPECT_EQ(count->value(), 100.0);
  count->setValue(-3);
  EXPECT_EQ(count->value(), 0.0);
  count->setValue(4.6);
  EXPECT_EQ(count->value(), 5.0);  // no fractions
  EXPECT_EQ(Child<QComboBox>("selectheadcomboBox")->count(), 2);
  // The face not shown takes no room: the calibration dialog places a row,
  // the settings dialog the whole masking page (its group box alone is 170
  // high).
  EXPECT_LT(page->sizeHint().height(), 170);
  page->SetCurrentPage(1);
  EXPECT_EQ(Child<QStackedWidget>("machismStackedWidget")->currentIndex(), 1);
  EXPECT_TRUE(InUse()->isVisible());
  EXPECT_GT(page->sizeHint().height(), 170);
}

// Each test's request: the pattern, the spin box's count, resolution 1 and
// the current speed code; the guarded tests pass straight on without a
// busy marker (no file, an idle one, a damaged one).
TEST_F(MechanismPage, TestsRequestTheirPatternWithTheSpinBoxCountWithoutABusyMarker) {
  struct Case {
    const char* button;
    uint8_t pattern;
  };
  const Case cases[] = {{"horilinepushButton", 30},
                        {"vertsurfacepushButton", 31},
                        {"verttest1pushButton", 7},
                        {"MechTestpushButton", 29}};
  SetSpeedCode(4);
  Child<QDoubleSpinBox>("mechacountdoubleSpinBox")->setValue(5);
  std::string damaged;
  ASSERT_EQ(writePrintCfgBusy(), 1);
  damaged = testenv::ReadFile(cfgPath);
  damaged[284] = static_cast<char>(damaged[284] ^ 0x40);
  for (const char* file : {"missing", "idle", "damaged"}) {
    std::filesystem::remove(cfgPath);
    if (std::string(file) == "idle") {
      ASSERT_EQ(writePrintCfgBusy(), 1);
      ASSERT_EQ(markPrintCfgIdle(), 1);
    }
    if (std::string(file) == "damaged") testenv::WriteFile(cfgPath, damaged);
    const std::string before = testenv::ReadFile(cfgPath);
    for (const Case& c : cases) {
      accepted.clear();
      gPatternRequest.resolutionIndex = 6;
      Click(c.button);
      ASSERT_EQ(accepted.size(), 1u) << c.button << " " << file;
      EXPECT_EQ(accepted[0].id, c.pattern) << c.button;
      EXPECT_EQ(accepted[0].params.count, 5) << c.button;
      EXPECT_EQ(accepted[0].params.resolutionIndex, 1) << c.button;
      EXPECT_EQ(accepted[0].params.speed, 4) << c.button;
    }
    EXPECT_TRUE(boxes.empty()) << file;
    EXPECT_EQ(testenv::ReadFile(cfgPath), before) << file;
  }
  EXPECT_TRUE(Pushes().empty()) << "the page mirrors nothing";
}

// With the busy marker, the three guarded tests and the advanced
// bidirectional test ask; cancel requests nothing and leaves the marker,
// OK writes the idle marker and requests. "机构测试" never asks.
TEST_F(MechanismPage, BusyMarkerQuestionGuardsAllTestsButTheMechanismTest) {
  struct Case {
    const char* what;
    std::function<void(AlignScrollMechanism&)> run;
    uint8_t pattern;
    uint8_t count;
  };
  const std::vector<Case> cases = {
      {"horizontal line", [](AlignScrollMechanism& p) { p.HoriLineTest(9); }, 30, 7},
      {"vertical surface", [](AlignScrollMechanism& p) { p.VertSurfaceTest(9); }, 31, 7},
      {"vertical test", [](AlignScrollMechanism& p) { p.VertTest1(9); }, 7, 7},
      {"advanced bidirectional", [](AlignScrollMechanism& p) { p.AdvBihiTest(3); }, 34, 3},
  };
  Child<QDoubleSpinBox>("mechacountdoubleSpinBox")->setValue(7);
  const std::vector<ShownBox> asked = {{"请确认机器没有进行列印作业", ""}};
  for (const Case& c : cases) {
    ASSERT_EQ(writePrintCfgBusy(), 1);
    const std::string busy = testenv::ReadFile(cfgPath);
    boxes.clear();
    accepted.clear();
    answer = 0;
    c.run(*page);
    EXPECT_EQ(boxes, asked) << c.what;
    EXPECT_TRUE(accepted.empty()) << c.what;
    EXPECT_EQ(testenv::ReadFile(cfgPath), busy) << c.what;

    boxes.clear();
    answer = 1;
    c.run(*page);
    EXPECT_EQ(boxes, asked) << c.what;
    ASSERT_EQ(accepted.size(), 1u) << c.what;
    EXPECT_EQ(accepted[0].id, c.pattern) << c.what;
    EXPECT_EQ(accepted[0].params.count, c.count) << c.what;
    EXPECT_EQ(checkPrintCfgIdle(), 1) << c.what;
  }

  ASSERT_EQ(writePrintCfgBusy(), 1);
  boxes.clear();
  accepted.clear();
  answer = 0;
  Click("MechTestpushButton");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 29);
  EXPECT_EQ(accepted[0].params.count, 7);
  EXPECT_EQ(checkPrintCfgIdle(), 0);
}

// The advanced bidirectional pattern shows the channel registration and
// step values being edited: they go into the current record (bytes
// 234-297, 222-229, the step words and byte 230), not to the board.
TEST_F(MechanismPage, AdvancedBidirectionalAppliesTheEditedValuesAndSendsNothing) {
  simboard::SimBoard& board = Board("127.34.1.25");
  uint8_t* p = reinterpret_cast<uint8_t*>(&PcAlignPara);
  {
    SetupRecordGuard guard;
    for (int i = 0; i < 64; ++i) p[56 + i] = static_cast<uint8_t>(i * 3 + 1);  // both registration blocks
    for (int i = 0; i < 8; ++i) p[138 + i] = static_cast<uint8_t>(0xA0 + i);   // vertoffset
    for (int i = 0; i < 16; ++i) p[122 + i] = static_cast<uint8_t>(0x11 * (i + 1));  // vertch0..7
    p[35] = 2;
  }
  page->AdvBihiTest(0x103);  // the low 8 bits
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 34);
  EXPECT_EQ(accepted[0].params.count, 3);
  SetupRecordGuard guard;
  const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  EXPECT_EQ(std::memcmp(u + 234, p + 56, 64), 0);
  EXPECT_EQ(std::memcmp(u + 222, p + 138, 8), 0);
  const size_t vert[8] = {46, 40, 42, 44, 36, 38, 100, 102};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(std::memcmp(u + vert[i], p + 122 + 2 * i, 2), 0) << "vertch" << i;
  EXPECT_EQ(u[230], 2);
  EXPECT_TRUE(board.Frames().empty());
}

// --- nozzle masking --------------------------------------------------------------

TEST_F(MechanismPage, FirstVisitWithoutAFileShowsEveryNozzleInUseAndSavesAZeroRecord) {
  page->SetCurrentPage(1);
  page->LoadNozzleMaskFile();
  EXPECT_TRUE(Child<QRadioButton>("Y2radioButton")->isChecked());
  EXPECT_EQ(Child<QComboBox>("selectheadcomboBox")->currentIndex(), 0);
  for (int h : {0, 1}) {
    Head(h);
    for (int c = 0; c < 8; ++c) {
      Channel(c);
      EXPECT_EQ(Texts(InUse()), Range(0, 399)) << kChannels[c] << " head " << h;
      EXPECT_EQ(Masked()->count(), 0) << kChannels[c] << " head " << h;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(maskPath)) << "loading writes nothing";
  std::string want(kRecord, '\0');
  want[16407] = static_cast<char>(0xCC);
  want[16408] = static_cast<char>(0xAC);
  EXPECT_EQ(Diff(SavedFile(), want), "");
  EXPECT_EQ(Diff(want, ZeroRecord()), "");
  EXPECT_TRUE(accepted.empty());
  EXPECT_TRUE(Pushes().empty());
}

TEST_F(MechanismPage, NozzleFiveOfM2AtTheLeftHeadIsByte4501) {
  page->LoadNozzleMaskFile();
  Channel(2);
  Head(1);
  Select(InUse(), {"005"});
  Click("addpushButton");
  EXPECT_EQ(Texts(Masked()), QStringList{"005"});
  EXPECT_EQ(InUse()->count(), 399);
  std::string want(kRecord, '\0');
  want[4501] = 1;
  ASSERT_EQ(At(2, 1, 5), 4501u);
  EXPECT_EQ(Diff(SavedFile(), WithSum(want)), "");
  // The other head of the same channel stays as it was.
  Head(0);
  EXPECT_EQ(Masked()->count(), 0);
  EXPECT_TRUE(Child<QRadioButton>("M2radioButton")->isChecked());
}

// A sound file shows its marks (only bytes of exactly 1 count as masked)
// and comes back byte for byte, spare bytes and all.
TEST_F(MechanismPage, LoadedFileShowsItsMarksAndIsWrittenBackUnchanged) {
  std::string r(kRecord, '\0');
  r[At(0, 0, 0)] = 1;
  r[At(0, 0, 17)] = 1;
  r[At(0, 0, 18)] = 2;    // not a mark
  r[At(6, 1, 3)] = 1;     // K2, left head
  r[At(6, 1, 399)] = 1;
  r[At(7, 2, 5)] = 1;     // head slot 2: never shown
  for (size_t i = 1600; i < 2048; ++i) r[3 * 2048 + i] = static_cast<char>(i);  // spare of a block
  for (size_t i = 16384; i < 16407; ++i) r[i] = static_cast<char>(0x5A + i);      // spare at the end
  const std::string file = WithSum(r);
  testenv::WriteFile(maskPath, file);

  page->LoadNozzleMaskFile();
  EXPECT_EQ(Texts(Masked()), (QStringList{"000", "017"}));
  EXPECT_EQ(InUse()->count(), 398);
  EXPECT_EQ(InUse()->item(16)->text(), "018");
  Channel(6);
  EXPECT_EQ(Masked()->count(), 0);
  Head(1);
  EXPECT_EQ(Texts(Masked()), (QStringList{"003", "399"}));
  Channel(7);
  EXPECT_EQ(Masked()->count(), 0);
  EXPECT_EQ(Diff(SavedFile(), file), "");
}

// Only a whole file with a matching sum is taken: a short, damaged or
// missing file leaves every nozzle in use, is logged, and stays as it is
// until the operator saves. A longer file is read for its first 16,409
// bytes and saved back at that length.
TEST_F(MechanismPage, OnlyAWholeFileWithAMatchingSumIsTaken) {
  std::string marked(kRecord, '\0');
  marked[At(0, 0, 2)] = 1;
  const std::string sound = WithSum(marked);
  std::string damaged = sound;
  damaged[At(0, 0, 9)] = 1;
  struct Case {
    const char* what;
    std::string file;
    QStringList masked;
  };
  const Case cases[] = {
      {"short", sound.substr(0, 100), {}},
      {"damaged", damaged, {}},
      {"longer", sound + std::string(10, '\x01'), {"002"}},
  };
  for (const Case& c : cases) {
    gNozzleMaskLoaded = false;
    testenv::WriteFile(maskPath, c.file);
    page = std::make_unique<AlignScrollMechanism>();
    testing::internal::CaptureStdout();  // the log's echo
    page->LoadNozzleMaskFile();
    const bool logged = testing::internal::GetCapturedStdout().find("no nozzle masked") != std::string::npos;
    EXPECT_EQ(Texts(Masked()), c.masked) << c.what;
    EXPECT_EQ(InUse()->count(), 400 - c.masked.size()) << c.what;
    EXPECT_EQ(Diff(testenv::ReadFile(maskPath), c.file), "") << c.what << ": loading leaves the file";
    EXPECT_EQ(logged, c.masked.isEmpty()) << c.what;
    EXPECT_EQ(Diff(SavedFile(), c.masked.isEmpty() ? ZeroRecord() : sound), "") << c.what;
  }
}

TEST_F(MechanismPage, MovedNozzlesGoToTheirPlaceInAscendingOrder) {
  page->LoadNozzleMaskFile();
  Select(InUse(), {"010", "005"});
  Click("addpushButton");
  ASSERT_EQ(Texts(Masked()), (QStringList{"005", "010"}));
  struct Case {
    QString moved;
    QStringList after;
  };
  const Case cases[] = {{"003", {"003", "005", "010"}},
                        {"007", {"003", "005", "007", "010"}},
                        {"399", {"003", "005", "007", "010", "399"}}};
  for (const Case& c : cases) {
    Select(InUse(), {c.moved});
    Click("addpushButton");
    EXPECT_EQ(Texts(Masked()), c.after) << c.moved.toStdString();
  }
  // Back the other way, several at once in any order: the list in use is
  // whole and ascending again.
  Select(Masked(), {"399", "003", "010"});
  Click("deletepushButton");
  EXPECT_EQ(Texts(Masked()), (QStringList{"005", "007"}));
  Select(Masked(), {"007", "005"});
  Click("deletepushButton");
  EXPECT_EQ(Texts(InUse()), Range(0, 399));
  EXPECT_EQ(Masked()->count(), 0);
  // Without a selection nothing moves and nothing is asked.
  InUse()->clearSelection();
  Click("addpushButton");
  Click("deletepushButton");
  EXPECT_EQ(InUse()->count(), 400);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Diff(SavedFile(), ZeroRecord()), "");
}

// Add all and delete all ask first; an empty source list asks nothing, a
// cancel changes nothing.
TEST_F(MechanismPage, AddAllAndDeleteAllAskAndCancelChangesNothing) {
  page->LoadNozzleMaskFile();
  Channel(5);  // C1
  Select(InUse(), {"100"});
  Click("addpushButton");

  answer = 0;
  Click("addallpushButton");
  Click("deleteallpushButton");
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"确定添加所有?", ""}, {"确定删除所有?", ""}}));
  EXPECT_EQ(Texts(Masked()), QStringList{"100"});
  EXPECT_EQ(InUse()->count(), 399);
  answer = 1;
  std::string one(kRecord, '\0');
  one[At(5, 0, 100)] = 1;
  EXPECT_EQ(Diff(SavedFile(), WithSum(one)), "");

  boxes.clear();
  Click("addallpushButton");
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"确定添加所有?", ""}}));
  EXPECT_EQ(Texts(Masked()), Range(0, 399));
  EXPECT_EQ(InUse()->count(), 0);
  boxes.clear();
  Click("addallpushButton");  // nothing left to add
  EXPECT_TRUE(boxes.empty());
  std::string all(kRecord, '\0');
  std::memset(&all[At(5, 0, 0)], 1, 400);
  EXPECT_EQ(Diff(SavedFile(), WithSum(all)), "");

  boxes.clear();
  Click("deleteallpushButton");
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"确定删除所有?", ""}}));
  EXPECT_EQ(Texts(InUse()), Range(0, 399));
  boxes.clear();
  Click("deleteallpushButton");  // nothing left to delete
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Diff(SavedFile(), ZeroRecord()), "");
}

// A whole-channel box masks or frees all 400 nozzles of its channel at the
// current head, also those masked one by one; the lists follow only when
// it is the channel shown; the boxes keep their state.
TEST_F(MechanismPage, WholeChannelBoxesSetTheChannelAtTheCurrentHead) {
  page->LoadNozzleMaskFile();
  Channel(7);  // K1
  Select(InUse(), {"001", "002"});
  Click("addpushButton");
  Channel(0);
  WholeChannel(7)->setChecked(true);
  EXPECT_EQ(Masked()->count(), 0) << "Y2 is shown";
  std::string rec(kRecord, '\0');
  std::memset(&rec[At(7, 0, 0)], 1, 400);
  EXPECT_EQ(Diff(SavedFile(), WithSum(rec)), "");

  Head(1);
  EXPECT_TRUE(WholeChannel(7)->isChecked()) << "the boxes keep their state";
  Channel(7);
  EXPECT_EQ(Masked()->count(), 0) << "the heads are independent";
  Select(InUse(), {"009"});
  Click("addpushButton");
  WholeChannel(7)->setChecked(false);
  EXPECT_EQ(Texts(InUse()), Range(0, 399)) << "also the nozzle masked by itself is freed";
  EXPECT_EQ(Masked()->count(), 0);
  Head(0);
  EXPECT_EQ(Masked()->count(), 400);
  EXPECT_EQ(Diff(SavedFile(), WithSum(rec)), "");
}

// The record in memory outlives a visit: later loads (of any instance) read
// no file.
TEST_F(MechanismPage, ASecondVisitKeepsTheEditsAndReadsNoFile) {
  page->LoadNozzleMaskFile();
  Channel(3);
  Select(InUse(), {"250"});
  Click("addpushButton");
  std::string other(kRecord, '\0');
  other[At(3, 0, 7)] = 1;
  testenv::WriteFile(maskPath, WithSum(other));
  page->LoadNozzleMaskFile();
  EXPECT_TRUE(Child<QRadioButton>("M1radioButton")->isChecked());
  EXPECT_EQ(Texts(Masked()), QStringList{"250"});
  Channel(0);
  Channel(3);
  EXPECT_EQ(Texts(Masked()), QStringList{"250"});
  EXPECT_TRUE(gNozzleMaskLoaded);
}

TEST_F(MechanismPage, NozzleTestRequestsPattern33ForTheChosenChannelAndHeadWithoutAQuestion) {
  ASSERT_EQ(writePrintCfgBusy(), 1);
  SetSpeedCode(5);
  gPatternRequest.count = 42;
  page->LoadNozzleMaskFile();
  Channel(4);
  Head(1);
  answer = 0;
  Click("makeuptestpushButton");
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 33);
  EXPECT_EQ(accepted[0].params.count, 42) << "the count is not touched";
  EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
  EXPECT_EQ(accepted[0].params.speed, 5);
  EXPECT_EQ(gMakeupTestChannel.load(), 4);
  EXPECT_EQ(gMakeupTestHead.load(), 1);
  EXPECT_EQ(checkPrintCfgIdle(), 0);
}

TEST_F(MechanismPage, SaveThatCannotWriteTheFileSaysSo) {
  page->LoadNozzleMaskFile();
  std::filesystem::create_directories(maskPath);  // the file's name taken by a folder
  Click("savemakeuppushButton");
  EXPECT_EQ(boxes, (std::vector<ShownBox>{{"保存失败", ""}}));
  EXPECT_TRUE(std::filesystem::is_directory(maskPath));
}

}  // namespace
