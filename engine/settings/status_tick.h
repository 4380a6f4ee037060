// The status tick: a worker thread that posts window message 1225 to the
// main window ("Lumora") every 800 ms while StatusTickState is 1 and the
// main window shows no error box. State 2 holds the ticks, state 0 ends the
// thread at its next tick.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

constexpr uint32_t WM_PRINTER_STATUS = 1225;
constexpr const char* kMainWindowTitle = "Lumora";

// 0 stop, 1 run, 2 hold. 0 at start.
extern std::atomic<uint8_t> StatusTickState;
// The state byte, for the main window's connect handler.
uint8_t GetStatusTickState();
// The main window's status words (owned by the print-data server): element 2
// is 1 while a pushed job prints, element 4 is 1 while the main window shows
// an error box.
extern std::atomic<int32_t> UiStatusFlags[6];

// The carriage keep-move task's requests: carriage 1 left / 2 right,
// second axis 1 first / 2 second direction, stop non-zero ends the task.
extern std::atomic<int32_t> gKeepMoveCarRequest;
extern std::atomic<int32_t> gKeepMoveAuxRequest;
extern std::atomic<int32_t> gKeepMoveStopRequest;

struct StatusTickTiming {
  std::chrono::milliseconds tickPeriod{800};
  std::chrono::milliseconds keepMovePeriod{400};
};
const StatusTickTiming& StatusTickTimes();
// Tests only: durations multiplied by `factor`; 1.0 restores.
void ScaleStatusTickTimingForTests(double factor);

// The thread body (argument ignored); returns 0 when the state is found 0.
unsigned StatusTickThread(void* unused);

// The connect handler's start: when the state is 0, joins a thread that has
// been told to stop, starts a new one and sets the state to 1. Returns 1 when
// a thread was started, 0 when one is already running.
int StartStatusTickThread();
// Sets the state to 0, wakes the thread and joins it (at process end, or in
// tests): no thread is left running afterwards.
void StopStatusTickThread();
// True from StartStatusTickThread until the thread finds state 0.
bool StatusTickThreadRunning();

// The carriage keep-move task (nothing starts it): sends the requested moves
// over the second channel every 400 ms until the stop request. Returns 1.
int KeepMoveTask_HWND(void* a, void* b, void* c, void* d);
