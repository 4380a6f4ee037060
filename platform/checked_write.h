// The program's one way to write a file: whole, or not at all.
//
// The bytes go to a new temporary file in the target's folder. Every step
// is checked (each write, including short ones; the sync; the close), then
// the temporary file is renamed over the target and the folder is synced.
// The new file keeps the permission bits (and, for root, the owner) of the
// file it replaces, with the owner's write bit added; a new file gets the
// process's usual ones. A link is followed: the file it points to is
// replaced.
//
// On any failure the target keeps its old bytes, the temporary file is
// removed, one log line names the path and the reason, and the caller gets
// false. A full disk is a failure like any other, never a success with an
// empty file.
#pragma once
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Tests: makes writes fail as a full disk or a failing device would
// (SetWriteFaultForTests below).
struct WriteFaultForTests {
  enum class Step { None, Open, Write, Sync, Close, Rename };
  Step step = Step::None;
  // Step::Write: how many bytes reach the temporary file before the write
  // fails (a short write, then the error).
  size_t afterBytes = 0;
  int error = ENOSPC;
  // Only targets whose path ends with this; empty: every target.
  std::string pathEnding;
};

// A file written piece by piece (a copy, a dump) and put in place at the
// end. The temporary file is opened by the constructor; a writer that is
// not committed is discarded when it goes.
class CheckedFileWriter final {
 public:
  // `path` is a path on this system.
  explicit CheckedFileWriter(const std::string& path);
  ~CheckedFileWriter();
  CheckedFileWriter(const CheckedFileWriter&) = delete;
  CheckedFileWriter& operator=(const CheckedFileWriter&) = delete;

  // False once anything has failed (the temporary file could not be made,
  // a write failed); every later call then does nothing.
  bool ok() const { return error_.empty(); }
  // The failure's reason, e.g. "No space left on device (write)"; empty
  // while nothing failed.
  const std::string& error() const { return error_; }

  bool Write(const void* data, size_t size);
  bool Write(std::string_view text) { return Write(text.data(), text.size()); }

  // Puts the file in place: true when every byte is on disk under the
  // target's name.
  bool Commit();
  // Drops the temporary file without a log line (the caller gave up);
  // the target stays as it was.
  void Discard();

 private:
  bool Fail(const char* step, int error);
  bool FlushBuffer();
  bool WriteRaw(const char* data, size_t size);

  std::string path_;    // the file that is replaced
  std::string target_;  // the file written: `path_`, or where its link points
  std::string temp_;
  int fd_ = -1;
  size_t written_ = 0;  // bytes that reached the temporary file
  std::vector<char> buffer_;
  std::string error_;
  WriteFaultForTests fault_;
  bool done_ = false;
};

// A file a reader follows while it grows (the print-data stream): made
// afresh under its own name (an old file, or a link of that name, is
// removed, never its target; the new one is made exclusively without
// following a link) and appended to in place. Every append is checked to
// its last byte. A failure closes the file and refuses every later call;
// the caller logs it with its own context (errorNumber() is the reason).
// A file cut short stays for the reader, which is told by the caller.
class CheckedStreamFile final {
 public:
  explicit CheckedStreamFile(const std::string& path);
  ~CheckedStreamFile();
  CheckedStreamFile(const CheckedStreamFile&) = delete;
  CheckedStreamFile& operator=(const CheckedStreamFile&) = delete;

  // False once the file could not be made or an append failed.
  bool ok() const { return error_ == 0; }
  // The reason (an errno value); 0 while nothing failed.
  int errorNumber() const { return error_; }

  // True when every byte reached the file.
  bool Append(const void* data, size_t size);

 private:
  int fd_ = -1;
  int error_ = 0;
  size_t written_ = 0;
  WriteFaultForTests fault_;
};

// The whole file in one call; `error` (when given) receives the reason.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
// For the window's callers: a Qt path (encoded as the file system wants it).
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, std::string* error = nullptr);

// Removes from `folder` (not below it) the temporary files a writer of
// this kind leaves when the process dies mid-write: regular files named
// "<file>.tmp<pid>.<n>" whose process no longer runs. One log line each;
// the number removed.
int RemoveLeftTempFiles(const std::string& folder);

// Tests: writers made from now on fail as `fault` says.
void SetWriteFaultForTests(const WriteFaultForTests& fault);
void ClearWriteFaultForTests();

}  // namespace platform
