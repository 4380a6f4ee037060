// A stand-in for the external printer socket library, loaded by the tests
// through the binding: it records what is sent and plays back scripted
// receives.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::mutex g_mu;
std::deque<std::vector<uint8_t>> g_replies;  // empty vector: receive error (-1)
std::vector<uint8_t> g_lastSent;
int g_receives = 0, g_sends = 0, g_creates = 0, g_opens = 0, g_closes = 0, g_deletes = 0;
int g_handle = 0;
struct CmdSend {
  std::vector<uint8_t> bytes;
  uint8_t resend;
};
std::vector<CmdSend> g_cmdSends;
}  // namespace

// Scripting.
EXPORT void FakePSocket_Reset() {
  std::lock_guard<std::mutex> l(g_mu);
  g_replies.clear();
  g_lastSent.clear();
  g_receives = g_sends = g_creates = g_opens = g_closes = g_deletes = 0;
  g_cmdSends.clear();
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

// ---------------------------------------------------------------------------
// The printer list (the search dialog's tests): the search builds a fresh
// list from scripted entry images and hands it out; the release frees a list
// it handed out and counts, and counts apart a release of anything else.
// Every open records its parameters.
namespace {
constexpr size_t kEntryBytes = 312;  // the record up to and past byte 304, pointer-aligned
std::vector<std::vector<uint8_t>> g_entries;
bool g_listNull = true;
int32_t g_searchDelayMs = 0;
std::vector<void*> g_handedOut;  // first entries of the lists not released yet
int g_searches = 0, g_releases = 0, g_badReleases = 0;
uint16_t g_searchA = 0;
uint32_t g_searchB = 0;
struct OpenCall {
  char text[260];
  void* data;
  uint64_t value;
  int32_t kind, address;
};
std::vector<OpenCall> g_openCalls;

void NoteOpen(const char* text, void* data, uint64_t value, int32_t kind, int32_t address) {
  OpenCall c{};
  if (text) std::memcpy(c.text, text, strnlen(text, sizeof c.text - 1));
  c.data = data, c.value = value, c.kind = kind, c.address = address;
  g_openCalls.push_back(c);
}

void FreeList(void* first) {
  for (uint8_t* p = static_cast<uint8_t*>(first); p;) {
    uint8_t* next;
    std::memcpy(&next, p, sizeof next);
    delete[] p;
    p = next;
  }
}
}  // namespace

// count < 0: the search returns no list. Each image is `entryBytes` long
// (at most 312 bytes are used); the next pointers are filled in here.
EXPORT void FakePSocket_SetPrinterList(const uint8_t* images, int32_t count, int32_t entryBytes, int32_t delayMs) {
  std::lock_guard<std::mutex> l(g_mu);
  g_entries.clear();
  g_listNull = count < 0;
  g_searchDelayMs = delayMs;
  for (int32_t i = 0; i < count; ++i) {
    std::vector<uint8_t> e(kEntryBytes, 0);
    std::memcpy(e.data(), images + static_cast<size_t>(i) * entryBytes,
                std::min<size_t>(kEntryBytes, static_cast<size_t>(entryBytes)));
    g_entries.push_back(std::move(e));
  }
}
// searches, releases, releases of a list not handed out, lists not released,
// the last search's two arguments
EXPORT void FakePSocket_ListCounts(int32_t out[6]) {
  std::lock_guard<std::mutex> l(g_mu);
  out[0] = g_searches, out[1] = g_releases, out[2] = g_badReleases, out[3] = static_cast<int32_t>(g_handedOut.size());
  out[4] = g_searchA, out[5] = static_cast<int32_t>(g_searchB);
}
// The parameters of open number `index`; returns the number of opens.
EXPORT int32_t FakePSocket_OpenCall(int32_t index, char* text, void** data, uint64_t* value, int32_t* kind,
                                    int32_t* address) {
  std::lock_guard<std::mutex> l(g_mu);
  if (index >= 0 && static_cast<size_t>(index) < g_openCalls.size()) {
    const OpenCall& c = g_openCalls[static_cast<size_t>(index)];
    std::memcpy(text, c.text, sizeof c.text);
    *data = c.data, *value = c.value, *kind = c.kind, *address = c.address;
  }
  return static_cast<int32_t>(g_openCalls.size());
}

// The library's entry points.
EXPORT int PSocketTestAdapter(const char*, uint32_t value) { return static_cast<int>(value) + 1; }
EXPORT void* PSocketSearchPrinterList(uint16_t a, uint32_t b) {
  int32_t delay;
  {
    std::lock_guard<std::mutex> l(g_mu);
    ++g_searches, g_searchA = a, g_searchB = b;
    delay = g_searchDelayMs;
  }
  if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  std::lock_guard<std::mutex> l(g_mu);
  if (g_listNull) return nullptr;
  uint8_t* first = nullptr;
  for (size_t i = g_entries.size(); i-- > 0;) {
    auto* e = new uint8_t[kEntryBytes];
    std::memcpy(e, g_entries[i].data(), kEntryBytes);
    std::memcpy(e, &first, sizeof first);
    first = e;
  }
  if (first) g_handedOut.push_back(first);
  return first;
}
EXPORT void PSocketReleasePrinterList(void* first) {
  std::lock_guard<std::mutex> l(g_mu);
  const auto it = std::find(g_handedOut.begin(), g_handedOut.end(), first);
  if (it == g_handedOut.end()) {
    ++g_badReleases;
    return;
  }
  g_handedOut.erase(it);
  ++g_releases;
  FreeList(first);
}
EXPORT void* PSocketCreate() {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_creates;
  return &g_handle;
}
EXPORT void PSocketDelete(void*) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_deletes;
}
EXPORT int PSocketOpen(void*, const char* text, void* data, uint64_t value, int32_t kind, int32_t address) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_opens;
  NoteOpen(text, data, value, kind, address);
  return 0x101;  // only the low byte carries the result
}
EXPORT void PSocketClose(void*) {
  std::lock_guard<std::mutex> l(g_mu);
  ++g_closes;
}
// Every command send is kept with its resend flag, in order; the result
// reports failure (low byte 0), as the binding's own tests expect.
EXPORT int PSocketSendCMD(void*, const void* data, uint32_t length, uint8_t resend) {
  std::lock_guard<std::mutex> l(g_mu);
  const uint8_t* p = static_cast<const uint8_t*>(data);
  g_cmdSends.push_back({std::vector<uint8_t>(p, p + length), resend});
  return 0x100;
}
// Command send number `index`: copies up to `capacity` bytes, gives its
// flag and length; returns the number of command sends so far.
EXPORT int32_t FakePSocket_CmdSend(int32_t index, uint8_t* out, uint64_t capacity, uint8_t* resend,
                                   uint64_t* length) {
  std::lock_guard<std::mutex> l(g_mu);
  if (index >= 0 && static_cast<size_t>(index) < g_cmdSends.size()) {
    const CmdSend& c = g_cmdSends[static_cast<size_t>(index)];
    std::memcpy(out, c.bytes.data(), std::min<uint64_t>(capacity, c.bytes.size()));
    *resend = c.resend;
    *length = c.bytes.size();
  }
  return static_cast<int32_t>(g_cmdSends.size());
}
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
