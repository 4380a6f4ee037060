// Command jobs: open the link, have the transmit thread send one command,
// wait for its outcome, stop and close.
#include "engine/link/command_jobs.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "engine/link/board_address.h"
#include "engine/link/job_state.h"
#include "engine/link/link_events.h"
#include "engine/link/swath_queue.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/settings_changes.h"
#include "engine/link/link_timing.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

CommandSlot g_CommandSlot;
std::atomic<int32_t> gCommandJobError{0};

namespace {
std::atomic<uint8_t> g_waveInfoSelector{0};
std::atomic<bool> g_abandoned{false};
std::atomic<uint32_t> g_unreadableJobs{0};
// True on a thread while it runs a command job: job start and end use
// Kq_ExcuseCommand too and are never abandoned with the command jobs.
thread_local bool t_inCommandJob = false;

void SetError(int32_t code) {
  int32_t expected = 0;
  g_sock.ErrorCode.compare_exchange_strong(expected, code);
}

// True when the command job this thread runs has been abandoned.
bool JobAbandoned() { return t_inCommandJob && g_abandoned.load(); }
}  // namespace

void UL_AbandonCommandJobs() {
  if (!g_abandoned.exchange(true)) LogPrintf("command jobs abandoned\n");
  // A job waiting for its command's outcome looks again now.
  TxOutcomeEvent().Signal();
}

void UL_AllowCommandJobs() { g_abandoned = false; }

bool UL_CommandJobsAbandoned() { return g_abandoned.load(); }

uint32_t UL_UnreadableCommandJobs() { return g_unreadableJobs.load(); }

bool GetPendingCommand(uint8_t out[kNetCmdFrameSize], uint32_t* serial) {
  std::lock_guard<std::recursive_mutex> guard(g_CommandSlot.lock);
  if (g_CommandSlot.status.load() != NET_COMMAND_READY) return false;
  std::memcpy(out, g_CommandSlot.frame, kNetCmdFrameSize);
  *serial = g_CommandSlot.serial.load();
  g_CommandSlot.takenSerial = *serial;
  return true;
}

void MarkCommandDone(uint32_t serial) {
  std::lock_guard<std::recursive_mutex> guard(g_CommandSlot.lock);
  if (g_CommandSlot.serial.load() != serial) return;  // rebuilt meanwhile: still pending
  g_CommandSlot.doneSerial = serial;
  g_CommandSlot.status = NET_COMMAND_DONE;
  TxOutcomeEvent().Signal();
}

void ResetCommandSlot() {
  std::lock_guard<std::recursive_mutex> guard(g_CommandSlot.lock);
  g_CommandSlot.status = NET_COMMAND_EMPTY;
  g_CommandSlot.frame[4] = NET_DEBUG_SYNCY;
  g_CommandSlot.frame[5] = 0;
}

uint8_t Kq_WaveInfoSelector(uint8_t value, int set) {
  if (set == 1) g_waveInfoSelector = value;
  return g_waveInfoSelector.load();
}

