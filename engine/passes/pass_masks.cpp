/*
 * Converts the five 360-row, 16-byte mask tables in place between 2-bit cells and a packed 1-bit
 * form, and writes each result to the log as a C array under one LogBatch. It also builds random
 * masks: a two-pass mask whose rows 180..359 are the complement of rows 0..179, saved as text to
 * tt.bin and logged, and a level table of small random values.
 */
#include "engine/passes/pass_masks.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/passes/seam_masks.h"
#include "engine/passes/soften_masks.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "platform/paths.h"

namespace {

// Writes one table to the log as C source, all through one open of the log.
void DumpPassTable(LogBatch& log, const uint8_t* table, uint8_t pass) {
  log.Printf("/*\n");
  log.Printf("Uint8 pass%dmask()\n", pass);
  log.Printf("*/");
  log.Printf("\n");
  log.Printf("Uint8 pass%dmask[] =\n{\n", pass);
  // Holds 16 entries of four hex characters plus a comma each, then a newline and the terminator:
  // 82 bytes.
  char line[16 * 5 + 2];
  for (int r = 0; r < 360; ++r) {
    // One log call per row: 16 "0x.." entries each followed by a comma.
    char* p = line;
    for (int i = 0; i < 16; ++i) {
      Zorn_MakeHexByteText(table[r * 16 + i], p);
      p[4] = ',';
      p += 5;
    }
    *p++ = '\n';
    *p = 0;
    log.Printf("%s", line);
  }
  log.Printf("};\n\n\n");
}

// A 2-bit cell packs to 1 only when both of its bits are set. Bytes 2j and 2j+1 give the low and
// high nibble of packed byte j, which is repeated every 4 bytes across the row. For example, 0x0F
// and 0x30 pack to 0x43.
void Pack2in1(uint8_t* table) {
  for (int r = 0; r < 360; ++r) {
    uint8_t* row = table + r * 16;
    uint8_t copy[8];
    // The copy is needed because writing row[j+4] overwrites bytes 4..7 before later j values read
    // them.
    std::memcpy(copy, row, 8);
    for (int j = 0; j < 4; ++j) {
      uint8_t packed = 0;
      for (int k = 0; k < 4; ++k) {
        if (((copy[2 * j] >> (2 * k)) & 3) == 3) packed |= static_cast<uint8_t>(1u << k);
        if (((copy[2 * j + 1] >> (2 * k)) & 3) == 3) packed |= static_cast<uint8_t>(1u << (k + 4));
      }
      row[j] = row[j + 4] = row[j + 8] = row[j + 12] = packed;
    }
  }
}

// Each of bytes 0..3 expands back into two bytes at 2k and 2k+1, repeated 8 bytes on. For example,
// 0x43 gives 0x0F and 0x30, the reverse of Pack2in1's example.
void Unpack1to2(uint8_t* table) {
  for (int r = 0; r < 360; ++r) {
    uint8_t* row = table + r * 16;
    uint8_t copy[4];
    std::memcpy(copy, row, 4);
    for (int k = 0; k < 4; ++k) {
      uint8_t lo = 0, hi = 0;
      for (int n = 0; n < 4; ++n) {
        if (copy[k] & (1u << n)) lo |= static_cast<uint8_t>(3u << (2 * n));
        if (copy[k] & (1u << (n + 4))) hi |= static_cast<uint8_t>(3u << (2 * n));
      }
      row[2 * k] = row[2 * k + 8] = lo;
      row[2 * k + 1] = row[2 * k + 9] = hi;
    }
  }
}

// Low 16 bits of a fast-running counter, the reseed value of the random
// mask tools.
uint32_t CounterLow16() {
  return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) & 0xFFFFu;
}

struct TableRef {
  uint8_t* table;
  uint8_t pass;
};
const TableRef kTables[] = {{pass2mask, 2}, {pass3mask, 3}, {pass4mask, 4}, {pass6mask, 6}, {pass8mask, 8}};

}  // namespace

void PassMask2in1(uint8_t* table, uint8_t pass) {
  Pack2in1(table);
  LogBatch log;
  DumpPassTable(log, table, pass);
}

void PassMask1to2(uint8_t* table, uint8_t pass) {
  Unpack1to2(table);
  LogBatch log;
  DumpPassTable(log, table, pass);
}

// The whole rebuild's dump (five tables of 360 rows) is written under one
// hold of the log lock with one reopen, not a reopen per line.
void RebuildAll2in1PassTable() {
  for (const TableRef& t : kTables) Pack2in1(t.table);
  LogBatch log;
  for (const TableRef& t : kTables) DumpPassTable(log, t.table, t.pass);
  log.Printf("\nRebuildAll2in1PassTable\n");
}

void RebuildAll1to2PassTable() {
  for (const TableRef& t : kTables) Unpack1to2(t.table);
  LogBatch log;
  for (const TableRef& t : kTables) DumpPassTable(log, t.table, t.pass);
  log.Printf("\nRebuildAll1to2PassTable\n");
}

uint8_t gRandomLevelTable[kRandomLevelRows * kRandomLevelRowBytes];

// Each random bit sets a whole 2-bit cell, so the complement row 180 lower holds exactly the cells
// this row lacks. Every dot therefore fires in row i or row i+180, never both.
bool WriteRandomPassMaskFile() {
  uint8_t mask[kPassMaskBytes];
  std::string text;
  SoftenSeed(static_cast<uint32_t>(std::time(nullptr)));
  for (int i = 0; i < 180; ++i) {
    uint8_t* row = mask + i * 16;
    uint16_t sum = 0;
    for (int j = 0; j < 16; ++j) {
      // The generator is reseeded from the counter before every byte.
      SoftenSeed(CounterLow16());
      const int r = SoftenRand();
      uint8_t b = 0;
      for (int k = 0; k < 4; ++k)
        if (r & (1 << k)) b |= static_cast<uint8_t>(3u << (2 * k));
      row[j] = b;
      mask[(i + 180) * 16 + j] = static_cast<uint8_t>(~b);
      sum = static_cast<uint16_t>(sum + b);
    }
    // The file gets `sum` entries, cycling through the row's 16 bytes.
    for (uint32_t k = 0; k < sum; ++k) {
      text += std::to_string(row[k % 16]);
      text += ',';
    }
  }
  const std::string path = platform::MapPath("tt.bin");
  // A failed write is logged and returned as false, but the mask is still dumped.
  const bool ok = platform::WriteFileAtomically(path, text.data(), text.size());
  LogBatch log;
  if (!ok) log.Printf("WriteRandomPassMaskFile: cannot write %s\n", path.c_str());
  log.Printf("\n\n\n");
  DumpPassTable(log, mask, 2);
  return ok;
}

uint16_t FillRandomPassTable() {
  SoftenSeed(static_cast<uint32_t>(std::time(nullptr)));
  for (int r = 0; r < kRandomLevelRows; ++r) {
    SoftenSeed(CounterLow16());
    uint8_t* row = gRandomLevelTable + r * kRandomLevelRowBytes;
    // Each value lies in 0..39.
    for (int i = 0; i < kRandomLevelRowBytes; ++i) row[i] = static_cast<uint8_t>(SoftenRand() % 40);
  }
  return 360;
}
