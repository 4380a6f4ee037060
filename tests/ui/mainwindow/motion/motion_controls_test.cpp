// The motion and maintenance controls against the simulated board: the
// keypad command of every button, the maintenance guard, the head choice,
// the nozzle check, the head height over the second channel, the preview
// pane, the clean-head sequence, and a window that keeps painting while the
// board is out of reach.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/clean_head_chooser.h"
#include "app/head_choice.h"
#include "app/message_box.h"
#include "app/pattern_pointer.h"
#include "app/startup.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/patterns/pattern_job.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "platform/message.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/keypad_frames.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "tests/support/test_env.h"
#include "ui/calibration/align_bidi_dlg.h"
#include "ui/calibration/align_scroll_headcheck.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/prn_previews.h"
#include "ui/setup/setupdlg.h"

namespace {

using keypadframes::IsKeyPadCode;
using keypadframes::KeyCmd;

constexpr int kBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

int Le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The clean-head chooser of the tests: records the head count it was
// offered and answers with g_chooserMask (0: cancelled).
int32_t g_chooserMask = 0;
std::vector<int32_t> g_chooserCounts;
bool TestChooser(QWidget*, int32_t headCount, int32_t* headMask) {
  g_chooserCounts.push_back(headCount);
  if (g_chooserMask == 0) return false;
  *headMask = g_chooserMask;
  return true;
}

class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettingsForTest();
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    PrinterStatusRecord.maintenance = 0;
    ScaleLinkTimingForTests(0.1 * testenv::SlowFactor());
    RestoreLinkDeadlinesForTests();
    ScaleSecondChannelTimingForTests(0.1 * testenv::SlowFactor());
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes << message;
      EXPECT_TRUE(title.isEmpty()) << title.toStdString();
      return boxAnswer;
    });
    g_chooserMask = 0;
    g_chooserCounts.clear();
    g_cleanHeadChooser = &TestChooser;
    // The connected layout, with the page values in agreement with the
    // board's record again (filling the panel stores its boxes' first items).
    window = std::make_unique<MainDlg>();
    window->initPrintSetup(true, false);
    ResetSettingsForTest();
  }
  void TearDown() override {
    window.reset();
    if (board) board->Stop();
    SetMessageBoxHookForTests(nullptr);
    SetPatternAcceptHookForTest(nullptr);
    g_cleanHeadChooser = nullptr;
    ScaleLinkTimingForTests(1.0);
    ScaleSecondChannelTimingForTests(1.0);
    PrinterStatusRecord.maintenance = 0;
    gPatternRequest.busy.store(0);
  }

  // A board at 127.31.k.25 with its second channel, and the link aimed at it.
  void StartBoard(int k) {
    const std::string address = "127.31." + std::to_string(k) + ".25";
    board = std::make_unique<simboard::SimBoard>(address);
    ASSERT_TRUE(board->Start()) << address;
    second = std::make_unique<simboard::SecondChannelSim>(*board);
    UpdateIPAddr(address.c_str());
    UpdateLocalIPAddr("127.0.0.1");
  }
  template <typename T>
  T* Child(const char* name) {
    // The settings dialog, a page of the window, has widgets of the same
    // names (spinBoxmove); the window's own are meant here.
    return testgui::NamedChildOutside<T, SetupDlg>(window.get(), name);
  }
  void Click(const char* name) { Child<QPushButton>(name)->click(); }

  // The keypad frames the board has received, in order.
  std::vector<KeyCmd> KeyCommands() const { return keypadframes::KeyCommands(*board); }
  // Waits until the board has received `count` keypad frames.
  void WaitForKeyCommands(size_t count) {
    EXPECT_TRUE(keypadframes::WaitForFrames(*board, IsKeyPadCode, count));
  }
  // The kind-161 item requests the board received: (item, data).
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> ItemRequests() const {
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
    for (const simboard::Frame& f : board->FramesWithCode(161)) {
      const uint32_t m = Le32(f.head, 18);
      out.push_back({Le32(f.head, 14), std::vector<uint8_t>(f.head.begin() + 22, f.head.begin() + 22 + m)});
    }
    return out;
  }
  std::vector<uint32_t> Items() const {
    std::vector<uint32_t> out;
    for (const auto& r : ItemRequests()) out.push_back(r.first);
    return out;
  }

  std::unique_ptr<simboard::SimBoard> board;
  std::unique_ptr<simboard::SecondChannelSim> second;
  std::unique_ptr<MainDlg> window;
  QStringList boxes;
  int boxAnswer = 1;
};

