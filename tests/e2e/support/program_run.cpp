/*
 * Drives the real program inside the test process and gives its scenarios the operator's tools.
 * RunProgram forces the log-only command runner, writes a settings file with a free print-data
 * port, routes the program's message boxes into the Session, and installs start-up hooks. The
 * event-loop hook keeps a ModalWatcher alive for the whole loop and queues the scenario so that it
 * runs only once the loop has started, with the GapMeter timing just the scenario. AddFilesByMenu
 * swaps Session::onModal only while its file dialog is up. The other helpers build and count
 * job-file dots, split the board's swaths per connection and read the history database.
 */
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/x_click.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "app/language_dialog.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "platform/command_runner.h"
#include "platform/message.h"
#include "tests/support/free_port.h"
#include "tests/support/prn_header_bytes.h"
#include "ui/cleaning/cleanheadoptiondlg.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"
#include "ui/pages/main_dialog.h"

// The program makes its own application object (start-up does), so the
// test main makes none.
std::unique_ptr<QCoreApplication> CreateTestApplication(int&, char**) { return nullptr; }

// Under the leak checker: Qt's X platform (and the D-Bus library it talks
// to) keeps a few objects until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  // The leak checker calls this function by name, so it must stay extern "C", visible and kept;
  // each line of the string names a library whose leaks are ignored.
  return "leak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\nleak:libQt5XcbQpa.so\n"
         "leak:libqxcb.so\nleak:libxcb\nleak:libX11\nleak:libfontconfig\nleak:libdbus-1.so\n";
}

namespace e2e {

// Each 10 ms tick compares the time since the previous tick with the worst so far; ticks at 10, 20
// and 250 ms give a worst of 230 ms.
GapMeter::GapMeter() {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    const qint64 now = clock_.elapsed();
    if (now - last_ > worst_) worst_ = now - last_;
    last_ = now;
  });
}

// The clock and last_ restart so the first gap counts from Start; worst_ is not reset here.
void GapMeter::Start() {
  clock_.start();
  last_ = 0;
  timer_.start();
}

void GapMeter::Stop() { timer_.stop(); }

void Click(QWidget* button) {
  // ASSERT_NE in a void function ends the click on null; mouseClick presses at the widget's
  // centre.
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

namespace {

// GCC defines the __SANITIZE_* macros, while Clang reports sanitizers only through __has_feature,
// so both are checked at compile time.
bool Sanitized() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

double LoadAverage() {
  // The first field of /proc/loadavg is the one-minute load; an unreadable file leaves 0.
  std::ifstream in("/proc/loadavg");
  double load = 0;
  in >> load;
  return load;
}

// Answers the modal windows the program opens; runs on the GUI thread from
// a timer, so it also reaches windows opened inside other modal loops.
class ModalWatcher final {
 public:
  explicit ModalWatcher(Session& session) : session_(session) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    // Polls every 20 ms; the timer lives on the GUI thread, so it keeps firing inside nested modal
    // loops.
    timer_.start(20);
  }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // Skipping the window handled last means each modal is answered once, even though it stays
    // active across many polls.
    if (!modal || modal == handled_ || !modal->isVisible()) return;
    handled_ = modal;
    const QString name = modal->objectName().isEmpty() ? modal->metaObject()->className() : modal->objectName();
    session_.modals << name;
    // Engine boxes are recognised by object name and always accepted, with their text recorded.
    if (auto* box = qobject_cast<QMessageBox*>(modal); box && name == "EngineMessageBox") {
      session_.engineBoxes << box->text();
      box->accept();
      return;
    }
    // The session's handler goes first; anything it declines is rejected if it is a QDialog, and
    // other modal widgets are left open.
    if (session_.onModal && session_.onModal(modal)) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  }

  Session& session_;
  QTimer timer_;
  // Guarded: a dialog made again at a freed one's address is a new one.
  QPointer<QWidget> handled_;
};

}  // namespace

