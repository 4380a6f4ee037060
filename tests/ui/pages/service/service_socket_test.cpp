// The command service's listener with real loopback clients: the command
// bytes, several clients, freed connections and the port setting.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/link/reply_parser.h"
#include "engine/settings/log.h"
#include "platform/ini_file.h"
#include "tests/support/test_env.h"
#include "tests/ui/pages/service/recording_target.h"
#include "ui/pages/local_command_service.h"
#include "ui/pages/main_dialog.h"

namespace {

// Liveness limit in milliseconds, the unit the Qt wait calls take.
constexpr int kSocketLivenessMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

// Counts the events of one kind that reach an object.
class EventCounter final : public QObject {
 public:
  explicit EventCounter(QEvent::Type type) : m_type(type) {}
  int count = 0;

 protected:
  // Returns false, so the counted event still reaches its object; counting never changes the
  // behaviour being checked.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == m_type) ++count;
    return false;
  }

 private:
  QEvent::Type m_type;
};

class ServiceSocket : public ::testing::Test {
 protected:
  // The dialog is a shared instance; hiding it here makes each visibility check begin from hidden.
  void SetUp() override {
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();
    dialog = MainDialog::instance();
    dialog->hide();
  }
  // The service goes first, closing its listener and connections, then the dialog is hidden for
  // the next test.
  void TearDown() override {
    service.reset();
    dialog->hide();
  }

  // Overwrites lumorakit.ini with a single [Config] PortNum line with CRLF line ends; "0" lets the
  // system pick a free port.
  static void SetPortNum(const std::string& value) {
    testenv::WriteFile(testenv::TempDir() + "/lumorakit.ini", "[Config]\r\nPortNum=" + value + "\r\n");
  }
  // A service on the dialog, listening at the port the settings give.
  void Start(bool withDialog = true) {
    // The port is read when StartServiceListener runs, so SetPortNum must come before Start;
    // without a dialog the dialog bytes only log.
    service = std::make_unique<ServericeInterface>(&target);
    if (withDialog) service->SetMainDialog(dialog);
    service->StartServiceListener();
  }
  // The port actually bound, which differs from the setting when PortNum is 0 or negative.
  quint16 Port() const { return service->Listener()->serverPort(); }

  std::unique_ptr<QTcpSocket> Connect() {
    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, Port());
    // EXPECT rather than ASSERT, since a function returning a value cannot use ASSERT; a failed
    // connect shows up in the waits that follow.
    EXPECT_TRUE(client->waitForConnected(kSocketLivenessMs));
    return client;
  }
  static void Send(QTcpSocket& client, const QByteArray& bytes) {
    client.write(bytes);
    EXPECT_TRUE(client.waitForBytesWritten(kSocketLivenessMs));
  }
  // Spins the event loop until pred holds or the limit passes, so the service's slots run
  // meanwhile.
  static bool WaitFor(const std::function<bool()>& pred) { return QTest::qWaitFor(pred, kSocketLivenessMs); }
  // Language from language.ini in the working folder; -1 means it was not written.
  static int StoredLanguage() {
    return platform::GetPrivateProfileInt("Config", "Language", -1, ".\\language.ini");
  }
  // Counts sockets that are children of the service, so accepted connections show up here and a
  // freed one drops out.
  int Connections() const { return service->findChildren<QTcpSocket*>().size(); }
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }

  MainDialog* dialog = nullptr;
  RecordingTarget target;
  std::unique_ptr<ServericeInterface> service;
};

// Byte 1 shows the dialog, 0 and 2 hide it; each step waits for the change before sending the next
// byte.
TEST_F(ServiceSocket, OneShowsTwoClosesZeroHides) {
  SetPortNum("0");
  Start();
  ASSERT_TRUE(service->Listener()->isListening());
  EXPECT_EQ(service->Listener()->serverAddress(), QHostAddress("127.0.0.1"));
  auto client = Connect();
  Send(*client, QByteArray(1, '\x01'));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  Send(*client, QByteArray(1, '\x00'));
  ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
  Send(*client, QByteArray(1, '\x01'));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  Send(*client, QByteArray(1, '\x02'));
  ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
  // Other bytes do nothing; the closed dialog is still there to show.
  Send(*client, QByteArray("\x05\x7f\xff\x01", 4));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  EXPECT_EQ(target.calls, std::vector<std::string>{});
}

