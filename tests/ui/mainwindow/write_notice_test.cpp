// Writes the operator has to hear of, shown in the program's box in the
// chosen language: the settings file, the print list, a print history row
// and a pushed job's stream file. Each is told once per file and run,
// naming the file; a second failure of the same file tells nothing more.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/message_box.h"
#include "app/write_notice.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/gui/message_presenter_qt.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/qstring_print.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/test_env.h"
#include "tests/support/write_failure.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_history_db.h"

namespace {

struct NoticeBox {
  QString message;
  QString title;
};

// Sends a job's first bytes to the print-data port and waits until the
// server closes the connection: by then it has dealt with the stream.
bool PushUntilClosed(uint16_t port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const timeval wait{static_cast<time_t>(testenv::kLiveness.count()), 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  char c;
  ssize_t n = 1;
  while (ok && n > 0) n = ::recv(fd, &c, 1, 0);
  ok = ok && (n == 0 || errno == ECONNRESET);
  ::close(fd);
  return ok;
}

class WriteNotices : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    InitLog();
    ResetWhiteFuncForTest();
    ResetSettingsForTest();
    uint8_t* raw = reinterpret_cast<uint8_t*>(&UI_CurSetting);
    raw[64] = 32;  // two heads
    raw[232] = 200;
    g_isPrinting.store(0);
    if (GetParam()) english_ = std::make_unique<testgui::English>();
    lookup_ = std::make_unique<platform::QtTextLookup>();
    notices_ = std::make_unique<WriteNoticeBoxes>();
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      return 1;
    });
    window = std::make_unique<MainDlg>();
    window->initPrintSetup(true, false);  // connected: the print page's controls are enabled
  }
  void TearDown() override {
    {
      // The lock goes first: the history page moves its rows into the
      // file when the window goes.
      QSqlDatabase locker = QSqlDatabase::database("locker", false);
      if (locker.isOpen()) locker.close();
    }
    QSqlDatabase::removeDatabase("locker");
    window->close();
    window.reset();
    if (server_.joinable()) {
      Zorn_StopPrnDataServer();
      server_.join();
    }
    Zorn_ScalePrnDataTimingForTests(1);
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    SetPrintHistoryBusyTimeoutForTests(0);
    SetMessageBoxHookForTests(nullptr);
    notices_.reset();
    lookup_.reset();
    english_.reset();
  }


 public:
  // The settings file written by a check box of the print page.
  void SaveSetting() { window->findChild<QCheckBox*>("PrintType1checkBox")->click(); }
  // The print list written as the window closes.
  void CloseWindow() {
    window->show();
    window->close();
  }
  // A history row from the print thread while another connection holds
  // the file's write lock past the wait.
  void StoreRow() {
    if (!QSqlDatabase::contains("locker")) {
      ASSERT_TRUE(OpenPrintHistoryDb());
      SetPrintHistoryBusyTimeoutForTests(50);
      QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
      locker.setDatabaseName(QDir::current().absoluteFilePath("PRINTHISTRY.db"));
      ASSERT_TRUE(locker.open());
      ASSERT_TRUE(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
    }
    static int second = 0;
    const QString time = QStringLiteral("2026-01-01-00:00:%1").arg(++second, 2, 10, QChar('0'));
    bool stored = true;
    std::thread printThread([&] { stored = InsertPrintRecord({time, "/jobs/a.prn", "0", "720X720", "4", "1mm", "1mm"}); });
    printThread.join();
    EXPECT_FALSE(stored);
  }
  // A job pushed to the print-data port whose stream file cannot be made.
  void PushJob() {
    if (!server_.joinable()) {
      Zorn_ScalePrnDataTimingForTests(50);  // the server's stop comes within its shorter wait
      gPrnDataPort.store(0);                // a free port the system chooses
      server_ = std::thread(GetPrnDataThread);
      ASSERT_TRUE(testenv::WaitUntil([] { return Zorn_PrnDataServerListening(); }));
    }
    ASSERT_TRUE(PushUntilClosed(Zorn_PrnDataServerPort(), testprn::HeaderBytes(720, 720, 400, 10, 1600, 4, 4)));
  }


 protected:
  std::vector<NoticeBox> boxes;
  std::unique_ptr<MainDlg> window;

 private:
  std::unique_ptr<testgui::English> english_;
  std::unique_ptr<platform::QtTextLookup> lookup_;  // the engine's texts, as the program has it
  std::unique_ptr<WriteNoticeBoxes> notices_;
  std::thread server_;
};

