// Keypad commands at the simulated board: frame bytes from the keypad
// tables, no reply awaited, the wave table halves, and the refusals.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/link/keypad.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/sim_second_channel.h"

namespace {

using Bytes = std::vector<uint8_t>;

class KeyPad : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    ScaleKeyPadTimingForTests(0.01);
  }
  void TearDown() override {
    if (board_) board_->Stop();
    sim_.reset();
    ScaleKeyPadTimingForTests(1.0);
    LinkFixture::TearDown();
  }
  simboard::SimBoard& Start(int k) {
    simboard::SimBoard& b = Board(k);
    sim_ = std::make_unique<simboard::SecondChannelSim>(b);
    return b;
  }
  // The one frame of `code` the board received.
  Bytes Only(uint8_t code) {
    EXPECT_TRUE(board_->WaitFor([code](const auto& fs) {
      for (const auto& f : fs)
        if (f.code() == code) return true;
      return false;
    }, testenv::kLiveness));
    const auto frames = board_->FramesWithCode(code);
    EXPECT_EQ(1u, frames.size());
    return frames.empty() ? Bytes{} : frames[0].head;
  }
  std::unique_ptr<simboard::SecondChannelSim> sim_;
};

// A keypad frame from its table: command, tag, value at 18, group at 22,
// code at 38.
Bytes KeyFrame(uint8_t cmd, uint8_t g0, uint8_t g1, uint8_t c0, uint8_t c1, uint8_t v0, uint8_t v1) {
  Bytes f(64, 0);
  f[0] = cmd;
  f[1] = 0x47;
  f[18] = v0;
  f[19] = v1;
  f[22] = g0;
  f[23] = g1;
  f[38] = c0;
  f[39] = c1;
  return f;
}

TEST_F(KeyPad, CarriageMoveOfTenMillimetresRight) {
  Start(160);
  // Nothing is awaited: the board never answers a keypad frame.
  int result = 0;
  EXPECT_TRUE(testenv::Returns([&] { result = DoPCKeyPadCarMove(1, 10); }));
  EXPECT_EQ(1, result);
  // 10 x 6000 / 254 = 236; value 21,000 = 0x5208.
  EXPECT_EQ(KeyFrame(12, 1, 0, 236, 0, 0x08, 0x52), Only(12));
}

TEST_F(KeyPad, PaperStepSplitsIntoCodeAndValue) {
  Start(161);
  EXPECT_EQ(1, DoPCKeyPadPaperMove(1, 0x12345));
  EXPECT_EQ(KeyFrame(14, 1, 0, 0x01, 0x00, 0x45, 0x23), Only(14));
}

TEST_F(KeyPad, CommandTableRows) {
  Start(162);
  // Flash with head choice 2 (mask 1), UV lamp position, voltage with wave.
  EXPECT_EQ(1, DoPCKeyPadCmd(4, 5, KeyPadHeadMask(2), 0));
  EXPECT_EQ(1, DoPCKeyPadCmd(11, 0x200, 0x6000, 1234));
  EXPECT_EQ(1, DoPCKeyPadCmd(236, 0x0102, 0x4A37, 0x0506));
  EXPECT_EQ(KeyFrame(4, 5, 0, 1, 0, 0, 0), Only(4));
  EXPECT_EQ(KeyFrame(11, 0x00, 0x02, 0x00, 0x60, 0xD2, 0x04), Only(11));
  EXPECT_EQ(KeyFrame(236, 0x02, 0x01, 0x37, 0x4A, 0x06, 0x05), Only(236));
  EXPECT_EQ(2, KeyPadHeadMask(0));
  EXPECT_EQ(3, KeyPadHeadMask(1));
  // Each command had a connection of its own.
  EXPECT_EQ(3, board_->ConnectionsAccepted());
}

TEST_F(KeyPad, UnreachableBoardSendsNothing) {
  UpdateIPAddr("127.0.163.25");  // nothing listens
  UpdateLocalIPAddr("127.0.0.1");
  EXPECT_EQ(0, DoPCKeyPadCmd(11, 0, 0, 0));
  VDATA_ARRAY table{};
  EXPECT_EQ(0, SendVDataArray(table, 'A'));
}

TEST_F(KeyPad, RefusedWhileTheLinkIsHeld) {
  Start(164);
  ASSERT_EQ(1, Kq_OpenLink(&g_sock));
  const int held = g_sock.sock.load();
  EXPECT_EQ(0, DoPCKeyPadCmd(11, 0, 0, 0));
  EXPECT_EQ(held, g_sock.sock.load());
  Kq_CloseLink(&g_sock);
  EXPECT_EQ(0u, board_->CountFrames(11));
}

