// The engine's refusals follow the language the operator chose: the
// program's lookup takes them through the same translation as the
// windows' texts; without the English translation they read in Chinese.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/passes/pass_dispatch.h"
#include "engine/pipeline/job_api.h"
#include "platform/gui/message_presenter_qt.h"
#include "platform/message.h"
#include "tests/support/gui/english.h"
#include "tests/support/test_env.h"

namespace {

// A job start on another thread while this one holds the engine: the busy
// refusal.
void BusyRefusal() {
  ASSERT_EQ(API_ReserveJob(), 1);
  std::thread rip([] {
    JobProp job{};
    EXPECT_EQ(API_StartPrint(&job), 0);
  });
  rip.join();
  EXPECT_EQ(API_DropReservation(), 1);
}

// Print mode 1 with three passes where the interleave makes it four.
void PassRefusal() { EXPECT_EQ(Zorn_CheckPassJob(1, 3, 720, 360, 180, 6), 0); }

struct Case {
  const char* what;
  std::function<void()> raise;
  const char* chinese;
  const char* english;
};

TEST(EngineTexts, RefusalsReadInTheChosenLanguage) {
  const Case cases[] = {
      {"busy", BusyRefusal, "正在打印，请稍后再试", "Printing in progress, please try again later"},
      {"pass check", PassRefusal, "作业被拒绝：打印模式 1 打印 4 个 PASS（每个行相位两个），而不是 3",
       "Job refused: print mode 1 prints 4 passes (two per row phase), not 3"},
  };
  for (const bool english : {false, true}) {
    std::unique_ptr<testgui::English> translation;
    if (english) translation = std::make_unique<testgui::English>();
    platform::QtTextLookup lookup;
    for (const Case& c : cases) {
      testenv::ClearMessages();
      c.raise();
      const auto shown = testenv::Messages();
      ASSERT_EQ(shown.size(), 1u) << c.what;
      EXPECT_EQ(shown[0].text, english ? c.english : c.chinese) << c.what;
    }
  }
}

// Every text the engine looks up has its English: none comes back as the
// Chinese it was written in.
TEST(EngineTexts, EveryEngineTextHasItsEnglish) {
  const char* texts[] = {
      "正在打印，请稍后再试",
      "主板没有确认停止，作业已在电脑端结束，请检查打印机。",
      "作业被拒绝：%1",
      "颜色数 %1：通道处理只能打印 1 到 8 种颜色",
      "PASS 数为 0（打印模式 %1）",
      "每个 PASS %1 行喷嘴：只能打印 1 到 360 行",
      "Y 分辨率 %1 低于喷嘴间距 %2",
      "打印模式 %1 至少需要 %2 个 PASS",
      "打印模式 %1 需要偶数个 PASS，而不是 %2",
      "打印模式 1 打印 %1 个 PASS（每个行相位两个），而不是 %2",
      "打印模式 5 打印四色时需要偶数个 PASS，而不是 %1",
      "打印模式 6 需要偶数的交错数，而不是 %1",
      "单喷头以每英寸 360 行喷嘴打印四色时，某一颜色会有一半的行空白（通道配置 10 可在单喷头上打印四色）",
      "打印模式 %1 在 %2 个 PASS 下最多打印 %3 种颜色，而不是 %4",
  };
  testgui::English english;
  platform::QtTextLookup lookup;
  for (const char* text : texts) EXPECT_NE(platform::LocalText(text), text) << text;
  EXPECT_EQ(platform::LocalText("打印模式 %1 在 %2 个 PASS 下最多打印 %3 种颜色，而不是 %4", {"9", "2", "4", "6"}),
            "print mode 9 with 2 passes prints at most 4 colours, not 6");
}

// The lookup's arguments: in order of their numbers, a number without an
// argument left as it is; without a lookup the text stands.
TEST(EngineTexts, ArgumentsFillTheirNumbers) {
  EXPECT_EQ(platform::LocalText("%2 之后 %1，%3 与 100%", {"a", "b"}), "b 之后 a，%3 与 100%");
  EXPECT_EQ(platform::LocalText("无参数"), "无参数");
}

}  // namespace