// ---------------------------------------------------------------------------
// Keypad commands

TEST_F(Motion, EveryButtonSendsItsKeypadCommand) {
  StartBoard(1);
  const uint32_t steps0 = Zorn_GetStepForMM(0), steps1000 = Zorn_GetStepForMM(1000);
  ASSERT_GT(steps1000, 0xFFFFu) << "the step count for 1000 mm uses both words";
  struct Case {
    const char* button;
    int move, paper;
    // Head choice: -1 none asked; 0, 1, 2 the combo row then OK; 3 cancel.
    int choice;
    bool sends;
    KeyCmd expected;
  };
  const int hi0 = static_cast<int>(steps0 >> 16), lo0 = static_cast<int>(steps0 & 0xFFFF);
  const int hi1000 = static_cast<int>(steps1000 >> 16), lo1000 = static_cast<int>(steps1000 & 0xFFFF);
  const Case cases[] = {
      {"leftbtn", 1000, 0, -1, true, {12, 0, 23622, 21000}},
      {"rightbtn", 1, 0, -1, true, {12, 1, 23, 21000}},
      {"leftbtn", 0, 0, -1, true, {12, 0, 0, 21000}},
      {"homebtn", 0, 0, -1, true, {11, 0, 0, 0}},
      {"originposbtn", 0, 0, -1, true, {11, 1, 0, 0}},
      {"stopcar", 0, 0, -1, true, {13, 1, 0, 0}},
      {"upbtn", 0, 0, -1, true, {14, 0, hi0, lo0}},
      {"bottombtn", 0, 1000, -1, true, {14, 1, hi1000, lo1000}},
      {"upbtn", 0, 1000, -1, true, {14, 0, hi1000, lo1000}},
      {"stoppaper", 0, 0, -1, true, {15, 0, 0, 0}},
      {"autocleanbtn", 0, 0, 0, true, {4, 1, 3, 0}},
      {"autocleanbtn", 0, 0, 3, false, {}},
      {"manualcleanbtn", 0, 0, 1, true, {4, 4, 1, 0}},
      {"manualcleanbtn", 0, 0, 3, false, {}},
      {"autocleanbtn", 0, 0, 2, true, {4, 1, 2, 0}},
      {"flashbtn", 0, 0, 2, true, {4, 5, 2, 0}},
      {"flashbtn", 0, 0, 0, true, {4, 5, 3, 0}},
      {"flashbtn", 0, 0, 3, false, {}},
      {"stopcleanbtn", 0, 0, -1, true, {4, 6, 0, 0}},
      {"stopflashbtn", 0, 0, -1, true, {4, 6, 0, 0}},
      {"scraperbtn", 0, 0, -1, true, {4, 2, 0, 0}},
      {"MoisturizinglineBtn", 0, 0, -1, true, {4, 9, 0, 0}},
  };
  std::vector<KeyCmd> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " choice " + std::to_string(c.choice));
    Child<QSpinBox>("spinBoxmove")->setValue(c.move);
    Child<QSpinBox>("spinBoxpaper")->setValue(c.paper);
    gHeadSelNoBoth = 1;  // the buttons offer both heads whatever was set before
    testgui::ModalDriver driver;
    if (c.choice >= 0) {
      driver.Then([&c](QWidget* d) {
        auto* combo = d->findChild<QComboBox*>("ChooseHeadCBX");
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 3);
        if (c.choice == 3) {
          testgui::ClickByName(d, "CancelBtn");
          return;
        }
        combo->setCurrentIndex(c.choice);
        testgui::ClickByName(d, "OkBtn");
      });
    }
    Click(c.button);
    EXPECT_EQ(driver.Pending(), 0u);
    if (c.sends) expected.push_back(c.expected);
    WaitForKeyCommands(expected.size());
  }
  // A cancelled clean or flash sent nothing: the frames are exactly the
  // expected ones.
  EXPECT_EQ(KeyCommands(), expected);
  // One connection per command; no frame but the keypad frames.
  EXPECT_EQ(board->ConnectionsAccepted(), static_cast<int>(expected.size()));
  for (const simboard::Frame& f : board->Frames()) EXPECT_TRUE(IsKeyPadCode(f.code())) << int(f.code());
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

