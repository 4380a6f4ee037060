// What every calibration page shares: the save refused while something
// prints, the board save run off the GUI thread with its failure shown,
// the pattern request and the mirror pushes. Board saves go end to end to
// the simulated board on 127.29.1.25 to 127.29.9.25.
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <thread>

#include "app/board_action.h"
#include "engine/link/command_jobs.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/calibration/calib_page_common.h"

namespace {

using simboard::Reply;

class CalibPageCommon : public CalibPageFixture {};

TEST_F(CalibPageCommon, SavesWaitWhileSomethingPrints) {
  struct Case {
    const char* what;
    int printing, patternBusy, linkHeld;
  };
  // Each case raises exactly one of the three busy sources. Any one alone must make RunCalibSave
  // refuse before calling the save body, show the busy box once, and make RefuseCalibSaveWhileBusy
  // report true.
  const Case cases[] = {
      {"print list job", 1, 0, 0},
      {"pattern job", 0, 1, 0},
      {"job from the RIP holds the link", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    g_isPrinting = c.printing;
    gPatternRequest.busy = static_cast<uint8_t>(c.patternBusy);
    gLinkHeldByJob = c.linkHeld;
    bool ran = false;
    // The flag set inside the lambda proves the save body never runs when the save is refused.
    EXPECT_EQ(RunCalibSave("test save", [&] { ran = true; return 1; }), CalibSaveResult::Refused);
    EXPECT_FALSE(ran);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (ShownBox{"正在打印，请稍后再试", ""}));
    EXPECT_TRUE(RefuseCalibSaveWhileBusy());
  }
  // With all three sources cleared again, the same check must pass and show no box, the converse
  // of the loop above.
  g_isPrinting = 0;
  gPatternRequest.busy = 0;
  gLinkHeldByJob = 0;
  boxes.clear();
  EXPECT_FALSE(RefuseCalibSaveWhileBusy());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CalibPageCommon, BoardSaveRunsOnAWorkerAndSaysWhenItFailed) {
  struct Case {
    const char* what;
    int k;                // board 127.29.k.25; 0: none listens
    bool refuse, silent;  // the board's answer to UPDATE_PARA
    CalibSaveResult result;
  };
  // Each case uses its own board address 127.29.k.25, so a board left over from the previous case
  // cannot answer. A k of 0 keeps the link on the address where nothing listens.
  const Case cases[] = {
      {"accepted", 1, false, false, CalibSaveResult::Saved},
      {"refused", 2, true, false, CalibSaveResult::Failed},
      {"silent", 3, false, true, CalibSaveResult::Failed},
      {"no board", 0, false, false, CalibSaveResult::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    // The old board is stopped and the link pointed back at the empty address before a new board
    // is started, so the "no board" case really has no listener.
    if (board_) board_->Stop();
    board_.reset();
    UpdateIPAddr("127.29.250.25");
    if (c.k) {
      auto& board = Board("127.29." + std::to_string(c.k) + ".25");
      // Answers come late, so the window's events are seen served meanwhile.
      Reply reply = c.silent ? Reply::Silent() : c.refuse ? Reply::Refuse(2) : Reply::Ok();
      // A silent board sends nothing, so the delay is set only for answers. The 50 ms gives the
      // zero-interval timer time to tick on the GUI thread.
      if (!c.silent) reply.delay = std::chrono::milliseconds(50);
      board.Script({NET_CMD_UPDATE_PARA}, reply, -1);
    }
    // The GUI thread keeps serving its events while the board answers.
    std::atomic<int> ticks{0};
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A zero-interval timer fires whenever the GUI event loop runs. A positive tick count
    // therefore shows that RunCalibSave kept serving events while the save waited.
    ticker.start(0);
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id worker;
    // The save body records its own thread id, and the check below compares it with the GUI
    // thread's id.
    const CalibSaveResult r = RunCalibSave("test save", [&] {
      worker = std::this_thread::get_id();
      return SaveHeadPara(3);
    });
    ticker.stop();
    EXPECT_EQ(r, c.result);
    EXPECT_NE(worker, gui);
    // Ticks are checked only when a board exists. With no board the save can end before the timer
    // fires.
    if (c.k) {
      EXPECT_GT(ticks.load(), 0);
    }
    if (c.result == CalibSaveResult::Saved) {
      EXPECT_TRUE(boxes.empty());
      ASSERT_TRUE(board_);
      // A single UPDATE_PARA is expected, with resends of it not counted.
      EXPECT_EQ(board_->CountCommandsIgnoringResends(NET_CMD_UPDATE_PARA), 1u);
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], (ShownBox{"保存失败", ""}));
    }
  }
}

