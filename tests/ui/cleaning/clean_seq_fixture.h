// Shared set-up of the tests that move the cleaning sequence to and from
// the simulated board: scaled waits, a sequence in memory that a failed
// operation must leave as it was, and the socket library stand-in.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/link/board_message.h"
#include "engine/link/printer_socket.h"
#include "tests/engine/link/link_fixture.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"

class CleanSeqBoardFixture : public LinkFixture {
 protected:
  void SetUp() override {
    LinkFixture::SetUp();
    ScaleBoardMsgTimingForTests(0.01);
    ScaleCleanTransferTimingForTests(0.01);
    for (size_t i = 0; i < kCleanSeqRecordSize; ++i) g_CleanSeqData.record[i] = static_cast<uint8_t>(0xE0 ^ i);
    g_CleanSeqData.recordLength = 4242;
    before_ = std::make_unique<CleanSeqData>(g_CleanSeqData);
  }
  void TearDown() override {
    g_PrinterSocket.UnloadForTests();
    ScaleCleanTransferTimingForTests(1.0);
    ScaleBoardMsgTimingForTests(1.0);
    std::memset(&g_CleanSeqData, 0, sizeof g_CleanSeqData);
    LinkFixture::TearDown();
  }
  bool Unchanged() const { return std::memcmp(before_.get(), &g_CleanSeqData, sizeof(CleanSeqData)) == 0; }

  FakeSocketLibrary fake_;
  std::unique_ptr<CleanSeqData> before_;  // what the sequence held before
};
