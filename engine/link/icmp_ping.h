// The ICMP echo check of the board's address ("Setup link ok" after three
// good replies), over an unprivileged ICMP datagram socket where the system
// allows one. The registry and DHCP routines of the Windows program that sat
// beside it have no counterpart here.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

constexpr size_t kEchoRequestSize = 44;
constexpr size_t kEchoPayloadSize = 28;

// Echo request, little-endian fields at these offsets: 0 type 8, 1 code 0,
// 2-3 checksum, 4-5 identifier, 6-7 sequence, 8-11 send time (tick count),
// 12-15 marker word, 16-43 payload.
struct EchoRequest {
  uint8_t bytes[kEchoRequestSize];
};
static_assert(sizeof(EchoRequest) == kEchoRequestSize, "echo request is 44 bytes");

struct PingTiming {
  std::chrono::milliseconds socketTimeout{1000};  // send and receive time-outs
  std::chrono::milliseconds waitData{2000};       // one wait for a reply
  std::chrono::milliseconds betweenWaits{100};
  int waits = 30;
  std::chrono::milliseconds afterGood{500};
  std::chrono::milliseconds afterBad{1000};
  int attempts = 5;
};
const PingTiming& PingTimes();
// Tests only: durations multiplied by `factor` (counts unchanged).
void ScalePingTimingForTests(double factor);

// RFC 1071 Internet checksum, as stored in the packet (little-endian load of
// the sum's bytes, so it can be written back with the other fields).
uint16_t IcmpChecksum(const void* buffer, size_t length);
// Fills the payload: kinds 1 to 3 take 28 bytes of the three fixed
// patterns, any other kind the byte 0x45.
void FillEchoRequest(EchoRequest* request, int kind);
// Sets the header fields (checksum 0); the caller computes the checksum.
void SetEchoHeader(EchoRequest* request, uint16_t identifier, uint16_t sequence, uint32_t sendTime,
                   uint32_t marker);
// Checks a reply against the request: an IP header (length from the low four
// bits of byte 0) may precede the ICMP part. 1 good, 0 not; logs why.
int CheckEchoReply(const uint8_t* reply, size_t length, const char* sender, const EchoRequest& request);

// Pings `target` until three good replies (1) or five attempts in a row
// without one (0). The marker word is IPAddrToUInt(markerAddress).
int PingBoard(uint16_t identifier, const char* markerAddress, const char* target);
int PingBoardEntry(uint16_t identifier, const char* markerAddress, const char* target);
void PrintPingUsage(const char* programName);
