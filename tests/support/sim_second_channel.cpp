/*
 * Answers a SimBoard's second-channel frames. The constructor installs responders for codes 198,
 * 161 and 100; each one checks the frame's CRC, reads or updates the items kept here and builds
 * the reply bytes. One mutex guards all state: each responder holds it for its whole run, and the
 * test-side setters and getters take it briefly. SetFault faults are used up one per reply,
 * whatever the frame's kind.
 */
#include "tests/support/sim_second_channel.h"

#include <cstring>

#include "tests/support/ref_crc.h"

namespace simboard {
namespace {

const uint8_t kMagic[4] = {0x01, 0x9C, 0xAE, 0x1A};
constexpr uint8_t kKeyPadCodes[] = {4, 6, 11, 12, 13, 14, 15, 19, 233, 236, 240};

// The CRC is stored high byte first, unlike the little-endian fields that G16 and G32 read.
bool CrcMatches(const uint8_t* data, size_t n, const uint8_t* stored) {
  const uint16_t c = testref::RefCrc(data, n);
  return stored[0] == (c >> 8) && stored[1] == (c & 0xFF);  // high byte first
}
uint16_t G16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t G32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}
void P16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}
void P32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}
// Full record size of each item a code-100 frame may write or read; 0 marks an item the board
// refuses.
size_t DevRecordSize(uint16_t item) {
  switch (item) {
    case 101: return 20;
    case 102: return 16;
    case 103: return 8;
    case 104: return 12;
    default: return 0;
  }
}

}  // namespace

// The lambdas capture this, so this object must outlive the board's calls to them; no responder
// uses the Reply argument. Each keypad code gets a responder that returns an empty vector.
SecondChannelSim::SecondChannelSim(SimBoard& board) {
  board.SetResponder(198, [this](const Frame& f, const Reply&) { return SubCommand(f); });
  board.SetResponder(161, [this](const Frame& f, const Reply&) { return ParaList(f); });
  board.SetResponder(100, [this](const Frame& f, const Reply&) { return DevItemFrame(f); });
  for (uint8_t code : kKeyPadCodes)
    board.SetResponder(code, [](const Frame&, const Reply&) { return std::vector<uint8_t>{}; });
}

void SecondChannelSim::SetSubStatus(uint16_t s, uint16_t status) {
  std::lock_guard<std::mutex> g(mu_);
  subStatus_[s] = status;
}
void SecondChannelSim::SetSubData(uint16_t s, std::vector<uint8_t> d) {
  std::lock_guard<std::mutex> g(mu_);
  subData_[s] = std::move(d);
}
void SecondChannelSim::SetFault(Fault f, int times) {
  std::lock_guard<std::mutex> g(mu_);
  fault_ = f;
  faultTimes_ = times;
}
void SecondChannelSim::SetParaItem(uint32_t item, std::vector<uint8_t> d) {
  std::lock_guard<std::mutex> g(mu_);
  para_[item] = std::move(d);
}
std::vector<uint8_t> SecondChannelSim::ParaItem(uint32_t item) const {
  std::lock_guard<std::mutex> g(mu_);
  auto it = para_.find(item);
  return it == para_.end() ? std::vector<uint8_t>{} : it->second;
}
void SecondChannelSim::SetDevItem(uint16_t item, std::vector<uint8_t> d) {
  std::lock_guard<std::mutex> g(mu_);
  dev_[item] = std::move(d);
}
std::vector<uint8_t> SecondChannelSim::DevItem(uint16_t item) const {
  std::lock_guard<std::mutex> g(mu_);
  auto it = dev_.find(item);
  return it == dev_.end() ? std::vector<uint8_t>{} : it->second;
}
void SecondChannelSim::SetPrintClean(PrintClean p) {
  std::lock_guard<std::mutex> g(mu_);
  printClean_ = p;
}
SecondChannelSim::PrintClean SecondChannelSim::GetPrintClean() const {
  std::lock_guard<std::mutex> g(mu_);
  return printClean_;
}
int SecondChannelSim::BadCrcFrames() const {
  std::lock_guard<std::mutex> g(mu_);
  return badCrc_;
}
std::vector<SecondChannelSim::Span> SecondChannelSim::Spans() const {
  std::lock_guard<std::mutex> g(mu_);
  return spans_;
}

// Runs with mu_ held. A count of 0 means no fault, a negative count never runs out, and a positive
// one counts down: after SetFault(OtherEcho, 2) two replies carry the fault and the third none. A
// reply whose kind ignores the fault still uses up one count.
SecondChannelSim::Fault SecondChannelSim::TakeFault() {
  if (faultTimes_ == 0) return Fault::None;
  if (faultTimes_ > 0) --faultTimes_;
  return fault_;
}

// answered is taken when the reply is built, so a span includes the wait for mu_.
void SecondChannelSim::Note(const Frame& f) { spans_.push_back({f.time, std::chrono::steady_clock::now()}); }

