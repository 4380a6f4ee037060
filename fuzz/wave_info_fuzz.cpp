// The wave-information block of the wave-table read, its listing for the
// settings dialog, and the wave entry texts the dialog parses back.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/board_reply.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(wave_info)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int slotCount = in.U8() % (kWaveListMax + 1);
  const uint8_t textLength = in.U8();
  std::vector<uint8_t> text = in.Bytes(textLength);
  text.push_back(0);
  const std::vector<uint8_t> block = in.Rest();
  ResetBoardReplyForTest();

  // The parser hands the block as the reply from byte 4, its length the
  // received length less 8 (negative for a short reply).
  const int32_t length = static_cast<int32_t>(block.size()) - static_cast<int32_t>(textLength % 9);
  if (StoreWaveInfo(block.data(), length) == 1) {
    // Exactly slotCount slots, so a listing past them is caught.
    auto slots = std::make_unique<char[][kWaveSlotBytes]>(static_cast<size_t>(slotCount) + (slotCount == 0));
    const int n = ListWaveInfo(slots.get(), slotCount);
    fuzz::Check(n >= 0 && n <= slotCount, "listing fits its slots");
    for (int i = 0; i < n; ++i) {
      fuzz::Check(std::memchr(slots[static_cast<size_t>(i)], 0, kWaveSlotBytes) != nullptr, "slot text ends");
      char c = 0;
      uint8_t number = 0;
      ParseIdAndNumber(slots[static_cast<size_t>(i)], &c, &number);
    }
  }
  char c = 0;
  uint8_t number = 0;
  ParseIdAndNumber(reinterpret_cast<const char*>(text.data()), &c, &number);
  return 0;
}
