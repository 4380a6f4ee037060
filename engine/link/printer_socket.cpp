/*
 * Loads the printer socket library at run time, resolves its entry points into one importer
 * object, and forwards calls through those pointers to a single connection handle. Load must
 * succeed first; SetOpenParam stores the parameters that Open passes on. Open creates the handle
 * on first use and later reopens it only when new parameters were stored. The send, receive and
 * control wrappers need both the library and a connection and otherwise return a neutral value,
 * while the list calls need only the library. Release closes any connection before unloading and
 * clears every pointer.
 */
#include "engine/link/printer_socket.h"

#include <cstdio>
#include <cstring>

#include "platform/dynamic_library.h"
#include "platform/message.h"

// Process-wide instances; their destruction at exit runs Release, which closes any open connection
// before the library is freed.
PrinterSocketDLLImporter g_PrinterSocket;
PrinterSocketDLLImporter g_PrinterSocket2;

namespace {
// "未成功加载所有函数\n" and "成功加载所有函数\n" in code page 936, written as
// they are.
const char kLoadFailedGbk[] = "\xce\xb4\xb3\xc9\xb9\xa6\xbc\xd3\xd4\xd8\xcb\xf9\xd3\xd0\xba\xaf\xca\xfd\n";
const char kLoadedGbk[] = "\xb3\xc9\xb9\xa6\xbc\xd3\xd4\xd8\xcb\xf9\xd3\xd0\xba\xaf\xca\xfd\n";

// Casts the looked-up symbol to the entry point's pointer type; true only when the symbol was
// found, so Load's && chain stops at the first missing name.
template <typename Fn>
bool Resolve(void* module, const char* name, Fn* out) {
  *out = reinterpret_cast<Fn>(platform::GetProcAddress(module, name));
  return *out != nullptr;
}
}  // namespace

PrinterSocketDLLImporter::~PrinterSocketDLLImporter() { Release(); }

void PrinterSocketDLLImporter::Release() {
  // Close must come first: it still needs the module check and the close and delete pointers that
  // the following lines clear.
  Close();
  if (module_) {
    platform::FreeLibrary(module_);
    module_ = nullptr;
  }
  testAdapter_ = nullptr;
  searchPrinterList_ = nullptr;
  releasePrinterList_ = nullptr;
  create_ = nullptr;
  delete_ = nullptr;
  open_ = nullptr;
  close_ = nullptr;
  sendCMD_ = nullptr;
  sendSwathCMD_ = nullptr;
  openSwathResend_ = nullptr;
  resetSendSpeed_ = nullptr;
  sendSwathData_ = nullptr;
  sendData_ = nullptr;
  receive_ = nullptr;
}

void PrinterSocketDLLImporter::UnloadForTests() {
  Release();
  // Release leaves the stored parameters in place; these lines clear them as well.
  std::memset(openText_, 0, sizeof openText_);
  openData_ = nullptr;
  openValue_ = 0;
  openKind_ = 0;
  openAddress_ = 0;
  paramsSet_ = 0;
}

void PrinterSocketDLLImporter::ShowLastError() {
  std::string text = platform::LastLibraryError();
  platform::ShowMessage(text, "Error");
}

bool PrinterSocketDLLImporter::Load() {
  if (module_) return true;
  module_ = platform::LoadLibrary(kPrinterSocketLibrary);
  bool all = module_ != nullptr;
  if (all) {
    all = Resolve(module_, "PSocketTestAdapter", &testAdapter_) &&
          Resolve(module_, "PSocketSearchPrinterList", &searchPrinterList_) &&
          Resolve(module_, "PSocketReleasePrinterList", &releasePrinterList_) &&
          Resolve(module_, "PSocketCreate", &create_) && Resolve(module_, "PSocketDelete", &delete_) &&
          Resolve(module_, "PSocketOpen", &open_) && Resolve(module_, "PSocketClose", &close_) &&
          Resolve(module_, "PSocketSendCMD", &sendCMD_) &&
          Resolve(module_, "PSocketSendSwathCMD", &sendSwathCMD_) &&
          Resolve(module_, "PSocketOpenSwathResend", &openSwathResend_) &&
          Resolve(module_, "PSocketResetSendSpeed", &resetSendSpeed_) &&
          Resolve(module_, "PSocketSendSwathData", &sendSwathData_) &&
          Resolve(module_, "PSocketSendData", &sendData_) && Resolve(module_, "PSocketReceive", &receive_);
  }
  // Any missing entry point unloads the whole library, so the importer is never left half bound
  // and IsLoaded stays false.
  if (!all) {
    ShowLastError();
    std::fputs(kLoadFailedGbk, stdout);
    std::fflush(stdout);
    Release();
    return false;
  }
  std::fputs(kLoadedGbk, stdout);
  std::fflush(stdout);
  return true;
}

