#include "tests/support/sim_board.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <time.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/link/frames.h"

namespace simboard {

namespace {

// Every frame is read first as this many bytes before its length is decided, and Serve drops the
// connection if a sizer reports a shorter total.
constexpr size_t kHead = 64;
// The largest frame head accepted. It is also the exact length of a second-channel frame.
constexpr size_t kSecondChannelFrame = 1408;
// Cap on trailing data (64 MiB). A larger length ends the connection instead of being allocated.
constexpr size_t kMaxSwathData = 64u << 20;

// Little-endian: 0x1234 stores 0x34 at `at` and 0x12 at `at + 1`. The vector must already reach
// `at + 1`.
void Put16(std::vector<uint8_t>& r, size_t at, uint16_t v) {
  r[at] = static_cast<uint8_t>(v);
  r[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint16_t U16(const uint8_t* u, size_t at) { return static_cast<uint16_t>(u[at] | u[at + 1] << 8); }

// recv may return fewer bytes than asked, so it loops. EINTR is retried, while a closed peer (0)
// or an error returns false, and Serve then ends the connection.
bool ReadAll(int fd, uint8_t* p, size_t n) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::recv(fd, p + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

// MSG_NOSIGNAL makes a write to a peer that has gone away fail with an error instead of raising
// SIGPIPE in the test process.
bool WriteAll(int fd, const std::vector<uint8_t>& b) {
  size_t done = 0;
  while (done < b.size()) {
    ssize_t r = ::send(fd, b.data() + done, b.size() - done, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

// A short reply with the header and the board's reply sum behind `sumLen`
// bytes (seeded with the command number).
std::vector<uint8_t> Header(uint8_t code, uint8_t status, size_t sumLen) {
  // The body is zero-filled up to `sumLen` and followed by two bytes for Seal. For sumLen 12 the
  // reply is 14 bytes long.
  std::vector<uint8_t> r(sumLen + 2, 0);
  r[0] = code;
  r[1] = 1;  // job value 1: current layout
  r[2] = status;
  return r;
}

// The sum covers bytes 0 to sumLen-1 and is stored little-endian right after them. It must
// therefore run after every other byte is set.
void Seal(std::vector<uint8_t>& r, size_t sumLen) {
  Put16(r, sumLen, FrameSum16(r.data(), static_cast<uint16_t>(sumLen), r[0]));
}

}  // namespace

// 14 bytes: code, 1, status, zeros up to byte 11, then the sum in bytes 12-13.
std::vector<uint8_t> JobCommandReply(uint8_t code, uint8_t status) {
  auto r = Header(code, status, 12);
  Seal(r, 12);
  return r;
}

// Held both by conns_ and by its serving thread's lambda. Stop closes `fd` only after joining
// `thread`.
struct SimBoard::Conn {
  int fd = -1;
  int id = 0;
  std::thread thread;
};

namespace {
// Test processes that run the same tests side by side (the runs at each
// processor level beside the machine's own) keep their boards apart:
// LUMORA_SIM_BOARD_SPREAD=N moves a board's address N up in its last byte
// (127.0.7.25 becomes 127.0.7.(25+N)). Everything of the test that reaches
// the board goes by Address().
std::string Spread(std::string address) {
  const char* spread = std::getenv("LUMORA_SIM_BOARD_SPREAD");
  const int n = spread ? std::atoi(spread) : 0;
  const size_t dot = address.rfind('.');
  if (n <= 0 || dot == std::string::npos) return address;
  const int last = std::atoi(address.c_str() + dot + 1) + n;
  // A result outside 1-254, such as 25 + 240 = 265, keeps the original address.
  return last > 0 && last < 255 ? address.substr(0, dot + 1) + std::to_string(last) : address;
}
}  // namespace

// Spread runs once, here, so Start and Address() always agree.
SimBoard::SimBoard(std::string address, uint16_t port) : address_(Spread(std::move(address))), port_(port) {}

// Joins every thread before the std::thread members are destroyed. A thread that is still joinable
// at destruction would terminate the process.
SimBoard::~SimBoard() { Stop(); }

bool SimBoard::Start() {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port_);
  // inet_pton returns 1 only for a dotted IPv4 address, so a host name makes Start fail.
  if (::inet_pton(AF_INET, address_.c_str(), &a.sin_addr) != 1) return false;
  // The address can still be held for a moment by the sockets of the board
  // that a test (or the test process before it) stopped there: a busy
  // address is tried again for a while before the start counts as failed.
  for (int attempt = 0;; ++attempt) {
    // Each attempt needs a new socket because a failed one is closed below.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return false;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(listenFd_, 16) == 0) break;
    const int error = errno;
    ::close(listenFd_);
    listenFd_ = -1;
    // Up to 51 binds 100 ms apart, about five seconds in all. Any error other than EADDRINUSE
    // fails at once.
    if (error != EADDRINUSE || attempt >= 50) {
      std::fprintf(stderr, "simulated board: cannot listen on %s:%u: %s\n", address_.c_str(), port_,
                   std::strerror(error));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Set before the thread starts, or AcceptLoop would see false and return at once.
  running_ = true;
  acceptThread_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void SimBoard::Stop() {
  // exchange makes a second Stop, or the destructor after Stop, return here. So does a board that
  // never started.
  if (!running_.exchange(false)) return;
  // The accept thread is joined first, so no new connection can join conns_ after the swap below.
  if (acceptThread_.joinable()) acceptThread_.join();
  ::close(listenFd_);
  listenFd_ = -1;
  // The list is swapped out under the lock, but the joins happen outside it, because Serve threads
  // lock mu_ and would block forever otherwise.
  std::vector<std::shared_ptr<Conn>> conns;
  {
    std::lock_guard<std::mutex> g(mu_);
    conns.swap(conns_);
  }
  // shutdown wakes threads blocked in recv or send. The descriptor is closed only after the join,
  // so its number cannot be reused while a thread still uses it.
  for (auto& c : conns) ::shutdown(c->fd, SHUT_RDWR);
  for (auto& c : conns) {
    if (c->thread.joinable()) c->thread.join();
    ::close(c->fd);
  }
}

void SimBoard::AcceptLoop() {
  while (running_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms timeout bounds how long the loop takes to notice that running_ is false.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    auto c = std::make_shared<Conn>();
    c->fd = fd;
    // Ids start at 1 and follow accept order.
    c->id = ++accepted_;
    ++open_;
    std::lock_guard<std::mutex> g(mu_);
    conns_.push_back(c);
    c->thread = std::thread([this, c] { Serve(c); });
  }
}

// One iteration per frame. Every break leads to the shutdown at the end. The fd itself stays open
// until Stop closes it.
void SimBoard::Serve(std::shared_ptr<Conn> c) {
  for (;;) {
    Frame f;
    f.connection = c->id;
    f.head.resize(kHead);
    if (!ReadAll(c->fd, f.head.data(), kHead)) break;
    // The timestamp marks the arrival of the head, before any further bytes are read.
    f.time = std::chrono::steady_clock::now();
    timespec cpu{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    f.processCpu = std::chrono::seconds(cpu.tv_sec) + std::chrono::nanoseconds(cpu.tv_nsec);
    size_t total = kHead, dataLen = 0;
    // The sizer is copied under the lock and called without it, so it runs without holding mu_.
    Sizer sizer;
    {
      std::lock_guard<std::mutex> g(mu_);
      sizer = sizer_;
    }
    if (sizer) total = sizer(f.head.data(), &dataLen);
    // The default rule also applies when an installed sizer returns 0.
    if (total == 0 || !sizer) {
      total = kHead;
      dataLen = 0;
      uint8_t code = f.head[0];
      if (code == 198 || code == 161 || code == 100) {
        total = kSecondChannelFrame;
      } else if (code == NET_CMD_SWATH_CREATE) {
        // Little-endian 32-bit length from head bytes 4-7. For example, bytes 00 10 00 00 mean
        // 4096 data bytes.
        dataLen = static_cast<size_t>(f.head[4] | f.head[5] << 8 | f.head[6] << 16) |
                  static_cast<size_t>(f.head[7]) << 24;
      }
    }
    if (total < kHead || total > kSecondChannelFrame || dataLen > kMaxSwathData) break;
    f.head.resize(total);
    if (total > kHead && !ReadAll(c->fd, f.head.data() + kHead, total - kHead)) break;
    f.data.resize(dataLen);
    if (dataLen && !ReadAll(c->fd, f.data.data(), dataLen)) break;
    // The reply is chosen before the frame is recorded. WaitFor can still return before the reply
    // has been written.
    Reply r = Take(f);
    {
      std::lock_guard<std::mutex> g(mu_);
      frames_.push_back(f);
    }
    cv_.notify_all();
    // A closed connection still has its frame recorded. A silent frame sends nothing, and the loop
    // moves on to the next frame.
    if (r.kind == Reply::Kind::Close) break;
    if (r.kind == Reply::Kind::Silent) continue;
    // Sleeps in steps of at most 5 ms (12 ms becomes 5, 5 and 2) so that Stop cuts a long delay
    // short.
    for (auto left = r.delay; left.count() > 0 && running_; left -= std::chrono::milliseconds(5))
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
    std::vector<uint8_t> out;
    if (r.kind == Reply::Kind::Garbage) {
      out = Garbage(f.code());
    } else if (r.kind == Reply::Kind::Short) {
      // Three bytes only: the code and two zeros.
      out = {f.head[0], 0, 0};
    } else {
      // A responder registered for the code replaces Answer. An empty result from either sends
      // nothing and keeps the connection open.
      Responder resp;
      {
        std::lock_guard<std::mutex> g(mu_);
        auto it = responders_.find(f.head[0]);
        if (it != responders_.end()) resp = it->second;
      }
      out = resp ? resp(f, r) : Answer(f, r);
    }
    size_t chunk;
    std::chrono::milliseconds pause;
    {
      std::lock_guard<std::mutex> g(mu_);
      chunk = splitChunk_;
      pause = splitPause_;
    }
    bool written = true;
    // A chunk of 0 sends the reply whole. A 14-byte reply with chunk 5 goes out as 5, 5 and 4
    // bytes, with the pause after each of the first two.
    for (size_t at = 0; written && at < out.size();) {
      const size_t n = chunk ? std::min(chunk, out.size() - at) : out.size() - at;
      written = WriteAll(c->fd, std::vector<uint8_t>(out.begin() + static_cast<std::ptrdiff_t>(at),
                                                     out.begin() + static_cast<std::ptrdiff_t>(at + n)));
      at += n;
      if (written && at < out.size()) std::this_thread::sleep_for(pause);
    }
    if (!written) break;
  }
  ::shutdown(c->fd, SHUT_RDWR);
  --open_;
}

// Garbage mode takes precedence over everything, including job tracking. For each key, a one-shot
// reply beats a standing one. The exact DEBUG sub-key is tried before the any-sub key, so an exact
// standing reply beats a wildcard one-shot.
Reply SimBoard::Take(const Frame& f) {
  std::lock_guard<std::mutex> g(mu_);
  const uint8_t code = f.code();
  if (garbage_) {
    Reply r;
    r.kind = Reply::Kind::Garbage;
    return r;
  }
  // Job state follows these commands even when a script answers them.
  if (code == NET_CMD_JOB_CREATE || code == NET_CMD_JOB_CREATE_UTC) jobOnBoard_ = true;
  if (code == NET_CMD_PRINT_END) jobOnBoard_ = false;
  const ScriptKey keys[2] = {{code, code == NET_CMD_DEBUG ? static_cast<int32_t>(f.key()) : -1}, {code, -1}};
  for (const auto& k : keys) {
    auto it = oneShot_.find(k);
    if (it != oneShot_.end() && !it->second.empty()) {
      Reply r = it->second.front();
      // A used-up queue stays in the map as empty and is skipped by the check above.
      it->second.erase(it->second.begin());
      return r;
    }
    auto st = standing_.find(k);
    if (st != standing_.end()) return st->second;
  }
  // A working board cancels its job on a stop and says so in the stop's
  // reply.
  if (code == NET_CMD_DEBUG && f.key() == NET_DEBUG_STOP && jobOnBoard_ && confirmsStops_) return Reply::Cancelled();
  return Reply::Ok();
}

void SimBoard::SetConfirmsStops(bool on) {
  std::lock_guard<std::mutex> g(mu_);
  confirmsStops_ = on;
}

// Copies the record and format under the lock. It then moves bytes from fixed offsets of the
// record's memory image to fixed reply positions, and `w` moves a little-endian 16-bit word. The
// old format is 170 bytes with byte 1 = 0, the new one 765 bytes with byte 1 = 1.
std::vector<uint8_t> SimBoard::ParameterReply(uint8_t command) const {
  UISetupPara s;
  bool fresh;
  {
    std::lock_guard<std::mutex> g(mu_);
    s = setting_;
    fresh = newFormat_;
  }
  const uint8_t* u = reinterpret_cast<const uint8_t*>(&s);
  std::vector<uint8_t> r(fresh ? 765 : 170, 0);
  r[0] = command;
  r[1] = fresh ? 1 : 0;
  r[6] = u[492];  // the board status byte
  auto w = [&](size_t at, size_t from) { Put16(r, at, U16(u, from)); };
  // Fields both formats carry.
  r[7] = u[50];
  // Byte 13 is 7 only when the record byte is 7, and 5 for any other value.
  r[13] = u[49] == 7 ? 7 : 5;
  w(26, 4);
  w(28, 8);
  w(50, 88);
  w(34, 32);
  w(125, 28);
  w(66, 46), w(40, 40), w(36, 42), w(123, 44), w(130, 36), w(132, 38), w(134, 100), w(48, 102);
  w(38, 128);
  w(62, 126);
  w(80, 94);
  w(82, 136);
  r[84] = u[134];
  // Keeps the low six bits: 0xC5 becomes 0x05.
  r[85] = static_cast<uint8_t>(u[135] & 0x3F);
  w(88, 96);
  w(90, 92);
  r[92] = u[150];
  r[86] = u[151];
  r[73] = u[91];
  r[17] = u[90];
  r[169] = u[53];
  // The old format ends here, and everything below exists only in the 765-byte reply.
  if (!fresh) return r;
  r[93] = 1;
  // hori1 and hori2 by channel (new positions).
  w(16, 16), w(18, 4), w(20, 8), w(22, 12), w(24, 6), w(30, 10), w(32, 14), w(42, 18);
  w(46, 32), w(52, 20), w(54, 24), w(56, 28), w(60, 22), w(64, 26), w(68, 30), w(70, 34);
  w(118, 60);
  r[120] = u[64];
  w(116, 142);
  w(44, 146);
  std::memcpy(&r[106], u + 67, 8);
  r[114] = u[105];
  r[115] = u[104];
  const size_t six[6] = {74, 76, 78, 96, 98, 100};
  for (int i = 0; i < 6; ++i) w(six[i], 76 + 2 * static_cast<size_t>(i));
  std::memcpy(&r[102], u + 206, 4);
  std::memcpy(&r[160], u + 222, 8);
  std::memcpy(&r[156], u + 230, 4);
  std::memcpy(&r[186], u + 154, 50);
  w(336, 204);
  std::memcpy(&r[338], u + 110, 12);
  std::memcpy(&r[382], u + 493, 4);
  w(386, 486);
  std::memcpy(&r[388], u + 376, 110);
  w(498, 488);
  r[652] = u[572];
  r[653] = u[573];
  std::memcpy(&r[757], u + 562, 8);
  // Bytes 746-752 stay zero unless record byte 692 is 1.
  if (u[692] == 1) {
    r[746] = 0x53;
    r[747] = 0x50;
    r[748] = 1;
    r[749] = u[694];
    r[750] = u[695];
    r[751] = u[696];
    r[752] = u[697];
  }
  r[548] = u[497];
  return r;
}

// `rp.status` always lands in byte 2. A negative printStatus is sent as 0.
std::vector<uint8_t> SimBoard::Answer(const Frame& f, const Reply& rp) const {
  const uint8_t code = f.code();
  switch (code) {
    case NET_CMD_DEBUG: {
      auto r = Header(code, rp.status, 16);
      Put16(r, 4, static_cast<uint16_t>(rp.printStatus < 0 ? 0 : rp.printStatus));
      Seal(r, 16);
      return r;
    }
    case NET_CMD_SWATH_CREATE: {
      // A 12-byte swath reply has no sum. swathState -1 is sent as 1. Bytes 8-11 echo head bytes
      // 52-55, high half first: 0x00012345 is sent as 01 00 45 23.
      std::vector<uint8_t> r(12, 0);
      r[0] = code;
      r[1] = 1;
      r[2] = rp.status;
      Put16(r, 4, static_cast<uint16_t>(rp.printStatus < 0 ? 0 : rp.printStatus));
      Put16(r, 6, static_cast<uint16_t>(rp.swathState < 0 ? 1 : rp.swathState));
      const uint8_t* h = f.head.data();
      uint32_t n = static_cast<uint32_t>(h[52] | h[53] << 8 | h[54] << 16) | static_cast<uint32_t>(h[55]) << 24;
      Put16(r, 8, static_cast<uint16_t>(n >> 16));
      Put16(r, 10, static_cast<uint16_t>(n));
      return r;
    }
    case NET_CMD_GET_PARA:
    case NET_CMD_READ_PARA_ALT: {
      // The status replaces byte 2 after the record has been filled in.
      auto r = ParameterReply(code);
      r[2] = rp.status;
      return r;
    }
    case NET_CMD_UPDATE_PARA: {
      std::vector<uint8_t> payload;
      {
        std::lock_guard<std::mutex> g(mu_);
        auto it = updateReplies_.find(f.key());
        if (it != updateReplies_.end()) payload = it->second;
      }
      // Without a stored payload for the sub-key (head bytes 4-5), the reply echoes head bytes 4-7
      // and is sealed at 12. With a payload, the reply is that payload behind four header bytes
      // and carries no sum.
      if (payload.empty()) {
        auto r = Header(code, rp.status, 12);
        r[4] = f.head[4];
        r[5] = f.head[5];
        r[6] = f.head[6];
        r[7] = f.head[7];
        Seal(r, 12);
        return r;
      }
      std::vector<uint8_t> r(4 + payload.size(), 0);
      r[0] = code;
      r[1] = 1;
      r[2] = rp.status;
      std::memcpy(&r[4], payload.data(), payload.size());
      return r;
    }
    case NET_CMD_READ_WAVETABLE: {
      std::vector<uint8_t> block;
      {
        std::lock_guard<std::mutex> g(mu_);
        block = waveInfo_;
      }
      // The block starts at byte 4, so the last four bytes stay zero. An empty block gives an
      // 8-byte reply.
      std::vector<uint8_t> r(8 + block.size(), 0);
      r[0] = code;
      r[1] = 1;
      r[2] = rp.status;
      if (!block.empty()) std::memcpy(&r[4], block.data(), block.size());
      return r;
    }
    case NET_CMD_JOB_CREATE:
    case NET_CMD_PRINT_START:
    case NET_CMD_PRINT_END:
    case NET_CMD_JOB_CREATE_UTC:
      return JobCommandReply(code, rp.status);
    default:
      return {};  // keypad and unknown frames: no reply
  }
}

void SimBoard::AnswerWithGarbage(bool on) {
  std::lock_guard<std::mutex> g(mu_);
  garbage_ = on;
}

// The seed starts at 1 and advances across calls and connections, so each garbage reply differs
// from the one before. Each byte is the top byte of the state.
std::vector<uint8_t> SimBoard::Garbage(uint8_t code) {
  std::lock_guard<std::mutex> g(mu_);
  std::vector<uint8_t> out(64);
  for (uint8_t& b : out) {
    // xorshift32: the same bytes in every run, whatever the library.
    garbageSeed_ ^= garbageSeed_ << 13;
    garbageSeed_ ^= garbageSeed_ >> 17;
    garbageSeed_ ^= garbageSeed_ << 5;
    b = static_cast<uint8_t>(garbageSeed_ >> 24);
  }
  // 255 plus 1 wraps to 0.
  if (out[0] == code) out[0] = static_cast<uint8_t>(code + 1);
  return out;
}

// Serve reads both values for each reply, so the change applies from the next reply on.
void SimBoard::SplitReplies(size_t chunk, std::chrono::milliseconds pause) {
  std::lock_guard<std::mutex> g(mu_);
  splitChunk_ = chunk;
  splitPause_ = pause;
}

// A negative count replaces the standing reply, 0 adds nothing, and a positive count queues that
// many copies behind any already waiting.
void SimBoard::Script(ScriptKey key, Reply reply, int times) {
  std::lock_guard<std::mutex> g(mu_);
  if (times < 0) {
    standing_[key] = reply;
    return;
  }
  for (int i = 0; i < times; ++i) oneShot_[key].push_back(reply);
}

// Stop confirmation, garbage mode, responders and settings stay as they are.
void SimBoard::ClearScripts() {
  std::lock_guard<std::mutex> g(mu_);
  oneShot_.clear();
  standing_.clear();
}

void SimBoard::SetSetting(const UISetupPara& s) {
  std::lock_guard<std::mutex> g(mu_);
  setting_ = s;
}

UISetupPara SimBoard::Setting() const {
  std::lock_guard<std::mutex> g(mu_);
  return setting_;
}

void SimBoard::SetNewReplyFormat(bool on) {
  std::lock_guard<std::mutex> g(mu_);
  newFormat_ = on;
}

void SimBoard::SetWaveInfo(std::vector<uint8_t> block) {
  std::lock_guard<std::mutex> g(mu_);
  waveInfo_ = std::move(block);
}

// Replaces any earlier payload for the same sub-key.
void SimBoard::SetUpdateParaReply(uint16_t subKey, std::vector<uint8_t> fromByte4) {
  std::lock_guard<std::mutex> g(mu_);
  updateReplies_[subKey] = std::move(fromByte4);
}

void SimBoard::SetSizer(Sizer sizer) {
  std::lock_guard<std::mutex> g(mu_);
  sizer_ = std::move(sizer);
}

void SimBoard::SetResponder(uint8_t code, Responder responder) {
  std::lock_guard<std::mutex> g(mu_);
  responders_[code] = std::move(responder);
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<Frame> SimBoard::Frames() const {
  std::lock_guard<std::mutex> g(mu_);
  return frames_;
}

std::vector<Frame> SimBoard::FramesWithCode(uint8_t code) const {
  std::vector<Frame> out;
  std::lock_guard<std::mutex> g(mu_);
  for (const auto& f : frames_)
    if (f.code() == code) out.push_back(f);
  return out;
}

// A negative `sub` counts every key. The key is read from bytes 4-5 for any code, not only DEBUG.
size_t SimBoard::CountFrames(uint8_t code, int32_t sub) const {
  size_t n = 0;
  std::lock_guard<std::mutex> g(mu_);
  for (const auto& f : frames_)
    if (f.code() == code && (sub < 0 || f.key() == sub)) ++n;
  return n;
}

// Compares each frame with the frame recorded just before it, across all connections. In the
// sequence A, A (same head, same connection), A counts once, while A, B, A counts A twice.
// Trailing data is not compared.
size_t SimBoard::CountCommandsIgnoringResends(uint8_t code) const {
  size_t n = 0;
  std::lock_guard<std::mutex> g(mu_);
  const Frame* last = nullptr;
  for (const auto& f : frames_) {
    const bool resend = last && last->code() == code && f.code() == code &&
                        last->connection == f.connection && last->head == f.head;
    if (f.code() == code && !resend) ++n;
    last = &f;
  }
  return n;
}

// `pred` runs under mu_, so it must not call members that lock it. It is checked at once, and on
// timeout its last value is returned.
bool SimBoard::WaitFor(const std::function<bool(const std::vector<Frame>&)>& pred,
                       std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lk(mu_);
  return cv_.wait_for(lk, timeout, [&] { return pred(frames_); });
}

}  // namespace simboard