bool WaitForBoardAddress(const std::string& address) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(4000);
  // A malformed address fails at once without waiting.
  if (::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return false;
  // Each try binds a fresh socket to address:4000 and closes it again; SO_REUSEADDR lets a closed
  // connection's leftover state count as free. A busy address is retried after 200 ms until
  // WaitUntil gives up.
  return testenv::WaitUntil([&a] {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    const bool free = ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    if (!free) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return free;
  });
}

std::unique_ptr<simboard::SimBoard> StartBoard(connectenv::ConnectEnv& env, const std::string& net3) {
  if (!WaitForBoardAddress(net3 + ".25")) {
    ADD_FAILURE() << net3 << ".25:4000 stays taken";
    return nullptr;
  }
  // Only a failure that env.StartBoard itself adds drops the board; a failure recorded earlier in
  // the case still gets the board back.
  const bool failedBefore = ::testing::Test::HasFailure();
  auto board = env.StartBoard(net3);
  if (!failedBefore && ::testing::Test::HasFailure()) return nullptr;
  return board;
}

void CheckWorstGap(const Session& session, const char* what) {
  const qint64 worst = session.gaps.WorstMs();
  const double load = LoadAverage();
  // hardware_concurrency may return 0, hence the floor of one core; a load of 9.3 on 8 cores only
  // logs the worst gap.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::printf("[e2e] %s: worst GUI-thread wait %lld ms (load %.1f on %u cores%s)\n", what,
              static_cast<long long>(worst), load, cores, Sanitized() ? ", sanitized" : "");
  if (load > cores) return;  // a machine this loaded decides the waits, not the program
  const qint64 bound = Sanitized() ? 2000 : 200;
  EXPECT_LT(worst, bound) << what;
}

int RunProgram(Session& session, const Scenario& scenario) {
  // The network commands go to the runner the environment chooses, which
  // must be the one that only logs: nothing here may change this machine's
  // network.
  platform::SetRunnerForTests(nullptr);
  if (!dynamic_cast<platform::LogOnlyRunner*>(&platform::Runner())) {
    ADD_FAILURE() << "run with LUMORA_COMMAND_RUNNER=log";
    return -1;
  }
  // The settings file start-up reads: only the print-data port is ours, the
  // program completes the rest with its defaults.
  // A port no one listens on now: cases run in parallel, so none may keep
  // the standard print-data port.
  const uint16_t port = testnet::FreeTcpPort(INADDR_ANY);
  // FreeTcpPort returns 0 when it finds no port.
  if (port == 0) {
    ADD_FAILURE() << "no free port";
    return -1;
  }
  testenv::WriteFile("LumoraSetting.json", "{\"ipconfig\": {\"IP\": \"127.0.0.1\", \"Port\": " +
                                               std::to_string(port) + "}}");

  // The engine's boxes take the program's own road (the presenter start-up
  // installs), so the watcher sees and answers them.
  platform::SetMessageHook(nullptr);
  // Each program box is recorded, shown to onBox, then answered with boxAnswer instead of being
  // displayed.
  SetMessageBoxHookForTests([&session](const QString& message, const QString&) {
    session.boxes << message;
    if (session.onBox) session.onBox(message);
    return session.boxAnswer;
  });

  // The hooks of the program's main().
  InstallCleanHeadChooser();
  StartupHooks hooks;
  hooks.mainWindow = [] { return std::make_unique<MainDlg>(); };
  hooks.afterEventLoop = &MainDialog::destroyInstance;
  hooks.teardown = StopConnectThreads;

  hooks.languageAnswer = [&session](LanguageDlg& dialog) {
    session.languageAsked = true;
    // Queued with zero delay so it runs once exec below has started the dialog's own loop; the OK
    // click then ends that loop.
    QTimer::singleShot(0, &dialog, [&dialog] {
      auto* combo = dialog.findChild<QComboBox*>("languagecomboBox");
      if (combo) combo->setCurrentIndex(1);  // English(US)
      if (auto* ok = dialog.findChild<QPushButton*>("OKButton")) QTest::mouseClick(ok, Qt::LeftButton);
    });
    return dialog.exec();
  };
  hooks.eventLoop = [&session, &scenario](QApplication& app, QWidget& shown) {
    auto* window = qobject_cast<MainDlg*>(&shown);
    // The watcher lives only for this call, so it answers modals only while the program's event
    // loop runs.
    ModalWatcher watcher(session);
    // Queued so the scenario runs inside app.exec; its waits then spin that loop. Afterwards a
    // still-visible window is closed with its own button before quit, so the program's close path
    // runs.
    QTimer::singleShot(0, &app, [&] {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&shown, kBoundMs));
      session.gaps.Start();
      if (window) scenario(app, *window, session);
      session.gaps.Stop();
      if (shown.isVisible()) {
        if (auto* close = shown.findChild<QPushButton*>("closeButton")) QTest::mouseClick(close, Qt::LeftButton);
      }
      app.quit();
    });
    return app.exec();
  };

  if (session.beforeStart) session.beforeStart();
  // Static because QApplication keeps references to argc and argv for its whole lifetime.
  static int argc = 1;
  static char arg0[] = "lumora";
  static char* argv[] = {arg0, nullptr};
  const int result = LumoraMain(argc, argv, hooks);
  // Cleared so no later box reaches this session, whose reference the hook captured.
  SetMessageBoxHookForTests(nullptr);
  return result;
}

