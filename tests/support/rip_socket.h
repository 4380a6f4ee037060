// The print-data port as the tests play it: the server started on a port
// of the test's own range, and a RIP's socket that connects to it at an
// address of the test's block, sends every byte and closes.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/pipeline/print_data_server.h"
#include "tests/support/test_env.h"

namespace testrip {

// False when the connect or a send failed.
inline bool Push(const char* address, uint16_t port, const std::string& bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  bool ok = ::inet_pton(AF_INET, address, &a.sin_addr) == 1 &&
            ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  for (size_t sent = 0; ok && sent < bytes.size();) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    ok = n > 0;
    if (ok) sent += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

// Runs GetPrnDataThread in `server` on a port of first .. first + count - 1
// (starting at `offset` into the range). A port another socket holds for a
// moment is left for the next one. The port listened on, or 0 when none
// could be had (`server` is then not running).
inline uint16_t StartPrintDataServer(uint16_t first, uint16_t count, size_t offset, std::thread* server) {
  for (size_t attempt = 0; attempt < 20; ++attempt) {
    const uint16_t port = static_cast<uint16_t>(first + (offset + 7 * attempt) % count);
    gPrnDataPort.store(port);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    *server = std::thread([ended] {
      GetPrnDataThread();
      ended->store(true);
    });
    if (!testenv::WaitUntil([&] { return Zorn_PrnDataServerListening() || ended->load(); })) return 0;
    if (Zorn_PrnDataServerListening()) return port;
    server->join();
  }
  return 0;
}

}  // namespace testrip
