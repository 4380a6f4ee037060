// The settings dialog's feed settings: the step pattern request (pattern
// 32, its first step, speed and resolution), the gear-ratio calculator, the
// external relay switch, and the two carriage buttons of the UV lamp page
// end to end against the simulated board over loopback TCP.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "app/app_settings.h"
#include "engine/link/frames.h"
#include "engine/patterns/pattern_job.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "tests/support/gui/english.h"
#include "tests/ui/setup/setup_fixture.h"

namespace {

const char kBusyQuestion[] = "请确认机器没有进行列印作业";
const char kProductTooLarge[] = "\"传动比\"与\"目标距离\"相乘不能大于65535";

class SetupFeed : public setuptest::SetupFixture {
 protected:
  SetupFeed() : SetupFixture("127.46", kKeyPad | kAnyTitle) {}
  void SetUp() override {
    SetupFixture::SetUp();
    ResetPatternRequestForTest();
    Zorn_SetPatternStepDist(0);
    gLinkHeldByJob.store(0);
    SetPatternAcceptHookForTest([this](const AcceptedPatternRequest& a) {
      accepted.push_back(a);
      gPatternRequest.busy = 0;  // as if the job had ended
    });
  }
  void TearDown() override {
    SetupFixture::TearDown();
    SetPatternAcceptHookForTest(nullptr);
    ResetPatternRequestForTest();
    gLinkHeldByJob.store(0);
  }

  void Feed(int ratio, double target, double measured = 50) {
    W<QSpinBox>("spinBox_TransmissionRatio")->setValue(ratio);
    W<QDoubleSpinBox>("ObjDisSpinBox")->setValue(target);
    W<QDoubleSpinBox>("measureDisSpinBox_2")->setValue(measured);
  }
  // The keypad frames (command 11) the board received once `count` are in.
  std::vector<simboard::Frame> KeyPadFrames(size_t count) {
    EXPECT_TRUE(keypadframes::WaitForFrames(*board, [](uint8_t c) { return c == 11; }, count));
    return board->FramesWithCode(11);
  }

