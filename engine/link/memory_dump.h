// A mainboard memory dump: reads a range of board memory with keypad
// command 57, 512 words at a time, and writes it to c:\Prnlog\debugdata.h
// as a C array.
#pragma once
#include <chrono>
#include <cstdint>

constexpr const char* kMemoryDumpPath = "c:\\Prnlog\\debugdata.h";
constexpr uint8_t kMemoryDumpCommand = 57;
constexpr uint32_t kMemoryDumpPieceWords = 512;

struct MemoryDumpTiming {
  std::chrono::milliseconds afterDrain{10};
  std::chrono::milliseconds beforeFirst{500};   // file created, before the first command
  std::chrono::milliseconds afterCommand{5};    // each command 57, before its receive
};
const MemoryDumpTiming& MemoryDumpTimes();
// Tests only: durations multiplied by `factor`; 1.0 restores.
void ScaleMemoryDumpTimingForTests(double factor);

// "0x" and the four lowercase hexadecimal digits of `value`, NUL-terminated.
void FormatHexWord(uint16_t value, char out[7]);
// 1 when every receive succeeded, else 0 (also for a start outside the
// 24-bit address space, an empty range, no link or no file).
int StartRecvMainBoardData(uint32_t start, uint32_t count);