UISetupPara PrintingBoardSetting() {
  UISetupPara s{};
  s.CarVersion = 400;
  s.FPGAVersion = 21;
  s.MainVersion = 7;
  // 'B' goes to the high byte and 'C' to the low byte.
  s.VersionLetters = static_cast<uint16_t>('B' << 8 | 'C');
  s.BoardFlags = 0x20;
  s.funcFlg = 1;
  s.headnum = 32;
  s.b1Rev2 = 200;
  s.d4c = 0;
  s.PrintDir = 10;
  return s;
}

bool ScreenClick(const QPoint& global) {
  const bool made = XServerClick(global.x(), global.y());
  // Qt reads the events from its own connection.
  QTest::qWait(50);
  return made;
}

bool Connect(MainDlg& window) {
  QPushButton* button = Child<QPushButton>(&window, "conncetbtn");
  if (!button) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  // Child records a failure for a missing button; the wait is bounded by kBoundMs.
  return WaitFor([&] { return window.m_isConnected; });
}

void AddFilesByMenu(Session& session, MainDlg& window, const QStringList& names) {
  auto previous = session.onModal;
  bool answered = false;
  // Any modal other than the file dialog goes to the handler that was installed before, so an
  // outer scenario's answers keep working.
  session.onModal = [&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog) return previous ? previous(modal) : false;
    dialog->setDirectory(QDir::currentPath());
    QStringList quoted;
    // Each name is quoted and the names are joined by spaces, so one entry in the name field
    // selects several files.
    for (const QString& n : names) quoted << '"' + n + '"';
    if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit")) edit->setText(quoted.join(' '));
    answered = true;
    // Enter in the name field, as the operator confirms the dialog.
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    return true;
  };
  QAction* add = nullptr;
  ASSERT_NE(window.m_listMenu, nullptr) << "the connect builds the list's menu";
  for (QAction* a : window.m_listMenu->actions())
    if (a->text() == "Add Tasks") add = a;
  ASSERT_NE(add, nullptr);
  // trigger() blocks in the file dialog's loop, where the watcher's timer answers it; by the time
  // it returns the dialog is done and the previous handler can go back.
  add->trigger();
  session.onModal = previous;
  EXPECT_TRUE(answered) << "the file dialog came up";
}

std::vector<PrintTaskItem*> Entries(MainDlg& window) {
  std::vector<PrintTaskItem*> out;
  auto* list = window.findChild<QListWidget*>("printTaskListWidget");
  for (int r = 0; list && r < list->count(); ++r)
    out.push_back(static_cast<PrintListItem*>(list->item(r))->item());
  return out;
}

