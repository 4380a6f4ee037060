// The main window's print-progress poll values, shared with the print
// thread: the percent shown, the request to end the poll, and the mark the
// poll leaves when it has ended (cleared by the print task at its start).
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> m_exitflag;
extern std::atomic<int32_t> m_CurPrintProgressval;
extern std::atomic<uint8_t> m_PrintEnd;