// The operator leaves (the window closes) while a save waits on a silent
// board: the save ends, and no failure box follows the leave.
TEST_F(CalibPageCommon, ASaveTheOperatorLeftTellsNothing) {
  auto& board = Board("127.29.10.25");
  board.Script({NET_CMD_UPDATE_PARA}, Reply::Silent(), -1);
  // The destructor calls AllowBoardActionsForTests on every exit from the test, including an early
  // return from a failed assertion, undoing AbandonBoardActions for later tests.
  struct AllowAgain {
    ~AllowAgain() { AllowBoardActionsForTests(); }
  } allowAgain;
  QTimer leave;
  QObject::connect(&leave, &QTimer::timeout, [&] {
    // The timer polls every 5 ms and abandons board actions only once the board has received a
    // frame. This way the leave comes while the save waits on the silent board.
    if (board.Frames().empty()) return;
    leave.stop();
    AbandonBoardActions();
  });
  leave.start(5);
  boxes.clear();
  EXPECT_EQ(RunCalibSave("test save", [] { return SaveHeadPara(3); }), CalibSaveResult::Failed);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CalibPageCommon, HeadGroupIsBackedUpOnlyWhenTheBoardTookIt) {
  struct Case {
    const char* what;
    int k;  // board 127.29.k.25
    bool refuse, printing;
    CalibSaveResult result;
    bool prepared;
  };
  // When the board accepts, the current record and the backup both take 25 and the head group no
  // longer counts as changed. When the board refuses, only the current record takes the values, so
  // IsHeadParaChanged stays 1. While printing, the save is refused before the prepare step and
  // neither record changes.
  const Case cases[] = {
      {"accepted", 5, false, false, CalibSaveResult::Saved, true},
      {"refused by the board", 6, true, false, CalibSaveResult::Failed, true},
      {"printing", 7, false, true, CalibSaveResult::Refused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected zeros for unprepared values rest on this reset of the records in each round.
    ResetSettingsForTest();
    if (board_) board_->Stop();
    auto& board = Board("127.29." + std::to_string(c.k) + ".25");
    if (c.refuse) board.Script({NET_CMD_UPDATE_PARA}, Reply::Refuse(2), -1);
    g_isPrinting = c.printing ? 1 : 0;
    PcAlignPara.twoheadoffset0 = 25;
    bool prepared = false;
    EXPECT_EQ(SaveHeadGroup([&] {
                prepared = true;
                PcAlignPara.res1Bidi[1] = 9;
              }),
              c.result);
    EXPECT_EQ(prepared, c.prepared);
    EXPECT_EQ(UI_CurSetting.twoheadoffset[0], c.prepared ? 25 : 0);
    // The prepared page byte 1 went out with the group (record byte 165).
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&UI_CurSetting)[165], c.prepared ? 9 : 0);
    EXPECT_EQ(UI_BakSetting.twoheadoffset[0], c.result == CalibSaveResult::Saved ? 25 : 0);
    EXPECT_EQ(IsHeadParaChanged(), c.result == CalibSaveResult::Saved ? 0 : 1);
  }
  g_isPrinting = 0;
}

TEST_F(CalibPageCommon, PatternButtonWritesItsFieldsThenStartsThePattern) {
  // PrintSpeed is set once to 3. With copySpeed true the request takes 3; with copySpeed false it
  // keeps the 9 written each round.
  UI_CurSetting.PrintSpeed = 3;
  struct Case {
    const char* what;
    bool copySpeed;
    bool printing;
    uint16_t speed;  // what the request carries afterwards
    bool started;
  };
  const Case cases[] = {
      {"with the set-up speed", true, false, 3, true},
      {"keeping the speed", false, false, 9, true},
      {"refused while printing, fields written", true, true, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    accepted.clear();
    testenv::ClearMessages();
    gPatternRequest.resolutionIndex = 5;
    gPatternRequest.speed = 9;
    g_isPrinting = c.printing ? 1 : 0;
    RequestCalibPattern(23, c.copySpeed);
    // The resolution index becomes 1 even when the start is refused, because the fields are
    // written before the busy check.
    EXPECT_EQ(gPatternRequest.resolutionIndex, 1);
    EXPECT_EQ(gPatternRequest.speed, c.speed);
    ASSERT_EQ(accepted.size(), c.started ? 1u : 0u);
    if (c.started) {
      EXPECT_EQ(accepted[0].id, 23);
      EXPECT_EQ(accepted[0].params.resolutionIndex, 1);
      EXPECT_EQ(accepted[0].params.speed, c.speed);
    } else {
      // On refusal, the busy words come through testenv's message list, not the fixture's box
      // hook.
      ASSERT_EQ(testenv::Messages().size(), 1u);  // the pattern job's own busy words
    }
  }
}

TEST_F(CalibPageCommon, MirrorsGoToTheMainPage) {
  QPushButton button;
  button.show();
  ShowSaveButton(&button, false, "some.save.button");
  EXPECT_TRUE(button.isHidden());
  ShowSaveButton(&button, true, "some.save.button");
  EXPECT_FALSE(button.isHidden());
  MirrorToMainPage("some.spinbox", QVariant(12.5));
  const auto& p = Pushes();
  // The fixture cleared the pushes in SetUp, so the count is 3: the two ShowSaveButton calls,
  // which each push their visibility under the button key, then the spin box value.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].key, "some.save.button");
  EXPECT_EQ(p[0].value, QVariant(false));
  EXPECT_EQ(p[1].value, QVariant(true));
  EXPECT_EQ(p[2].key, "some.spinbox");
  EXPECT_EQ(p[2].value, QVariant(12.5));
  for (const auto& push : p) EXPECT_EQ(push.page, "main.page");
}

TEST(CalibPageValues, TruncatedTowardZeroAndHeldAtTheEnds) {
  const struct {
    double value;
    int64_t expected;
  } cases[] = {{1.9, 1},          {-1.9, -1}, {2500.0, 2500}, {0.0, 0}, {3e10, 2147483647},
               {-3e10, -2147483648LL}, {std::nan(""), 0}};
  // Values are truncated toward zero, so 1.9 gives 1 and -1.9 gives -1. Values beyond the int32
  // range are held at 2147483647 and -2147483648, and NaN gives 0.
  for (const auto& c : cases) EXPECT_EQ(TruncatedInteger(c.value), c.expected) << c.value;
}

}  // namespace