std::vector<uint8_t> SecondChannelSim::SubCommand(const Frame& f) {
  std::lock_guard<std::mutex> g(mu_);
  const uint8_t* h = f.head.data();
  // The CRC covers 8 + len bytes from byte 2 (magic, sub-command, length, payload) and follows
  // them directly: with len 4 it covers bytes 2-13 and sits at 14-15.
  const uint16_t sub = G16(h + 6);
  const uint16_t len = G16(h + 8);
  const Fault fault = TakeFault();
  uint16_t status = subStatus_.count(sub) ? subStatus_[sub] : 1;
  const bool crcOk = len <= 1024 && std::memcmp(h + 2, kMagic, 4) == 0 && CrcMatches(h + 2, 8u + len, h + 10 + len);
  // A frame with a wrong magic, a length over 1024 or a bad CRC is still answered, with status 2
  // in place of the configured one.
  if (!crcOk) {
    ++badCrc_;
    status = 2;
  }
  // operator[] adds an empty entry for a sub-command without data, whose reply is then 14 bytes
  // long.
  const std::vector<uint8_t>& extra = subData_[sub];
  std::vector<uint8_t> r(14 + extra.size(), 0);
  r[0] = 198;
  r[1] = h[1];
  std::memcpy(r.data() + 4, kMagic, 4);
  if (fault == Fault::WrongMagic) r[7] ^= 0xFF;
  P16(r, 8, fault == Fault::OtherEcho ? static_cast<uint16_t>(sub + 1) : sub);
  P16(r, 10, fault == Fault::NotAnswered ? 0 : 1);
  P16(r, 12, status);
  if (!extra.empty()) std::memcpy(r.data() + 14, extra.data(), extra.size());
  Note(f);
  return r;
}

std::vector<uint8_t> SecondChannelSim::ParaList(const Frame& f) {
  std::lock_guard<std::mutex> g(mu_);
  const uint8_t* h = f.head.data();
  const Fault fault = TakeFault();
  const uint32_t L = G32(h + 2);
  uint8_t status = 0;
  uint32_t id = 0;
  std::vector<uint8_t> data;
  // L, at bytes 2-5, is the length of the body from byte 14, and the CRC at bytes 6-7 covers that
  // body. L must lie between 4 and 1394 so the body fits in 1408 bytes.
  if (L < 4 || L > 1408 - 14 || !CrcMatches(h + 14, L, h + 6)) {
    ++badCrc_;
    status = 1;
  } else if (L >= 12) {
    id = G32(h + 14);
    const uint32_t m = G32(h + 18);
    if (m > L - 12) {
      status = 1;
    } else if (m > 0) {
      std::vector<uint8_t> written(h + 22, h + 22 + m);
      // The general cleaning parameters are written as 107 and read as 106.
      para_[id == 107 ? 106 : id] = written;
      data = {1, 0, 0, 0};
    } else {
      // A read of an unset item returns no data and leaves an empty entry behind.
      data = para_[id];
    }
  }
  if (fault == Fault::ItemRefused) status = 1;
  if (fault == Fault::OtherItem) ++id;
  std::vector<uint8_t> r(12 + data.size(), 0);
  r[0] = fault == Fault::WrongKind ? 100 : 161;
  r[1] = h[1];
  r[2] = status;
  P32(r, 4, id);
  // LyingLength raises only the declared length, by 200; the data bytes carried stay the same.
  P32(r, 8, static_cast<uint32_t>(data.size()) + (fault == Fault::LyingLength ? 200 : 0));
  if (!data.empty()) std::memcpy(r.data() + 12, data.data(), data.size());
  Note(f);
  return r;
}

std::vector<uint8_t> SecondChannelSim::DevItemFrame(const Frame& f) {
  std::lock_guard<std::mutex> g(mu_);
  const uint8_t* h = f.head.data();
  const Fault fault = TakeFault();
  const uint16_t item = G16(h + 4);
  uint8_t status = 0;
  std::vector<uint8_t> data;
  std::vector<uint8_t> r;
  // Byte 6 selects the action: 1 sets the print-cleaning values from bytes 7, 8 and 9-10, and 2
  // reads them. Any reply, a refused one too, carries the current values at bytes 6-9, and
  // LyingLength does not touch it.
  if (item == 122) {
    if (h[6] == 1) printClean_ = {h[7], h[8], G16(h + 9)};
    else if (h[6] != 2) status = 1;
    r.assign(10, 0);
    r[6] = printClean_.enable;
    r[7] = printClean_.unit;
    P16(r, 8, printClean_.interval);
  } else {
    const size_t size = DevRecordSize(item);
    if (size == 0) {
      status = 1;
    } else if (h[6] == 0xAC && h[7] == 0xCA) {
      dev_[item].assign(h + 12, h + 8 + size);  // the fields; a read returns them without the size word
    } else if (h[6] == 0xAD && h[7] == 0xDA) {
      data = dev_[item];
    } else {
      status = 1;
    }
    r.assign(10 + data.size(), 0);
    P16(r, 6, static_cast<uint16_t>(data.size() + (fault == Fault::LyingLength ? 200 : 0)));
    if (!data.empty()) std::memcpy(r.data() + 10, data.data(), data.size());
  }
  // The fields common to both reply kinds are written last, over whichever buffer the branch
  // built.
  if (fault == Fault::ItemRefused) status = 1;
  r[0] = fault == Fault::WrongKind ? 161 : 100;
  r[1] = h[1];
  r[2] = status;
  P16(r, 4, item);
  Note(f);
  return r;
}

}  // namespace simboard
