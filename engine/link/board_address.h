// The mainboard's fixed hardware addresses by board address, the hardware
// address the link's static neighbour entry uses, and the small address
// routines of the link.
#pragma once
#include <cstdint>

struct BoardMacRow {
  uint8_t key;          // last octet modulo 100
  char text[18];        // "00-60-03-6e-21-04"
  uint8_t bytes[6];
};
constexpr int kBoardMacRows = 9;
extern const BoardMacRow BoardMacTable[kBoardMacRows];

// The hardware address text of the link's static neighbour entry; starts as
// row 0's. Written only by UpdateMACAddr.
const char* Kq_GetPrinterMacText();

// Chooses the row for the printer address text and makes its text the
// current one; logs the choice.
void UpdateMACAddr(const char* printerAddr);
// The same lookup, copying the row's six bytes.
void GetBoardMacBytes(const char* addr, uint8_t out[6]);

// The link's PC address text as a number, first octet in the high byte.
uint32_t GetLocalIPAddrValue();

// Accepts every set-up record the board sends.
int CheckUISetupPara(const void* setting);

// The local host's addresses as dotted texts (at most 32 are written);
// returns 1.
int GetLocalHostAddrList(char list[32][128], int* count);
