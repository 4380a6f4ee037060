#include "engine/pipeline/board_job.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/job_state.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/job_tables_ahead.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/memory.h"
#include "platform/message.h"

PrintResolution gPrintResolution = {};
uint8_t gPassForce = 0;

namespace {

BoardJobTiming gTiming = {100, 1000, 50};

void SleepMs(uint32_t ms) {
  if (ms) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The job's debug output: standard error beside the log.
void DebugOut(const char* text) { std::fputs(text, stderr); }

}  // namespace

const BoardJobTiming& Zorn_BoardJobTiming() { return gTiming; }

void Zorn_ScaleBoardJobTimingForTests(uint32_t divisor) {
  if (divisor == 0) divisor = 1;
  gTiming.endSettleMs = 100 / divisor;
  gTiming.afterCloseMs = 1000 / divisor;
  gTiming.swathPollMs = 50 / divisor ? 50 / divisor : 1;
}

uint32_t Zorn_GetPrintWidth() { return gPrintResolution.printWidth; }
uint8_t Zorn_GetJobPassNum() { return gPrintResolution.pass; }
uint8_t Zorn_GetCmdFlag() { return gPrintResolution.cmdFlag; }
void Zorn_SetPrintWidth(uint32_t width) { gPrintResolution.printWidth = width; }

void Zorn_SetJobVsdInfo(const JobProp* job) {
  PrintResolution r = gPrintResolution;
  r.XDPI = job->XDPI;
  r.YDPI = job->YDPI;
  r.pass = static_cast<uint8_t>(job->Pass);
  r.vsd = static_cast<uint8_t>(job->VsdMode);
  r.cmdFlag = 0;
  if (gPassForce && job->Reserved != 0xABCE) {
    switch (job->YDPI) {
      case 540: r.pass = 3; break;
      case 720: r.pass = 4; break;
      case 1080: r.pass = 6; break;
      case 1440: r.pass = 8; break;
      default: break;
    }
  }
  Zorn_RecordJobResolution(r);
}

void Zorn_RecordJobResolution(const PrintResolution& r) {
  gPrintResolution = r;
  LogPrintf("\nXXXXX X:%d Y:%d  pass:%d vsd:%d\n", gPrintResolution.XDPI, gPrintResolution.YDPI,
            gPrintResolution.pass, gPrintResolution.vsd);
}

uint8_t Zorn_PrintModeOf(uint32_t xdpi, uint32_t ydpi, bool testPattern, uint8_t headSel, uint8_t chanConfig,
                        uint8_t printModeFlag) {
  if (testPattern) return PRINT_MODE_NORMAL;
  const bool bothHeads = headSel == 0;
  const bool plain = IsPlainChanConfig(chanConfig);
  if (xdpi == 720) return (bothHeads && plain) ? HIGH_XDPI_RESOLUTION_MODE : PRINT_MODE_HALF_X;
  if (xdpi == 360) {
    if (bothHeads && plain) {
      if (ydpi % 360 != 0) return PRINT_MODE_NORMAL;
      return printModeFlag == 1 ? HIGH_YDPI_HIGH_PASS_MODE : HIGH_YDPI_RESOLUTION_MODE;
    }
    return printModeFlag == 1 ? PRINT_MODE_DOUBLE_PASS : PRINT_MODE_NORMAL;
  }
  return PRINT_MODE_NORMAL;
}

namespace {
// The print mode of the swath state's resolution with the given settings.
uint8_t SwathPrintMode(uint8_t headSel, uint8_t chan, uint8_t flagSetting) {
  const uint32_t xdpi = gPrintSwath.XDPI;
  const uint32_t ydpi = gPrintSwath.YDPI;
  const bool bothPlain = xdpi == 360 && headSel == 0 && IsPlainChanConfig(chan);
  if (bothPlain) LogPrintf("=======BBBB=======");
  const uint8_t flag = bothPlain && ydpi % 360 != 0 ? 0 : flagSetting;
  const uint8_t mode = Zorn_PrintModeOf(xdpi, ydpi, false, headSel, chan, flag);
  if (mode == HIGH_YDPI_HIGH_PASS_MODE) LogPrintf("======AAAAA======");
  return mode;
}
}  // namespace

uint8_t Zorn_GetPrintMode(JobProp*, UISetupPara*) {
  if (Zorn_IsTestPatternPrint()) return PRINT_MODE_NORMAL;
  return SwathPrintMode(Zorn_GetHeadSel(), Zorn_GetChanConfig(), Zorn_GetPrintModeFlag());
}

uint8_t Zorn_JobPrintMode() {
  const ConfigView job = Zorn_JobView();
  if (job.testPattern) return PRINT_MODE_NORMAL;
  return SwathPrintMode(Zorn_HeadSelOf(job), Zorn_ChanConfigOf(job), Zorn_PrintModeFlagOf(job));
}

bool Zorn_PassModeHalvesX(uint8_t mode) {
  return mode == PRINT_MODE_HALF_X || mode == HIGH_XDPI_RESOLUTION_MODE || mode == HIGH_SPEED_PASS_MODE;
}

uint32_t Zorn_JobPassOfMode(uint8_t mode, uint32_t ratio) {
  switch (mode) {
    // The cycle prints each row phase in two passes (even dots, then odd
    // ones): any other count prints dots twice or never, so the job prints
    // with the nearest count that prints every dot once. A ratio of 0 (YDPI
    // below the nozzle pitch) is refused by the resolution checks.
    case PRINT_MODE_HALF_X: return 2u * ratio;
    case PRINT_MODE_DOUBLE_PASS: return 2u * ratio;
    case HIGH_XDPI_RESOLUTION_MODE: return ratio;
    case HIGH_YDPI_RESOLUTION_MODE: return ratio / 2u;
    case HIGH_YDPI_HIGH_PASS_MODE: return ratio;
    case HIGH_SPEED_PASS_MODE: return 4u * ratio;
    default: return ratio;
  }
}

uint8_t Zorn_GetJobPassRatio() {
  const uint16_t nozzle = Zorn_GetNozzleYDPI();
  return static_cast<uint8_t>(nozzle ? gJobProp.YDPI / nozzle : 0);
}

namespace {

// Records the pass decision of the job in the engine's record (the pass
// count, X halved in modes 1, 5 and 10) and in the print resolution record;
// `nozzle` is the nozzle pitch the decision was made with (for the log).
void RecordPassDecision(uint8_t mode, uint8_t ratio, uint32_t pass, uint16_t nozzle) {
  LogPrintf("Zorn_GetPrintMode:%d\n", mode);
  if (mode == PRINT_MODE_HALF_X && gJobProp.Pass != pass)
    LogPrintf("print mode 1 prints %d passes per row phase pair: %d passes, not %d\n", 2, pass, gJobProp.Pass);
  {
    // The window reads the record under the settings lock.
    SetupRecordGuard guard;
    gJobProp.Pass = pass;
    if (Zorn_PassModeHalvesX(mode)) {
      gJobProp.XDPI = gJobProp.XDPI / 2;
      gJobProp.Width = (gJobProp.Width + 1) / 2;
    }
  }
  switch (mode) {
    case PRINT_MODE_HALF_X:
      gXdpiHalved = 1;
      LogPrintf("*******1");
      break;
    case PRINT_MODE_DOUBLE_PASS:
      LogPrintf("*******2");
      break;
    case HIGH_XDPI_RESOLUTION_MODE:
      gXdpiHalved = 1;
      LogPrintf("*******HIGH_XDPI_RESOLUTION_MODE\n");
      break;
    case HIGH_YDPI_RESOLUTION_MODE:
      LogPrintf("*******HIGH_YDPI_RESOLUTION_MODE\n");
      break;
    case HIGH_YDPI_HIGH_PASS_MODE: {
      LogPrintf("*******HIGH_YDPI_HIGH_PASS_MODE\n");
      const std::string text = "pass" + std::to_string(ratio) + "\n";
      DebugOut(text.c_str());
      break;
    }
    default:
      break;
  }
  gPrintResolution.pass = static_cast<uint8_t>(gJobProp.Pass);
  const std::string text = "pass" + std::to_string(ratio) + "\n";
  DebugOut(text.c_str());
  LogPrintf("*********gJobProp.Pass:%d, Zorn_GetNozzleYDPI:%d\n", gJobProp.Pass, nozzle);
}

void LogPassDecisionStart(UISetupPara* settings) {
  LogPrintf("*********gJobProp.Pass:%d\n", gJobProp.Pass);
  Zorn_SetPrintResoution(settings, 0);
  LogPrintf("Zorn_SetPrintResoution(pUI, HIGH_RESOLUTION_MODE)\n");
}

}  // namespace

void Zorn_SetJobPass(UISetupPara* settings) {
  LogPassDecisionStart(settings);
  const uint8_t ratio = Zorn_GetJobPassRatio();
  const uint8_t mode = Zorn_GetPrintMode(&gJobProp, &UI_CurSetting);
  RecordPassDecision(mode, ratio, Zorn_JobPassOfMode(mode, ratio), Zorn_GetNozzleYDPI());
}

void Zorn_SetJobPassOfPlan(const JobPlan& plan) {
  LogPassDecisionStart(&UI_CurSetting);
  RecordPassDecision(plan.printMode, plan.passRatio, plan.pass, plan.nozzleYdpi);
}

uint8_t Zorn_VsdModeOf(uint32_t xdpi, uint32_t ydpi, uint32_t reserved, uint32_t vsdMode) {
  if (reserved == 0xABCE || reserved == 0xABCF) return static_cast<uint8_t>(vsdMode);
  if (xdpi < 600) return ydpi <= 720 ? 2 : 1;
  if (ydpi <= 360) return 2;
  if (ydpi <= 1440) return 1;
  if (ydpi == 2160) return 4;
  return 1;
}

uint8_t Zorn_GetVsdMode() {
  return Zorn_VsdModeOf(gPrintResolution.XDPI, gPrintResolution.YDPI, gJobProp.Reserved, gJobProp.VsdMode);
}

uint16_t Zorn_VsdCodeOf(uint8_t vmode, uint32_t xdpi) {
  const bool dpi300or360 = (xdpi == 300 || xdpi == 360);
  uint16_t a, b, c;
  switch (vmode) {
    case 2: a = 7; b = dpi300or360 ? 3 : 4; c = 1; break;
    case 3: a = 4; b = 2; c = 1; break;
    case 4: a = 2; b = 4; c = 1; break;
    default: a = 5; b = 4; c = 1; break;
  }
  return static_cast<uint16_t>(0x8000 | a << 8 | b << 4 | c);
}

uint16_t Zorn_GetVsdCode() {
  const uint8_t vmode = Zorn_GetVsdMode();
  const uint32_t x = gPrintResolution.XDPI;
  const uint16_t code = Zorn_VsdCodeOf(vmode, x);
  LogPrintf("\nVSD:0x%x XDPI:%d YDPI:%d vmode:%d Vsd:%d\n", code & 0x7FFF, x, gPrintResolution.YDPI,
            vmode, gPrintResolution.vsd);
  return code;
}

uint8_t Zorn_XResCodeOf(uint32_t xdpi, uint8_t printMode) {
  switch (xdpi) {
    case 150: case 180: case 225: case 270: return 1;
    case 300: case 360: return 2;
    case 450: case 540: return 3;
    case 600: case 720:
      return (printMode == PRINT_MODE_HALF_X || printMode == HIGH_XDPI_RESOLUTION_MODE) ? 2 : 4;
    case 900: case 1080: return 5;
    case 1200: case 1440: return 6;
    case 1800: case 2160: return 7;
    case 2400: case 2880: return 8;
    default: return 0;
  }
}

uint8_t Zorn_GetXResCode() {
  // The code of the job's resolution and print mode, as its plan decided.
  const uint8_t code = Zorn_JobPlan().xResCode;
  LogPrintf("\n XDPI:%d XRES:%d\n", gJobProp.XDPI, code);
  return code;
}

uint8_t Zorn_YResCodeOf(uint32_t ydpi, bool disabled) {
  if (disabled) return 0;
  switch (ydpi) {
    case 150: case 180: return 1;
    case 300: case 360: return 2;
    case 540: return 3;
    case 600: case 720: return 4;
    case 1080: return 5;
    case 1200: case 1440: return 6;
    case 2160: return 7;
    case 2400: case 2880: return 8;
    default: return 0;
  }
}

uint8_t Zorn_GetYResCode() {
  const uint8_t code = Zorn_JobPlan().yResCode;
  LogPrintf("\n YDPI:%d YRES:%d\n", gJobProp.YDPI, code);
  return code;
}

uint8_t Zorn_GetCmdColors() { return static_cast<uint8_t>(gJobProp.Colors); }

uint8_t Zorn_GetJobHeadSel() { return Zorn_JobPlan().headSel; }

uint16_t Zorn_GetJobCarVersion() { return Zorn_JobPlan().settings.setup.CarVersion; }

uint16_t Zorn_GetJobStepPara() { return Zorn_JobPlan().stepPara; }

uint32_t Zorn_CalcAllSteps() {
  const JobPlan& plan = Zorn_JobPlan();
  const uint32_t y = plan.caller.YDPI;
  LogPrintf("value:%d\n", (uint32_t{plan.passSetup.softendots} + 1) * y / 180);
  LogPrintf("h: %d, ydpi: %d\n", plan.feedLines, y);
  LogPrintf("temp:%d\n", static_cast<uint32_t>(uint64_t{y} * plan.stepPara));
  return plan.feedSteps;
}

JobFeed Zorn_GetJobFeed() {
  const JobPlan& plan = Zorn_JobPlan();
  JobFeed feed;
  feed.word = plan.allSteps;
  feed.ySame = plan.ySame;
  feed.steps = plan.ySame ? Zorn_CalcAllSteps() : 0;
  feed.paperReverse = plan.wcSeq == 1;
  return feed;
}

void Zorn_LogJobProp(const JobProp* job) {
  LogPrintf("%s\n", std::string(128, '*'));
  LogPrintf(
      "Signature:0x%x XDPI:%s YDPI:%s BytesPerLine:%s Height:%s Width:%s PaperWidth:%s Colors:%d "
      "Bits:%d Pass:%s VsdMode:%s Reserved:%s\n",
      job->Signature, std::to_string(job->XDPI), std::to_string(job->YDPI), std::to_string(job->BytesPerLine),
      std::to_string(job->Height), std::to_string(job->Width), std::to_string(job->PaperWidth), job->Colors,
      job->Bits, std::to_string(job->Pass), std::to_string(job->VsdMode), std::to_string(job->Reserved));
  LogPrintf("%s\n", std::string(55, '*'));
}

namespace {

// While the transmit thread pauses before PRINT_START and the board
// answers, a thread of the job start's does what the job start would do
// after it: it makes the job-independent tables (waiting for the thread
// making them ahead if that is not done), builds the byte offset tables of
// this job's shape, which the job start then finds built, and clears the
// buffers the last job freed, which a job of its shape then takes as they
// are. The calling thread meanwhile waits for the reply as ever. It touches
// nothing the waiting thread or the transmit thread uses, and it is joined
// before the job start goes on.
class WorkWhilePrintStartWaits {
 public:
  WorkWhilePrintStartWaits() {
    try {
      thread_ = std::thread(Work);
    } catch (const std::system_error&) {
      Work();  // no thread to be had: done before the wait instead
    }
  }
  ~WorkWhilePrintStartWaits() {
    if (thread_.joinable()) thread_.join();
  }
  WorkWhilePrintStartWaits(const WorkWhilePrintStartWaits&) = delete;
  WorkWhilePrintStartWaits& operator=(const WorkWhilePrintStartWaits&) = delete;