// Every byte of a write is a command, in order: 1 then 0 ends hidden, and
// the byte after them has run too.
TEST_F(ServiceSocket, BytesOfOneWriteRunInOrder) {
  SetPortNum("0");
  Start();
  EventCounter shows(QEvent::Show);
  dialog->installEventFilter(&shows);
  auto client = Connect();
  // One write of 1, 0, 4: waiting for the language byte 4 stores shows all three ran, and ending
  // hidden shows 0 ran after 1.
  Send(*client, QByteArray("\x01\x00\x04", 3));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 1; }));
  // The Show count proves the 1 took effect even though the dialog ends hidden.
  EXPECT_GE(shows.count, 1);  // it was shown (and raised) first
  EXPECT_FALSE(dialog->isVisible());
  dialog->removeEventFilter(&shows);
}

TEST_F(ServiceSocket, ThreeAndFourStoreTheLanguageOnly) {
  SetPortNum("0");
  Start();
  EventCounter languageChanges(QEvent::LanguageChange);
  qApp->installEventFilter(&languageChanges);
  // The running language is noted so bytes 3 and 4 can be shown to leave it unchanged.
  const int running = g_language.load();
  auto client = Connect();
  // Byte 4 stores 1 and byte 3 stores 0 in language.ini; nothing else is expected to change.
  Send(*client, QByteArray(1, '\x04'));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 1; }));
  Send(*client, QByteArray(1, '\x03'));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 0; }));
  // Delivers posted events before counting, so a queued LanguageChange would still be seen.
  QCoreApplication::processEvents();
  EXPECT_EQ(languageChanges.count, 0);
  EXPECT_EQ(g_language.load(), running);
  EXPECT_FALSE(dialog->isVisible());
  qApp->removeEventFilter(&languageChanges);
}

// Each client's bytes are read from its own connection, also when a later
// client is connected.
TEST_F(ServiceSocket, TwoClientsEachGetTheirOwnCommands) {
  // Two connections open at once; bytes alternate between them and each takes effect, so each
  // socket is read on its own.
  SetPortNum("0");
  Start();
  auto first = Connect();
  auto second = Connect();
  ASSERT_TRUE(WaitFor([&] { return Connections() == 2; }));
  Send(*first, QByteArray(1, '\x01'));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
  Send(*second, QByteArray(1, '\x04'));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 1; }));
  EXPECT_TRUE(dialog->isVisible());
  Send(*first, QByteArray(1, '\x03'));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 0; }));
  EXPECT_TRUE(dialog->isVisible());
  Send(*second, QByteArray(1, '\x00'));
  ASSERT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
}

TEST_F(ServiceSocket, AConnectionItsPeerClosedIsFreed) {
  SetPortNum("0");
  Start();
  auto staying = Connect();
  auto leaving = Connect();
  ASSERT_TRUE(WaitFor([&] { return Connections() == 2; }));
  // Closing one client must make the service delete its socket, bringing the child count from 2 to
  // 1.
  leaving->disconnectFromHost();
  ASSERT_TRUE(WaitFor([&] { return Connections() == 1; }));
  // The other connection still serves.
  Send(*staying, QByteArray(1, '\x01'));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
}