int Kq_ExcuseCommand(uint8_t command, LinkRecord* link) {
  LogPrintf("Kq_ExcuseCommand %d ...\n", command);
  const LinkTiming& t = LinkTimes();
  // Bounded like the reply wait below: a board that never confirms a pause
  // or a cancel must not hold the caller for ever.
  const long long idleLimit =
      std::max<long long>(1, static_cast<long long>(t.excuseRounds) * t.excusePollsPerRound *
                                 t.excusePoll.count() / std::max<long long>(1, t.excuseIdleWait.count()));
  long long idleWaits = 0;
  while (TxState.load() != TX_IDLE) {
    if (JobAbandoned()) return 0;
    if (TxState.load() == TX_QUIT_STATUS) {
      LogPrintf("Kq_ExcuseCommand Quit for  TX_QUIT_STATUS...\n");
      return 1;
    }
    // A thread that has ended never goes back to idle.
    if (link->TxDone == 1 || link->PrintEndFlag == 1) return 0;
    if (++idleWaits > idleLimit) {
      LogPrintf("err: Kq_ExcuseCommand transmit state %d never idle\r\n", TxState.load());
      return 0;
    }
    LinkSleep(t.excuseIdleWait);
  }
  uint32_t serial = 0;
  // A command without a frame has nothing to wait for.
  if (!BuildNetCommandEx(link, command, &serial)) return 0;
  // What ends the wait below; the transmit thread signals every change of it.
  auto settled = [link, serial] {
    const uint32_t status = g_CommandSlot.status.load();
    return link->PrintEndFlag == 1 || link->PrintStopFlag == 1 || status == NET_COMMAND_END_ERROR ||
           (status == NET_COMMAND_DONE && g_CommandSlot.doneSerial.load() == serial) || JobAbandoned();
  };
  int polls = 0, overruns = 0;
  for (;;) {
    if (JobAbandoned()) {
      LogPrintf("Kq_ExcuseCommand %d abandoned\n", command);
      return 0;
    }
    if (link->PrintEndFlag == 1) {
      // Accepted only if this very frame went out and was answered.
      return (link->ReplyOk == 1 && g_CommandSlot.takenSerial.load() == serial) ? 1 : 0;
    }
    if (link->PrintStopFlag == 1) return 0;
    uint32_t status = g_CommandSlot.status.load();
    if (status == NET_COMMAND_DONE && g_CommandSlot.doneSerial.load() == serial) {
      LogPrintf("\nKq_ExcuseCommand %d reply OK\n", command);
      if (command == NET_CMD_PRINT_END) link->PrintEndFlag = 1;
      return 1;
    }
    if (status == NET_COMMAND_END_ERROR) {
      LogPrintf("err: Net_Command status : NET_COMMAND_END_ERROR\r\n");
      return 0;
    }
    TxOutcomeEvent().WaitFor(t.excusePoll, settled);
    if (++polls >= t.excusePollsPerRound) {
      polls = 0;
      if (++overruns >= t.excuseRounds) {
        LogPrintf("err: Kq_ExcuseCommand error retry %d, delay %d\r\n", overruns, t.excusePollsPerRound);
        return 0;
      }
      LogPrintf("Error!!!! Command %d Excuse fail!!!!\r\n", command);
    }
  }
}

void UL_LogTime(const char* text) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  LogPrintf("%s %d.%d.%d %d:%d:%d\n", text, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
            tm.tm_min, tm.tm_sec);
}

int UL_CommStart() {
  UL_LogTime("UL_CommStart");
  // The job-state reset below would empty a printing job's queue and drop
  // its link.
  if (Kq_RefuseWhileJobHoldsLink("UL_CommStart")) return 0;
  Zorn_InitJobState();
  const LinkTiming& t = LinkTimes();
  int opened = 0;
  for (int i = 0; i < t.connectTries; ++i) {
    if (JobAbandoned()) return 0;
    opened = Kq_OpenLink(&g_sock);
    if (opened == 1) break;
    if (opened == 2) return 0;
    if (i + 1 < t.connectTries) LinkSleep(t.connectRetryPause);
  }
  if (opened != 1) {
    LogPrintf("ERROR!!! CreateConnection Fail!!\r\n");
    return 0;
  }
  if (!Kq_StartTxThread(&g_sock)) {
    LogPrintf("ERROR!!! Create thread Fail!!\r\n");
    Kq_CloseLink(&g_sock);
    return 0;
  }
  return 1;
}

int UL_CommEnd() {
  Kq_CloseAllThread(&g_sock);
  Kq_CloseLink(&g_sock);
  return 1;
}

namespace {

struct JobSpec {
  uint8_t command;
  const char* failText;
  const char* successLine;
  const char* failLine;  // "job fail" unless given
};

// Marks the calling thread as running a command job for its lifetime.
class CommandJobScope final {
 public:
  CommandJobScope() : outer_(t_inCommandJob) { t_inCommandJob = true; }
  ~CommandJobScope() { t_inCommandJob = outer_; }
  CommandJobScope(const CommandJobScope&) = delete;
  CommandJobScope& operator=(const CommandJobScope&) = delete;