QString StateText(PrintTaskItem* entry) { return entry->findChild<QLabel*>("TaskStateLabel")->text(); }

void ClickRow(MainDlg& window, int row) {
  auto* list = window.findChild<QListWidget*>("printTaskListWidget");
  ASSERT_NE(list, nullptr);
  ASSERT_LT(row, list->count());
  // Scrolling first puts the row inside the viewport, so the click position is a real one.
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(row)).center());
}

std::vector<std::vector<simboard::ReceivedSwath>> SwathsPerJob(const simboard::SimBoard& board) {
  std::vector<simboard::Frame> frames = board.FramesWithCode(9);
  // A stable sort groups frames by connection while keeping their order within each. The i-th
  // swath is paired with the i-th sorted frame, and a new job starts whenever the connection
  // changes: connections [2,1,2] sort to [1,2,2], giving jobs [[s0],[s1,s2]]. Pairing stops at the
  // shorter list.
  std::stable_sort(frames.begin(), frames.end(),
                   [](const simboard::Frame& a, const simboard::Frame& b) { return a.connection < b.connection; });
  const std::vector<simboard::ReceivedSwath> swaths = simboard::ReceivedSwaths(board);
  std::vector<std::vector<simboard::ReceivedSwath>> jobs;
  int connection = -1;
  for (size_t i = 0; i < swaths.size() && i < frames.size(); ++i) {
    if (frames[i].connection != connection) {
      jobs.emplace_back();
      connection = frames[i].connection;
    }
    jobs.back().push_back(swaths[i]);
  }
  return jobs;
}

std::array<uint64_t, 16> DotsPerChannel(const std::vector<simboard::ReceivedSwath>& job) {
  simboard::DotTally total;
  for (const auto& s : job) total.Add(s.tally);
  return total.dots;
}

std::string JobFile(uint32_t bpl, uint32_t lines, uint32_t width, uint16_t colors, uint32_t inked) {
  std::string s = testprn::HeaderBytes(720, 720, bpl, lines, width, colors, 1);
  for (uint32_t r = 0; r < lines; ++r)
    for (uint32_t p = 0; p < colors; ++p)
      for (uint32_t k = 0; k < bpl; ++k) {
        // Plane p is inked when bit p of inked is set; 0xF inks planes 0 to 3.
        uint8_t byte = (inked >> p & 1) ? static_cast<uint8_t>((r * 7 + p * 3 + k) & 0xFF) : 0;
        for (uint32_t d = 0; d < 4; ++d)
          if (uint64_t{k} * 4 + d >= width) byte = static_cast<uint8_t>(byte & ~(3u << (6 - 2 * d)));
        s += static_cast<char>(byte);
      }
  return s;
}

uint64_t InputDots(const std::string& file, uint32_t bpl, uint32_t lines, uint32_t width, uint16_t colors,
                   uint32_t plane) {
  uint64_t n = 0;
  for (uint32_t r = 0; r < lines; ++r)
    for (uint32_t k = 0; k < bpl; ++k) {
      const auto byte = static_cast<uint8_t>(file[48 + (uint64_t{r} * colors + plane) * bpl + k]);
      for (uint32_t d = 0; d < 4; ++d)
        if (uint64_t{k} * 4 + d < width && (byte >> (6 - 2 * d) & 3) != 0) ++n;
    }
  return n;
}

std::vector<QStringList> HistoryRows(const QString& file) {
  std::vector<QStringList> rows;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "e2e-history");
    db.setDatabaseName(file);
    if (db.open()) {
      QSqlQuery q(db);
      q.exec("select * from printList order by 1");
      while (q.next()) {
        QStringList row;
        // The first seven columns, sorted by the first; a file that cannot be opened gives no
        // rows.
        for (int c = 0; c < 7; ++c) row << q.value(c).toString();
        rows.push_back(row);
      }
    }
  }
  QSqlDatabase::removeDatabase("e2e-history");
  return rows;
}

}  // namespace e2e
