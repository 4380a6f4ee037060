/*
 * Carries link frames over USB as packets of 16-bit words. Outgoing bytes become words, are split
 * into command or data packets that share one sequence number and each carry a checksummed header,
 * and go to a sink, normally the send handle. Incoming bytes are appended to a stream buffer,
 * where a signature search, a store for partial bodies and checksum checks rebuild one command
 * packet per call and join packets into a message by their position field. Busy flags set around
 * each send and receive let closing wait for transfers in progress, while open, close and
 * reconnect manage the send and receive handles.
 */
#include "engine/link/usb_transport.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/link/link.h"
#include "engine/settings/log.h"
#include "platform/usb_devices.h"

UsbRxState gUsbRx;
// Rewritten by UpdateUSBDevAddr; a device path must contain it, case ignored, to be used.
char gUsbProductText[16] = "pid_1000";
int gUsbSendHandle = -1;
int gUsbRecvHandle = -1;
std::atomic<uint8_t> gUsbCmdBusy{0}, gUsbDataBusy{0}, gUsbRecvBusy{0};
// Shared by every packet of one message and advanced only after the whole message reached the
// sink.
std::atomic<uint16_t> gUsbSequence{1};

namespace {
UsbTiming g_timing;

void Put16(uint16_t* w, uint32_t v) { *w = static_cast<uint16_t>(v); }

// Sum modulo 65536: carries past 16 bits are dropped.
uint16_t Sum16(const uint16_t* w, uint32_t n) {
  uint32_t s = 0;
  for (uint32_t i = 0; i < n; ++i) s += w[i];
  return static_cast<uint16_t>(s);
}

// Header words: 0-6 signature, 7 kind, 8 position, 9 sequence, 10 packet index, 11 a kind-specific
// count, 12 packet total, 13-14 total length high then low, 15 the sum of words 0-14.
void FillHeader(uint16_t* h, uint16_t kind, uint16_t position, uint16_t sequence, uint16_t index,
                uint16_t word11, uint16_t packets, uint32_t length) {
  std::memcpy(h, kUsbSignature, sizeof kUsbSignature);
  h[7] = kind;
  h[8] = position;
  h[9] = sequence;
  h[10] = index;
  h[11] = word11;
  h[12] = packets;
  Put16(&h[13], length >> 16);
  Put16(&h[14], length & 0xFFFF);
  h[15] = Usb_HeaderSum(h);
}

// A one-packet message is marked Only even though it is also the last.
uint16_t PositionOf(uint32_t packets, uint16_t index, bool last) {
  if (packets == 1) return kUsbPosOnly;
  if (last) return kUsbPosLast;
  return index == 0 ? kUsbPosFirst : kUsbPosMiddle;
}

// Little-endian: bytes 0x34 0x12 give 0x1234.
uint16_t LoadWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

std::string ToUpper(std::string s) {
  // ASCII letters only; other bytes pass through.
  for (char& c : s) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return s;
}

// Yields an interface's path and a handle. No interface of this transport
// is ever opened, so no handle is given; the path is still reported.
int Usb_OpenInterface(const platform::UsbDevice& device, std::string* path) {
  *path = device.path;
  return -1;
}

// True only when Usb_SendPacket wrote the whole packet.
int SinkToDevice(const uint16_t* packet, uint32_t words, void*) { return Usb_SendPacket(packet, words) == 1; }

void SleepFor(std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }
}  // namespace

const UsbTiming& UsbTimes() { return g_timing; }

// Scales the default timings, not the current ones, so repeated calls do not compound; results
// truncate to whole milliseconds (5 ms scaled by 0.1 gives 0), and busyPolls and reconnectTries
// keep their values.
void ScaleUsbTimingForTests(double factor) {
  UsbTiming d;
  auto scale = [factor](std::chrono::milliseconds m) {
    return std::chrono::milliseconds(static_cast<int64_t>(m.count() * factor));
  };
  g_timing.closedWait = scale(d.closedWait);
  g_timing.busyPoll = scale(d.busyPoll);
  g_timing.reconnectBase = scale(d.reconnectBase);
  g_timing.reconnectStep = scale(d.reconnectStep);
}

