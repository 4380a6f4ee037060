// Puts the printer socket library stand-in where the binding looks for it
// (PrinterSocketDLL/x64/libPrinterSocket.so under the test's working folder)
// and reaches its scripting entry points.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

#include "engine/link/printer_socket.h"

class FakeSocketLibrary {
 public:
  static constexpr const char* kPath = "./PrinterSocketDLL/x64/libPrinterSocket.so";

  // Copies the library into place (without loading it).
  static void Install() {
    std::filesystem::create_directories("PrinterSocketDLL/x64");
    std::filesystem::copy_file(LUMORA_FAKE_PSOCKET, kPath, std::filesystem::copy_options::overwrite_existing);
  }
  // Puts the stand-in in place (once: rewriting the file of a library still
  // mapped would pull it from under the process), loads it into the
  // process-wide binding, attaches and opens it.
  void LoadIntoBinding() {
    if (!std::filesystem::exists(kPath)) Install();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(g_PrinterSocket.Load());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(Attach());
    ASSERT_TRUE(g_PrinterSocket.Open());
  }
  // After the binding has loaded it: the same instance, for scripting.
  bool Attach() {
    if (handle_) ::dlclose(handle_);  // attached again after a reload
    handle_ = ::dlopen(kPath, RTLD_NOW | RTLD_NOLOAD);
    if (!handle_) return false;
    reset_ = reinterpret_cast<void (*)()>(::dlsym(handle_, "FakePSocket_Reset"));
    queue_ = reinterpret_cast<void (*)(const uint8_t*, int32_t)>(::dlsym(handle_, "FakePSocket_QueueReply"));
    lastSent_ = reinterpret_cast<uint64_t (*)(uint8_t*, uint64_t)>(::dlsym(handle_, "FakePSocket_LastSent"));
    counts_ = reinterpret_cast<void (*)(int32_t*)>(::dlsym(handle_, "FakePSocket_Counts"));
    cmdSend_ = reinterpret_cast<CmdSendFn>(::dlsym(handle_, "FakePSocket_CmdSend"));
    if (!reset_ || !queue_ || !lastSent_ || !counts_ || !cmdSend_) return false;
    reset_();
    return true;
  }
  ~FakeSocketLibrary() {
    if (handle_) ::dlclose(handle_);
  }
  // Drops the queued replies and zeroes the counts.
  void Reset() { reset_(); }
  void QueueReply(const std::vector<uint8_t>& bytes) { queue_(bytes.data(), static_cast<int32_t>(bytes.size())); }
  void QueueError() { queue_(nullptr, -1); }
  std::vector<uint8_t> LastSent() {
    std::vector<uint8_t> out(lastSent_(nullptr, 0));
    lastSent_(out.data(), out.size());
    return out;
  }
  // The command sends (the library's command entry) in order, each with
  // its resend flag.
  struct CmdSend {
    std::vector<uint8_t> bytes;
    uint8_t resend;
  };
  std::vector<CmdSend> CmdSends() {
    std::vector<CmdSend> out;
    uint8_t flag = 0;
    uint64_t length = 0;
    const int32_t n = cmdSend_(-1, nullptr, 0, &flag, &length);
    for (int32_t i = 0; i < n; ++i) {
      std::vector<uint8_t> bytes(16384);
      cmdSend_(i, bytes.data(), bytes.size(), &flag, &length);
      bytes.resize(std::min<uint64_t>(length, bytes.size()));
      out.push_back({std::move(bytes), flag});
    }
    return out;
  }
  struct Counts {
    int receives, sends, creates, opens, closes, deletes;
  };
  Counts Get() {
    int32_t c[6];
    counts_(c);
    return {c[0], c[1], c[2], c[3], c[4], c[5]};
  }

 private:
  void* handle_ = nullptr;
  void (*reset_)() = nullptr;
  void (*queue_)(const uint8_t*, int32_t) = nullptr;
  uint64_t (*lastSent_)(uint8_t*, uint64_t) = nullptr;
  void (*counts_)(int32_t*) = nullptr;
  using CmdSendFn = int32_t (*)(int32_t, uint8_t*, uint64_t, uint8_t*, uint64_t*);
  CmdSendFn cmdSend_ = nullptr;
};
