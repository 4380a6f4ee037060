// printcfg.cfg as another program may leave it: a sequence of the
// routines that read and rewrite it runs over the file. A flag byte patches
// in a marker and the sum so inputs get past the checks.
#include <cstring>
#include <vector>

#include "engine/settings/print_cfg_file.h"
#include "fuzz/support/fuzz_support.h"

// Input layout: a patch byte, then a step count of 0..7, that many op bytes, then the file. fix >>
// 3 seeds the counters with 0..31.
LUMORA_FUZZ_TARGET(print_cfg)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t fix = in.U8();
  const uint8_t steps = in.U8() % 8;
  const std::vector<uint8_t> ops = in.Bytes(steps);
  std::vector<uint8_t> file = in.Rest();
  ResetPrintCfgCountersForTest(static_cast<uint16_t>(fix >> 3));
  // Bit 0 stamps the 16-byte marker, busy when bit 1 is set and idle otherwise.
  if ((fix & 1) && file.size() >= 16)
    std::memcpy(file.data(), (fix & 2) ? kPrintCfgBusyMarker : kPrintCfgIdleMarker, 16);
  // The sum at byte 284 is computed after the marker is stamped, so it covers the stamped marker.
  if ((fix & 4) && file.size() >= kPrintCfgSize) {
    PrintCfgFile r;
    std::memcpy(&r, file.data(), sizeof r);
    fuzz::Put16(file.data() + 284, PrintCfgSum(r));
  }
  fuzz::WriteDesignFile(kPrintCfgFile, file);

  // One record is shared by all steps, so a read step's result feeds later request and reply
  // steps.
  PrintCfgFile record{};
  for (const uint8_t op : ops) {
    int written = 0;
    // op % 14 picks the routine. The same byte also supplies the mode value and the 16-bit word:
    // op * 257 repeats op in both bytes, so 0x12 gives 0x1212.
    switch (op % 14) {
      case 0: checkPrintCfgIdle(); break;
      case 1: written = markPrintCfgIdle(); break;
      case 2: loadPrintCfg(&record); break;
      case 3: {
        uint32_t pc = 0, printer = 0;
        readPrintCfgIp(&pc, &printer);
        break;
      }
      case 4: {
        const uint32_t pc = 0xC0A80001u, printer = 0xC0A80019u;
        written = writePrintCfgIp(&pc, &printer);
        break;
      }
      case 5: {
        uint8_t mode[2] = {};
        readPrintCfgMode(mode);
        break;
      }
      case 6: {
        const uint8_t mode[2] = {static_cast<uint8_t>(op >> 4), 3};
        written = writePrintCfgMode(mode);
        break;
      }
      case 7: readPrintCfg(&record); break;
      case 8: written = writePrintCfgBusy(); break;
      case 9: written = writePrintCfgRequest(&record, static_cast<uint16_t>(op * 257)); break;
      case 10: checkPrintCfgRequest(&record); break;
      case 11: written = writePrintCfgReply(&record); break;
      case 12: checkPrintCfgReply(&record, static_cast<uint16_t>(op * 257)); break;
      default: resetPrintCfgCounters(); break;
    }
    // Any step that reports writing the file must leave one that loadPrintCfg accepts.
    if (written == 1) {
      PrintCfgFile check{};
      fuzz::Check(loadPrintCfg(&check) == 1, "a written file carries its sum");
    }
  }
  return 0;
}