TEST_F(Motion, UnderMaintenanceTheGuardedButtonsOnlySaySo) {
  StartBoard(2);
  PrinterStatusRecord.maintenance = 1;
  const char* guarded[] = {"leftbtn",    "rightbtn",     "autocleanbtn", "manualcleanbtn",     "flashbtn",
                           "scraperbtn", "stopcleanbtn", "stopflashbtn", "MoisturizinglineBtn"};
  {
    // No head choice comes up either.
    testgui::ModalDriver driver;
    driver.Then([](QWidget* d) { d->close(); });
    for (const char* button : guarded) Click(button);
    EXPECT_EQ(driver.Pending(), 1u);
  }
  EXPECT_EQ(boxes, QStringList(QVector<QString>(9, "正在维护中！").toList()));
  // The unguarded ones go ahead; the guarded ones sent nothing before them.
  size_t count = 0;
  for (const char* button : {"homebtn", "originposbtn", "stopcar", "upbtn", "bottombtn", "stoppaper"}) {
    Click(button);
    WaitForKeyCommands(++count);
  }
  std::vector<int> commands;
  for (const KeyCmd& k : KeyCommands()) commands.push_back(k.command);
  EXPECT_EQ(commands, (std::vector<int>{11, 11, 13, 14, 14, 15}));

  // In English.
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(TranslationFile(1)));
  QApplication::installTranslator(&english);
  boxes.clear();
  Click("flashbtn");
  QApplication::removeTranslator(&english);
  EXPECT_EQ(boxes, QStringList{"Under maintenance！"});
}

// Each board request runs off the GUI thread: a window timer fires while the
// link tries a board that is not there.
TEST_F(Motion, TheWindowKeepsPaintingWhileTheBoardIsOutOfReach) {
  UpdateIPAddr("127.31.3.25");  // nothing listens there
  UpdateLocalIPAddr("127.0.0.1");
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"keypad command", [this] { Click("homebtn"); }},
      {"carriage move", [this] { Click("rightbtn"); }},
      {"head height save", [this] { window->on_savaZ_clicked(); }},
      {"clean-head sequence", [] { runCleanHeadSequence(203); }},
  };
  for (const auto& [what, action] : actions) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(5);
    action();
    timer.stop();
    EXPECT_GT(ticks, 0) << what;
  }
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
}

// ---------------------------------------------------------------------------
// Nozzle check

