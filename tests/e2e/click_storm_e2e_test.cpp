// The click storm: while a two-copy job prints against a board that answers
// every swath late, 200 rounds in a seeded random order click every enabled,
// visible button of the main window and open and close the windows it can
// open. The program must not crash or hang, the board must receive every
// swath of the job once and in order (the same swaths a quiet print of the
// same entry sends), and no thread or descriptor may be left behind.
//
// The seed is printed; LUMORA_STORM_SEED replays a run, LUMORA_STORM_CLICKS
// sets how many of the shuffled actions a round performs (default: all).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

#include "app/clean_head_chooser.h"
#include "app/head_choice.h"
#include "app/manual_window.h"
#include "app/password_lock.h"
#include "engine/link/frames.h"
#include "engine/link/link_timing.h"
#include "engine/settings/printing_flag.h"
#include "tests/e2e/support/program_run.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"

namespace {

// Buttons the storm leaves alone: the close button ends the program (during
// a job it asks and aborts the job), the minimise button takes the window
// out of the operator's reach, and these open a file dialog of the desktop
// (the settings and cleaning pages' imports and exports).
const std::set<QString> kSkipped = {
    "closeButton",                  "minButton",
    "importcfgpushButton",          "importcfgpushButton_2",       "exportcfgpushButton",
    "exportcfgpushButton_2",        "pushButton_importNewPara",    "pushButton_ExportNewPara",
    "pushButtonImportParameters",   "pushButtonExportParameters",  "pushButtonImportSeq",
    "pushButtonExportSeq",
};

uint32_t Seed() {
  if (const char* s = std::getenv("LUMORA_STORM_SEED"); s && *s) return static_cast<uint32_t>(std::strtoul(s, nullptr, 0));
  return 20261215u;
}

int ClicksPerRound() {
  if (const char* s = std::getenv("LUMORA_STORM_CLICKS"); s && *s) return std::max(1, std::atoi(s));
  return 1 << 30;
}

// Thread ids with their names, and descriptors with what they point at.
std::map<std::string, std::string> Listing(const char* dir, bool threads) {
  std::map<std::string, std::string> out;
  QDir d(dir);
  for (const QString& e : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
    const std::string path = std::string(dir) + "/" + e.toStdString();
    std::string what;
    if (threads) {
      FILE* f = std::fopen((path + "/comm").c_str(), "r");
      char name[64] = {};
      if (f) {
        if (std::fgets(name, sizeof name, f)) what = name;
        std::fclose(f);
      }
      if (!what.empty() && what.back() == '\n') what.pop_back();
    } else {
      what = QFileInfo(QString::fromStdString(path)).symLinkTarget().toStdString();
      if (what.empty()) {
        char buf[256] = {};
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n > 0) what.assign(buf, static_cast<size_t>(n));
      }
    }
    out[e.toStdString()] = what;
  }
  return out;
}

// Entries present with the same target in two listings half a second apart.
// The log file is opened for each line, so it is never counted.
std::map<std::string, std::string> Steady(const char* dir, bool threads) {
  const auto first = Listing(dir, threads);
  QTest::qWait(500);
  std::map<std::string, std::string> out;
  for (const auto& [id, what] : Listing(dir, threads)) {
    const auto was = first.find(id);
    if (was == first.end() || was->second != what) continue;
    if (!threads && QString::fromStdString(what).endsWith("/Prnlog/lumora.log")) continue;
    out[id] = what;
  }
  return out;
}

// A socket's addresses from the kernel's TCP tables, for the message.
std::string SocketAddresses(const std::string& target) {
  const auto open = target.find("socket:[");
  if (open == std::string::npos) return "";
  const std::string inode = target.substr(open + 8, target.size() - open - 9);
  for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6", "/proc/self/net/udp"}) {
    QFile f(table);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QList<QByteArray> cols = line.simplified().split(' ');
      if (cols.size() > 9 && cols[9].toStdString() == inode)
        return " (" + std::string(table) + " " + cols[1].toStdString() + " -> " + cols[2].toStdString() + " state " +
               cols[3].toStdString() + ")";
    }
  }
  QFile unix("/proc/self/net/unix");
  if (unix.open(QIODevice::ReadOnly))
    for (const QByteArray& line : unix.readAll().split('\n')) {
      const QList<QByteArray> cols = line.simplified().split(' ');
      if (cols.size() > 6 && cols[6].toStdString() == inode)
        return " (unix " + (cols.size() > 7 ? cols[7].toStdString() : std::string("unnamed")) + ")";
    }
  return "";
}

