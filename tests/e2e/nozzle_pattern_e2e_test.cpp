// The nozzle test button of the main window prints the nozzle-check
// pattern on the board: a pattern job (its PRINT_START marked so), one
// 320-dot block per colour channel, every nozzle of both heads printing
// one quarter of its block.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <climits>

#include "engine/link/frames.h"
#include "engine/pipeline/channel_map.h"
#include "engine/settings/pattern_request.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

TEST(EndToEnd, TheNozzleTestButtonPrintsTheNozzleCheckPattern) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.59.1");
  ASSERT_TRUE(board) << "no board at " << "127.59.1";
  board->SetSetting(e2e::PrintingBoardSetting());

  e2e::Session session;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session&) {
    ASSERT_TRUE(e2e::Connect(w));
    e2e::Click(e2e::Child<QPushButton>(&w, "nozzletestbtn"));
    // Waits until the pattern request is no longer busy and the board has seen one PRINT_END,
    // resends not counted.
    ASSERT_TRUE(e2e::WaitFor([&] {
      return gPatternRequest.busy.load() == 0 && board->CountCommandsIgnoringResends(NET_CMD_PRINT_END) == 1;
    }));
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(session.boxes.isEmpty()) << session.boxes.join("|").toStdString();
  EXPECT_TRUE(session.engineBoxes.isEmpty()) << session.engineBoxes.join("|").toStdString();

  // Exactly one job was created, by either of the two create commands.
  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE) +
                board->CountCommandsIgnoringResends(NET_CMD_JOB_CREATE_UTC),
            1u);
  const auto starts = board->FramesWithCode(NET_CMD_PRINT_START);
  ASSERT_GE(starts.size(), 1u);
  const auto& f = starts[0].head;
  // Bytes 16 to 19 of the head are read as a little-endian 32-bit value; the top byte is cast
  // before its shift by 24 so the result stays unsigned. Bit 30 marks a pattern job.
  const uint32_t allSteps = f[16] | f[17] << 8 | f[18] << 16 | static_cast<uint32_t>(f[19]) << 24;
  EXPECT_NE(allSteps & 0x40000000u, 0u) << "a pattern job's PRINT_START";

  const auto swaths = simboard::ReceivedSwaths(*board, 2);
  ASSERT_GE(swaths.size(), 1u);
  const auto dots = simboard::DotsByChannelBit(swaths, 2);
  const FormatInfo fi = gFormatInfo;
  uint32_t blockStart[6] = {};
  // For each of the six entries in head1chan, the left head's dots are at channel bit chanbit[ch]
  // and the right head's at chanbit[ch + 8].
  for (int k = 0; k < 6; ++k) {
    const int ch = fi.head1chan[k];
    ASSERT_GE(ch, 0);
    ASSERT_LT(ch, 6);
    const auto& left = dots[fi.chanbit[ch]];
    const auto& right = dots[fi.chanbit[ch + 8]];
    // c0 becomes the lowest column either head printed for this channel, which is where its block
    // starts.
    uint32_t c0 = UINT32_MAX;
    for (const auto* head : {&left, &right})
      for (const auto& d : *head) c0 = std::min(c0, d.column);
    ASSERT_NE(c0, UINT32_MAX) << "channel " << ch << " printed nothing";
    blockStart[ch] = c0;
    for (const auto* head : {&left, &right}) {
      std::vector<int> perNozzle(180, 0);
      for (const auto& d : *head)
        if (d.column - c0 < 320) ++perNozzle[d.nozzle];
      EXPECT_EQ(std::count(perNozzle.begin(), perNozzle.end(), 80), 180) << "channel " << ch;
    }
  }
  // The blocks sit side by side in channel order: a channel starting at column c is followed by
  // the next starting at c + 320.
  for (int ch = 1; ch < 6; ++ch) EXPECT_EQ(blockStart[ch] - blockStart[ch - 1], 320u) << "channel " << ch;
  e2e::CheckWorstGap(session, "a nozzle-check pattern");
  board->Stop();
  env.Restore();
}

}  // namespace