// A box's text in one language: `head` up to the reason (%1 the file),
// `tail` from its end on (%3 the log), and how the text ends.
struct NoticeText {
  const char* head;
  const char* tail;
  const char* end;
};

struct NoticeCase {
  const char* name;
  const char* file;
  void (WriteNotices::*fail)();
  NoticeText chinese;
  NoticeText english;
  const char* reason;  // how the system's reason begins
};

const NoticeCase kNoticeCases[] = {
    {"settings", "LumoraSetting.json", &WriteNotices::SaveSetting,
     {"设置无法保存到文件：\n%1\n（", "）\n该文件保留原来的版本。", ""},
     {"The settings could not be saved to the file:\n%1\n(", ")\nThe file keeps its earlier version.", ""},
     "Input/output error (open)"},
    {"print list", "printHistory2H.ini", &WriteNotices::CloseWindow,
     {"打印列表无法保存到文件：\n%1\n（", "）\n该文件保留原来的版本，下次启动时显示其中原来的列表。", ""},
     {"The print list could not be saved to the file:\n%1\n(",
      ")\nThe file keeps its earlier version; the next start shows the list it holds.", ""},
     "Input/output error (open)"},
    {"history", "PRINTHISTRY.db", &WriteNotices::StoreRow,
     {"打印记录无法存入文件：\n%1\n（", "）\n该文件保留原有的记录；未能存入的记录写入程序日志：\n%3", ""},
     {"A print record could not be stored in the file:\n%1\n(",
      ")\nThe file keeps its earlier records; records not stored go to the program's log:\n%3", ""},
     "database is locked"},
    {"stream file", "tmp.prt", &WriteNotices::PushJob,
     {"推送的打印作业已取消：文件\n%1\n无法写入（", "）。\n来自 127.0.0.1:", " 的作业需要重新发送。"},
     {"A pushed print job was cancelled: the file\n%1\ncould not be written (", ").\nThe job from 127.0.0.1:",
      " has to be sent again."},
     "Input/output error"},
};

TEST_P(WriteNotices, EachFileIsToldOnceARunNamingIt) {
  const bool english = GetParam();
  for (const NoticeCase& c : kNoticeCases) {
    boxes.clear();
    const QString file = QDir::current().absoluteFilePath(c.file);
    {
      // The write fails as a failing device's would (the history file is
      // held by the lock instead).
      testenv::WriteFailure failure(c.file, testenv::WriteFailure::Step::Open, EIO);
      for (int attempt = 0; attempt < 2; ++attempt) {
        (this->*c.fail)();
        if (attempt == 0) {
          ASSERT_TRUE(testenv::WaitUntil([&] {
            QApplication::processEvents();
            return !boxes.empty();
          })) << c.name;
        }
      }
    }
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    const NoticeText& want = english ? c.english : c.chinese;
    const QString head = QString::fromUtf8(want.head).replace("%1", file);
    const QString tail = QString::fromUtf8(want.tail).replace("%3", QString::fromStdString(LogFilePath()));
    const QString& text = boxes[0].message;
    const std::string shown = text.toStdString();
    EXPECT_TRUE(text.startsWith(head + c.reason)) << c.name << "\n" << shown;
    EXPECT_TRUE(text.contains(tail)) << c.name << "\n" << shown;
    EXPECT_TRUE(text.endsWith(*want.end ? QString::fromUtf8(want.end) : tail)) << c.name << "\n" << shown;
    EXPECT_EQ(boxes[0].title, english ? "File not saved" : QString::fromUtf8("文件未能保存")) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, WriteNotices, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "English" : "Chinese"); });

}  // namespace