TEST_F(KeyPad, VoltageWaveTableGoesAsTwoHalves) {
  Start(165);
  VDATA_ARRAY t{};
  t.word0 = 0x1234;
  t.word1 = 0x5678;
  for (int i = 0; i < 24; ++i) {
    t.pair[i][0] = static_cast<uint16_t>(0x100 + i);
    t.pair[i][1] = static_cast<uint16_t>(0x200 + i);
  }
  // 150 ms between the halves (shortened from the program's pause; how long
  // it lasts is not a test's business on a loaded machine).
  ScaleKeyPadTimingForTests(0.1);
  ASSERT_EQ(1, SendVDataArray(t, 'U'));
  ASSERT_TRUE(board_->WaitFor([](const auto& fs) { return fs.size() >= 2; }, testenv::kLiveness));
  const auto frames = board_->FramesWithCode(240);
  ASSERT_EQ(2u, frames.size());
  EXPECT_EQ(frames[0].connection, frames[1].connection);
  const Bytes head = {240, 0x47, 0, 0};
  const Bytes half0 = {0,    0,    0,    0x12, 0x00, 0x02, 0x02, 0x01, 0x01, 0x01, 0x02, 0x02, 0x01, 0x02, 0x03,
                       0x01, 0x00, 0x01, 0x03, 0x02, 0x04, 0x02, 0x06, 0x01, 0x05, 0x01, 0x06, 0x02, 0x05, 0x02,
                       0x07, 0x01, 0x04, 0x01, 0x07, 0x02, 0x0A, 0x01, 0x0A, 0x02, 0x08, 0x02, 0x09, 0x01, 0x09,
                       0x02, 0x08, 0x01, 0x00, 0xC0, 0x00, 0x58, 0x34, 0x00, 0x0B, 0x02, 0x0B, 0x01, 0x78, 0x56};
  const Bytes half12 = {0,    0,    12,   0x12, 0x0C, 0x02, 0x0E, 0x01, 0x0D, 0x01, 0x0E, 0x02, 0x0D, 0x02, 0x0F,
                        0x01, 0x0C, 0x01, 0x0F, 0x02, 0x10, 0x02, 0x12, 0x01, 0x11, 0x01, 0x12, 0x02, 0x11, 0x02,
                        0x13, 0x01, 0x10, 0x01, 0x13, 0x02, 0x16, 0x01, 0x16, 0x02, 0x14, 0x02, 0x15, 0x01, 0x15,
                        0x02, 0x14, 0x01, 0x00, 0xC0, 0x00, 0x58, 0x34, 0x00, 0x17, 0x02, 0x17, 0x01, 0x78, 0x56};
  Bytes want0 = head, want12 = head;
  want0.insert(want0.end(), half0.begin(), half0.end());
  want12.insert(want12.end(), half12.begin(), half12.end());
  EXPECT_EQ(want0, frames[0].head);
  EXPECT_EQ(want12, frames[1].head);
}

TEST_F(KeyPad, HeadWaveRecordBytes) {
  Start(166);
  UISetupPara s{};
  s.maint = 0x0101;
  s.print = 0x0202;
  s.maint2 = 0x0303;
  s.print2 = 0x0404;
  s.wave3 = 0x0505;
  s.stb = 0x0606;
  s.WaveBase = 0x0707;
  s.VoltageSetup = 0x0808;
  ASSERT_EQ(1, SendHeadWaveRecord(s));
  Bytes want(64, 0);
  want[0] = 233;
  want[1] = 0x47;
  const Bytes data = {0xE8, 0xB8, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0, 6, 6, 7, 7};
  std::copy(data.begin(), data.end(), want.begin() + 4);
  want[38] = want[39] = 8;
  EXPECT_EQ(want, Only(233));
}

TEST_F(KeyPad, RegisterReadTakesOnlyWhatArrived) {
  simboard::SimBoard& b = Start(167);
  Bytes reply = {226, 0x47, 0, 0, 0x34, 0x12, 0x78, 0x56};
  // A copy: the board's thread may call the responder after the test body.
  b.SetResponder(226, [reply](const simboard::Frame&, const simboard::Reply&) { return reply; });
  uint16_t words[4] = {};
  EXPECT_EQ(1, ReadCarRegBlock(words, 2));
  EXPECT_EQ(0x1234, words[0]);
  EXPECT_EQ(0x5678, words[1]);
  // Four words asked, two sent: refused, nothing read past the reply.
  EXPECT_EQ(0, ReadCarRegBlock(words, 4));
}

}  // namespace
