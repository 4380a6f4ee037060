// The one way the window calls the board (command jobs, keypad commands,
// second-channel requests, board messages, printer search): the call runs
// on a worker thread while the GUI thread waits in a local event loop. The
// windows keep painting and the engine's message boxes can be answered,
// but input to the windows is dropped until the call returns, and the
// wait cursor shows over them. A second action while one runs is refused.
#pragma once
#include <functional>

// What RunBoardAction returns when another action is still running.
constexpr int kBoardActionRefused = -1000;

// GUI thread only. Returns the call's result. `name` goes into the log.
int RunBoardAction(const char* name, const std::function<int()>& call);

// True while an action runs (the status tick leaves the controls alone).
bool BoardActionRunning();
