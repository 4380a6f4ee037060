// Binding of the external printer socket library (on Windows
// "PrinterSocketDLL\x64\PrinterSocket.dll"; here the file
// PrinterSocketDLL/x64/libPrinterSocket.so under the working folder). Nothing at start-up loads it, so every wrapper takes its
// not-loaded branch: no list, nothing received, nothing sent.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr const char* kPrinterSocketLibrary = "PrinterSocketDLL\\x64\\PrinterSocket.dll";
constexpr size_t kPSocketOpenTextSize = 260;

// One element of the library's printer list (the library owns it); the
// fields the discovery dialog reads, at their byte offsets.
struct PrinterListEntry {
  PrinterListEntry* next;        // 0
  char text[260];                // 8: interface text
  int32_t linkSpeed;             // 268: Mbit/s
  uint32_t address;              // 272: IPv4, network order
  int32_t kind;                  // 276
  uint64_t hardwareAddress;      // 280: low six bytes, first byte lowest
  void* data;                    // 288
  int32_t state;                 // 296: 0 no, 1 can connect, 2 busy, other error
  uint8_t tail[8];               // 300: bytes 301-304 are shown as a hex dotted address
};
static_assert(offsetof(PrinterListEntry, text) == 8, "layout");
static_assert(offsetof(PrinterListEntry, linkSpeed) == 268, "layout");
static_assert(offsetof(PrinterListEntry, address) == 272, "layout");
static_assert(offsetof(PrinterListEntry, hardwareAddress) == 280, "layout");
static_assert(offsetof(PrinterListEntry, data) == 288, "layout");
static_assert(offsetof(PrinterListEntry, state) == 296, "layout");

// The library's entry points.
extern "C" {
using PSocketTestAdapterFn = int (*)(const char* text, uint32_t value);
using PSocketSearchPrinterListFn = PrinterListEntry* (*)(uint16_t a, uint32_t b);
using PSocketReleasePrinterListFn = void (*)(PrinterListEntry* first);
using PSocketCreateFn = void* (*)();
using PSocketDeleteFn = void (*)(void* handle);
using PSocketOpenFn = int (*)(void* handle, const char* text, void* data, uint64_t value, int32_t kind,
                              int32_t address);
using PSocketCloseFn = void (*)(void* handle);
using PSocketSendCMDFn = int (*)(void* handle, const void* data, uint32_t length, uint8_t resend);
using PSocketSendSwathCMDFn = int (*)(void* handle, const void* data, uint32_t length, uint8_t flag);
using PSocketOpenSwathResendFn = void (*)(void* handle, uint8_t flag);
using PSocketResetSendSpeedFn = void (*)(void* handle, uint8_t flag, uint32_t value);
using PSocketSendSwathDataFn = int (*)(void* handle, const void* data, uint64_t length);
using PSocketSendDataFn = int (*)(void* handle, const void* data, uint64_t length);
using PSocketReceiveFn = int (*)(void* handle, void* buffer, uint32_t capacity, uint32_t* word,
                                 int32_t timeoutMs);
}

class PrinterSocketDLLImporter {
 public:
  PrinterSocketDLLImporter() = default;
  virtual ~PrinterSocketDLLImporter();
  PrinterSocketDLLImporter(const PrinterSocketDLLImporter&) = delete;
  PrinterSocketDLLImporter& operator=(const PrinterSocketDLLImporter&) = delete;

  // Loads the library and resolves every entry point; shows the loader's
  // error and returns false when the library or an entry point is missing.
  bool Load();
  bool Open();
  void Close();
  int TestAdapter(uint32_t value);
  PrinterListEntry* SearchPrinterList(uint16_t a, uint32_t b);
  void ReleasePrinterList(PrinterListEntry* first);
  // Stores the connection parameters for the next Open (text cut to 259
  // characters, the rest of the field zero).
  void SetOpenParam(const char* text, void* data, uint64_t value, int32_t kind, int32_t address);
  bool SendCMD(const void* data, uint32_t length, uint8_t resend);
  int SendSwathCMD(const void* data, uint32_t length, uint8_t flag);
  void OpenSwathResend(uint8_t flag);
  void ResetSendSpeed(uint8_t flag, uint32_t value);
  bool SendSwathData(const void* data, uint64_t length);
  bool SendData(const void* data, uint64_t length);
  // Bytes received (above 0), 0 none, -1 error.
  int Receive(void* buffer, uint32_t capacity, uint32_t* word, int32_t timeoutMs);

  bool IsLoaded() const { return module_ != nullptr; }
  bool IsOpen() const { return connection_ != nullptr; }
  const char* OpenText() const { return openText_; }
  bool ParametersSet() const { return paramsSet_ != 0; }

  // Tests only: closes and releases the library as the destructor does and
  // forgets the stored connection parameters: the binding as start-up
  // leaves it, for the next test of the process.
  void UnloadForTests();

 private:
  static void ShowLastError();
  void Release();
  bool Ready() const { return module_ && connection_; }

  void* module_ = nullptr;
  void* connection_ = nullptr;
  PSocketTestAdapterFn testAdapter_ = nullptr;
  PSocketSearchPrinterListFn searchPrinterList_ = nullptr;
  PSocketReleasePrinterListFn releasePrinterList_ = nullptr;
  PSocketCreateFn create_ = nullptr;
  PSocketDeleteFn delete_ = nullptr;
  PSocketOpenFn open_ = nullptr;
  PSocketCloseFn close_ = nullptr;
  PSocketSendCMDFn sendCMD_ = nullptr;
  PSocketSendSwathCMDFn sendSwathCMD_ = nullptr;
  PSocketOpenSwathResendFn openSwathResend_ = nullptr;
  PSocketResetSendSpeedFn resetSendSpeed_ = nullptr;
  PSocketSendSwathDataFn sendSwathData_ = nullptr;
  PSocketSendDataFn sendData_ = nullptr;
  PSocketReceiveFn receive_ = nullptr;
  void* openData_ = nullptr;
  uint64_t openValue_ = 0;
  int32_t openKind_ = 0;
  int32_t openAddress_ = 0;
  char openText_[kPSocketOpenTextSize] = {};
  uint8_t paramsSet_ = 0;
};

// The two process-wide importers; every caller uses the first, the
// discovery dialog also stores its parameters into the second.
extern PrinterSocketDLLImporter g_PrinterSocket;
extern PrinterSocketDLLImporter g_PrinterSocket2;
