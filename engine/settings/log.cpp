#include "engine/settings/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/file_attr.h"
#include "platform/message.h"
#include "platform/named_lock.h"
#include "platform/paths.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char kLogFolder[] = "c:\\Prnlog";
constexpr const char kLogFile[] = "c:\\Prnlog\\lumora.log";
constexpr const char kOldLogFile[] = "c:\\Prnlog\\lumora.log.1";

// Guards the stream and the cross-process lock object: lines of this
// process's threads never interleave and the stream is never used while it
// is being replaced.
std::mutex g_mutex;
std::unique_ptr<platform::NamedLock> g_namedLock;
FILE* g_stream = nullptr;
std::string g_path;
std::string g_oldPath;
uint64_t g_size = 0;   // bytes in the file g_stream writes, as of this hold of the lock
bool g_wrote = false;  // a line went to the stream during this hold of the lock
uint64_t g_maxBytes = kLogMaxBytes;
uint32_t g_foldIntervalMs = kLogFoldIntervalMs;

// One text being folded: written once when it came, counted since.
struct Fold {
  char text[kLogLineMax + 1];
  size_t length = 0;
  uint32_t repeats = 0;
  Clock::time_point ends;
  bool used = false;
};
// Distinct texts folded at once; a further one ends the interval of the
// one that ends soonest.
constexpr size_t kFolds = 32;
Fold g_folds[kFolds];
size_t g_foldsUsed = 0;
// When the first fold interval ends, read without the lock by
// LogFlushFolded so that a caller's regular check costs no lock.
std::atomic<int64_t> g_firstFoldEnd{INT64_MAX};

int64_t Ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

// Another process may have moved the file on since this one's last line:
// lines go to the file at the log's path, whose size the bound is kept by.
void FollowFileLocked() {
  if (!g_stream) return;
  struct stat open {};
  struct stat named {};
  if (::fstat(::fileno(g_stream), &open) != 0) return;
  if (::stat(g_path.c_str(), &named) != 0 || named.st_ino != open.st_ino || named.st_dev != open.st_dev) {
    std::fclose(g_stream);
    g_stream = std::fopen(g_path.c_str(), "a");
    if (!g_stream || ::fstat(::fileno(g_stream), &open) != 0) open.st_size = 0;
  }
  g_size = static_cast<uint64_t>(open.st_size);
}

// The file has reached the bound: it becomes lumora.log.1 (replacing an
// older one) and the lines go on in a new lumora.log, which says where the
// earlier ones are. When the old name cannot be replaced the file is
// emptied instead, so the bound holds whatever happens.
void RotateLocked() {
  std::fclose(g_stream);
  const bool moved = ::rename(g_path.c_str(), g_oldPath.c_str()) == 0;
  const int err = errno;
  g_stream = std::fopen(g_path.c_str(), "w");
  g_size = 0;
  if (!g_stream) return;
  char note[kLogLineMax + 1];
  char reason[128];
  const LogArg args[] = {LogArg(strerror_r(err, reason, sizeof reason))};
  const size_t length =
      moved ? LogFormat(note, "earlier lines of this run are in lumora.log.1\n", nullptr, 0)
            : LogFormat(note, "lumora.log.1 cannot be replaced (%s): earlier lines of this run dropped\n", args, 1);
  std::fwrite(note, 1, length, g_stream);
  g_size += length;
}

// Writes the line, first moving the file on when the line would take it
// past the bound; the caller holds g_mutex and the named lock.
void WriteToFileLocked(const char* line, size_t length) {
  if (!g_stream) return;
  if (g_size > 0 && g_size + length > g_maxBytes) RotateLocked();
  if (!g_stream) return;
  std::fwrite(line, 1, length, g_stream);
  g_size += length;
  g_wrote = true;
}

void ReopenLocked() {
  if (!g_stream) return;
  std::fclose(g_stream);
  g_stream = std::fopen(g_path.c_str(), "a");
}

// Ends one fold: the count of its repeats, if any, goes to the file after
// its text (cut so that the count always fits the line).
void EndFoldLocked(Fold& f) {
  if (f.repeats > 0) {
    char suffix[kLogLineMax + 1];
    const LogArg args[] = {LogArg(f.repeats), LogArg((g_foldIntervalMs + 999) / 1000)};
    const size_t suffixLength = LogFormat(suffix, " (repeated %d more times within %d s)\n", args, 2);
    size_t textLength = f.length;
    if (textLength > 0 && f.text[textLength - 1] == '\n') --textLength;
    textLength = std::min(textLength, kLogLineMax - suffixLength);
    char line[kLogLineMax + 1];
    std::memcpy(line, f.text, textLength);
    std::memcpy(line + textLength, suffix, suffixLength + 1);
    WriteToFileLocked(line, textLength + suffixLength);
    std::fputs(line, stdout);
  }
  f.used = false;
  --g_foldsUsed;
}

