#include "platform/checked_write.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/message.h"
#include "platform/paths.h"

namespace platform {
namespace {

// Small writes gather here, so a dump written a few bytes at a time does
// not cost a system call each.
constexpr size_t kBufferBytes = 64 * 1024;

std::mutex g_faultMutex;
WriteFaultForTests g_fault;
std::atomic<unsigned> g_tempCounter{0};

// The temporary file of `target`: "<target>.tmp<pid>.<n>".
std::string TempName(const std::string& target, unsigned n) {
  return target + ".tmp" + std::to_string(static_cast<long>(::getpid())) + "." + std::to_string(n);
}

// The process id in a name TempName makes, or -1 when the name is not of
// that form.
long TempNamePid(const std::string& name) {
  auto digitsBefore = [&name](size_t end) {
    size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9') --start;
    return start;
  };
  const size_t counter = digitsBefore(name.size());
  if (counter == name.size() || counter == 0 || name[counter - 1] != '.') return -1;
  const size_t pid = digitsBefore(counter - 1);
  if (pid == counter - 1 || counter - 1 - pid > 9) return -1;
  static const std::string kTmp = ".tmp";
  if (pid <= kTmp.size() || name.compare(pid - kTmp.size(), kTmp.size(), kTmp) != 0) return -1;
  return std::stol(name.substr(pid, counter - 1 - pid));
}

WriteFaultForTests FaultFor(const std::string& path) {
  std::lock_guard<std::mutex> guard(g_faultMutex);
  const std::string& ending = g_fault.pathEnding;
  if (g_fault.step == WriteFaultForTests::Step::None) return {};
  if (path.size() < ending.size() || path.compare(path.size() - ending.size(), ending.size(), ending) != 0)
    return {};
  return g_fault;
}

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU form: returns the text, which may or may not be in `buffer`.
  return ::strerror_r(error, buffer, sizeof buffer);
}

void LogLine(const std::string& text) {
  if (!WriteToMessageLog(text, "file write")) std::fprintf(stderr, "file write: %s\n", text.c_str());
}

// Where the bytes go: the file a link points to, so the link stays.
std::string ResolveLink(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;  // a dangling link: the rename replaces it
  std::string target(resolved);
  std::free(resolved);
  return target;
}

// Writes all of `data` to `fd`, through short writes and interruptions;
// `fault` makes it fail as a full disk would once `*written` bytes are in.
// 0, or the errno value of the failure.
int WriteAll(int fd, const char* data, size_t size, const WriteFaultForTests& fault, size_t* written) {
  while (size > 0) {
    size_t chunk = size;
    if (fault.step == WriteFaultForTests::Step::Write) {
      if (*written >= fault.afterBytes) return fault.error;
      chunk = std::min(chunk, fault.afterBytes - *written);
    }
    const ssize_t n = ::write(fd, data, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    *written += static_cast<size_t>(n);
    data += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace

CheckedFileWriter::CheckedFileWriter(const std::string& path)
    : path_(path), target_(ResolveLink(path)), fault_(FaultFor(path)) {
  if (path.empty()) {
    Fail("open", ENOENT);
    return;
  }
  if (fault_.step == WriteFaultForTests::Step::Open) {
    Fail("open", fault_.error);
    return;
  }
  // Mode 0666 lets the process's umask decide, as for any new file.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temp_ = TempName(target_, g_tempCounter.fetch_add(1));
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const int error = errno;
    temp_.clear();
    Fail("open", error);
    return;
  }
  // The replacement keeps what the old file allowed others (and whose it
  // was); its owner may write it, as after the attribute reset that comes
  // before a rewrite on Windows.
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) (void)!::fchown(fd_, st.st_uid, st.st_gid);
    (void)!::fchmod(fd_, (st.st_mode & 07777) | S_IWUSR);
  }
}

CheckedFileWriter::~CheckedFileWriter() {
  if (!done_) Discard();
}

bool CheckedFileWriter::Fail(const char* step, int error) {
  if (!error_.empty()) return false;
  error_ = ErrorText(error) + " (" + step + ")";
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  done_ = true;
  LogLine(path_ + ": " + error_ + "; the file is left as it was");
  return false;
}

bool CheckedFileWriter::WriteRaw(const char* data, size_t size) {
  const int error = WriteAll(fd_, data, size, fault_, &written_);
  return error == 0 || Fail("write", error);
}

bool CheckedFileWriter::FlushBuffer() {
  if (buffer_.empty()) return true;
  const bool written = WriteRaw(buffer_.data(), buffer_.size());
  buffer_.clear();
  return written;
}

bool CheckedFileWriter::Write(const void* data, size_t size) {
  if (!ok() || done_) return false;
  const char* bytes = static_cast<const char*>(data);
  if (buffer_.size() + size <= kBufferBytes) {
    if (buffer_.capacity() == 0) buffer_.reserve(std::min(kBufferBytes, std::max<size_t>(size, 4096)));
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
  }
  return FlushBuffer() && WriteRaw(bytes, size);
}

bool CheckedFileWriter::Commit() {
  if (!ok() || done_) return false;
  if (!FlushBuffer()) return false;
  using Step = WriteFaultForTests::Step;
  if (fault_.step == Step::Sync) return Fail("sync", fault_.error);
  if (::fsync(fd_) != 0) return Fail("sync", errno);
  const int fd = fd_;
  fd_ = -1;
  if (fault_.step == Step::Close) {
    ::close(fd);
    return Fail("close", fault_.error);
  }
  if (::close(fd) != 0) return Fail("close", errno);
  if (fault_.step == Step::Rename) return Fail("rename", fault_.error);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail("rename", errno);
  temp_.clear();
  done_ = true;
  // The rename itself reaches the disk with the folder. The new file is in
  // place by now, so a folder that cannot be synced is only logged.
  const int dir = ::open(DirName(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    if (::fsync(dir) != 0 && errno != EINVAL && errno != EROFS)
      LogLine(path_ + ": written, but its folder could not be synced: " + ErrorText(errno));
    ::close(dir);
  }
  return true;
}

void CheckedFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
  done_ = true;
}

CheckedStreamFile::CheckedStreamFile(const std::string& path) : fault_(FaultFor(path)) {
  if (fault_.step == WriteFaultForTests::Step::Open) {
    error_ = fault_.error;
    return;
  }
  // A folder or a read-only folder stays: the exclusive create below then
  // fails and names the cause.
  (void)::unlink(path.c_str());
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) error_ = errno != 0 ? errno : EIO;
}

CheckedStreamFile::~CheckedStreamFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool CheckedStreamFile::Append(const void* data, size_t size) {
  if (!ok()) return false;
  error_ = WriteAll(fd_, static_cast<const char*>(data), size, fault_, &written_);
  if (ok()) return true;
  ::close(fd_);
  fd_ = -1;
  return false;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size, std::string* error) {
  CheckedFileWriter writer(path);
  const bool written = writer.Write(data, size) && writer.Commit();
  if (error) *error = writer.error();
  return written;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, std::string* error) {
  return WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes.constData(),
                             static_cast<size_t>(bytes.size()), error);
}

int RemoveLeftTempFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const long pid = TempNamePid(name);
    if (pid <= 0) continue;
    // A process of that id still runs (another writer, or the id taken
    // again): its file stays.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) {
      ++removed;
      LogLine(path + ": removed, a temporary file left by a write that never ended");
    }
  }
  ::closedir(dir);
  return removed;
}

void SetWriteFaultForTests(const WriteFaultForTests& fault) {
  std::lock_guard<std::mutex> guard(g_faultMutex);
  g_fault = fault;
}

void ClearWriteFaultForTests() { SetWriteFaultForTests({}); }

}  // namespace platform
