// The link's threads wake each other: a built command wakes the idle
// transmit thread, the board's answer wakes the command job that waits for
// it, and the thread's end wakes the close. The polls between them are made
// a minute long here, so a hand-over that waited for a poll instead of
// being woken would hold the command job far past the test's bound.
#include <chrono>
#include <string>

#include "engine/link/frames.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/test_env.h"

namespace {

class LinkWake : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    LinkTiming t;  // the program's table
    t.beforeCommandSend = LinkTiming::us(0);  // the design's pause is not what this looks at
    t.excusePoll = t.txIdlePoll = t.threadStopPoll = std::chrono::minutes(1);
    SetLinkTimingForTests(t);
  }
};

TEST_F(LinkWake, ACommandJobEndsAsSoonAsTheBoardHasAnswered) {
  struct Case {
    const char* name;
    int (*job)();
    uint8_t command;
  };
  // GET_PARA's answer ends the link's work; the stop command's does not, so
  // the close must wake the idle thread.
  const Case cases[] = {
      {"GET_PARA", UL_GetPara, NET_CMD_GET_PARA},
      {"stop", UL_AbortPrint, NET_CMD_DEBUG},
      {"GET_PARA again", UL_GetPara, NET_CMD_GET_PARA},
  };
  simboard::SimBoard board("127.86.2.25");
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());
  UpdateLocalIPAddr("127.0.0.1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = board.CountFrames(c.command);
    int result = 0;
    EXPECT_TRUE(testenv::Returns([&] { result = c.job(); }, std::chrono::seconds(30)))
        << "the command job waited for a poll";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(board.CountFrames(c.command), before + 1);
  }
  board.Stop();
}

}  // namespace
