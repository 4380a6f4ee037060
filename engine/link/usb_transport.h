// The link's USB transport: 64-byte command frames as USB command packets,
// swath data as USB data packets, and packets read back with
// resynchronisation and reassembly. The link's network mode never selects
// it, and no interface of the printer's device (vendor id 0x1201) yields a
// handle here, so the device never opens; the codec is complete.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>

constexpr uint16_t kUsbVendorId = 0x1201;
constexpr uint16_t kUsbSignature[7] = {0xABCD, 0xEC38, 0xB92B, 0x7CAE, 0x9899, 0xC2F0, 0xDC35};
constexpr uint16_t kUsbKindCommand = 0x0BAA;
constexpr uint16_t kUsbKindData = 0x85B5;
constexpr uint16_t kUsbPosOnly = 0xF008;
constexpr uint16_t kUsbPosFirst = 0xF001;
constexpr uint16_t kUsbPosMiddle = 0xF004;
constexpr uint16_t kUsbPosLast = 0xF002;
constexpr uint32_t kUsbCmdPayloadWords = 47;
constexpr uint32_t kUsbCmdPacketWords = 64;
constexpr uint32_t kUsbDataPayloadWords = 32222;
constexpr uint32_t kUsbHeaderWords = 16;
constexpr uint32_t kUsbStreamBytes = 1024;
constexpr uint32_t kUsbMessageWords = 8192;  // longest message reassembled

// What a header check reports.
struct UsbPacketInfo {
  uint8_t kind = 0;      // 0 command, 1 data
  uint8_t position = 0;  // 0 first, 1 last, 2 middle, 3 only
  uint16_t sequence = 0;
  uint16_t index = 0;
  uint16_t word11 = 0;
  uint16_t packets = 0;
  uint32_t length = 0;   // message length in words
  uint32_t payload = 0;  // word where the payload starts
};

// The receive side's stream state (process-wide instance gUsbRx).
struct UsbRxState {
  uint8_t stream[kUsbStreamBytes];
  uint32_t streamFill = 0;
  bool headerFound = false;
  uint8_t partial[114];
  uint32_t partialFill = 0;
  uint16_t message[kUsbMessageWords];
  uint32_t messageWords = 0;
};
extern UsbRxState gUsbRx;
void ResetUsbRxState(UsbRxState* rx);

// Process-wide transport state.
extern char gUsbProductText[16];   // "pid_" and four hex digits
extern int gUsbSendHandle;         // -1 when closed
extern int gUsbRecvHandle;
extern std::atomic<uint8_t> gUsbCmdBusy, gUsbDataBusy, gUsbRecvBusy;
extern std::atomic<uint16_t> gUsbSequence;  // starts at 1
// The board's eight consecutive product ids start here.
constexpr uint16_t kUsbFirstProductId = 0x1000;

struct UsbTiming {
  std::chrono::milliseconds closedWait{5};
  std::chrono::milliseconds busyPoll{500};
  int busyPolls = 31;
  std::chrono::milliseconds reconnectBase{1000};
  std::chrono::milliseconds reconnectStep{500};
  int reconnectTries = 11;
};
const UsbTiming& UsbTimes();
// Tests only: durations multiplied by `factor` (counts unchanged).
void ScaleUsbTimingForTests(double factor);

// Codec.
bool Usb_IsSignature(const uint16_t* words);
// Sum of words 0 to 14.
uint16_t Usb_HeaderSum(const uint16_t* header);
bool Usb_ParseHeader(const uint16_t* words, UsbPacketInfo* info);
// A good command packet at the first accepted header of `words`.
bool Usb_CheckPacket(const uint16_t* words, uint32_t count, UsbPacketInfo* info);

// Where built packets go: 1 sent, 0 failed.
using UsbPacketSink = int (*)(const uint16_t* packet, uint32_t words, void* context);
// Splits a message into packets handed to `sink`; -1 when a send fails, 1
// otherwise (the sequence number then goes up by one).
int Usb_SendCmdPacketTo(const uint16_t* words, uint32_t length, UsbPacketSink sink, void* context);
int Usb_SendDataPacketTo(const uint16_t* words, uint32_t length, UsbPacketSink sink, void* context);
// Works through the received bytes in `rx` (see usb_transport.cpp). A whole
// message lands in `out` with its word count; otherwise the count is 0.
void Usb_ProcessStream(UsbRxState* rx, uint16_t* out, uint32_t capacity, uint32_t* count);
// Appends received bytes to the stream (emptied first when they would not fit).
void Usb_AppendStream(UsbRxState* rx, const uint8_t* bytes, uint32_t n);

// Device side.
int Usb_OpenDevice();
int Usb_CloseDevice();
int Usb_Reconnect();
int Usb_SendPacket(const uint16_t* packet, uint32_t words);
int Usb_SendCmdPacket(const uint16_t* words, uint32_t length);
int Usb_SendDataPacket(const uint16_t* words, uint32_t length);
int Usb_ReadPacket(uint16_t* buffer, uint32_t capacity, uint32_t* count);
int UsbSendCommand(const uint8_t* frame, uint32_t byteLength);
int UsbSendData(const uint8_t* data, uint32_t byteLength);
int UsbReceive(uint16_t* buffer, uint32_t capacity, uint32_t* count);
int UsbTestRead();
void UpdateUSBDevAddr(int8_t index);
