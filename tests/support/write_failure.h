// Makes the program's checked write fail for the files whose path ends
// with `ending` while the object lives (or until Clear()), as a full or
// failing disk would: by default the temporary file cannot even be made.
#pragma once
#include <cerrno>
#include <cstddef>
#include <string>

#include "platform/checked_write.h"

namespace testenv {

class WriteFailure final {
 public:
  using Step = platform::WriteFaultForTests::Step;
  explicit WriteFailure(std::string ending, Step step = Step::Open, int error = EACCES, size_t afterBytes = 0) {
    platform::SetWriteFaultForTests({step, afterBytes, error, std::move(ending)});
  }
  ~WriteFailure() { Clear(); }
  WriteFailure(const WriteFailure&) = delete;
  WriteFailure& operator=(const WriteFailure&) = delete;
  void Clear() { platform::ClearWriteFaultForTests(); }
};

}  // namespace testenv
