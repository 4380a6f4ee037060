// Parameter replies of the board in the old and the new format (by the
// firmware version they carry), stored into the set-up record.
#include <vector>

#include "engine/settings/board_reply.h"
#include "engine/settings/setup_record.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(para_reply)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const std::vector<uint8_t> reply = in.Rest();
  ResetSettingsForTest();
  ResetBoardReplyForTest();
  const uint32_t length = static_cast<uint32_t>(reply.size());
  switch (mode % 3) {
    case 0:
      StoreParaReply(reply.data(), length);
      break;
    case 1: {
      UISetupPara record = UI_CurSetting;
      ReadUISetupPara(&record, reply.data(), length);
      break;
    }
    default: {
      UISetupPara record = UI_CurSetting;
      ReadUISetupParaOld(&record, reply.data(), length);
      break;
    }
  }
  return 0;
}
