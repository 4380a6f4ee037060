// The second channel: sub-command replies and their status, item-list
// replies of both kinds with the hand-over to the caller, and the item lists
// and device records the channel packs and parses.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/link/second_channel.h"
#include "engine/settings/setup_record.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// 17 item numbers; the selector bytes pick one by their value modulo the count.
constexpr int kItems[] = {100, 101, 102, 103, 104, 106, 107, 109, 122, 200, 201, 202, 205, 211, 300, 500, 7};

// count is any 32-bit value, unrelated to the bytes placed in the area.
void SubCommandReply(fuzz::Input& in) {
  const uint16_t subCmd = in.U16();
  const int32_t count = static_cast<int32_t>(in.U32());
  const size_t capacity = in.U16() % 3001;
  // The receive area is always kApiNetReplyMax bytes; recv fills at most that.
  std::vector<uint8_t> area(kApiNetReplyMax, 0);
  const std::vector<uint8_t> got = in.Bytes(kApiNetReplyMax);
  std::copy(got.begin(), got.end(), area.begin());
  // The buffer has at least 6 bytes even when capacity is smaller, because API_NetReplyStatus
  // receives no length. replyLen must still stay within capacity.
  std::vector<uint8_t> reply(std::max<size_t>(capacity, 6), 0);
  uint16_t replyLen = 0;
  API_NetReadReply(area.data(), count, subCmd, reply.data(), capacity, &replyLen);
  fuzz::Check(replyLen <= capacity, "reply copy bounded by its capacity");
  API_NetReplyStatus(reply.data());
}

void ItemReply(fuzz::Input& in) {
  const uint8_t sel = in.U8();
  // The low two bits choose the device or parameter kind, or else read any kind byte from the
  // input; the higher bits choose the item.
  const uint8_t kind = (sel & 3) == 0 ? kApiItemKindDev : (sel & 3) == 1 ? kApiItemKindPara : in.U8();
  const int item = kItems[(sel >> 2) % (sizeof kItems / sizeof kItems[0])];
  const int32_t count = (sel & 0x80) ? static_cast<int32_t>(in.U32()) : -1;
  const size_t capacity = in.U16() % 1505;
  std::vector<uint8_t> area(kApiNetReplyMax, 0);
  const std::vector<uint8_t> got = in.Bytes(kApiNetReplyMax);
  std::copy(got.begin(), got.end(), area.begin());
  // With bit 7 of sel clear, the received count is the number of bytes actually taken; with it
  // set, the input's count is used even when it is negative or larger than the area.
  const int32_t received = count >= 0 ? count : static_cast<int32_t>(got.size());
  // Only a reply the check accepts is handed over, and the reported length must fit the buffer.
  if (API_NetCheckItemReply(kind, item, area.data(), received) != 1) return;
  std::vector<uint8_t> buffer(capacity, 0);
  uint32_t length = 0;
  const int taken = kind == kApiItemKindDev ? API_NetTakeDevReply(item, buffer.data(), capacity, &length)
                                            : API_NetTakeParaReply(item, buffer.data(), capacity, &length);
  if (taken == 1) fuzz::Check(length <= capacity, "item hand-over bounded by its capacity");
}

void ItemLists(fuzz::Input& in) {
  ApiItemList list;
  // Up to sizeof list input bytes overlay a zeroed list, so arbitrary field values reach the
  // packer.
  const std::vector<uint8_t> raw = in.Bytes(sizeof list);
  std::memset(&list, 0, sizeof list);
  if (!raw.empty()) std::memcpy(&list, raw.data(), raw.size());
  const size_t capacity = in.U16() % 4200;
  std::vector<uint8_t> out(capacity);
  const size_t n = API_NetPackItemList(list, out.data(), capacity);
  fuzz::Check(n <= capacity, "packed list fits");

  const uint8_t sel = in.U8();
  const int item = kItems[sel % (sizeof kItems / sizeof kItems[0])];
  // (sel >> 5) gives 0..7, so g_PrintCleanRW becomes 0, 1 or 2 before staging.
  g_PrintCleanRW = (sel >> 5) % 3;
  const uint32_t length = in.U16() % 600;
  const std::vector<uint8_t> data = in.Bytes(length);
  const uint8_t* p = data.empty() ? nullptr : data.data();
  // The same bytes are staged as both a parameter and a device item, and both item frames are
  // built in one shared buffer; a null pointer stands for empty data.
  API_NetStageParaItem(item, p, static_cast<uint32_t>(data.size()));
  API_NetStageDevItem(item, p, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> frame(kApiNetFrameSize);
  API_NetBuildItemFrame(kApiItemKindPara, frame.data());
  API_NetBuildItemFrame(kApiItemKindDev, frame.data());
  // The data length handed to the frame builder is capped at 1024 bytes.
  API_NetBuildFrame(frame.data(), 'G', item, p, static_cast<uint16_t>(std::min<size_t>(data.size(), 1024)));

  // The block is zero-padded to full size; parsing and serializing it must reproduce every byte.
  std::vector<uint8_t> block = in.Bytes(kDevNewParaBlockSize);
  block.resize(kDevNewParaBlockSize, 0);
  DevNewParaBlock parsed;
  ParseDevNewParaBlock(block.data(), &parsed);
  std::vector<uint8_t> again(kDevNewParaBlockSize);
  SerializeDevNewParaBlock(parsed, again.data());
  fuzz::Check(again == block, "device records read back as written");
}

}  // namespace

// The first byte picks the case, and each case reads the rest of the input itself.
LUMORA_FUZZ_TARGET(second_channel)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  ResetSettingsForTest();
  switch (in.U8() % 3) {
    case 0: SubCommandReply(in); break;
    case 1: ItemReply(in); break;
    default: ItemLists(in); break;
  }
  return 0;
}