// Without a dialog, bytes 0, 1 and 2 each log their own line while 4 still writes the language;
// waiting for that shows the earlier bytes were read.
TEST_F(ServiceSocket, WithoutADialogTheDialogBytesLogOneLineEach) {
  SetPortNum("0");
  Start(false);
  auto client = Connect();
  Send(*client, QByteArray("\x00\x01\x02\x04", 4));
  ASSERT_TRUE(WaitFor([] { return StoredLanguage() == 1; }));
  const std::string log = Log();
  for (const char* line : {"local command 0: no main dialog\n", "local command 1: no main dialog\n",
                           "local command 2: no main dialog\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_FALSE(dialog->isVisible());
}

TEST_F(ServiceSocket, APortInUseIsLogged) {
  // Holds a loopback port, so the service's listen on that same port fails.
  QTcpServer holder;
  ASSERT_TRUE(holder.listen(QHostAddress("127.0.0.1"), 0));
  SetPortNum(std::to_string(holder.serverPort()));
  Start();
  EXPECT_FALSE(service->Listener()->isListening());
  const std::string expected = "listen on 127.0.0.1:" + std::to_string(holder.serverPort()) + " failed";
  EXPECT_NE(Log().find(expected), std::string::npos) << Log();
}

// Per row: no file gives 8888, 70000 is returned as read, -5 and abc give 0, section and key match
// in any case, and a missing section gives 8888.
TEST_F(ServiceSocket, PortSettingIsReadLikeTheIniReaderReadsIt) {
  const struct {
    const char* file;  // nullptr: no lumorakit.ini
    int port;
  } rows[] = {{nullptr, 8888},
              {"[Config]\r\nPortNum=70000\r\n", 70000},
              {"[Config]\r\nPortNum=-5\r\n", 0},
              {"[Config]\r\nPortNum=abc\r\n", 0},
              {"[config]\r\nportnum=4000\r\n", 4000},
              {"[Other]\r\nPortNum=4000\r\n", 8888}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file ? row.file : "no file");
    // Each row starts with no file, so no row sees another's setting.
    std::filesystem::remove(testenv::TempDir() + "/lumorakit.ini");
    if (row.file) testenv::WriteFile(testenv::TempDir() + "/lumorakit.ini", row.file);
    EXPECT_EQ(ServericeInterface::ReadServicePort(), row.port);
  }
}

// 70000 listens at its low 16 bits, 4464 (or, were that port taken, says
// so for 4464).
TEST_F(ServiceSocket, PortAboveSixteenBitsListensOnItsLowBits) {
  // 70000 - 65536 = 4464: only the low 16 bits reach the listener; if 4464 is busy, the log must
  // name 4464, not 70000.
  SetPortNum("70000");
  Start();
  if (service->Listener()->isListening()) {
    EXPECT_EQ(Port(), 4464);
    EXPECT_EQ(service->Listener()->serverAddress(), QHostAddress("127.0.0.1"));
  } else {
    EXPECT_NE(Log().find("listen on 127.0.0.1:4464 failed"), std::string::npos) << Log();
  }
}

TEST_F(ServiceSocket, NegativePortLetsTheSystemChoose) {
  // -5 reads as 0, so the system chooses the port, which must be non-zero and still serve
  // commands.
  SetPortNum("-5");
  Start();
  ASSERT_TRUE(service->Listener()->isListening());
  EXPECT_NE(Port(), 0);
  EXPECT_EQ(service->Listener()->serverAddress(), QHostAddress("127.0.0.1"));
  auto client = Connect();
  Send(*client, QByteArray(1, '\x01'));
  ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
}

TEST_F(ServiceSocket, WithoutTheFileItListensOn8888) {
  {
    // The probe is closed at the end of its scope, so 8888 is free again before Start; if it
    // cannot be bound the test skips.
    QTcpServer probe;
    if (!probe.listen(QHostAddress("127.0.0.1"), 8888)) GTEST_SKIP() << "port 8888 is taken on this machine";
  }
  Start();
  // Another process may take 8888 between probe and Start; that too skips instead of failing.
  if (!service->Listener()->isListening()) GTEST_SKIP() << "port 8888 was taken meanwhile";
  EXPECT_EQ(Port(), 8888);
  EXPECT_EQ(service->Listener()->serverAddress(), QHostAddress("127.0.0.1"));
}

}  // namespace
