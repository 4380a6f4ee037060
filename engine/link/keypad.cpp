#include "engine/link/keypad.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/socket.h>

#include "engine/link/command_jobs.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "platform/tick.h"

namespace {

const KeyPadTiming kDesignTiming{};
KeyPadTiming g_timing{};

// Keypad sequences this thread has started and not yet ended; each holds
// the link's use lock.
thread_local int t_keypadSequences = 0;

// Where each pair value of a half goes: data offset, pair (relative to the
// half), 0 first / 1 second. The board expects this order.
struct VDataSlot {
  uint8_t offset;
  uint8_t pair;
  uint8_t which;
};
constexpr VDataSlot kVDataSlots[24] = {
    {4, 0, 1},   {6, 2, 0},   {8, 1, 0},   {10, 2, 1},  {12, 1, 1},  {14, 3, 0},  {16, 0, 0},  {18, 3, 1},
    {20, 4, 1},  {22, 6, 0},  {24, 5, 0},  {26, 6, 1},  {28, 5, 1},  {30, 7, 0},  {32, 4, 0},  {34, 7, 1},
    {36, 10, 0}, {38, 10, 1}, {40, 8, 1},  {42, 9, 0},  {44, 9, 1},  {46, 8, 0},  {54, 11, 1}, {56, 11, 0},
};

int LinkSocket() { return g_sock.sock.load(); }

int SendFrame(uint8_t* frame) {
  return Kq_SendData(LinkSocket(), frame, kKeyPadFrameSize, 0);
}

// Reads one reply of the register routines into `reply` (1,500 bytes).
int ReceiveRegisterReply(uint8_t* reply) {
  const int s = LinkSocket();
  if (Kq_WaitReadable(s, std::chrono::milliseconds(KeyPadTimes().registerReplyWaitMs)) != 1) return -1;
  return Kq_RecvReply(s, reply, kReplyBufferSize);
}

}  // namespace

const KeyPadTiming& KeyPadTimes() { return g_timing; }

void ScaleKeyPadTimingForTests(double factor) {
  g_timing = kDesignTiming;
  auto scale = [factor](uint32_t v) { return static_cast<uint32_t>(v * factor); };
  g_timing.vdataHalfPauseMs = scale(g_timing.vdataHalfPauseMs);
  g_timing.beforeRegisterMs = scale(g_timing.beforeRegisterMs);
  g_timing.registerReplyPauseMs = scale(g_timing.registerReplyPauseMs);
  // The register reply wait keeps its value: it costs time only when the
  // board does not answer, and a shortened one let a loaded machine's late
  // answer count as none.
}

void BuildKeyPadCmd(uint8_t frame[kKeyPadFrameSize], uint8_t command, uint16_t group, uint16_t code,
                    uint16_t value) {
  std::memset(frame, 0, kKeyPadFrameSize);
  frame[0] = command;
  PutLe16(frame + 18, value);
  PutLe16(frame + 22, group);
  PutLe16(frame + 38, code);
}

void BuildKeyPadData(uint8_t frame[kKeyPadFrameSize], uint8_t command, const uint8_t data[kKeyPadDataSize]) {
  std::memset(frame, 0, kKeyPadFrameSize);
  frame[0] = command;
  std::memcpy(frame + 4, data, kKeyPadDataSize);
}

void BuildVDataHalf(const VDATA_ARRAY& table, uint8_t half, uint8_t data[kKeyPadDataSize]) {
  std::memset(data, 0, kKeyPadDataSize);
  data[2] = half;
  data[3] = static_cast<uint8_t>(table.word0 >> 8);
  for (const auto& slot : kVDataSlots)
    PutLe16(data + slot.offset, table.pair[half + slot.pair][slot.which]);
  data[48] = 0x00;
  data[49] = 0xC0;
  data[50] = 0x00;
  data[51] = 0x58;
  data[52] = static_cast<uint8_t>(table.word0);
  PutLe16(data + 58, table.word1);
}