 private:
  static void Work() {
    Zorn_MakeJobTables();
    // From the job's copy of the settings, as the job start builds them.
    Zorn_BuildByteOffsetTableAhead(&gJobProp, Zorn_JobSetup());
    platform::ClearKeptBlocks();
  }
  std::thread thread_;
};

// Takes the link for the job. A keypad sequence, a memory dump or a command
// job that holds it is waited for, with no bound (the operator may hold a
// carriage button): the wait is logged when it begins and when it ends, so
// a job start that seems to hang says what it waits for.
void TakeLinkForJob() {
  std::unique_lock<std::recursive_mutex> use(LinkUseLock(), std::try_to_lock);
  if (!use.owns_lock()) {
    LogPrintf("job start waits for the link: a keypad sequence, a memory dump or a command job holds it\n");
    const auto begin = std::chrono::steady_clock::now();
    use.lock();
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin);
    LogPrintf("job start goes on: the link is free after %s ms\n", std::to_string(waited.count()));
  }
  gLinkHeldByJob.store(1);
}

}  // namespace

bool Zorn_CreatePrintJob(const JobPlan& plan) {
  gJobOrigin.x180 = plan.origin.x180;
  gJobOrigin.xdots = plan.origin.xdots;
  gJobOrigin.ylines = plan.origin.ylines;

  // The link is the job's from here to its close: command jobs and board
  // messages are refused meanwhile. One still running is waited for.
  TakeLinkForJob();
  Zorn_InitJobState();
  if (!Kq_OpenLink(&g_sock)) {
    gLinkHeldByJob.store(0);
    LogPrintf("ERROR!!! CreateConnection Fail!!\r\n");
    DebugOut("ERROR!!! CreateConnection Fail!!\r\n");
    return false;
  }
  if (!Kq_StartTxThread(&g_sock)) {
    LogPrintf("ERROR!!! Create thread Fail!!\r\n");
    DebugOut("ERROR!!! Create thread Fail!!\r\n");
    Kq_CloseLink(&g_sock);
    gLinkHeldByJob.store(0);
    return false;
  }
  if (!Kq_ExcuseCommand(NET_CMD_JOB_CREATE, &g_sock)) {
    LogPrintf("Send NET_CMD_JOB_CREATE Fail!!\r\n");
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    gLinkHeldByJob.store(0);
    return false;
  }
  if (!plan.whiteSupported) {
    platform::ShowMessage("The board doesn't support white!", "Error Tip");
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    gLinkHeldByJob.store(0);
    return false;
  }
  Zorn_SetJobPassOfPlan(plan);
  int started;
  {
    // What the job start would do after PRINT_START is done meanwhile.
    WorkWhilePrintStartWaits whileWaiting;
    started = Kq_ExcuseCommand(NET_CMD_PRINT_START, &g_sock);
  }
  if (!started) {
    LogPrintf("Send NET_CMD_PRINT_START Fail!!\r\n");
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    gLinkHeldByJob.store(0);
    return false;
  }
  return true;
}