// Only the counters and the header flag are reset; buffered bytes are never read past these
// counters.
void ResetUsbRxState(UsbRxState* rx) {
  rx->streamFill = 0;
  rx->headerFound = false;
  rx->partialFill = 0;
  rx->messageWords = 0;
}

bool Usb_IsSignature(const uint16_t* words) { return std::memcmp(words, kUsbSignature, sizeof kUsbSignature) == 0; }

uint16_t Usb_HeaderSum(const uint16_t* header) { return Sum16(header, 15); }

// Maps the wire position codes to 0 first, 1 last, 2 middle, 3 only, and rejects a bad signature,
// kind, position or header sum; payload is set to the header size, an offset from w.
bool Usb_ParseHeader(const uint16_t* w, UsbPacketInfo* info) {
  if (!Usb_IsSignature(w)) return false;
  if (w[7] != kUsbKindCommand && w[7] != kUsbKindData) return false;
  uint8_t position;
  switch (w[8]) {
    case kUsbPosFirst: position = 0; break;
    case kUsbPosLast: position = 1; break;
    case kUsbPosMiddle: position = 2; break;
    case kUsbPosOnly: position = 3; break;
    default: return false;
  }
  if (w[15] != Usb_HeaderSum(w)) return false;
  info->kind = w[7] == kUsbKindCommand ? 0 : 1;
  info->position = position;
  info->sequence = w[9];
  info->index = w[10];
  info->word11 = w[11];
  info->packets = w[12];
  info->length = static_cast<uint32_t>(w[13]) << 16 | w[14];
  info->payload = kUsbHeaderWords;
  return true;
}

// Judges only the first offset holding a valid header: a data packet, or fewer than
// kUsbCmdPacketWords words from there, fails; otherwise word 63 must equal the sum of words 0-62
// counted from that offset.
bool Usb_CheckPacket(const uint16_t* words, uint32_t count, UsbPacketInfo* info) {
  for (uint32_t at = 0; at + kUsbHeaderWords <= count; ++at) {
    if (!Usb_ParseHeader(words + at, info)) continue;
    if (info->kind != 0) return false;
    if (count - at < kUsbCmdPacketWords) return false;
    info->payload = at + kUsbHeaderWords;
    return words[at + 63] == Sum16(words + at, 63);
  }
  return false;
}

int Usb_SendCmdPacketTo(const uint16_t* words, uint32_t length, UsbPacketSink sink, void* context) {
  // Rounds up: with payload P, a length of 2P + 1 words gives three packets, First, Middle and
  // Last, carrying P, P and 1 words.
  const uint32_t packets = length / kUsbCmdPayloadWords + (length % kUsbCmdPayloadWords ? 1 : 0);
  const uint16_t sequence = gUsbSequence.load();
  uint16_t packet[kUsbCmdPacketWords];
  uint32_t done = 0;
  for (uint16_t index = 0; done < length; ++index) {
    const uint32_t remain = length - done;
    const bool last = remain < kUsbCmdPayloadWords + 1;
    const uint32_t take = last ? remain : kUsbCmdPayloadWords;
    std::memset(packet, 0, sizeof packet);
    // Word 11 carries the full payload size in every packet, the short last one included.
    FillHeader(packet, kUsbKindCommand, PositionOf(packets, index, last), sequence, index,
               static_cast<uint16_t>(kUsbCmdPayloadWords), static_cast<uint16_t>(packets), length);
    std::memcpy(packet + kUsbHeaderWords, words + done, take * 2);
    packet[63] = Sum16(packet, 63);
    // A failing sink stops at once with -1 and leaves the sequence unchanged, so a retry reuses
    // the number.
    if (!sink(packet, kUsbCmdPacketWords, context)) return -1;
    done += take;
  }
  // Zero words sends no packet yet still returns 1 and advances the sequence.
  gUsbSequence = static_cast<uint16_t>(sequence + 1);
  return 1;
}

