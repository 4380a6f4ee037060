// Runs the real program in the test process: LumoraMain with the program's
// own main window and start-up hooks, in a real X server, the operator's
// part played by a scenario on the GUI thread. Modal windows the program
// opens (the engine's boxes, the password dialog, the file dialog) are
// answered by a watcher on the GUI thread; the program's own message boxes
// are answered and recorded through the message box's test hook.
//
// A timer on the GUI thread measures the longest wait between its ticks
// while the scenario runs: the window must stay responsive whatever the
// board and the workers do.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/setup_record.h"
#include "tests/ui/mainwindow/connect_env.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_swath.h"
#include "tests/support/test_env.h"

class MainDlg;
class PrintTaskItem;

namespace e2e {

constexpr int kBoundMs = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());

// The longest gap between two ticks of a 10 ms timer on the GUI thread.
class GapMeter final {
 public:
  GapMeter();
  void Start();
  void Stop();
  qint64 WorstMs() const { return worst_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 worst_ = 0;
};

struct Session {
  // The answer the program's message boxes get (1 OK, 0 Cancel) and what
  // they said, in order.
  int boxAnswer = 1;
  QStringList boxes;
  // The engine's boxes (shown by the program's presenter), answered OK.
  QStringList engineBoxes;
  // Every modal window the watcher met, by object name or class name.
  QStringList modals;
  // Answers a modal window other than an engine box; returns false to let
  // the watcher close it (reject).
  std::function<bool(QWidget* modal)> onModal;
  // Called for each program message box before it is answered.
  std::function<void(const QString& text)> onBox;
  bool languageAsked = false;
  // Called once the working folder holds the settings file start-up reads,
  // right before the program starts.
  std::function<void()> beforeStart;
  GapMeter gaps;
};

using Scenario = std::function<void(QApplication& app, MainDlg& window, Session& session)>;

// Starts the program (language dialog answered with English when it comes
// up), runs the scenario once the main window is shown, then closes the
// window with its close button, ends the event loop and lets start-up shut
// down as the program does. Returns the program's exit code.
int RunProgram(Session& session, const Scenario& scenario);

// The scenario's waits: they keep the event loop running.
inline bool WaitFor(const std::function<bool()>& pred, int ms = kBoundMs) { return QTest::qWaitFor(pred, ms); }

template <typename T>
T* Child(const QObject* root, const char* name) {
  T* w = root->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// Clicks a button with the mouse as the operator would (nothing happens
// when it is disabled or hidden).
void Click(QWidget* button);

// The worst GUI wait of the run: written out, and held under 200 ms where
// the machine allows it (a sanitized build gets a generous bound; a machine
// loaded beyond its cores only logs it).
void CheckWorstGap(const Session& session, const char* what);

// A native job file: the 48-byte header written from its layout, then
// `lines` lines of `colors` planes of `bpl` bytes; planes whose bit is set
// in `inked` hold the pattern (r * 7 + p * 3 + k) & 0xFF, the others are
// blank.
std::string JobFile(uint32_t bpl, uint32_t lines, uint32_t width, uint16_t colors, uint32_t inked);

// The record a board of two print heads answers GET_PARA with: firmware
// that reports white support, carriage parameters stored, its versions.
UISetupPara PrintingBoardSetting();

// Waits (up to the liveness bound) until port 4000 of `address` can be
// listened on: another checkout running these same cases holds it while
// its case runs, longer than the board's own start waits.
bool WaitForBoardAddress(const std::string& address);

// The case's board at `net3`.25 with the connect's surroundings of `env`
// pointing at it, once the address is free; null (the failure recorded)
// when it cannot listen, so the case stops instead of waiting for a board
// that is not there.
std::unique_ptr<simboard::SimBoard> StartBoard(connectenv::ConnectEnv& env, const std::string& net3);

// A left click at a position of the screen, made by the X server as if the
// mouse did it (it reaches whatever window the server shows there), then
// the event loop runs until the server has handled it. False when the X
// server's test extension cannot be used.
bool ScreenClick(const QPoint& global);

// The connect button, as the operator presses it; true once connected.
bool Connect(MainDlg& window);

// Adds files (names in the working folder) through the print list's
// context-menu entry and its file dialog, as the operator does.
void AddFilesByMenu(Session& session, MainDlg& window, const QStringList& names);

// The print list's entries, in list order.
std::vector<PrintTaskItem*> Entries(MainDlg& window);
// The state text an entry shows.
QString StateText(PrintTaskItem* entry);
// Clicks a list row (selects it) as the operator does.
void ClickRow(MainDlg& window, int row);

// The swaths the board received, one list per job (per link connection
// that carried swaths), in order.
std::vector<std::vector<simboard::ReceivedSwath>> SwathsPerJob(const simboard::SimBoard& board);
// Dots per channel bit over a job's swaths.
std::array<uint64_t, 16> DotsPerChannel(const std::vector<simboard::ReceivedSwath>& job);

// Dots of one plane in such a file (any non-zero two-bit value is a dot).
uint64_t InputDots(const std::string& file, uint32_t bpl, uint32_t lines, uint32_t width, uint16_t colors,
                   uint32_t plane);

// Rows of ./PRINTHISTRY.db (or another history file) read through a
// connection of its own.
std::vector<QStringList> HistoryRows(const QString& file = "PRINTHISTRY.db");

}  // namespace e2e