  std::vector<AcceptedPatternRequest> accepted;
};

// --- the step pattern ---------------------------------------------------------

struct StepCase {
  const char* name;
  int ratio;
  double target;
  int dpi;            // "DPI" of the settings file read at start-up
  bool requested;     // false: the warning, no pattern
  uint32_t step;
  uint8_t resolution;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepPattern : public SetupFeed, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepPattern, RequestsPattern32WithTheStepOrWarns) {
  const StepCase& c = GetParam();
  testenv::WriteFile(testenv::TempDir() + "/LumoraSetting.json",
                     "{\"config\": {\"DPI\": " + std::to_string(c.dpi) + "}}");
  LoadAppSettings();
  {
    SetupRecordGuard guard;
    UI_CurSetting.PrintSpeed = 5;
  }
  Build();
  Zorn_SetPatternStepDist(12345);
  Feed(c.ratio, c.target);
  Click("stepAlignPatternButton");

  if (!c.requested) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kProductTooLarge);
    EXPECT_EQ(titles[0], "Warning");
    EXPECT_TRUE(accepted.empty());
    EXPECT_EQ(Zorn_GetPatternStepDist(), 12345u);
    return;
  }
  EXPECT_TRUE(boxes.empty());
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].id, 32);
  EXPECT_EQ(accepted[0].stepDist, c.step);
  EXPECT_EQ(accepted[0].params.speed, 5);
  EXPECT_EQ(accepted[0].params.resolutionIndex, c.resolution);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepPattern,
                         ::testing::Values(StepCase{"AtTheLimit", 1310, 50.00, 360, true, 65500, 1},
                                           StepCase{"OverTheLimit", 1311, 50.00, 360, false, 0, 0},
                                           // 50.99 x 1300 is 66,287 even though 50 x 1300 is not.
                                           StepCase{"FractionCarriesItOver", 1300, 50.99, 360, false, 0, 0},
                                           StepCase{"FractionKept", 1000, 50.5, 360, true, 50500, 1},
                                           StepCase{"Dpi300", 1000, 50.00, 300, true, 50000, 0},
                                           StepCase{"ZeroTarget", 10, 0, 300, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the gear-ratio calculator -------------------------------------------------

struct CalcCase {
  const char* name;
  double target;
  int ratio;
  double measured;
  int newRatio;
  double measuredAfter;
  const char* box;  // nullptr: none
};
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class GearRatio : public SetupFeed, public ::testing::WithParamInterface<CalcCase> {};

TEST_P(GearRatio, CorrectsTheRatioForTheMeasuredFeed) {
  const CalcCase& c = GetParam();
  Build();
  Feed(c.ratio, c.target, c.measured);
  Click("calcDisButton");
  EXPECT_EQ(W<QSpinBox>("spinBox_TransmissionRatio")->value(), c.newRatio);
  EXPECT_EQ(W<QDoubleSpinBox>("measureDisSpinBox_2")->value(), c.measuredAfter);
  EXPECT_EQ(W<QDoubleSpinBox>("ObjDisSpinBox")->value(), c.target);
  EXPECT_EQ(boxes, c.box ? QStringList{c.box} : QStringList{});
  EXPECT_TRUE(accepted.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GearRatio,
    ::testing::Values(CalcCase{"FedShort", 50, 1000, 49.5, 1010, 50, nullptr},
                      CalcCase{"FedLong", 50, 1000, 50.5, 990, 50, nullptr},
                      CalcCase{"FedExactly", 50, 1000, 50, 1000, 50, nullptr},
                      CalcCase{"AboveTheRange", 50, 4000, 20, 5000, 50, nullptr},
                      CalcCase{"BelowTheRange", 1, 10, 50, 10, 50, nullptr},
                      // 9999 x 5000 / 0.01 does not fit 32 bits.
                      CalcCase{"BeyondAnyRatio", 9999, 5000, 0.01, 5000, 50, nullptr},
                      CalcCase{"NothingMeasured", 50, 1000, 0, 1000, 0, "测量距离必须大于0"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the external relay switch --------------------------------------------------

TEST_F(SetupFeed, RelayComboSetsTheSwitchAndSendsNothing) {
  gExternalRelayOn = 1;
  Build();
  QComboBox* relay = W<QComboBox>("comboBox");
  for (const auto& [index, on] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {1, 0}}) {
    relay->setCurrentIndex(index);
    EXPECT_EQ(gExternalRelayOn, on) << index;
  }
  EXPECT_TRUE(boxes.empty());
}

// --- the carriage buttons ---------------------------------------------------------

// Command 11 with group, code and value: frame bytes 0, 22-23, 38-39 and
// 18-19, little-endian.
struct KeyPadBytes {
  uint8_t command;
  uint8_t group[2];
  uint8_t code[2];
  uint8_t value[2];
};
void ExpectFrame(const simboard::Frame& f, const KeyPadBytes& want) {
  ASSERT_EQ(f.head.size(), 64u);
  EXPECT_EQ(f.head[0], want.command);
  EXPECT_EQ(f.head[22], want.group[0]);
  EXPECT_EQ(f.head[23], want.group[1]);
  EXPECT_EQ(f.head[38], want.code[0]);
  EXPECT_EQ(f.head[39], want.code[1]);
  EXPECT_EQ(f.head[18], want.value[0]);
  EXPECT_EQ(f.head[19], want.value[1]);
}

TEST_F(SetupFeed, LeftLampStartAndHomeSendTheirCommands) {
  StartBoard(20);
  Build();
  Click("pushButton");
  auto frames = KeyPadFrames(1);
  ASSERT_EQ(frames.size(), 1u);
  ExpectFrame(frames[0], {11, {0x00, 0x08}, {0x00, 0x20}, {0x00, 0x00}});
  Click("pushButton_17");
  frames = KeyPadFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  ExpectFrame(frames[1], {11, {0x00, 0x00}, {0x00, 0x00}, {0x00, 0x00}});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupFeed, LeftLampStartAsksWhileTheRecordSaysBusy) {
  StartBoard(21);
  ASSERT_EQ(writePrintCfgBusy(), 1);
  Build();
  // Cancel: nothing goes out and the record stays busy.
  answer = 0;
  Click("pushButton");
  EXPECT_EQ(boxes, QStringList{kBusyQuestion});
  EXPECT_TRUE(titles.back().isEmpty());
  EXPECT_EQ(checkPrintCfgIdle(), 0);
  // OK: the record turns idle and the command goes out.
  answer = 1;
  Click("pushButton");
  ASSERT_EQ(KeyPadFrames(1).size(), 1u);
  EXPECT_EQ(checkPrintCfgIdle(), 1);
  // Idle now: the next press does not ask.
  Click("pushButton");
  EXPECT_EQ(KeyPadFrames(2).size(), 2u);
  EXPECT_EQ(boxes, (QStringList{kBusyQuestion, kBusyQuestion}));
  // Home never asks.
  ASSERT_EQ(writePrintCfgBusy(), 1);
  Click("pushButton_17");
  EXPECT_EQ(KeyPadFrames(3).size(), 3u);
  EXPECT_EQ(boxes.size(), 2);
  // Three presses sent, the cancelled one opened no link.
  EXPECT_EQ(board->ConnectionsAccepted(), 3);
}

// A command that cannot go out (no board answers the connect): the save
// button says so, the move stays silent as the main window's moves do.
TEST_F(SetupFeed, CommandsThatCannotGoOut) {
  Build();
  Click("pushButton");
  EXPECT_EQ(boxes, QStringList{"保存失败"});
  Click("pushButton_17");
  EXPECT_EQ(boxes, QStringList{"保存失败"});
}

TEST_F(SetupFeed, MessagesInEnglish) {
  ASSERT_EQ(writePrintCfgBusy(), 1);
  testgui::English english;
  Build();
  Feed(1311, 50, 0);
  Click("stepAlignPatternButton");
  Click("calcDisButton");
  Click("pushButton");  // OK to the question; no board answers
  EXPECT_EQ(boxes, (QStringList{"Trans. Ratio * Target dis can not be greater than 65535",
                                     "The measured distance must be greater than 0", "Please confirm no task running",
                                     "Saving failed"}));
}

}  // namespace