// Each data packet is n + 34 words: header, n payload words, their 32-bit sum low word first, then
// zeros; word 11 holds n - 1.
int Usb_SendDataPacketTo(const uint16_t* words, uint32_t length, UsbPacketSink sink, void* context) {
  const uint32_t packets = length / kUsbDataPayloadWords + (length % kUsbDataPayloadWords ? 1 : 0);
  const uint16_t sequence = gUsbSequence.load();
  std::vector<uint16_t> packet(kUsbDataPayloadWords + 34);
  uint32_t done = 0;
  for (uint16_t index = 0; done < length; ++index) {
    const uint32_t remain = length - done;
    const bool last = remain <= kUsbDataPayloadWords;
    const uint32_t n = last ? remain : kUsbDataPayloadWords;
    std::fill(packet.begin(), packet.end(), 0);
    FillHeader(packet.data(), kUsbKindData, PositionOf(packets, index, last), sequence, index,
               static_cast<uint16_t>(n - 1), static_cast<uint16_t>(packets), length);
    std::memcpy(packet.data() + kUsbHeaderWords, words + done, n * 2);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += words[done + i];
    packet[kUsbHeaderWords + n] = static_cast<uint16_t>(sum);
    packet[kUsbHeaderWords + n + 1] = static_cast<uint16_t>(sum >> 16);
    if (!sink(packet.data(), n + 34, context)) return -1;
    done += n;
  }
  gUsbSequence = static_cast<uint16_t>(sequence + 1);
  return 1;
}

// An oversized read keeps only its newest kUsbStreamBytes, and bytes that would not fit after the
// current fill discard everything already buffered.
void Usb_AppendStream(UsbRxState* rx, const uint8_t* bytes, uint32_t n) {
  if (!bytes || n == 0) return;
  if (n > kUsbStreamBytes) {  // more than the stream holds: keep the newest
    bytes += n - kUsbStreamBytes;
    n = kUsbStreamBytes;
  }
  if (rx->streamFill + n > kUsbStreamBytes) rx->streamFill = 0;
  std::memcpy(rx->stream + rx->streamFill, bytes, n);
  rx->streamFill += n;
}

// Rebuilds at most one command packet per call, 14 signature bytes and a 114-byte body that may be
// gathered over several reads in partial. Bytes after the packet stay in the stream for the next
// call, and count is set only when a packet completes a message.
void Usb_ProcessStream(UsbRxState* rx, uint16_t* out, uint32_t capacity, uint32_t* count) {
  *count = 0;
  uint8_t sigBytes[14];
  for (int i = 0; i < 7; ++i) {
    sigBytes[2 * i] = static_cast<uint8_t>(kUsbSignature[i]);
    sigBytes[2 * i + 1] = static_cast<uint8_t>(kUsbSignature[i] >> 8);
  }
  uint32_t pos = 0;
  auto keepRest = [rx, &pos] {
    std::memmove(rx->stream, rx->stream + pos, rx->streamFill - pos);
    rx->streamFill -= pos;
  };
  for (;;) {
    if (!rx->headerFound) {
      while (pos + 14 <= rx->streamFill && std::memcmp(rx->stream + pos, sigBytes, 14) != 0) ++pos;
      if (pos + 14 > rx->streamFill) {  // fewer than 14 bytes left: keep them
        // Keeping these bytes lets a signature split between two reads match once the rest
        // arrives.
        keepRest();
        return;
      }
      rx->headerFound = true;
      rx->partialFill = 0;
      pos += 14;
    }
    // The packet's remaining 114 bytes.
    const uint32_t avail = rx->streamFill - pos;
    // A short body moves into partial and the stream empties: signature plus 50 bytes gives
    // partialFill 50, and a later 100-byte read supplies the other 64 and leaves 36 in the stream.
    if (rx->partialFill + avail < 114) {
      std::memcpy(rx->partial + rx->partialFill, rx->stream + pos, avail);
      rx->partialFill += avail;
      rx->streamFill = 0;
      return;
    }
    uint8_t body[114];
    const uint32_t fromPartial = rx->partialFill;
    const uint32_t fromStream = 114 - fromPartial;
    std::memcpy(body, rx->partial, fromPartial);
    std::memcpy(body + fromPartial, rx->stream + pos, fromStream);
    // A signature inside means the packet was cut short: start again at it.
    int resync = -1;
    // Offsets 0-100 are every place a 14-byte signature fits in 114 bytes.
    for (int i = 0; i <= 100; ++i)
      if (std::memcmp(body + i, sigBytes, 14) == 0) {
        resync = i;
        break;
      }
    if (resync >= 0) {
      const uint32_t after = static_cast<uint32_t>(resync) + 14;
      // A signature in the stream part moves pos past it; one inside partial keeps only partial's
      // bytes after it.
      if (after >= fromPartial) {
        pos += after - fromPartial;
        rx->partialFill = 0;
      } else {
        std::memmove(rx->partial, rx->partial + after, fromPartial - after);
        rx->partialFill = fromPartial - after;
      }
      continue;  // header still found
    }
    pos += fromStream;
    rx->headerFound = false;
    rx->partialFill = 0;
    uint16_t packet[kUsbCmdPacketWords];
    // The signature goes back in front so Usb_CheckPacket sees a whole 64-word packet.
    std::memcpy(packet, kUsbSignature, sizeof kUsbSignature);
    for (uint32_t i = 0; i < 57; ++i) packet[7 + i] = LoadWord(body + 2 * i);
    UsbPacketInfo info;
    // A packet failing the check is dropped and the search goes on after it.
    if (!Usb_CheckPacket(packet, kUsbCmdPacketWords, &info)) continue;

    keepRest();
    // First or Only starts a new message; Middle and Last append to the one being gathered.
    if (info.position == 0 || info.position == 3) rx->messageWords = 0;
    const uint32_t n = info.word11 < kUsbCmdPayloadWords ? info.word11 : kUsbCmdPayloadWords;
    // An over-long message is thrown away whole.
    if (rx->messageWords + n > kUsbMessageWords) {
      UsbLogHook("usb message too long\n");
      rx->messageWords = 0;
      return;
    }
    std::memcpy(rx->message + rx->messageWords, packet + kUsbHeaderWords, n * 2);
    rx->messageWords += n;
    if (info.position == 1 || info.position == 3) {
      // A finished message longer than capacity is logged and dropped, count staying 0.
      if (rx->messageWords <= capacity) {
        std::memcpy(out, rx->message, rx->messageWords * 2);
        *count = rx->messageWords;
      } else {
        UsbLogHook("usb message longer than the buffer\n");
      }
      rx->messageWords = 0;
    }
    return;
  }
}

