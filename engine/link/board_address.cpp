/*
 * Maps a printer address to one row of a fixed hardware-address table and keeps the chosen row's
 * text as shared state. UpdateMACAddr picks the row and rewrites that text under a mutex, and
 * Kq_GetPrinterMacText gives each thread its own copy of it. GetBoardMacBytes uses the same lookup
 * but only copies bytes, and the rest turns address texts into numbers or lists the host's IPv4
 * addresses.
 */
#include "engine/link/board_address.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/link/link.h"
#include "engine/settings/log.h"

const BoardMacRow BoardMacTable[kBoardMacRows] = {
    {25, "00-60-03-6e-21-04", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x04}},
    {1, "00-60-03-6e-21-0b", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x0b}},
    {2, "00-60-03-6e-21-0c", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x0c}},
    {3, "00-60-03-6e-21-0d", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x0d}},
    {4, "00-60-03-6e-21-0e", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x0e}},
    {6, "00-60-03-6e-21-10", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x10}},
    {8, "00-60-03-6e-21-12", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x12}},
    {12, "00-60-03-6e-21-16", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x16}},
    {16, "00-60-03-6e-21-1a", {0x00, 0x60, 0x03, 0x6e, 0x21, 0x1a}},
};

namespace {

std::mutex g_macLock;
char PrinterMacText[128] = "00-60-03-6e-21-04";
thread_local char t_macCopy[128];

const BoardMacRow& RowFor(uint32_t value) {
  const uint32_t key = (value & 0xFF) % 100;
  for (const auto& row : BoardMacTable)
    if (row.key == key) return row;
  return BoardMacTable[0];
}

}  // namespace

const char* Kq_GetPrinterMacText() {
  // A per-thread copy, so a caller never reads a text being rewritten.
  std::lock_guard<std::mutex> guard(g_macLock);
  // The returned pointer stays valid until the same thread calls again.
  std::memcpy(t_macCopy, PrinterMacText, sizeof t_macCopy);
  return t_macCopy;
}

void UpdateMACAddr(const char* printerAddr) {
  const uint32_t value = IPAddrToUInt(printerAddr ? printerAddr : "");
  const BoardMacRow& row = RowFor(value);
  {
    std::lock_guard<std::mutex> guard(g_macLock);
    // Each row's text fits the 128-byte buffer, so the text is copied whole and zero-terminated.
    std::snprintf(PrinterMacText, sizeof PrinterMacText, "%s", row.text);
  }
  LogPrintf("UpdateMACAddr: %s IP:%s %d.%d.%d.%d mac:%s \n", row.text, Kq_GetPrinterAddrText(), value >> 24,
            (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, row.text);
}

void GetBoardMacBytes(const char* addr, uint8_t out[6]) {
  std::memcpy(out, RowFor(IPAddrToUInt(addr ? addr : "")).bytes, 6);
}

uint32_t GetLocalIPAddrValue() { return IPAddrToUInt(Kq_GetLocalAddrText()); }

int CheckUISetupPara(const void*) { return 1; }

int GetLocalHostAddrList(char list[32][128], int* count) {
  if (count) *count = 0;
  char host[256] = {};
  // This passes one byte less than the zeroed buffer, so a truncated name still ends in a zero
  // byte.
  if (::gethostname(host, sizeof host - 1) != 0) {
    LogPrintf("Error: %u\n", static_cast<uint32_t>(errno));
    return 1;
  }
  addrinfo hints{};
  // Asking only for IPv4 makes the sockaddr_in cast below hold. Naming one socket type stops an
  // address from coming back once per type.
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  const int rc = ::getaddrinfo(host, nullptr, &hints, &res);
  if (rc != 0) {
    LogPrintf("Error: %u\n", static_cast<uint32_t>(rc));
    return 1;
  }
  int n = 0;
  // n counts every result, so *count can exceed 32 even though only 32 rows are ever written.
  for (addrinfo* it = res; it; it = it->ai_next, ++n) {
    const uint32_t a = reinterpret_cast<sockaddr_in*>(it->ai_addr)->sin_addr.s_addr;
    char text[16];
    // s_addr is in network order, so on a little-endian host its low byte is the first octet.
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, a >> 24);
    if (n < 32 && list) std::snprintf(list[n], 128, "%s", text);
    LogPrintf("nAdapter(%d): %s\n", n, text);
  }
  ::freeaddrinfo(res);
  // The function returns 1 on every path. A failure shows only as *count staying at the 0 set on
  // entry.
  if (count) *count = n;
  return 1;
}