void NoteFirstFoldEndLocked() {
  int64_t first = INT64_MAX;
  for (const Fold& f : g_folds)
    if (f.used) first = std::min(first, Ticks(f.ends));
  g_firstFoldEnd.store(first);
}

// Ends the folds whose interval is over (every one with `all`).
void EndFoldsLocked(Clock::time_point now, bool all) {
  if (g_foldsUsed == 0) return;
  for (Fold& f : g_folds)
    if (f.used && (all || now >= f.ends)) EndFoldLocked(f);
  NoteFirstFoldEndLocked();
}

void ForgetFoldsLocked() {
  for (Fold& f : g_folds) f.used = false;
  g_foldsUsed = 0;
  g_firstFoldEnd.store(INT64_MAX);
}

// Held while lines go to the file: this process's threads through g_mutex,
// other processes through "LogWR". Folds whose interval has ended are
// written first, so that the file keeps the order in which things happened.
void AcquireFile() {
  g_mutex.lock();
  if (g_namedLock) g_namedLock->lock();
  FollowFileLocked();
  if (g_foldsUsed > 0) EndFoldsLocked(Clock::now(), false);
}

void ReleaseFile() {
  if (g_wrote) ReopenLocked();
  g_wrote = false;
  if (g_namedLock) g_namedLock->unlock();
  g_mutex.unlock();
}

class LineLock {
 public:
  LineLock() { AcquireFile(); }
  ~LineLock() { ReleaseFile(); }
  LineLock(const LineLock&) = delete;
  LineLock& operator=(const LineLock&) = delete;
};

}  // namespace

std::string LogFilePath() { return platform::MapPath(kLogFile); }
std::string OldLogFilePath() { return platform::MapPath(kOldLogFile); }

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
  ForgetFoldsLocked();
  g_namedLock.reset();
  if (!platform::EnsureDir(folder)) return;
  g_namedLock = std::make_unique<platform::NamedLock>("LogWR", folder);
  g_path = platform::MapPath(kLogFile);
  g_oldPath = platform::MapPath(kOldLogFile);
  platform::MakeWritableOrDelete(g_path);
  // Each run starts with an empty log; the older part of an earlier run's
  // goes too.
  ::unlink(g_oldPath.c_str());
  g_stream = std::fopen(g_path.c_str(), "w");
  g_size = 0;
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
  }
  return std::printf("%s", line);
}

int LogWriteFolded(const char* format, const LogArg* args, size_t count) {
  char line[kLogLineMax + 1];
  const size_t length = LogFormat(line, format, args, count);
  {
    LineLock lock;
    Fold* slot = nullptr;
    for (Fold& f : g_folds) {
      if (!f.used) {
        if (!slot) slot = &f;
        continue;
      }
      if (f.length == length && std::memcmp(f.text, line, length) == 0) {
        if (f.repeats < INT32_MAX) ++f.repeats;
        return 0;
      }
    }
    if (!slot) {
      // Every fold is taken: the one that ends soonest ends now.
      slot = &g_folds[0];
      for (Fold& f : g_folds)
        if (f.ends < slot->ends) slot = &f;
      EndFoldLocked(*slot);
    }
    std::memcpy(slot->text, line, length + 1);
    slot->length = length;
    slot->repeats = 0;
    slot->ends = Clock::now() + std::chrono::milliseconds(g_foldIntervalMs);
    slot->used = true;
    ++g_foldsUsed;
    NoteFirstFoldEndLocked();
    WriteToFileLocked(line, length);
  }
  return std::printf("%s", line);
}

void LogFlushFolded(bool all) {
  if (!all && Ticks(Clock::now()) < g_firstFoldEnd.load()) return;
  LineLock lock;
  EndFoldsLocked(Clock::now(), all);
}

void SetLogLimitsForTests(uint64_t maxBytes, uint32_t foldIntervalMs) {
  std::lock_guard<std::mutex> guard(g_mutex);
  g_maxBytes = maxBytes ? maxBytes : kLogMaxBytes;
  g_foldIntervalMs = foldIntervalMs ? foldIntervalMs : kLogFoldIntervalMs;
}

int CloseLog() {
  LogFlushFolded(true);  // no count is left unwritten
  std::lock_guard<std::mutex> guard(g_mutex);
  if (!g_stream) return EOF;
  const int result = std::fclose(g_stream);
  g_stream = nullptr;
  return result;
}

LogBatch::LogBatch() { AcquireFile(); }

LogBatch::~LogBatch() { ReleaseFile(); }

void LogBatch::Write(const char* format, const LogArg* args, size_t count) {
  char line[kLogLineMax + 1];
  const size_t length = LogFormat(line, format, args, count);
  WriteToFileLocked(line, length);
  std::printf("%s", line);
}
