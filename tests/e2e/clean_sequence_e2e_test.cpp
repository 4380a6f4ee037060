// The cleaning sequence through the settings dialog's cleaning page: behind
// the password, the sequence is read from the board and saved back, and the
// bytes that reach the board are the request frame and the record's payload
// as the board gave it. The board's answers come through the printer socket
// library, whose stand-in is put where the program looks for it (the
// program itself never loads that library: without it a save fails).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "engine/link/board_message.h"
#include "engine/link/printer_socket.h"
#include "tests/e2e/support/program_run.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/ui/cleaning/board_message_reply.h"
#include "tests/ui/cleaning/chunk_reply.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"
#include "ui/cleaning/cleansetupdlg.h"
#include "ui/mainwindow/main_dlg.h"

namespace {
using Bytes = std::vector<uint8_t>;

// The board's record: the signature, the payload word and its length at
// 20 and 22, then patterned module bytes.
Bytes BoardRecord(size_t total, uint16_t payloadLength) {
  Bytes r(total);
  for (size_t i = 0; i < total; ++i) r[i] = static_cast<uint8_t>(i * 13 + 7);
  std::memcpy(r.data(), kCleanSeqSignature, kCleanSeqSignatureSize);
  cleantest::Le16(r, 20, 0x0102);
  cleantest::Le16(r, 22, payloadLength);
  return r;
}

TEST(EndToEnd, TheCleaningSequenceIsReadFromTheBoardAndWrittenBackByteForByte) {
  connectenv::ConnectEnv env;
  env.Install();
  auto board = e2e::StartBoard(env, "127.59.2");
  ASSERT_TRUE(board) << "no board at " << "127.59.2";
  board->SetSetting(e2e::PrintingBoardSetting());
  FakeSocketLibrary library;
  const Bytes record = BoardRecord(60, 30);

  e2e::Session session;
  size_t framesBefore = 0;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    library.LoadIntoBinding();
    // From here the board takes requests and message headers silently: its
    // answers come through the library.
    board->Script({kCleanParaCommand}, simboard::Reply::Silent(), -1);
    board->Script({kBoardMsgFrameCommand}, simboard::Reply::Silent(), -1);
    framesBefore = board->Frames().size();

    // The settings behind the access password.
    s.onModal = [](QWidget* modal) {
      if (modal->objectName() != "PasswordDlg") return false;
      modal->findChild<QLineEdit*>("passwordEdit")->setText("82049");
      QTest::mouseClick(modal->findChild<QPushButton*>("OKButton"), Qt::LeftButton);
      return true;
    };
    e2e::Click(e2e::Child<QPushButton>(&w, "setbtn"));
    s.onModal = nullptr;
    ASSERT_EQ(s.modals, QStringList{"PasswordDlg"});
    auto* cleaning = w.findChild<CleanSetupDlg*>();
    ASSERT_NE(cleaning, nullptr);
    e2e::Click(e2e::Child<QPushButton>(&w, "cleanBtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return cleaning->isVisible(); }));

    library.QueueReply(cleantest::Chunk{0, 1024, record, true, 60}.Bytes_());
    e2e::Click(e2e::Child<QPushButton>(cleaning, "pushButtonRefreshSeq"));
    ASSERT_EQ(s.boxes, QStringList{"Read succeed"});
    library.QueueReply(cleantest::MessageReply(true));
    library.QueueReply(cleantest::MessageReply(true));
    e2e::Click(e2e::Child<QPushButton>(cleaning, "pushButtonSaveSeq"));
    EXPECT_EQ(s.boxes, (QStringList{"Read succeed", "Save?", "Save ok please reboot"}));

    // The payload went out whole: its length plus 6, then the record's
    // bytes from 20 on.
    const Bytes sent = library.LastSent();
    ASSERT_GE(sent.size(), 34u);
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes{36, 0, 0, 0}));
    EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 34), Bytes(record.begin() + 20, record.begin() + 50));
  });
  EXPECT_EQ(code, 0);
  // The read's request frame as the board got it.
  const auto frames = board->Frames();
  Bytes request(64, 0);
  request[0] = 177;
  request[1] = 'G';
  request[7] = 4;
  bool seen = false;
  for (size_t i = framesBefore; i < frames.size(); ++i)
    if (frames[i].code() == 177) {
      EXPECT_EQ(frames[i].head, request);
      seen = true;
      break;
    }
  EXPECT_TRUE(seen);
  e2e::CheckWorstGap(session, "the cleaning sequence read and saved");
  board->Stop();
  env.Restore();
}

}  // namespace
