// The log in tests: its limits made small, and read as a person would (how
// often a text was logged, counting the repeats a folded line stands for).
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/settings/log.h"
#include "tests/support/test_env.h"

namespace testenv {

// A smaller log bound and fold interval for one test (0 keeps the standard
// one); the standard ones come back at the end of the scope.
class LogLimits final {
 public:
  LogLimits(uint64_t maxBytes, uint32_t foldIntervalMs) { SetLogLimitsForTests(maxBytes, foldIntervalMs); }
  ~LogLimits() { SetLogLimitsForTests(0, 0); }
  LogLimits(const LogLimits&) = delete;
  LogLimits& operator=(const LogLimits&) = delete;
};

struct LoggedCount {
  size_t lines = 0;    // lines of the file that hold the text
  uint64_t times = 0;  // times it was logged: 1 a line, N for a line "... (repeated N more times ...)"
};

inline LoggedCount CountLogged(const std::string& log, const std::string& text) {
  static const std::string kRepeated = " (repeated ";
  LoggedCount count;
  size_t start = 0;
  while (start < log.size()) {
    size_t end = log.find('\n', start);
    if (end == std::string::npos) end = log.size();
    const std::string line = log.substr(start, end - start);
    if (line.find(text) != std::string::npos) {
      ++count.lines;
      const size_t at = line.rfind(kRepeated);
      count.times += at == std::string::npos ? 1 : std::strtoull(line.c_str() + at + kRepeated.size(), nullptr, 10);
    }
    start = end + 1;
  }
  return count;
}

// How many command jobs' waits the log says ended because the command jobs
// were abandoned: the line such a wait writes, and no other end writes.
inline size_t LoggedAbandonedCommandJobs() {
  const std::string log = ReadFile(LogFilePath());
  size_t count = 0;
  for (size_t at = log.find("Kq_ExcuseCommand "); at != std::string::npos;
       at = log.find("Kq_ExcuseCommand ", at + 1)) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.size() > 10 && line.compare(line.size() - 10, 10, " abandoned") == 0) ++count;
  }
  return count;
}

}  // namespace testenv
