// The one way the window calls the board (command jobs, keypad commands,
// second-channel requests, board messages, printer search): the call runs
// on a worker thread while the GUI thread waits in a local event loop. The
// windows keep painting and the engine's message boxes can be answered,
// but input to the windows is dropped until the call returns (except where
// the window lets the operator leave), and the wait cursor shows over them.
// A second action while one runs is refused.
#pragma once
#include <functional>

class QWidget;

// What RunBoardAction returns when it did not run the call (another action
// is still running, or the window has abandoned the board because it
// closes), and for an action abandoned while it ran: the caller does
// nothing more.
constexpr int kBoardActionRefused = -1000;

// GUI thread only. Returns the call's result. `name` goes into the log.
// When a command job of the action fails because none of the board's
// replies could be read, the operator is told so, once per action.
int RunBoardAction(const char* name, const std::function<int()>& call);

// True while an action runs (the status tick leaves the controls alone).
bool BoardActionRunning();

// While one lives, the actions run meanwhile tell of unreadable replies at
// most once between them: a handler that runs several actions (the
// connect) tells the operator once. GUI thread only.
class BoardActionGroup final {
 public:
  BoardActionGroup();
  ~BoardActionGroup();
  BoardActionGroup(const BoardActionGroup&) = delete;
  BoardActionGroup& operator=(const BoardActionGroup&) = delete;

 private:
  BoardActionGroup* outer_;
  bool told_ = false;
  friend int RunBoardAction(const char* name, const std::function<int()>& call);
};

// The window closes while an action runs: the action's command job ends at
// its next poll, the action returns kBoardActionRefused, and no later
// action (nor command job) starts. GUI thread only.
void AbandonBoardActions();
bool BoardActionsAbandoned();
// True when an action's `result` is the refusal of one the operator left
// (the window closes): its caller tells nothing of it, no failure box.
bool LeftBoardAction(int result);
// Tests only: actions and command jobs run again.
void AllowBoardActionsForTests();

// While an action runs, input still reaches `widget` and what it holds
// (the main window's close button, the tray's menu): the operator can
// always leave.
void KeepUsableDuringBoardActions(QWidget* widget);
// While an action runs, close requests still reach `window`, whose close
// handling decides; other windows refuse them until the action ends.
void KeepClosableDuringBoardActions(QWidget* window);
