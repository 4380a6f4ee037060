#include "engine/settings/log.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/file_attr.h"
#include "platform/message.h"
#include "platform/named_lock.h"
#include "platform/paths.h"

namespace {

constexpr const char kLogFolder[] = "c:\\Prnlog";
constexpr const char kLogFile[] = "c:\\Prnlog\\lumora.log";

// Guards the stream and the cross-process lock object: lines of this
// process's threads never interleave and the stream is never used while it
// is being replaced.
std::mutex g_mutex;
std::unique_ptr<platform::NamedLock> g_namedLock;
FILE* g_stream = nullptr;
std::string g_path;

// Writes the line and replaces the stream, as every line does; the caller
// holds g_mutex and the named lock.
void WriteToFileLocked(const char* line, size_t length) {
  if (!g_stream) return;
  std::fwrite(line, 1, length, g_stream);
}

void ReopenLocked() {
  if (!g_stream) return;
  std::fclose(g_stream);
  g_stream = std::fopen(g_path.c_str(), "a");
}

class LineLock {
 public:
  LineLock() : guard_(g_mutex) {
    if (g_namedLock) g_namedLock->lock();
  }
  ~LineLock() {
    if (g_namedLock) g_namedLock->unlock();
  }

 private:
  std::lock_guard<std::mutex> guard_;
};

}  // namespace

std::string LogFilePath() { return platform::MapPath(kLogFile); }

char* IntToText(char* out, int32_t v) {
  char* const text = out;
  uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  char digits[10];
  for (int i = 0; i < 10; ++i) {
    digits[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  int top = 9;
  while (top > 0 && digits[top] == '0') --top;
  if (v < 0) *out++ = '-';
  for (int i = top; i >= 0; --i) *out++ = digits[i];
  *out = '\0';
  return text;
}

size_t LogFormat(char* line, const char* format, const LogArg* args, size_t count) {
  static const char kLower[] = "0123456789abcdef";
  static const char kUpper[] = "0123456789ABCDEF";
  size_t at = 0;
  size_t next = 0;
  auto put = [&](char c) {
    if (at < kLogLineMax) line[at++] = c;
  };
  auto take = [&]() -> const LogArg* { return next < count ? &args[next++] : nullptr; };
  if (format) {
    for (const char* p = format; *p; ++p) {
      if (*p != '%') {
        put(*p);
        continue;
      }
      const char conv = *++p;
      if (conv == '\0') break;  // a trailing '%' ends the line
      switch (conv) {
        case 'c':
        case 'C': {
          const LogArg* a = take();
          put(a && a->kind == LogArg::Kind::Integer ? static_cast<char>(a->value & 0xFF) : '\0');
          break;
        }
        case 'd':
        case 'D': {
          const LogArg* a = take();
          char buf[12];
          IntToText(buf, a && a->kind == LogArg::Kind::Integer ? static_cast<int32_t>(a->value) : 0);
          for (const char* d = buf; *d; ++d) put(*d);
          break;
        }
        case 'x':
        case 'X': {
          const LogArg* a = take();
          const char* digits = conv == 'x' ? kLower : kUpper;
          uint32_t v = a && a->kind == LogArg::Kind::Integer ? a->value : 0;
          char buf[8];
          int n = 0;
          do {
            buf[n++] = digits[v & 0xF];
            v >>= 4;
          } while (v != 0);
          while (n > 0) put(buf[--n]);
          break;
        }
        case 's': {
          const LogArg* a = take();
          const char* s = a && a->kind == LogArg::Kind::Text ? a->text : nullptr;
          if (!s) s = "(null)";
          for (; *s; ++s) put(*s);
          break;
        }
        default:
          put(conv);
          break;
      }
    }
  }
  line[at] = '\0';
  return std::strlen(line);
}

void InitLog() {
  const std::string folder = platform::MapPath(kLogFolder);
  std::lock_guard<std::mutex> guard(g_mutex);
  if (g_stream) {
    std::fclose(g_stream);
    g_stream = nullptr;
  }
  g_namedLock.reset();
  if (!platform::EnsureDir(folder)) return;
  g_namedLock = std::make_unique<platform::NamedLock>("LogWR", folder);
  g_path = platform::MapPath(kLogFile);
  platform::MakeWritableOrDelete(g_path);
  g_stream = std::fopen(g_path.c_str(), "w");
  platform::SetMessageLogSink([](const std::string& text, const std::string& caption) {
    LogPrintf("%s: %s\n", caption, text);
  });
}

int LogWrite(const char* format, const LogArg* args, size_t count) {
  char line[kLogLineMax + 1];
  const size_t length = LogFormat(line, format, args, count);
  {
    LineLock lock;
    WriteToFileLocked(line, length);
    ReopenLocked();
  }
  return std::printf("%s", line);
}

int CloseLog() {
  std::lock_guard<std::mutex> guard(g_mutex);
  if (!g_stream) return EOF;
  const int result = std::fclose(g_stream);
  g_stream = nullptr;
  return result;
}

LogBatch::LogBatch() {
  g_mutex.lock();
  if (g_namedLock) g_namedLock->lock();
}

LogBatch::~LogBatch() {
  ReopenLocked();
  if (g_namedLock) g_namedLock->unlock();
  g_mutex.unlock();
}

void LogBatch::Write(const char* format, const LogArg* args, size_t count) {
  char line[kLogLineMax + 1];
  const size_t length = LogFormat(line, format, args, count);
  WriteToFileLocked(line, length);
  std::printf("%s", line);
}
