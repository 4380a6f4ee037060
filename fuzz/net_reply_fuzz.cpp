// Replies on the main link: command acceptance, swath replies, the board's
// stop reports, parameter, update and wave-table replies, each handed to the
// parser with exactly the bytes received.
#include <atomic>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/reply_parser.h"
#include "engine/settings/setup_record.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(net_reply)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t current = in.U8();  // the command the link waits on
  const uint8_t flags = in.U8();
  const std::vector<uint8_t> reply = in.Rest();
  ResetSettingsForTest();

  const NetReplyFrame h = ReadReplyHeader(reply.data(), reply.size());
  (void)h;
  if (reply.size() < kMinReplyLength) return 0;  // the transmit thread's own check
  LinkRecord link;
  std::atomic<int32_t> cancel{0};
  link.CurCommand = (flags & 1) ? reply[0] : current;
  link.ReplyOk = (flags >> 1) & 1;
  link.SwathCount = flags >> 2;
  link.pCancelWord = &cancel;
  ParseNetReply(reply.data(), &link, reply.size());
  return 0;
}