 private:
  bool outer_;
};

// After a failed command: replies came and not one of them could be read
// as the command's answer (the transmit thread has ended, so the counts
// stand).
void CountUnreadableReplies(uint8_t command) {
  const uint32_t unread = g_sock.RepliesUnread.load();
  if (g_sock.RepliesRead.load() != 0 || unread == 0) return;
  LogPrintf("command %d: none of the board's %d replies could be read\n", command, unread);
  g_unreadableJobs.fetch_add(1);
}

// The common open-send-close pattern; `completion` runs in every case.
template <typename Completion>
int RunJob(const JobSpec& spec, bool hook, Completion completion) {
  std::lock_guard<std::recursive_mutex> use(LinkUseLock());
  // Refused before anything is touched: the link record is the job's.
  if (Kq_RefuseWhileJobHoldsLink("command job")) {
    gCommandJobError = LINK_ERR_NO_CONNECTION;
    return 0;
  }
  if (g_abandoned.load()) {
    LogPrintf("command job %d refused: command jobs are abandoned\n", spec.command);
    gCommandJobError = LINK_ERR_NO_CONNECTION;
    return 0;
  }
  CommandJobScope scope;
  g_sock.ErrorCode = 0;
  int result = 0;
  if (!UL_CommStart()) {
    SetError(LINK_ERR_NO_CONNECTION);
  } else if (!Kq_ExcuseCommand(spec.command, &g_sock)) {
    LogPrintf(spec.failText);
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    SetError(LINK_ERR_COMMAND_FAILED);
    if (!JobAbandoned()) CountUnreadableReplies(spec.command);
  } else {
    result = UL_CommEnd();
    if (!result) SetError(LINK_ERR_COMMAND_FAILED);
  }
  completion(g_sock.ErrorCode == 0);
  if (hook) UL_JobDoneHook();
  gCommandJobError = g_sock.ErrorCode.load();
  if (g_sock.ErrorCode != 0) {
    UL_LogTime(spec.failLine ? spec.failLine : "job fail");
    return 0;
  }
  LogPrintf(spec.successLine);
  UL_LogTime("job end");
  return 1;
}

auto NoCompletion = [](bool) {};
const char* kUpdateFail = "Send NET_CMD_UPDATE_PARA Fail!!\r\n";
const char* kGetFail = "Send NET_CMD_GET_PARA Fail!!\r\n";

void CopyBakFromCur() {
  SetupRecordGuard guard;
  UI_BakSetting = UI_CurSetting;
}

// Board values into the page record (the fields the pages edit).
void CopyBoardValuesToPage() {
  SetupRecordGuard guard;
  const uint8_t* u = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  auto& p = PcAlignPara;
  const uint8_t r1[4] = {u[164], u[165], u[163], u[161]};
  const uint8_t r3[4] = {u[176], u[177], u[175], u[173]};
  std::memcpy(p.res1Bidi, r1, 4);
  std::memcpy(p.res3Bidi, r3, 4);
  p.twoheadoffset0 = static_cast<int16_t>(GetLe16(u + 206));
  LogPrintf("twoheadoffset:%d, %d\n", p.twoheadoffset0, p.twoheadoffset0);
  p.twoheadoffset1 = static_cast<int16_t>(GetLe16(u + 208));
  p.PrintDir = u[50];
  p.PrintSpeed = u[49];
  LogPrintf("getui1:%d,%d\n", p.PrintSpeed, p.PrintSpeed);
  p.LinePass = u[2];
  p.Resolution = u[90];
  p.d4cmode = u[105];
  p.headnum = u[64];
  p.colors = u[104];
  std::memcpy(p.chantable, u + 67, 8);
  p.voltageBase = GetLe16(u + 204);
  p.voltageWave = GetLe16(u + 116);
  p.VoltageSetup = GetLe16(u + 126);
  LogPrintf("volsetup:%x\n", p.VoltageSetup);
  p.waveType = gWaveType.load();
  p.rev0 = u[230];
  p.rev1 = u[231];
  std::memcpy(&p.ChanAlign[0], u + 234, 32);
  std::memcpy(&p.ChanAlign[1], u + 266, 32);
  p.hori1ch1 = u[4];
  p.hori1ch2 = u[8];
  const int vert[8] = {46, 40, 42, 44, 36, 38, 100, 102};
  for (int i = 0; i < 8; ++i) p.vertch[i] = GetLe16(u + vert[i]);
  std::memcpy(p.vertoffset, u + 222, 8);
  p.printingSpitPoints = GetLe16(u + 694);
  p.printingSpitSwitch = u[696];
  p.emptySpitSpacing = u[697];
  LogPrintf("vsd2:%d\n", u[177]);
}

void CopyMulHeadBlockToPage() {
  SetupRecordGuard guard;
  std::memcpy(PcAlignPara.mulHeadPara, reinterpret_cast<const uint8_t*>(&UI_CurSetting) + 660, 32);
}

void CopyXyzToPage() {
  SetupRecordGuard guard;
  std::memcpy(PcAlignPara.m_XYZPara, reinterpret_cast<const uint8_t*>(&UI_CurSetting) + 576, 32);
}

}  // namespace