std::string Added(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after) {
  std::string s;
  for (const auto& [id, what] : after)
    if (!before.count(id) || before.at(id) != what) s += id + "=" + what + SocketAddresses(what) + " ";
  return s;
}

// Closes what the harness's watcher does not: popup menus (the language
// button's, the list's, the tray icon's), and a modal window still up a tick
// after it was first seen (the watcher answers a window once, and a dialog
// made on the stack again comes back at the same address).
class StormCloser final {
 public:
  StormCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(10);
  }
  int popups = 0, modals = 0;

 private:
  void Tick() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ++popups;
      popup->close();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) {
      seen_ = nullptr;
      return;
    }
    if (modal != seen_) {
      seen_ = modal;
      return;
    }
    ++modals;
    seen_ = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
      box->accept();
    else if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  }

  QTimer timer_;
  QWidget* seen_ = nullptr;
};

// One storm action: a button's name, or a window opened directly.
struct Action {
  QString name;
  QPointer<QAbstractButton> button;
};

std::vector<Action> Actions(MainDlg& w) {
  std::vector<Action> out;
  for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) {
    if (!qobject_cast<QPushButton*>(b) && !qobject_cast<QToolButton*>(b)) continue;
    if (b->objectName().isEmpty() || kSkipped.count(b->objectName())) continue;
    out.push_back({b->objectName(), b});
  }
  // Windows the window opens whose buttons a job disables: the password
  // dialog of the settings button, the head choice of the cleaning buttons
  // (the main window's and the cleaning page's) and the manual window; and
  // the print list's and the tray icon's menus.
  out.push_back({"@password", nullptr});
  out.push_back({"@headchoice", nullptr});
  out.push_back({"@cleanheads", nullptr});
  out.push_back({"@manual", nullptr});
  out.push_back({"@listmenu", nullptr});
  out.push_back({"@traymenu", nullptr});
  return out;
}

