/*
 * Mounts a 64 KiB tmpfs at the given path (only as root, else the constructor just records why),
 * so Fill can take all its space with a ".filler" file and Unfill can free it. The destructor
 * unmounts only what the constructor mounted.
 */
#include "tests/support/full_folder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace testenv {

FullFolder::FullFolder(std::string path) : path_(std::move(path)) {
  if (::geteuid() != 0) {
    reason_ = "mounting a small tmpfs for a full disk needs root; run the test as root";
    return;
  }
  // EEXIST is accepted, so an existing folder is mounted over.
  if (::mkdir(path_.c_str(), 0755) != 0 && errno != EEXIST) {
    reason_ = "cannot make " + path_ + ": " + std::strerror(errno);
    return;
  }
  if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
    reason_ = "cannot mount a tmpfs on " + path_ + ": " + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

FullFolder::~FullFolder() {
  if (!mounted_) return;
  // A working folder inside would keep the mount busy.
  char cwd[4096];
  // If the working folder lies under the mount, it moves to the parent first: "/tmp/x/full" gives
  // "/tmp/x", and "/full" gives "/".
  if (::getcwd(cwd, sizeof cwd) && std::string(cwd).rfind(path_, 0) == 0) {
    const std::string parent = path_.substr(0, path_.find_last_of('/'));
    if (::chdir(parent.empty() ? "/" : parent.c_str()) != 0) {
    }
  }
  // If a plain unmount fails, a lazy detach still removes the mount from the tree.
  if (::umount2(path_.c_str(), 0) != 0) ::umount2(path_.c_str(), MNT_DETACH);
}

bool FullFolder::Fill(size_t leaveBytes) {
  if (!mounted_) return false;
  const std::string filler = path_ + "/.filler";
  const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::vector<char> block(4096, 'f');
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
  }
  // The last partial page too, byte by byte.
  while (::write(fd, "f", 1) == 1) {
  }
  const std::string probe = path_ + "/.probe";
  const int p = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // If the probe cannot even be created, the disk counts as full.
  bool full = true;
  if (p >= 0) {
    full = ::write(p, "x", 1) != 1;
    ::close(p);
    ::unlink(probe.c_str());
  }
  struct stat st {};
  if (leaveBytes > 0 && ::fstat(fd, &st) == 0) {
    const off_t page = 4096;
    // Give-back is rounded up to whole pages: with leaveBytes 5000 and a 61440-byte filler, the
    // filler is cut to 53248.
    const off_t give = static_cast<off_t>((leaveBytes + page - 1) / page * page);
    if (::ftruncate(fd, st.st_size > give ? (st.st_size - give) / page * page : 0) != 0) full = false;
  }
  ::close(fd);
  return full;
}

void FullFolder::Unfill() { ::unlink((path_ + "/.filler").c_str()); }

}  // namespace testenv
