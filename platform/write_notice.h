// Writes the operator has to hear of when they fail (the settings file, the
// print list, the print history, a pushed job's stream file). The first
// failure of each file in a run goes to the presenter the window installs;
// later failures of that file only reach the log, as every failure does.
#pragma once
#include <functional>
#include <string>

namespace platform {

// Tells the operator `text` (already in the operator's language) unless a
// failure of `file` was told before in this run; true when this call told
// it. Any thread: a worker never waits for the operator; on the window's
// own thread the presenter may show its box before returning.
bool TellWriteFailure(const std::string& file, const std::string& text);

// The window's presenter; empty (headless) writes the text to standard
// error.
using WriteNoticeFn = std::function<void(const std::string& text)>;
void SetWriteNoticePresenter(WriteNoticeFn presenter);

// The file as a notice names it: a relative path taken in the working
// folder, "." segments dropped.
std::string AbsoluteFilePath(const std::string& file);

}  // namespace platform