// ---------------------------------------------------------------------------
// Device side.

int Usb_OpenDevice() {
  LogPrintf("USB PID:%s\n", gUsbProductText);
  // Opens the first interface whose upper-cased path holds both vendor and product text; the list
  // is walked twice, once for the send handle and once for the receive handle, and a miss on
  // either closes both and gives 0.
  const std::string vendor = ToUpper("vid_1201");
  const std::string product = ToUpper(gUsbProductText);
  const std::vector<platform::UsbDevice> devices = platform::ListUsbDevices(kUsbVendorId);
  auto walk = [&]() {
    for (const platform::UsbDevice& d : devices) {
      std::string path;
      int handle = Usb_OpenInterface(d, &path);
      if (handle < 0) continue;
      const std::string upper = ToUpper(path);
      if (upper.find(vendor) != std::string::npos && upper.find(product) != std::string::npos) return handle;
      ::close(handle);
    }
    return -1;
  };
  gUsbSendHandle = walk();
  gUsbRecvHandle = walk();
  if (gUsbSendHandle < 0 || gUsbRecvHandle < 0) {
    Usb_CloseDevice();
    return 0;
  }
  return 1;
}

// Waits at most busyPolls polls for each handle's transfers; if they do not finish it returns 0
// with that handle open, and a busy send handle leaves the receive handle open as well.
int Usb_CloseDevice() {
  if (gUsbSendHandle >= 0) {
    for (int waits = 0; gUsbCmdBusy.load() || gUsbDataBusy.load(); ++waits) {
      if (waits >= g_timing.busyPolls) return 0;
      SleepFor(g_timing.busyPoll);
    }
    ::close(gUsbSendHandle);
    gUsbSendHandle = -1;
  }
  if (gUsbRecvHandle >= 0) {
    for (int waits = 0; gUsbRecvBusy.load(); ++waits) {
      if (waits >= g_timing.busyPolls) return 0;
      SleepFor(g_timing.busyPoll);
    }
    ::close(gUsbRecvHandle);
    gUsbRecvHandle = -1;
  }
  return 1;
}

