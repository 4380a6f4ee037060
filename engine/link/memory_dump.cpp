/*
 * Reads a range of mainboard memory inside a keypad session, one command per piece, and writes
 * each returned word as hex text into a C array file that is committed only at the end. The pauses
 * come from a table that tests can scale. A piece that times out or comes back malformed is
 * counted and skipped, not retried, so the file may hold fewer words than were asked for.
 */
#include "engine/link/memory_dump.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "engine/link/keypad.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "platform/paths.h"
#include "platform/tick.h"

namespace {
MemoryDumpTiming g_timing;
}

const MemoryDumpTiming& MemoryDumpTimes() { return g_timing; }

void ScaleMemoryDumpTimingForTests(double factor) {
  // Scales from the defaults in d, so repeated calls do not compound.
  MemoryDumpTiming d;
  auto scale = [factor](std::chrono::milliseconds m) {
    return std::chrono::milliseconds(static_cast<int64_t>(m.count() * factor));
  };
  g_timing.afterDrain = scale(d.afterDrain);
  g_timing.beforeFirst = scale(d.beforeFirst);
  g_timing.afterCommand = scale(d.afterCommand);
}

void FormatHexWord(uint16_t value, char out[7]) {
  static const char kDigits[] = "0123456789abcdef";
  out[0] = '0';
  out[1] = 'x';
  // Most significant nibble first: 0x1A2B gives the digits 1, a, 2, b, so out reads "0x1a2b".
  for (int i = 0; i < 4; ++i) out[2 + i] = kDigits[(value >> (12 - 4 * i)) & 0xF];
  out[6] = '\0';
}

int StartRecvMainBoardData(uint32_t start, uint32_t count) {
  LogPrintf("\nsend data cmd start:0x%x size:0x%x", start, count);
  if (start >= 0x1000000) return 0;
  // Clips the range to end at 0x1000000, so start 0xFFFF00 with count 0x200 becomes count 0x100;
  // the second test catches uint32 wrap.
  if (start + count > 0xFFFFFF + 1 || start + count < start) count = 0x1000000 - start;
  if (count == 0) return 0;

  const uint32_t startTick = platform::GetTickCount();
  // Leftover input is drained so that the first reply read below is not stale data.
  Kq_DrainReceive(g_sock.sock.load());
  std::this_thread::sleep_for(g_timing.afterDrain);
  LogPrintf("StartRecvMainBoardData\n");
  if (!DoPCKeyPadCmdStart()) return 0;

  // Put in place only when complete: a dump that breaks off never leaves
  // half a file under the name.
  const std::string path = platform::MapPath(kMemoryDumpPath);
  platform::EnsureDir(platform::DirName(path));
  platform::CheckedFileWriter out(path);
  if (!out.ok()) {
    LogPrintf("\n open file fail:%s", path);
    // Closes the keypad session opened above before giving up.
    DoPCKeyPadCmdEnd();
    return 0;
  }
  out.Write("Uint16 databuf[]={\n");
  const uint32_t firstAddress = start;
  std::this_thread::sleep_for(g_timing.beforeFirst);

  uint32_t replies = 0, words = 0, recvErrors = 0, replyErrors = 0;
  uint8_t reply[kReplyBufferSize];
  while (count != 0) {
    const uint32_t piece = count < kMemoryDumpPieceWords ? count : kMemoryDumpPieceWords;
    DoPCKeyPadCmdSend(kMemoryDumpCommand, static_cast<uint16_t>(start), static_cast<uint16_t>(start >> 16),
                      static_cast<uint16_t>(piece));
    std::this_thread::sleep_for(g_timing.afterCommand);
    const int sock = g_sock.sock.load();
    int received = -1;
    if (Kq_WaitReadable(sock, LinkTimes().replyWait) == 1) received = Kq_RecvReply(sock, reply, sizeof reply);
    if (received < 0) {
      ++recvErrors;
      LogPrintf("\n recv error:%d\n", recvErrors);
    } else {
      // Four header bytes come first, then little-endian words: 1028 bytes give 512 words.
      const uint32_t got = received >= 4 ? static_cast<uint32_t>(received - 4) / 2 : 0;
      words += got;
      ++replies;
      // Data is written only when the first byte echoes command 57 and the second byte is zero.
      if (received >= 2 && reply[0] == kMemoryDumpCommand && reply[1] == 0) {
        char text[8];
        for (uint32_t i = 0; i < got; ++i) {
          FormatHexWord(static_cast<uint16_t>(reply[4 + 2 * i] | reply[5 + 2 * i] << 8), text);
          // Overwrites the NUL with a comma, so each word goes out as seven characters, such as
          // "0x1a2b,".
          text[6] = ',';
          out.Write(text, 7);
          if ((i + 1) % 16 == 0) out.Write("\n");
        }
        LogPrintf("\nrecv data %d:%d total:0x%x(%xkw)", replies, received, words, words / 1024);
      } else {
        ++replyErrors;
        LogPrintf("\nrecv data %d:%d total:0x%x(%xkw) cmd%d(%d)or rsp:%d err%d", replies, received, words,
                  words / 1024, reply[0], kMemoryDumpCommand, reply[1], replyErrors);
      }
    }
    start += piece;
    count -= piece;
  }
  DoPCKeyPadCmdEnd();
  const uint32_t seconds = (platform::GetTickCount() - startTick) / 1000;  // unsigned: wraps correctly

  const uint32_t errors = recvErrors + replyErrors;
  char tail[160];
  const int tailLength = std::snprintf(tail, sizeof tail,
                                       "};//recv%udatablock,startaddr:0x%x Size:0x%x(%uKwords)er:%u time:%us\n",
                                       replies, firstAddress, words, words / 1024, errors, seconds);
  // Clamps to what snprintf actually stored; a negative return writes nothing.
  out.Write(tail, static_cast<size_t>(std::max(0, std::min<int>(tailLength, sizeof tail - 1))));
  if (!out.Commit()) LogPrintf("\n open file fail:%s", path);
  LogPrintf("\nsend CMD_SYNCY completed,recv%d datablock,startaddr:0x%x Size:0x%x(%dKwords)err:%d time:%ds\n\n",
            replies, firstAddress, words, words / 1024, errors, seconds);
  // Only receive failures decide the result; replies with a wrong echo or second byte still return
  // 1.
  return recvErrors == 0 ? 1 : 0;
}
