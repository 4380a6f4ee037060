#include "ui/setup/color_order_check.h"

#include "engine/settings/log.h"
#include "engine/settings/settings_changes.h"

namespace {

// Channel `ch` (0..11) of a packed order: even channels in the low nibble.
inline uint8_t ChannelCode(const ColorOrder* order, int ch) {
  const uint8_t byte = order[ch / 2];
  return static_cast<uint8_t>(ch % 2 == 0 ? byte & 0x0F : byte >> 4);
}

}  // namespace

bool Zorn_CheckColorArrayDX51(const ColorOrder* order) {
  if (!order) return false;
  LogPrintf("0x%x-0x%x-0x%x-0x%x \n", order[0], order[1], order[2], order[3]);
  int count[5] = {0, 0, 0, 0, 0};  // by code; index 0 unused
  for (int ch = 0; ch < kDoubleHeadChannels; ++ch) {
    const uint8_t code = ChannelCode(order, ch);
    if (code >= 1 && code <= 4) ++count[code];
    LogPrintf("ch%d-%d, ", ch, code);
  }
  LogPrintf("\n");
  // 2 + 4 + 4 + 2 = 12: a true answer also means no channel is left empty.
  return count[1] == 2 && count[4] == 2 && count[2] == 4 && count[3] == 4;
}

uint8_t CheckStoredColorOrder(const ColorOrder*) { return 0; }

int ApplyImportedAlignPara() { return ApplyAlignPara(); }
