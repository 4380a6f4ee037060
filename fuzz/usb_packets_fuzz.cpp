// USB packet decoding: the receive stream fed in chunks (resynchronisation
// and reassembly), the header and packet checks on raw words, and command
// messages split into packets and read back.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/link/usb_transport.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// Reads of up to 1,500 bytes, each worked through once.
void Stream(fuzz::Input& in) {
  auto rx = std::make_unique<UsbRxState>();
  ResetUsbRxState(rx.get());
  const uint32_t capacity = in.U16() % (kUsbMessageWords + 1);
  std::vector<uint16_t> out(capacity + 1u, 0x5A5A);
  while (in.Left() > 0) {
    const uint16_t n = static_cast<uint16_t>(in.U16() % 1500);
    const std::vector<uint8_t> chunk = in.Bytes(n);
    Usb_AppendStream(rx.get(), chunk.data(), static_cast<uint32_t>(chunk.size()));
    uint32_t count = 0;
    Usb_ProcessStream(rx.get(), out.data(), capacity, &count);
    fuzz::Check(count <= capacity, "message bounded by the caller's room");
    fuzz::Check(out[capacity] == 0x5A5A, "nothing written past the room");
    fuzz::Check(rx->streamFill <= kUsbStreamBytes && rx->partialFill <= sizeof rx->partial &&
                    rx->messageWords <= kUsbMessageWords,
                "stream state within its buffers");
  }
}

void Words(fuzz::Input& in) {
  const std::vector<uint8_t> raw = in.Rest();
  std::vector<uint16_t> words(raw.size() / 2);
  if (!words.empty()) std::memcpy(words.data(), raw.data(), words.size() * 2);
  UsbPacketInfo info;
  if (words.size() >= kUsbHeaderWords) Usb_ParseHeader(words.data(), &info);
  if (Usb_CheckPacket(words.data(), static_cast<uint32_t>(words.size()), &info))
    fuzz::Check(info.payload + kUsbCmdPayloadWords <= words.size(), "payload inside the packet");
}

struct Sent {
  std::vector<uint8_t> bytes;
  std::vector<size_t> starts;
};
int Collect(const uint16_t* packet, uint32_t words, void* context) {
  Sent* s = static_cast<Sent*>(context);
  s->starts.push_back(s->bytes.size());
  for (uint32_t i = 0; i < words; ++i) {
    s->bytes.push_back(static_cast<uint8_t>(packet[i]));
    s->bytes.push_back(static_cast<uint8_t>(packet[i] >> 8));
  }
  return 1;
}

// Split and read back: whatever the payload, the message returns whole
// unless its own bytes look like a packet start. The message must fit the
// reassembly buffer in whole packets.
void RoundTrip(fuzz::Input& in) {
  const uint8_t chunking = in.U8();
  const std::vector<uint8_t> raw = in.Bytes(2 * 600);
  std::vector<uint16_t> message(raw.size() / 2);
  if (message.empty()) return;
  std::memcpy(message.data(), raw.data(), message.size() * 2);
  Sent sent;
  fuzz::Check(Usb_SendCmdPacketTo(message.data(), static_cast<uint32_t>(message.size()), Collect, &sent) == 1,
              "packets sent");
  uint8_t sig[14];
  for (int i = 0; i < 7; ++i) fuzz::Put16(sig + 2 * i, kUsbSignature[i]);
  size_t found = 0;
  for (size_t at = 0; at + 14 <= sent.bytes.size(); ++at)
    if (std::memcmp(sent.bytes.data() + at, sig, 14) == 0) {
      if (found >= sent.starts.size() || sent.starts[found] != at) return;  // a false start: not comparable
      ++found;
    }
  auto rx = std::make_unique<UsbRxState>();
  ResetUsbRxState(rx.get());
  std::vector<uint16_t> out(kUsbMessageWords);
  uint32_t count = 0;
  // The device delivers at most 128 bytes per read, each read then worked
  // through once, as Usb_ReadPacket does.
  const size_t step = 1 + chunking % 128;
  for (size_t at = 0; at < sent.bytes.size() && count == 0; at += step) {
    const size_t n = std::min(step, sent.bytes.size() - at);
    Usb_AppendStream(rx.get(), sent.bytes.data() + at, static_cast<uint32_t>(n));
    Usb_ProcessStream(rx.get(), out.data(), kUsbMessageWords, &count);
  }
  for (size_t i = 0; i < sent.starts.size() && count == 0; ++i)
    Usb_ProcessStream(rx.get(), out.data(), kUsbMessageWords, &count);
  // Every packet adds its 47 payload words, so the message comes back
  // padded with zeros to whole packets.
  fuzz::Check(count == sent.starts.size() * kUsbCmdPayloadWords, "the whole message is reassembled");
  fuzz::Check(std::equal(message.begin(), message.end(), out.begin()), "the message reads back unchanged");
  fuzz::Check(std::all_of(out.begin() + message.size(), out.begin() + count, [](uint16_t w) { return w == 0; }),
              "padding is zero");
}

}  // namespace

LUMORA_FUZZ_TARGET(usb_packets)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  switch (in.U8() % 3) {
    case 0: Stream(in); break;
    case 1: Words(in); break;
    default: RoundTrip(in); break;
  }
  return 0;
}
