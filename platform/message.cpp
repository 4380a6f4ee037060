#include "platform/message.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_mutex;
MessageFn g_presenter;
MessageFn g_hook;
MessageFn g_logSink;
TextLookup g_lookup;
}  // namespace

void ShowMessage(const std::string& text, const std::string& caption) {
  MessageFn target;
  MessageFn sink;
  {
    std::lock_guard<std::mutex> guard(g_mutex);
    target = g_hook ? g_hook : g_presenter;
    sink = g_logSink;
  }
  if (target) {
    target(text, caption);
    return;
  }
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  if (sink) sink(text, caption);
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
