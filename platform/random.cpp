/*
 * Fills a buffer with random bytes by calling getrandom in a loop until all the bytes arrive or it
 * fails, then reads only the remaining bytes from /dev/urandom.
 */
#include "platform/random.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {

bool RandomBytes(void* buffer, size_t length) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::getrandom(out + done, length - done, 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // An interrupted call is retried, and any other error or a zero return stops the loop.
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  if (done == length) return true;
  // A kernel without the call: the device gives the same bytes.
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  while (done < length) {
    const ssize_t n = ::read(fd, out + done, length - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  ::close(fd);
  // A failed or short read gives false, even though part of the buffer may already be filled.
  return done == length;
}

}  // namespace platform