int DoPCKeyPadCmdStart() {
  UL_LogTime("DoPCKeyPadCmdStart");
  // A keypad sequence owns the link from its start to its end, as a command
  // job does: a job start that comes meanwhile waits for it, and one that
  // has begun refuses it. Without this a job could open its link over the
  // sequence's socket (leaving that one open) and the sequence's end would
  // close the job's.
  LinkUseLock().lock();
  auto refuse = [] {
    LinkUseLock().unlock();
    return 0;
  };
  if (Kq_RefuseWhileJobHoldsLink("DoPCKeyPadCmdStart")) return refuse();
  // A command job holds the link: opening it here would replace its socket.
  if (Kq_IsLinkOpen(&g_sock)) {
    LogPrintf("DoPCKeyPadCmdStart refused: the link is in use\n");
    return refuse();
  }
  const LinkTiming& t = LinkTimes();
  for (int tries = 1;; ++tries) {
    if (Kq_OpenLink(&g_sock)) break;
    if (tries >= t.connectTries) {
      LogPrintf("ERROR!!! CreateConnection Fail!!\r\n");
      return refuse();
    }
    LinkSleep(t.connectRetryPause);
  }
  ++t_keypadSequences;
  LogPrintf("StartOK....\n");
  return 1;
}

int DoPCKeyPadCmdSend(uint8_t command, uint16_t group, uint16_t code, uint16_t value) {
  uint8_t frame[kKeyPadFrameSize];
  BuildKeyPadCmd(frame, command, group, code, value);
  return SendFrame(frame);
}

int DoPCKeyPadDataSend(uint8_t command, const uint8_t data[kKeyPadDataSize]) {
  uint8_t frame[kKeyPadFrameSize];
  BuildKeyPadData(frame, command, data);
  const int sent = SendFrame(frame);
  LogPrintf("DoPCKeyPadDataSend\n");
  return sent;
}

int DoPCKeyPadCmdEnd() {
  const int closed = Kq_CloseLink(&g_sock);
  if (t_keypadSequences > 0) {
    --t_keypadSequences;
    LinkUseLock().unlock();
  }
  return closed;
}

int DoPCKeyPadCmd(uint8_t command, uint16_t group, uint16_t code, uint16_t value) {
  LogPrintf("DoPCKeyPadCmd\n");
  const int opened = DoPCKeyPadCmdStart();
  if (opened == 1) {
    DoPCKeyPadCmdSend(command, group, code, value);
    DoPCKeyPadCmdEnd();
  }
  return opened;
}

int SendVDataArray(const VDATA_ARRAY& table, char headType) {
  {
    LogBatch batch;
    batch.Printf("\n\n");
    batch.Printf("const VDATA_ARRAY vdata_%c =\n{\n", headType);
    batch.Printf("    0x%x,\n", table.word0);
    batch.Printf("    0x%x,\n", table.word1);
    batch.Printf("    {\n");
    for (int i = 0; i < 24; ++i)
      batch.Printf(i < 23 ? "        {0x%x,0x%x},\n" : "        {0x%x,0x%x}\n", table.pair[i][0], table.pair[i][1]);
    batch.Printf("    }\n");
    batch.Printf("};\n");
  }
  if (!DoPCKeyPadCmdStart()) return 0;
  uint8_t data[kKeyPadDataSize];
  BuildVDataHalf(table, 0, data);
  DoPCKeyPadDataSend(kKeyPadVDataCommand, data);
  LogPrintf("\n\n");
  platform::Sleep(KeyPadTimes().vdataHalfPauseMs);
  BuildVDataHalf(table, 12, data);
  DoPCKeyPadDataSend(kKeyPadVDataCommand, data);
  LogPrintf("\n\n");
  DoPCKeyPadCmdEnd();
  return 1;
}

uint16_t KeyPadHeadMask(int headSel) { return headSel == 0 ? 2 : headSel == 2 ? 1 : 3; }

uint16_t KeyPadCarDistance(int millimetres) { return static_cast<uint16_t>(millimetres * 6000 / 254); }

int DoPCKeyPadCarMove(int right, int millimetres) {
  return DoPCKeyPadCmd(12, right ? 1 : 0, KeyPadCarDistance(millimetres), 21000);
}

int DoPCKeyPadPaperMove(int back, uint32_t step) {
  return DoPCKeyPadCmd(14, back ? 1 : 0, static_cast<uint16_t>(step >> 16), static_cast<uint16_t>(step));
}