TEST(EndToEnd, ClickStormWhileATwoCopyJobPrints) {
  const uint32_t seed = Seed();
  std::printf("[storm] seed %u (LUMORA_STORM_SEED replays it)\n", seed);
  std::mt19937 rng(seed);
  const int perRound = ClicksPerRound();

  connectenv::ConnectEnv env;
  env.Install();
  // A board that answers late must never look like one that does not.
  RestoreLinkDeadlinesForTests();
  // LUMORA_E2E_NET3 moves the board, so that several runs can go side by side.
  const std::string net3 = qEnvironmentVariable("LUMORA_E2E_NET3", "127.62.1").toStdString();
  auto board = e2e::StartBoard(env, net3);
  ASSERT_TRUE(board) << "no board at " << net3;
  board->SetSetting(e2e::PrintingBoardSetting());
  // Two entries of the same job: the first prints quietly, the second under
  // the storm.
  const std::string job = e2e::JobFile(100, 1200, 400, 4, 0xF);
  testenv::WriteFile("quiet.prn", job);
  testenv::WriteFile("storm.prn", job);

  e2e::Session session;
  std::vector<std::vector<simboard::ReceivedSwath>> jobs;
  std::map<std::string, std::string> threadsBefore, fdsBefore, threadsAfter, fdsAfter;
  int rounds = 0, clicks = 0, opened = 0;
  bool printedThroughout = false;
  std::set<QString> clickedNames;
  const int code = e2e::RunProgram(session, [&](QApplication&, MainDlg& w, e2e::Session& s) {
    ASSERT_TRUE(e2e::Connect(w));
    e2e::AddFilesByMenu(s, w, {"quiet.prn", "storm.prn"});
    auto entries = e2e::Entries(w);
    ASSERT_EQ(entries.size(), 2u);
    for (PrintTaskItem* e : entries) e2e::Child<QSpinBox>(e, "VCountSpinBox")->setValue(2);
    ASSERT_EQ(entries[0]->getVCount(), 2);

    // The quiet print of the first entry: the swaths the job must send.
    e2e::ClickRow(w, 0);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 1; }));
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 0 && w.m_printTask->isFinished(); }));
    QTest::qWait(300);
    threadsBefore = Steady("/proc/self/task", true);
    fdsBefore = Steady("/proc/self/fd", false);

    // The second entry, the same job, every swath answered late, under the
    // storm.
    // The board's lateness follows the storm: whenever the job runs ahead of
    // the rounds done, every swath's answer waits longer (well inside the
    // link's reply wait), so the job outlasts the storm on any machine.
    const size_t quietSwaths = board->CountFrames(NET_CMD_SWATH_CREATE);
    int lateMs = 40;
    board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(lateMs)), -1);
    // The operator starts it from the settings page, opened with the
    // password, so the storm meets that page's buttons too.
    e2e::ClickRow(w, 1);
    s.onModal = [](QWidget* modal) {
      auto* edit = modal->findChild<QLineEdit*>("passwordEdit");
      auto* ok = modal->findChild<QPushButton*>("OKButton");
      if (!edit || !ok) return false;
      edit->setText("82049");
      QTimer::singleShot(0, ok, [ok] { QTest::mouseClick(ok, Qt::LeftButton); });
      return true;
    };
    e2e::Click(e2e::Child<QPushButton>(&w, "setbtn"));
    s.onModal = nullptr;
    ASSERT_EQ(e2e::Child<QStackedWidget>(&w, "stackedWidget")->currentIndex(), 2);
    e2e::Click(e2e::Child<QPushButton>(&w, "startprintbtn"));
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 1; }));

    StormCloser closer;
    const std::vector<Action> actions = Actions(w);
    std::printf("[storm] %zu actions per round\n", actions.size());
    std::vector<size_t> order(actions.size());
    for (rounds = 0; rounds < 200; ++rounds) {
      // Stormed so far: the job must not pass three quarters of the rounds'
      // share.
      const size_t sent = board->CountFrames(NET_CMD_SWATH_CREATE) - quietSwaths;
      if (sent * 200 * 4 > quietSwaths * static_cast<size_t>(rounds + 1) * 3 && lateMs < 1000) {
        lateMs = lateMs * 3 / 2;
        board->Script({NET_CMD_SWATH_CREATE}, simboard::Reply::Late(std::chrono::milliseconds(lateMs)), -1);
      }
      if (g_isPrinting.load() != 1) break;
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), rng);
      int done = 0;
      for (size_t i : order) {
        if (done >= perRound) break;
        const Action& a = actions[i];
        // The first half of the storm stays on the page the job started on.
        if (rounds < 100 && a.name == "printtingBtn") continue;
        // The operator's boxes get OK or Cancel at random.
        s.boxAnswer = static_cast<int>(rng() & 1);
        if (a.name == "@password") {
          AskPassword();
          ++opened;
        } else if (a.name == "@headchoice") {
          ChooseHeadDlg dialog;
          dialog.exec();
          ++opened;
        } else if (a.name == "@cleanheads") {
          int32_t mask = 0;
          ChooseCleanHeads(nullptr, 2, &mask);
          ++opened;
        } else if (a.name == "@manual") {
          w.m_manualDlg->show();
          ++opened;
        } else if (a.name == "@listmenu" || a.name == "@traymenu") {
          QMenu* menu = a.name == "@listmenu" ? w.m_listMenu : w.m_trayMenu;
          if (menu) {
            menu->popup(w.mapToGlobal(QPoint(40, 40)));
            ++opened;
          }
        } else {
          QAbstractButton* b = a.button;
          if (!b || !b->isVisible() || !b->isEnabled()) continue;
          QTest::mouseClick(b, Qt::LeftButton);
          clickedNames.insert(a.name);
          ++clicks;
        }
        ++done;
        QCoreApplication::processEvents();
      }
      // A window left open by a button (the manual window) closes again.
      for (QWidget* top : QApplication::topLevelWidgets())
        if (top != &w && top->isVisible() && !top->isModal() && !qobject_cast<QMenu*>(top)) top->close();
      QTest::qWait(5);
      if (rounds % 20 == 19) {
        std::printf("[storm] round %d: %d clicks, %zu of %zu swaths sent, answers %d ms late\n", rounds + 1,
                    clicks, board->CountFrames(NET_CMD_SWATH_CREATE) - quietSwaths, quietSwaths, lateMs);
        std::fflush(stdout);
      }
    }
    printedThroughout = g_isPrinting.load() == 1;
    for (const auto& n : clickedNames) std::printf("[storm] clicked %s\n", n.toUtf8().constData());
    std::printf("[storm] swath answers %d ms late at the end\n", lateMs);
    // The rest of the job at the board's usual pace.
    board->ClearScripts();
    ASSERT_TRUE(e2e::WaitFor([&] { return g_isPrinting.load() == 0 && w.m_printTask->isFinished(); }));
    QTest::qWait(300);
    // What stays: present in two listings half a second apart (a log line
    // or a status refresh holds a descriptor or a worker for a moment). A
    // board action clicked late in the storm may still be finishing its
    // exchange on a loaded machine: its worker gets a generous while to end
    // before what is left counts as left behind.
    const auto settleStart = std::chrono::steady_clock::now();
    do {
      threadsAfter = Steady("/proc/self/task", true);
      if (Added(threadsBefore, threadsAfter).empty()) break;
    } while (std::chrono::steady_clock::now() - settleStart < std::chrono::seconds(30));
    std::printf("[storm] workers settled %lld ms after the job\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - settleStart)
                                           .count()));
    fdsAfter = Steady("/proc/self/fd", false);
    std::printf("[storm] %d rounds, %d clicks on %zu buttons, %d windows opened directly, %d popups and %d "
                "modal windows closed by the storm\n",
                rounds, clicks, clickedNames.size(), opened, closer.popups, closer.modals);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(rounds, 200);
  EXPECT_TRUE(printedThroughout) << "the job ended before the storm did";
  std::printf("[storm] worst GUI-thread wait %lld ms; %d program boxes, %d engine boxes, %d modal windows\n",
              static_cast<long long>(session.gaps.WorstMs()), static_cast<int>(session.boxes.size()),
              static_cast<int>(session.engineBoxes.size()), static_cast<int>(session.modals.size()));

  // Every swath of the stormed job once and in order: the quiet print's.
  jobs = e2e::SwathsPerJob(*board);
  ASSERT_EQ(jobs.size(), 2u);
  std::printf("[storm] quiet job %zu swaths, stormed job %zu swaths\n", jobs[0].size(), jobs[1].size());
  ASSERT_GT(jobs[0].size(), 2u);
  ASSERT_EQ(jobs[1].size(), jobs[0].size());
  for (size_t i = 0; i < jobs[0].size(); ++i) {
    const auto &q = jobs[0][i], &t = jobs[1][i];
    EXPECT_EQ(t.head.number, q.head.number) << "swath " << i;
    EXPECT_EQ(t.head.start, q.head.start) << "swath " << i;
    EXPECT_EQ(t.head.end, q.head.end) << "swath " << i;
    EXPECT_EQ(t.head.step, q.head.step) << "swath " << i;
    EXPECT_EQ(t.unpacked, q.unpacked) << "swath " << i;
  }
  EXPECT_EQ(board->CountCommandsIgnoringResends(NET_CMD_PRINT_END), 2u);

  // Nothing left behind by the storm. The simulated board keeps its side of
  // every connection until it stops: a descriptor that its stop closes was
  // the board's, not the program's.
  board->Stop();
  const auto fdsNow = Listing("/proc/self/fd", false);
  std::map<std::string, std::string> programFds;
  for (const auto& [fd, what] : fdsAfter) {
    const auto now = fdsNow.find(fd);
    if (fdsBefore.count(fd) || (now != fdsNow.end() && now->second == what)) programFds[fd] = what;
  }
  EXPECT_EQ(Added(threadsBefore, threadsAfter), "") << "threads started by the storm still run";
  EXPECT_EQ(Added(fdsBefore, programFds), "") << "descriptors opened by the storm still open";
  std::printf("[storm] threads %zu -> %zu, descriptors %zu -> %zu (%zu of them the board's)\n", threadsBefore.size(),
              threadsAfter.size(), fdsBefore.size(), fdsAfter.size(), fdsAfter.size() - programFds.size());
  env.Restore();
}

}  // namespace