// Tries up to reconnectTries opens, sleeping reconnectBase + k × reconnectStep after failed try k
// except the last: with 100 ms and 50 ms the waits are 150, 200 and so on.
int Usb_Reconnect() {
  Usb_CloseDevice();
  for (int k = 1; k <= g_timing.reconnectTries; ++k) {
    if (Usb_OpenDevice()) return 1;
    if (k == g_timing.reconnectTries) break;
    SleepFor(g_timing.reconnectBase + g_timing.reconnectStep * k);
  }
  return 0;
}

int Usb_SendPacket(const uint16_t* packet, uint32_t words) {
  // A closed handle or a reconnect in progress sleeps closedWait before failing, so a caller
  // retrying in a loop does not spin.
  if (gUsbSendHandle < 0 || gUsbRecvHandle < 0 || gReconnectBusy.load() == 1) {
    SleepFor(g_timing.closedWait);
    return 0;
  }
  const size_t bytes = static_cast<size_t>(words) * 2;
  // A short write counts as failure.
  return ::write(gUsbSendHandle, packet, bytes) == static_cast<ssize_t>(bytes) ? 1 : 0;
}

int Usb_SendCmdPacket(const uint16_t* words, uint32_t length) {
  return Usb_SendCmdPacketTo(words, length, SinkToDevice, nullptr);
}

int Usb_SendDataPacket(const uint16_t* words, uint32_t length) {
  return Usb_SendDataPacketTo(words, length, SinkToDevice, nullptr);
}

// Reads at most 128 bytes once and feeds them to the stream; -1 only on a read error, otherwise 1
// even when no message is complete (count 0).
int Usb_ReadPacket(uint16_t* buffer, uint32_t capacity, uint32_t* count) {
  *count = 0;
  if (gUsbSendHandle < 0 || gUsbRecvHandle < 0 || gReconnectBusy.load() == 1) {
    SleepFor(g_timing.closedWait);
    return 0;
  }
  uint8_t area[128];
  std::memset(area, 0, sizeof area);
  const ssize_t got = ::read(gUsbRecvHandle, area, sizeof area);
  if (got < 0) return -1;
  Usb_AppendStream(&gUsbRx, area, static_cast<uint32_t>(got));
  Usb_ProcessStream(&gUsbRx, buffer, capacity, count);
  return 1;
}

namespace {
std::vector<uint16_t> ToWords(const uint8_t* bytes, uint32_t byteLength) {
  // An odd trailing byte is dropped: 5 bytes give 2 words.
  std::vector<uint16_t> w(byteLength / 2);
  for (size_t i = 0; i < w.size(); ++i) w[i] = LoadWord(bytes + 2 * i);
  return w;
}
}  // namespace

int UsbSendCommand(const uint8_t* frame, uint32_t byteLength) {
  std::vector<uint16_t> w = ToWords(frame, byteLength);
  // The busy flag brackets the send so Usb_CloseDevice waits for it.
  gUsbCmdBusy = 1;
  int r = Usb_SendCmdPacket(w.data(), static_cast<uint32_t>(w.size()));
  gUsbCmdBusy = 0;
  return r == 1 ? 1 : -1;
}

int UsbSendData(const uint8_t* data, uint32_t byteLength) {
  std::vector<uint16_t> w = ToWords(data, byteLength);
  gUsbDataBusy = 1;
  int r = Usb_SendDataPacket(w.data(), static_cast<uint32_t>(w.size()));
  gUsbDataBusy = 0;
  return r == 1 ? 1 : -1;
}

int UsbReceive(uint16_t* buffer, uint32_t capacity, uint32_t* count) {
  gUsbRecvBusy = 1;
  int r = Usb_ReadPacket(buffer, capacity, count);
  gUsbRecvBusy = 0;
  return r;
}

int UsbTestRead() {
  // The open result is not checked; the close result is returned.
  Usb_OpenDevice();
  static uint16_t buffer[1024];
  uint32_t count = 0;
  Usb_ReadPacket(buffer, 1024, &count);
  return Usb_CloseDevice();
}

void UpdateUSBDevAddr(int8_t index) {
  // Only the low three bits of index count: index 9 selects kUsbFirstProductId + 1.
  std::snprintf(gUsbProductText, sizeof gUsbProductText, "pid_%04x",
                static_cast<unsigned>(kUsbFirstProductId + (index & 7)));
  LogPrintf("UpdateUSBDevAddr: %d %s\n", index, gUsbProductText);
}