int UL_AbortPrint() { return RunJob({NET_DEBUG_STOP, kUpdateFail, "\n backup\n", nullptr}, true, NoCompletion); }
int UL_PausePrint() { return RunJob({NET_DEBUG_PAUSE, kUpdateFail, "\n backup\n", nullptr}, true, NoCompletion); }
int UL_ContinuePrint() {
  return RunJob({NET_DEBUG_CONTINUE, kUpdateFail, "\n backup\n", nullptr}, true, NoCompletion);
}
int UL_UpdatePara() {
  return RunJob({NET_CMD_UPDATE_PARA, kUpdateFail, "\n backup\n", nullptr}, true, NoCompletion);
}
int UL_UpdateParaMode(uint8_t subMode) {
  gUpdateParaSubMode = subMode;
  return UL_UpdatePara();
}

int UL_GetPara() {
  return RunJob({NET_CMD_GET_PARA, kGetFail, "\n init job para\n", nullptr}, true, [](bool ok) {
    CopyBoardValuesToPage();
    if (ok) CopyBakFromCur();
    CopyMulHeadBlockToPage();
  });
}

int UL_ReadWaveTable() {
  gWaveInfoValid = 0;
  return RunJob({NET_CMD_READ_WAVETABLE, kGetFail, "\n init job para\n", nullptr}, false, [](bool ok) {
    if (ok) CopyBakFromCur();
  });
}

int UL_GetWaveInfo(int flag) {
  // No board command carries the wave information on this link: the job
  // reports failure instead of the success a later sync would have faked.
  Kq_WaveInfoSelector(flag ? 1 : 0, 1);
  return RunJob({NET_CMD_GET_WAVEINFO, "Send NET_CMD_GET_WAVEINFO Fail!!\r\n", "\n init job para\n", nullptr},
                false, NoCompletion);
}

int SaveOrGetMulHeadPara(uint8_t subMode, uint8_t item) {
  LogPrintf("SaveOrGetMulHeadPara:%d, %d\n", subMode, item);
  gUpdateParaSubMode = subMode;
  if (subMode == UPDATE_PARA_MULHEAD_WRITE || subMode == UPDATE_PARA_MULHEAD_READ) SetMulHeadItem(item);
  return RunJob({NET_CMD_UPDATE_PARA, kGetFail, "\n init job para\n", nullptr}, false, [subMode](bool ok) {
    if (subMode != UPDATE_PARA_MULHEAD_READ) return;
    CopyXyzToPage();
    CopyMulHeadBlockToPage();
    if (ok) CopyBakFromCur();
  });
}

int UL_ReadParaAlt() {
  return RunJob({NET_CMD_READ_PARA_ALT, kGetFail, "\ninit job para\n", "job fail end"}, true, [](bool ok) {
    if (ok) CopyBakFromCur();
  });
}

int SaveHeadPara(uint8_t subMode) {
  ApplyHeadPara();
  gUpdateParaSubMode = subMode;
  return UL_UpdatePara() != 0 ? 1 : 0;
}

int UL_IsAlignParaChanged() {
  SetupRecordGuard guard;
  const uint8_t* c = reinterpret_cast<const uint8_t*>(&UI_CurSetting);
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&UI_BakSetting);
  struct Field {
    const char* name;
    int offset;
    int width;
  };
  static const Field kFields[] = {
      {"hori1ch1", 4, 2},  {"hori1ch2", 8, 2},   {"hori1ch3", 12, 2}, {"hori1ch0", 16, 2},
      {"hori2ch1", 20, 2}, {"hori2ch2", 24, 2},  {"hori2ch3", 28, 2}, {"hori2ch0", 32, 2},
      {"vertch1", 40, 2},  {"vertch2", 42, 2},   {"vertch3", 44, 2},  {"vertch0", 46, 2},
      {"Value1M_Steps", 88, 2}, {"PrintDir", 50, 1}, {"PrintSpeed", 49, 1}, {"LinePass", 2, 1},
      {"Resolution", 90, 1}, {"ColorLayer", 53, 1}};
  for (const auto& f : kFields) {
    int cv = f.width == 2 ? GetLe16(c + f.offset) : c[f.offset];
    int bv = f.width == 2 ? GetLe16(b + f.offset) : b[f.offset];
    if (cv != bv) {
      LogErrorHook("\n %s %d-%d", f.name, cv, bv);
      return 1;
    }
  }
  return 0;
}