TEST_F(Motion, NozzleCheckAsksForSavedSettingsAndAnIdleMachine) {
  std::vector<AcceptedPatternRequest> started;
  SetPatternAcceptHookForTest([&started](const AcceptedPatternRequest& r) {
    started.push_back(r);
    gPatternRequest.busy.store(0);
  });
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintSpeed = 5;
    UI_BakSetting.PrintSpeed = 5;
    PcAlignPara.PrintSpeed = 5;
  }
  gPatternRequest.resolutionIndex = 4;

  // Unsaved print settings: the one message, no question, no pattern.
  ASSERT_EQ(writePrintCfgBusy(), 1);
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintDir = static_cast<uint8_t>(UI_CurSetting.PrintDir + 1);
  }
  Click("nozzletestbtn");
  EXPECT_EQ(boxes, QStringList{"打印设置已经变化，请先保存。"});
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(checkPrintCfgIdle(), 0);
  {
    SetupRecordGuard guard;
    PcAlignPara.PrintDir = UI_CurSetting.PrintDir;
  }
  ASSERT_EQ(IsPrintSetupChanged(), 0);

  // The busy marker, answered with Cancel: nothing happens.
  boxes.clear();
  boxAnswer = 0;
  Click("nozzletestbtn");
  EXPECT_EQ(boxes, QStringList{"请确认机器没有进行列印作业"});
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(checkPrintCfgIdle(), 0);

  // Answered with OK: the file is marked idle and pattern 1 starts with
  // resolution selector 1 and the board's speed.
  boxes.clear();
  boxAnswer = 1;
  Click("nozzletestbtn");
  EXPECT_EQ(boxes, QStringList{"请确认机器没有进行列印作业"});
  EXPECT_EQ(checkPrintCfgIdle(), 1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].id, 1);
  EXPECT_EQ(started[0].params.resolutionIndex, 1);
  EXPECT_EQ(started[0].params.speed, 5);

  // An idle marker asks nothing.
  boxes.clear();
  Click("nozzletestbtn");
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(started.size(), 2u);
}

// A pattern job started from the window runs on a thread of its own: for
// as long as it runs the pointer over every window is the busy pointer
// (also over the controls the status tick greys meanwhile); when it ends
// the pointer is the widgets' own again. The head check of the print page
// and of the calibration index, a calibration page's pattern and the
// settings page's step pattern alike; a request refused while a list job
// prints shows no busy pointer.
TEST_F(Motion, APatternJobShowsTheBusyPointerForAsLongAsItRuns) {
  std::vector<int> accepted;
  SetPatternAcceptHookForTest([&accepted](const AcceptedPatternRequest& r) { accepted.push_back(r.id); });
  std::vector<std::string> engineBoxes;
  platform::SetMessageHook([&engineBoxes](const std::string& text, const std::string&) { engineBoxes.push_back(text); });
  AlignScrollHeadcheck headCheckPage;
  AlignBidiDlg bidiPage;
  struct Case {
    const char* road;
    std::function<void()> click;
    int pattern;
  };
  const Case cases[] = {
      {"print page head check", [this] { Click("nozzletestbtn"); }, 1},
      {"calibration head check", [&] { headCheckPage.findChild<QPushButton*>("nozzleTestpushButton")->click(); }, 1},
      {"bidi pattern", [&] { bidiPage.findChild<QPushButton*>("bidiPatternButton")->click(); }, 2},
      {"step pattern of the settings",
       [this] { testgui::NamedChild<QPushButton>(window->findChild<SetupDlg*>(), "stepAlignPatternButton")->click(); },
       32},
  };
  auto pointerBack = [] {
    return testenv::WaitUntil([] {
      QApplication::processEvents();
      return QApplication::overrideCursor() == nullptr;
    });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    accepted.clear();
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    c.click();
    ASSERT_EQ(accepted, std::vector<int>{c.pattern});
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The status tick greys the controls while the job runs; the pointer
    // stays the busy one.
    window->printerStatusChangeSlot();
    EXPECT_FALSE(Child<QPushButton>("nozzletestbtn")->isEnabled());
    QApplication::processEvents();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The job ends.
    gPatternRequest.busy.store(0);
    EXPECT_TRUE(pointerBack());
    EXPECT_FALSE(PatternPointerShown());
    window->printerStatusChangeSlot();
  }
  // While the list prints the request is refused with its message: no pointer.
  accepted.clear();
  g_isPrinting.store(1);
  bidiPage.findChild<QPushButton*>("bidiPatternButton")->click();
  g_isPrinting.store(0);
  EXPECT_TRUE(accepted.empty());
  EXPECT_EQ(engineBoxes, std::vector<std::string>{"正在打印，请稍后再试"});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(PatternPointerShown());
  platform::SetMessageHook(nullptr);
}


// ---------------------------------------------------------------------------
// Head height