namespace {
// An aborted job ends with the transmit thread's stop handshake: the board
// confirms the stop, or the link's stop wait runs out. PRINT_END would have
// the board finish the job as if whole; sent before the thread had seen
// the abort it would take the stop's place. The wait ends with the thread
// in any case, and gives up (the close then stops the thread) after twice
// the stop wait.
void WaitForStopHandshake() {
  const LinkTiming& t = LinkTimes();
  const auto end = std::chrono::steady_clock::now() + 2 * t.stopConfirmWait;
  while (g_sock.TxDone.load() != 1 && g_sock.PrintEndFlag.load() == 0 && g_sock.PrintStopFlag.load() == 0) {
    if (std::chrono::steady_clock::now() >= end) {
      LogPrintf("aborted job: the transmit thread did not end its stop handshake\n");
      return;
    }
    LinkSleep(t.excuseIdleWait);
  }
}
}  // namespace

bool Zorn_EndJobOnBoard() {
  if (g_sock.PrintStopFlag.load() == 1) {
    LogPrintf("control panel cancel\n");
  } else if (Kq_CancelWord(&g_sock) == 1) {
    LogPrintf("aborted job: waiting for the stop to be confirmed\n");
    WaitForStopHandshake();
  } else {
    if (SwathSlot* held = gPrintSwath.gHeldSwath) {
      held->NextStart = 0;
      MarkSwathReady(held);
      gPrintSwath.gHeldSwath = nullptr;
    }
    Zorn_SendPendingEmptySteps();
    WaitAllSwathFinish(&g_sock);
    Kq_ExcuseCommand(NET_CMD_PRINT_END, &g_sock);
  }
  SleepMs(gTiming.endSettleMs);
  Kq_CloseAllThread(&g_sock);
  Kq_CloseLink(&g_sock);
  gLinkHeldByJob.store(0);
  SleepMs(gTiming.afterCloseMs);
  return true;
}
