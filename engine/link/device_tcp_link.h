// A single-shot TCP client for the mainboard (the second channel's
// send-once variant uses it; nothing else does): a small client class of our
// own over POSIX sockets and the link object around it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The client: connect with a time-out, whole sends, receives with a time-out.
class CTCPClient final {
 public:
  using LogFn = std::function<void(const std::string&)>;
  CTCPClient(LogFn log, uint8_t settings);
  ~CTCPClient();
  CTCPClient(const CTCPClient&) = delete;
  CTCPClient& operator=(const CTCPClient&) = delete;

  bool Connect(const std::string& host, const std::string& port);
  bool Send(const void* data, size_t length);
  // Count received (0 or less on failure or time-out). With `readFully` it
  // keeps reading until `length` bytes came.
  int Receive(void* buffer, size_t length, bool readFully);
  bool Disconnect();

 private:
  void Log(const std::string& text) const;
  LogFn log_;
  uint8_t settings_;
  int sock_ = -1;
};

class DeviceTcpLink final {
 public:
  // Host: the link's printer address text now; port "4000".
  DeviceTcpLink();
  ~DeviceTcpLink();
  DeviceTcpLink(const DeviceTcpLink&) = delete;
  DeviceTcpLink& operator=(const DeviceTcpLink&) = delete;

  bool Connect();
  bool Send(const void* data, size_t length);
  bool Receive(void* buffer, size_t length, bool readFully);
  void Disconnect();
  bool IsConnected() const { return connected_; }
  const std::string& Host() const { return host_; }

 private:
  void Release();
  std::unique_ptr<CTCPClient> client_;
  bool connected_ = false;
  std::string host_;
  std::string port_;
};

// The process-wide instance, built on first use.
DeviceTcpLink& GetDeviceTcpLink();