TEST_F(Motion, HeadHeightMovesByTheDifferenceFromAFreshRead) {
  StartBoard(4);
  // The carriage record of the sub-mode-14 reply (from reply byte 4): its
  // marker 0xABED, 52 bytes of carriage configuration, then the height.
  auto carriageReply = [](int16_t height) {
    std::vector<uint8_t> payload(56, 0);
    payload[0] = 0xED;
    payload[1] = 0xAB;
    payload[54] = static_cast<uint8_t>(height & 0xFF);
    payload[55] = static_cast<uint8_t>((height >> 8) & 0xFF);
    return payload;
  };
  const uint16_t carriageKey = static_cast<uint16_t>(237 | 171 << 8);
  struct Case {
    double zValue;
    bool boardAnswers;  // false: the reply carries no carriage record
    int16_t boardHeight;
    std::vector<uint8_t> record;  // empty: nothing sent
  };
  const Case cases[] = {
      {12.5, true, 1000, {0, 250, 0}},
      {5.0, true, 1000, {1, 244, 1}},
      {10.0, true, 1000, {}},           // equal heights
      {12.5, false, 0, {}},             // a failed read: the stale 1000 is not used
      {500.0, true, -30000, {}},        // a difference beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zValue);
    g_zAxisPos = 1000;
    board->SetUpdateParaReply(carriageKey, c.boardAnswers ? carriageReply(c.boardHeight) : std::vector<uint8_t>(8, 0));
    Child<QDoubleSpinBox>("ZValue")->setValue(c.zValue);
    const size_t before = board->FramesWithCode(198).size();
    window->on_savaZ_clicked();
    const auto frames = board->FramesWithCode(198);
    if (c.record.empty()) {
      EXPECT_EQ(frames.size(), before);
      continue;
    }
    ASSERT_EQ(frames.size(), before + 1);
    const std::vector<uint8_t>& h = frames.back().head;
    EXPECT_EQ(Le16(h, 6), 76);
    EXPECT_EQ(Le16(h, 8), 3);
    EXPECT_EQ(std::vector<uint8_t>(h.begin() + 10, h.begin() + 13), c.record);
  }
  EXPECT_EQ(second->BadCrcFrames(), 0);

  // The read shows the board's height in the box.
  board->SetUpdateParaReply(carriageKey, carriageReply(1234));
  window->on_getZ_clicked();
  EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>("ZValue")->value(), 12.3);  // one decimal shown
  EXPECT_EQ(g_zAxisPos.load(), 1234);
}

// ---------------------------------------------------------------------------
// Preview pane

TEST_F(Motion, APreviewFillsTheViewAndReplacesTheLastOne) {
  auto* view = Child<QGraphicsView>("graphicsView");
  view->setFixedSize(400, 300);
  struct Case {
    QSize image, shown;
  };
  const Case cases[] = {{{300, 100}, {400, 133}}, {{100, 300}, {100, 300}}, {{200, 200}, {300, 300}}};
  QPointer<QGraphicsScene> last;
  for (const Case& c : cases) {
    QImage image(c.image, QImage::Format_RGB32);
    image.fill(Qt::red);
    emit window->m_prnToImage->Finish(image);
    QGraphicsScene* scene = view->scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene, last.data());
    EXPECT_TRUE(last.isNull()) << "the previous scene is deleted";
    ASSERT_EQ(scene->items().size(), 1);
    auto* item = dynamic_cast<QGraphicsPixmapItem*>(scene->items().front());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pixmap().size(), c.shown) << c.image.width() << "x" << c.image.height();
    last = scene;
  }
  EXPECT_EQ(view->transformationAnchor(), QGraphicsView::AnchorUnderMouse);
  EXPECT_EQ(view->resizeAnchor(), QGraphicsView::AnchorUnderMouse);
  // A null picture leaves the view as it is.
  emit window->m_prnToImage->Finish(QImage());
  EXPECT_EQ(view->scene(), last.data());
}

