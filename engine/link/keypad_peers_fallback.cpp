// Weak stand-ins for keypad_peers.h: the keypad routines over the link as
// their owner defines them, and second-channel moves that report no answer.
#include <cstring>

#include "engine/link/keypad_peers.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/log.h"

// A weak symbol is replaced at link time by any strong definition of the same name.
#define LUMORA_WEAK __attribute__((weak))

// Returns 0 at once while g_sock is open. Otherwise it tries to open up to connectTries times,
// pausing connectRetryPause between tries, and returns 1 on the first success. It takes no link
// use lock.
LUMORA_WEAK int DoPCKeyPadCmdStart() {
  if (Kq_IsLinkOpen(&g_sock)) return 0;
  const LinkTiming& t = LinkTimes();
  for (int tries = 1;; ++tries) {
    if (Kq_OpenLink(&g_sock)) return 1;
    if (tries >= t.connectTries) return 0;
    LinkSleep(t.connectRetryPause);
  }
}

LUMORA_WEAK int DoPCKeyPadCmdSend(uint8_t command, uint16_t group, uint16_t code, uint16_t value) {
  uint8_t frame[64];
  std::memset(frame, 0, sizeof frame);
  frame[0] = command;
  // Uses the same layout as BuildKeyPadCmd: value, group and code little-endian at 18, 22 and 38,
  // and every other byte 0.
  frame[18] = static_cast<uint8_t>(value);
  frame[19] = static_cast<uint8_t>(value >> 8);
  frame[22] = static_cast<uint8_t>(group);
  frame[23] = static_cast<uint8_t>(group >> 8);
  frame[38] = static_cast<uint8_t>(code);
  frame[39] = static_cast<uint8_t>(code >> 8);
  // Sends on whatever socket g_sock currently holds.
  return Kq_SendData(g_sock.sock.load(), frame, sizeof frame, 0);
}

LUMORA_WEAK int DoPCKeyPadCmdEnd() { return Kq_CloseLink(&g_sock); }

// Reports no answer until a real definition replaces it.
LUMORA_WEAK int SendCarLeftMoveCmd() { return 0; }
LUMORA_WEAK int SendCarRightMoveCmd() { return 0; }
LUMORA_WEAK int SendAuxMoveCmdA() { return 0; }
LUMORA_WEAK int SendAuxMoveCmdB() { return 0; }