bool PrinterSocketDLLImporter::Open() {
  if (!module_) return false;
  // First Open: the handle is created and opened with whatever is stored; paramsSet_ is left as it
  // is, so a later Open with it still set closes and reopens once.
  if (!connection_) {
    void* handle = create_();
    if (!handle) return false;
    connection_ = handle;
    return (open_(connection_, openText_, openData_, openValue_, openKind_, openAddress_) & 0xFF) != 0;
  }
  if (!paramsSet_) return true;
  // The flag is cleared before reopening, so the next Open does not reopen again with the same
  // parameters, whatever this reopen returns.
  paramsSet_ = 0;
  close_(connection_);
  return (open_(connection_, openText_, openData_, openValue_, openKind_, openAddress_) & 0xFF) != 0;
}

void PrinterSocketDLLImporter::Close() {
  if (module_ && connection_) {
    close_(connection_);
    delete_(connection_);
    connection_ = nullptr;
  }
}

int PrinterSocketDLLImporter::TestAdapter(uint32_t value) {
  if (!Ready()) return -1;
  return testAdapter_(openText_, value);
}

PrinterListEntry* PrinterSocketDLLImporter::SearchPrinterList(uint16_t a, uint32_t b) {
  if (!module_) return nullptr;
  return searchPrinterList_(a, b);
}

void PrinterSocketDLLImporter::ReleasePrinterList(PrinterListEntry* first) {
  if (!module_) return;
  releasePrinterList_(first);
}

void PrinterSocketDLLImporter::SetOpenParam(const char* text, void* data, uint64_t value, int32_t kind,
                                            int32_t address) {
  // Cut at 259 characters so the last byte stays zero and openText_ is always terminated; a null
  // text leaves the field empty.
  std::memset(openText_, 0, sizeof openText_);
  if (text) {
    size_t n = ::strnlen(text, sizeof openText_ - 1);
    std::memcpy(openText_, text, n);
  }
  openData_ = data;
  openValue_ = value;
  openKind_ = kind;
  openAddress_ = address;
  paramsSet_ = 1;
}

bool PrinterSocketDLLImporter::SendCMD(const void* data, uint32_t length, uint8_t resend) {
  if (!Ready()) return false;
  return (sendCMD_(connection_, data, length, resend) & 0xFF) != 0;
}

int PrinterSocketDLLImporter::SendSwathCMD(const void* data, uint32_t length, uint8_t flag) {
  if (!Ready()) return -1;
  return sendSwathCMD_(connection_, data, length, flag);
}

void PrinterSocketDLLImporter::OpenSwathResend(uint8_t flag) {
  if (Ready()) openSwathResend_(connection_, flag);
}

void PrinterSocketDLLImporter::ResetSendSpeed(uint8_t flag, uint32_t value) {
  if (Ready()) resetSendSpeed_(connection_, flag, value);
}

bool PrinterSocketDLLImporter::SendSwathData(const void* data, uint64_t length) {
  if (!Ready()) return false;
  return (sendSwathData_(connection_, data, length) & 0xFF) != 0;
}

bool PrinterSocketDLLImporter::SendData(const void* data, uint64_t length) {
  if (!Ready()) return false;
  return (sendData_(connection_, data, length) & 0xFF) != 0;
}

int PrinterSocketDLLImporter::Receive(void* buffer, uint32_t capacity, uint32_t* word, int32_t timeoutMs) {
  if (!Ready()) return 0;
  int n = receive_(connection_, buffer, capacity, word, timeoutMs);
  // The library reports at most what it was given room for.
  if (n > static_cast<int>(capacity)) return -1;
  return n;
}
