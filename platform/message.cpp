#include "platform/message.h"

#include <cstdio>
#include <mutex>
#include <thread>

namespace platform {
namespace {
std::mutex g_mutex;
MessageFn g_presenter;
MessageFn g_hook;
MessageFn g_logSink;
TextLookup g_lookup;

// The count line of the calling thread's MessagesDoNotWait, if one lives.
thread_local const std::string* t_countLine = nullptr;

// The box of the non-blocking form. Never destroyed: its thread may still
// wait on a box while the process ends.
struct Notifier {
  std::mutex mutex;
  bool showing = false;    // a box is open, or its thread is about to open it
  unsigned waiting = 0;    // messages that came while it was open
  std::string text;        // the latest of them
  std::string caption;
  std::string countLine;
};
Notifier& TheNotifier() {
  static Notifier* notifier = new Notifier;
  return *notifier;
}

// Where a message goes now: the hook, else the presenter; empty headless.
MessageFn Target(MessageFn* sink) {
  std::lock_guard<std::mutex> guard(g_mutex);
  if (sink) *sink = g_logSink;
  return g_hook ? g_hook : g_presenter;
}

void WriteHeadless(const std::string& text, const std::string& caption, const MessageFn& sink) {
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  if (sink) sink(text, caption);
}

// The blocking road, whatever the calling thread's scope says.
void ShowAndWait(const std::string& text, const std::string& caption) {
  MessageFn sink;
  const MessageFn target = Target(&sink);
  if (target) {
    target(text, caption);
    return;
  }
  WriteHeadless(text, caption, sink);
}

std::string WithCount(const std::string& text, const std::string& countLine, unsigned count) {
  if (countLine.empty()) return text;
  std::string line = countLine;
  const size_t at = line.find("%1");
  if (at != std::string::npos) line.replace(at, 2, std::to_string(count));
  return text + "\n\n" + line;
}

// Shows the box, and after it one box for whatever came while it was open,
// until nothing more came.
void NotifierLoop(std::string text, std::string caption) {
  Notifier& n = TheNotifier();
  for (;;) {
    ShowAndWait(text, caption);
    std::lock_guard<std::mutex> guard(n.mutex);
    if (n.waiting == 0) {
      n.showing = false;
      return;
    }
    text = WithCount(n.text, n.countLine, n.waiting);
    caption = n.caption;
    n.waiting = 0;
  }
}
}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) {
  if (t_countLine) {
    ShowMessageNoWait(text, caption, *t_countLine);
    return;
  }
  ShowAndWait(text, caption);
}

void ShowMessageNoWait(const std::string& text, const std::string& caption, const std::string& countLine) {
  MessageFn sink;
  if (!Target(&sink)) {
    WriteHeadless(text, caption, sink);  // nothing waits headless
    return;
  }
  Notifier& n = TheNotifier();
  {
    std::lock_guard<std::mutex> guard(n.mutex);
    if (n.showing) {
      ++n.waiting;
      n.text = text;
      n.caption = caption;
      n.countLine = countLine;
      return;
    }
    n.showing = true;
  }
  try {
    std::thread(NotifierLoop, text, caption).detach();
  } catch (...) {
    {
      std::lock_guard<std::mutex> guard(n.mutex);
      n.showing = false;
    }
    WriteHeadless(text, caption, sink);
  }
}

MessagesDoNotWait::MessagesDoNotWait(std::string countLine)
    : countLine_(std::move(countLine)), outer_(t_countLine) {
  t_countLine = &countLine_;
}

MessagesDoNotWait::~MessagesDoNotWait() { t_countLine = outer_; }

bool NoWaitMessagesIdle() {
  Notifier& n = TheNotifier();
  std::lock_guard<std::mutex> guard(n.mutex);
  return !n.showing;
}

void SetMessagePresenter(MessageFn presenter) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_presenter = std::move(presenter);
}

void SetMessageHook(MessageFn hook) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_hook = std::move(hook);
}

void SetMessageLogSink(MessageFn sink) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_logSink = std::move(sink);
}

bool WriteToMessageLog(const std::string& text, const std::string& caption) {
  MessageFn sink;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    sink = g_logSink;
  }
  if (!sink) return false;
  sink(text, caption);
  return true;
}

void SetTextLookup(TextLookup lookup) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_lookup = std::move(lookup);
}

std::string LocalText(const char* source, std::initializer_list<std::string> args) {
  TextLookup lookup;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    lookup = g_lookup;
  }
  const std::string text = lookup ? lookup(source) : std::string(source ? source : "");
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const size_t n = static_cast<size_t>(text[i + 1] - '1');
      if (n < args.size()) {
        out += *(args.begin() + n);
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace platform
