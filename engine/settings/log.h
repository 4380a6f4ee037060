// The program-wide log: one small printf-like formatter, one file
// (c:\Prnlog\lumora.log), every line echoed to standard output.
//
// The log keeps within a bound: a line that would take lumora.log past
// kLogMaxBytes first moves it to lumora.log.1 (replacing the one there) and
// starts a new lumora.log, so a run's log is at most those two files.
//
// Conversions: %c %C (one character), %d %D (signed decimal), %x %X
// (unsigned hexadecimal), %s (text); '%' before anything else appends that
// character ("%%" gives '%', "%5d" gives "5d"). No flags, widths or length
// modifiers. A line keeps at most 511 characters; the rest is dropped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

// One value behind a conversion. Integers keep their low 32 bits; texts are
// NUL-terminated. Floating point has no conversion, so it does not compile.
struct LogArg {
  enum class Kind { Integer, Text };
  Kind kind = Kind::Integer;
  uint32_t value = 0;
  const char* text = nullptr;

  template <typename T, typename = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>>>
  LogArg(T v) : value(static_cast<uint32_t>(static_cast<uint64_t>(v))) {}  // NOLINT
  LogArg(const char* s) : kind(Kind::Text), text(s) {}                     // NOLINT
  LogArg(char* s) : kind(Kind::Text), text(s) {}                           // NOLINT
  LogArg(const unsigned char* s)                                           // NOLINT
      : kind(Kind::Text), text(reinterpret_cast<const char*>(s)) {}
  LogArg(const std::string& s) : kind(Kind::Text), text(s.c_str()) {}      // NOLINT
  LogArg(double) = delete;
  LogArg(float) = delete;
};

constexpr size_t kLogLineMax = 511;
constexpr uint64_t kLogMaxBytes = uint64_t{64} << 20;  // 64 MiB a file
constexpr uint32_t kLogFoldIntervalMs = 10000;         // see LogPrintfFolded

// Formats into `line` (at least kLogLineMax + 1 bytes) and returns the
// length up to the first NUL.
size_t LogFormat(char* line, const char* format, const LogArg* args, size_t count);

// Writes one formatted line (see LogPrintf).
int LogWrite(const char* format, const LogArg* args, size_t count);

void InitLog();

// Formats the line, writes it to the log file (which is closed and reopened
// after the line, so it is on disk before the call returns) under the
// "LogWR" lock, then echoes it to standard output. Returns what standard
// output reports for the echo. Before InitLog, or when the file could not be
// opened, only the echo happens.
template <typename... Args>
int LogPrintf(const char* format, const Args&... args) {
  const LogArg list[sizeof...(Args) + 1] = {LogArg(args)..., LogArg(0)};
  return LogWrite(format, list, sizeof...(Args));
}

// For lines that a peer on the network can cause at will (refused
// connections of the print-data port): the first line of a text is
// written as LogPrintf writes it; the same text again within
// kLogFoldIntervalMs of it is only counted, and once that interval has
// ended one line "<text> (repeated N more times within 10 s)" follows, at
// the next line logged or LogFlushFolded. The next same text after that
// is written again and starts a new interval. Returns the echo's count, 0
// for a line that was counted.
template <typename... Args>
int LogPrintfFolded(const char* format, const Args&... args) {
  const LogArg list[sizeof...(Args) + 1] = {LogArg(args)..., LogArg(0)};
  return LogWriteFolded(format, list, sizeof...(Args));
}
int LogWriteFolded(const char* format, const LogArg* args, size_t count);

// Writes the counts of the folds whose interval has ended (of every fold
// with `all`). Without an ended interval it takes no lock, so a loop that
// folds lines calls it at each turn.
void LogFlushFolded(bool all = false);

// Writes the pending fold counts and closes the stream.
int CloseLog();

// The link layer's and the USB transport's trace texts end here unwritten.
template <typename... Args>
void LogErrorHook(const char*, const Args&...) {}
template <typename... Args>
void UsbLogHook(const char*, const Args&...) {}

// Decimal text of v into out (12 bytes suffice); returns out, the text.
char* IntToText(char* out, int32_t v);

// Many lines under one hold of the lock and one reopen of the file, for
// dumps that would otherwise cost a reopen per line.
class LogBatch final {
 public:
  LogBatch();
  ~LogBatch();
  LogBatch(const LogBatch&) = delete;
  LogBatch& operator=(const LogBatch&) = delete;

  template <typename... Args>
  void Printf(const char* format, const Args&... args) {
    const LogArg list[sizeof...(Args) + 1] = {LogArg(args)..., LogArg(0)};
    Write(format, list, sizeof...(Args));
  }

 private:
  void Write(const char* format, const LogArg* args, size_t count);
};

// The log file's path on this system (for tests and the settings files),
// and the path its older part is moved to.
std::string LogFilePath();
std::string OldLogFilePath();

// Tests only: a smaller size bound and fold interval (0 restores the
// standard one).
void SetLogLimitsForTests(uint64_t maxBytes, uint32_t foldIntervalMs);