int WriteCarReg(uint16_t reg, uint16_t value, uint16_t mode) {
  Kq_DrainReceive(LinkSocket());
  platform::Sleep(KeyPadTimes().beforeRegisterMs);
  LogPrintf("WriteCarReg\n");
  if (!DoPCKeyPadCmdStart()) return 0;
  DoPCKeyPadCmdSend(19, reg, value, mode);
  DoPCKeyPadCmdEnd();
  LogPrintf("\n????写?????@%x = 0x%x mode:%d ", reg, value, mode);
  return 1;
}

namespace {
// Sends `frame` on a fresh link and takes one reply whose byte 0 is
// `match`: `count` words from reply byte 4 into `out`. The reply must hold
// them all.
int RegisterExchange(uint8_t* frame, uint16_t match, bool checkStatus, uint16_t* out, uint16_t count) {
  Kq_DrainReceive(LinkSocket());
  platform::Sleep(KeyPadTimes().beforeRegisterMs);
  LogPrintf("\n?????...");
  if (!DoPCKeyPadCmdStart()) return 0;
  SendFrame(frame);
  platform::Sleep(KeyPadTimes().registerReplyPauseMs);
  uint8_t reply[kReplyBufferSize];
  const int got = ReceiveRegisterReply(reply);
  int result = 0;
  if (got < 0) {
    LogPrintf("...????????\n");
  } else {
    result = ReadRegisterReply(reply, got, match, checkStatus, out, count);
  }
  DoPCKeyPadCmdEnd();
  return result;
}
}  // namespace

int ReadRegisterReply(const uint8_t* reply, int got, uint16_t match, bool checkStatus, uint16_t* out,
                      uint16_t count) {
  if (!reply || got < 4 || reply[0] != static_cast<uint8_t>(match)) return 0;
  if (checkStatus && GetLe16(reply + 2) != 0) return 0;
  if (4 + 2 * static_cast<size_t>(count) > static_cast<size_t>(got)) return 0;
  for (uint16_t i = 0; i < count; ++i) out[i] = GetLe16(reply + 4 + 2 * i);
  LogPrintf("=0x%x\n", count ? out[0] : 0);
  return 1;
}

int ReadCarRegs(uint16_t command, uint16_t* out, uint16_t count) {
  uint8_t frame[kKeyPadFrameSize];
  BuildKeyPadCmd(frame, static_cast<uint8_t>(command), 0, 0, 0);
  return RegisterExchange(frame, command, true, out, count);
}

int ReadCarRegBlock(uint16_t* out, uint16_t count) { return ReadCarRegs(226, out, count); }

int ReadCarRegPair(uint32_t* out) {
  uint16_t words[8] = {};
  const int ok = ReadCarRegs(225, words, 8);
  if (ok && out) *out = static_cast<uint32_t>(words[1]) | (static_cast<uint32_t>(words[2]) << 16);
  return ok;
}

int WriteReadCarRegBlock(uint16_t command, uint16_t* words, uint16_t count) {
  uint8_t data[kKeyPadDataSize] = {};
  data[0] = 0xED;
  data[1] = 0xB9;
  const size_t bytes = std::min<size_t>(static_cast<size_t>(count) * 2, 56);
  for (size_t i = 0; i < bytes / 2; ++i) PutLe16(data + 2 + 2 * i, words[i]);
  uint8_t frame[kKeyPadFrameSize];
  BuildKeyPadData(frame, 227, data);
  return RegisterExchange(frame, command, false, words, count);
}

int SendHeadWaveRecord(const UISetupPara& s) {
  if (!DoPCKeyPadCmdStart()) return 0;
  uint8_t data[kKeyPadDataSize] = {};
  data[0] = 0xE8;
  data[1] = 0xB8;
  PutLe16(data + 4, s.maint);
  PutLe16(data + 6, s.print);
  PutLe16(data + 8, s.maint2);
  PutLe16(data + 10, s.print2);
  PutLe16(data + 12, s.wave3);
  PutLe16(data + 16, s.stb);
  PutLe16(data + 18, s.WaveBase);
  PutLe16(data + 34, s.VoltageSetup);
  DoPCKeyPadDataSend(233, data);
  DoPCKeyPadCmdEnd();
  LogPrintf("\n\n");
  return 1;
}
