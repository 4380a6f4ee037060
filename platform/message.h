// The engine's modal message box. With a GUI the program installs a
// presenter that shows the box on the GUI thread and returns once the
// operator has pressed OK; headless the text goes to standard error and to
// the log. Tests install a hook that records every call instead.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>

namespace platform {

using MessageFn = std::function<void(const std::string& text, const std::string& caption)>;

void ShowMessage(const std::string& text, const std::string& caption);

// The form for a thread that must never wait for the operator (a job pushed
// over the network, which any host may send): the box is handed to a
// thread of the notifier's own and the call returns at once. One such box
// at a time: messages that come while it is open are counted, and when it
// closes one box shows the latest of them with `countLine` below it ("%1"
// the number that came meanwhile). Headless, the text goes to standard
// error and the log at once, as ShowMessage does.
void ShowMessageNoWait(const std::string& text, const std::string& caption, const std::string& countLine);

// While one lives, ShowMessage on its thread takes the non-blocking form
// with that count line.
class MessagesDoNotWait final {
 public:
  explicit MessagesDoNotWait(std::string countLine);
  ~MessagesDoNotWait();
  MessagesDoNotWait(const MessagesDoNotWait&) = delete;
  MessagesDoNotWait& operator=(const MessagesDoNotWait&) = delete;

 private:
  std::string countLine_;
  const std::string* outer_;
};

// True while no box of the non-blocking form is open or waiting (tests).
bool NoWaitMessagesIdle();

// The desktop program's presenter (may be empty to remove it).
void SetMessagePresenter(MessageFn presenter);
// Tests: takes precedence over the presenter while set.
void SetMessageHook(MessageFn hook);
// Where headless messages are logged besides standard error; the engine log
// installs itself here.
void SetMessageLogSink(MessageFn sink);
// Writes one line to that sink (when one is installed) and shows nothing;
// false when no sink took it.
bool WriteToMessageLog(const std::string& text, const std::string& caption);

// The texts the engine shows the operator, in the language the operator
// chose. The engine writes them in Chinese; the desktop program installs
// a lookup at start-up that returns the translation of the language in
// force (empty to remove it). Without a lookup the Chinese text stands.
using TextLookup = std::function<std::string(const char* source)>;
void SetTextLookup(TextLookup lookup);
// The looked-up text with %1 .. %9 replaced by `args` in order (a number
// without an argument stays as it is).
std::string LocalText(const char* source, std::initializer_list<std::string> args = {});

}  // namespace platform