TEST_F(Motion, ClickingAnEntryShowsItsFilesPreview) {
  window->show();
  Child<QGraphicsView>("graphicsView")->setFixedSize(400, 300);
  // A job of 10 x 10 inches at 10 dpi, four planes of empty rows.
  std::string job = testprn::HeaderBytes(10, 10, 25, 100, 100, 4);
  job += std::string(100 * 4 * 25, '\0');
  testenv::WriteFile("square.prn", job);
  window->addPrintFile(QDir::current().absoluteFilePath("square.prn"));
  auto* list = Child<QListWidget>("printTaskListWidget");
  ASSERT_EQ(list->count(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  auto* view = Child<QGraphicsView>("graphicsView");
  ASSERT_TRUE(QTest::qWaitFor([view] { return view->scene() && !view->scene()->items().isEmpty(); }, kBoundMs));
  auto* item = dynamic_cast<QGraphicsPixmapItem*>(view->scene()->items().front());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->pixmap().size(), QSize(300, 300));
}

// ---------------------------------------------------------------------------
// Clean-head sequence

class CleanHeads : public Motion {
 protected:
  void Answering(int k, std::vector<uint8_t> headList) {
    StartBoard(k);
    second->SetParaItem(202, {1, 0, 0, 0});
    second->SetParaItem(101, std::move(headList));
    second->SetParaItem(203, {1, 0, 0, 0});
  }
};

TEST_F(CleanHeads, TheChosenMaskGoesBeforeTheCommand) {
  Answering(5, {2, 0, 0, 0});
  g_chooserMask = 3;
  runCleanHeadSequence(203);
  const auto requests = ItemRequests();
  ASSERT_EQ(Items(), (std::vector<uint32_t>{202, 101, 201, 203}));
  EXPECT_TRUE(requests[0].second.empty());
  EXPECT_TRUE(requests[1].second.empty());
  EXPECT_EQ(requests[2].second, (std::vector<uint8_t>{3, 0, 0, 0}));
  EXPECT_TRUE(requests[3].second.empty());
  EXPECT_EQ(g_chooserCounts, std::vector<int32_t>{2});
  EXPECT_EQ(second->BadCrcFrames(), 0);
}

TEST_F(CleanHeads, AHeadListLongerThanTheBufferIsTakenInPart) {
  // The board's reply to 101 carries 20 bytes; the first word is the count.
  std::vector<uint8_t> list(20, 0xEE);
  list[0] = 3;
  list[1] = 0;
  Answering(6, list);
  g_chooserMask = 5;
  runCleanHeadSequence(0);  // ends after the mask
  ASSERT_EQ(Items(), (std::vector<uint32_t>{202, 101, 201}));
  EXPECT_EQ(ItemRequests()[2].second, (std::vector<uint8_t>{5, 0, 0, 0}));
  EXPECT_EQ(g_chooserCounts, std::vector<int32_t>{3});
}

TEST_F(CleanHeads, EndsOnACancelledChoiceAnUnansweredHeadListOrAnUnknownCommand) {
  Answering(7, {2, 0});
  // A cancelled choice (and an unset chooser) end the sequence after 101.
  runCleanHeadSequence(203);
  g_cleanHeadChooser = nullptr;
  runCleanHeadSequence(203);
  EXPECT_EQ(Items(), (std::vector<uint32_t>{202, 101, 202, 101}));
  EXPECT_EQ(g_chooserCounts, std::vector<int32_t>{2});

  // A command that is no step of the sequence sends nothing.
  g_cleanHeadChooser = &TestChooser;
  g_chooserMask = 1;
  for (int command : {205, 1, -3}) runCleanHeadSequence(command);
  EXPECT_EQ(Items().size(), 4u);

  // 202 answered, then a board that never answers 101 (it hangs up on
  // each request): eight tries.
  board->Script({161}, simboard::Reply::Ok(), 1);
  board->Script({161}, simboard::Reply::CloseConnection(), -1);
  runCleanHeadSequence(203);
  std::vector<uint32_t> expected = {202, 101, 202, 101, 202};
  expected.insert(expected.end(), 8, 101);
  EXPECT_EQ(Items(), expected);
  EXPECT_EQ(g_chooserCounts.size(), 1u);
}

}  // namespace
