// A stand-in for the external printer socket library, loaded by the tests
// through the binding: it records what is sent and plays back scripted
// receives.
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_mu;
std::deque<std::vector<uint8_t>> g_replies;  // empty vector: receive error (-1)
std::vector<uint8_t> g_lastSent;
int g_receives = 0, g_sends = 0, g_creates = 0, g_opens = 0, g_closes = 0, g_deletes = 0;
int g_handle = 0;
}  // namespace

// Scripting.
EXPORT void FakePSocket_Reset() {
  std::lock_guard<std::mutex> l(g_mu);
  g_replies.clear();
  g_lastSent.clear();
  g_receives = g_sends = g_creates = g_opens = g_closes = g_deletes = 0;
}
// count < 0 queues a receive error.
EXPORT void FakePSocket_QueueReply(const uint8_t* bytes, int32_t count) {
  std::lock_guard<std::mutex> l(g_mu);
  if (count < 0)
    g_replies.emplace_back();
  else
    g_replies.emplace_back(bytes, bytes + count);
}
EXPORT uint64_t FakePSocket_LastSent(uint8_t* out, uint64_t capacity) {
  std::lock_guard<std::mutex> l(g_mu);
  uint64_t n = g_lastSent.size() < capacity ? g_lastSent.size() : capacity;
  if (n) std::memcpy(out, g_lastSent.data(), n);
  return g_lastSent.size();
}
// receives, sends, creates, opens, closes, deletes
EXPORT void FakePSocket_Counts(int32_t out[6]) {
  std::lock_guard<std::mutex> l(g_mu);
  out[0] = g_receives, out[1] = g_sends, out[2] = g_creates, out[3] = g_opens, out[4] = g_closes, out[5] = g_deletes;
}

// The library's entry points.
EXPORT int PSocketTestAdapter(const char*, uint32_t value) { return static_cast<int>(value) + 1; }
EXPORT void* PSocketSearchPrinterList(uint16_t, uint32_t) { return nullptr; }
EXPORT void PSocketReleasePrinterList(void*) {}
EXPORT void* PSocketCreate() {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_creates;
  return &g_handle;
}
EXPORT void PSocketDelete(void*) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_deletes;
}
EXPORT int PSocketOpen(void*, const char*, void*, uint64_t, int32_t, int32_t) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_opens;
  return 0x101;  // only the low byte carries the result
}
EXPORT void PSocketClose(void*) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_closes;
}
EXPORT int PSocketSendCMD(void*, const void*, uint32_t, uint8_t) { return 0x100; }  // low byte 0: false
EXPORT int PSocketSendSwathCMD(void*, const void*, uint32_t length, uint8_t) { return static_cast<int>(length); }
EXPORT void PSocketOpenSwathResend(void*, uint8_t) {}
EXPORT void PSocketResetSendSpeed(void*, uint8_t, uint32_t) {}
EXPORT int PSocketSendSwathData(void*, const void*, uint64_t) { return 1; }
EXPORT int PSocketSendData(void*, const void* data, uint64_t length) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_sends;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  g_lastSent.assign(p, p + length);
  return 1;
}
EXPORT int PSocketReceive(void*, void* buffer, uint32_t capacity, uint32_t*, int32_t) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_receives;
  if (g_replies.empty()) return 0;
  std::vector<uint8_t> r = std::move(g_replies.front());
  g_replies.pop_front();
  if (r.empty()) return -1;
  // Reports the scripted count even past the room, so the binding's check
  // of it can be tested; copies only what fits.
  std::memcpy(buffer, r.data(), r.size() < capacity ? r.size() : capacity);
  return static_cast<int>(r.size());
}
