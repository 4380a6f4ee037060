#include "engine/pipeline/board_job.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/job_state.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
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
  gPrintResolution.XDPI = job->XDPI;
  gPrintResolution.YDPI = job->YDPI;
  gPrintResolution.pass = static_cast<uint8_t>(job->Pass);
  gPrintResolution.vsd = static_cast<uint8_t>(job->VsdMode);
  gPrintResolution.cmdFlag = 0;
  if (gPassForce && job->Reserved != 0xABCE) {
    switch (job->YDPI) {
      case 540: gPrintResolution.pass = 3; break;
      case 720: gPrintResolution.pass = 4; break;
      case 1080: gPrintResolution.pass = 6; break;
      case 1440: gPrintResolution.pass = 8; break;
      default: break;
    }
  }
  LogPrintf("\nXXXXX X:%d Y:%d  pass:%d vsd:%d\n", gPrintResolution.XDPI, gPrintResolution.YDPI,
            gPrintResolution.pass, gPrintResolution.vsd);
}

uint8_t Zorn_GetPrintMode(JobProp*, UISetupPara*) {
  if (Zorn_IsTestPatternPrint()) return PRINT_MODE_NORMAL;
  const uint32_t xdpi = gPrintSwath.XDPI;
  const uint32_t ydpi = gPrintSwath.YDPI;
  const bool bothHeads = Zorn_GetHeadSel() == 0;
  const bool plain = IsPlainChanConfig(Zorn_GetChanConfig());
  if (xdpi == 720) return (bothHeads && plain) ? HIGH_XDPI_RESOLUTION_MODE : PRINT_MODE_HALF_X;
  if (xdpi == 360) {
    if (bothHeads && plain) {
      LogPrintf("=======BBBB=======");
      if (ydpi % 360 != 0) return PRINT_MODE_NORMAL;
      if (Zorn_GetPrintModeFlag() == 1) {
        LogPrintf("======AAAAA======");
        return HIGH_YDPI_HIGH_PASS_MODE;
      }
      return HIGH_YDPI_RESOLUTION_MODE;
    }
    return Zorn_GetPrintModeFlag() == 1 ? PRINT_MODE_DOUBLE_PASS : PRINT_MODE_NORMAL;
  }
  return PRINT_MODE_NORMAL;
}

namespace {

void HalveJobX() {
  gJobProp.XDPI = gJobProp.XDPI / 2;
  gJobProp.Width = (gJobProp.Width + 1) / 2;
}

}  // namespace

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

void Zorn_SetJobPass(UISetupPara* settings) {
  LogPrintf("*********gJobProp.Pass:%d\n", gJobProp.Pass);
  Zorn_SetPrintResoution(settings, 0);
  LogPrintf("Zorn_SetPrintResoution(pUI, HIGH_RESOLUTION_MODE)\n");
  const uint16_t nozzle = Zorn_GetNozzleYDPI();
  const uint8_t ratio = Zorn_GetJobPassRatio();
  const uint8_t mode = Zorn_GetPrintMode(&gJobProp, &UI_CurSetting);
  LogPrintf("Zorn_GetPrintMode:%d\n", mode);
  const uint32_t pass = Zorn_JobPassOfMode(mode, ratio);
  if (mode == PRINT_MODE_HALF_X && gJobProp.Pass != pass)
    LogPrintf("print mode 1 prints %d passes per row phase pair: %d passes, not %d\n", 2, pass, gJobProp.Pass);
  gJobProp.Pass = pass;
  switch (mode) {
    case PRINT_MODE_HALF_X:
      HalveJobX();
      gXdpiHalved = 1;
      LogPrintf("*******1");
      break;
    case PRINT_MODE_DOUBLE_PASS:
      LogPrintf("*******2");
      break;
    case HIGH_XDPI_RESOLUTION_MODE:
      HalveJobX();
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
    case HIGH_SPEED_PASS_MODE:
      HalveJobX();
      break;
    default:
      break;
  }
  gPrintResolution.pass = static_cast<uint8_t>(gJobProp.Pass);
  const std::string text = "pass" + std::to_string(ratio) + "\n";
  DebugOut(text.c_str());
  LogPrintf("*********gJobProp.Pass:%d, Zorn_GetNozzleYDPI:%d\n", gJobProp.Pass, nozzle);
}

uint8_t Zorn_GetVsdMode() {
  if (gJobProp.Reserved == 0xABCE || gJobProp.Reserved == 0xABCF) {
    return static_cast<uint8_t>(gJobProp.VsdMode);
  }
  const uint32_t x = gPrintResolution.XDPI;
  const uint32_t y = gPrintResolution.YDPI;
  if (x < 600) return y <= 720 ? 2 : 1;
  if (y <= 360) return 2;
  if (y <= 1440) return 1;
  if (y == 2160) return 4;
  return 1;
}

uint16_t Zorn_GetVsdCode() {
  const uint8_t vmode = Zorn_GetVsdMode();
  const uint32_t x = gPrintResolution.XDPI;
  const bool dpi300or360 = (x == 300 || x == 360);
  uint16_t a, b, c;
  switch (vmode) {
    case 2: a = 7; b = dpi300or360 ? 3 : 4; c = 1; break;
    case 3: a = 4; b = 2; c = 1; break;
    case 4: a = 2; b = 4; c = 1; break;
    default: a = 5; b = 4; c = 1; break;
  }
  const uint16_t code = static_cast<uint16_t>(0x8000 | a << 8 | b << 4 | c);
  LogPrintf("\nVSD:0x%x XDPI:%d YDPI:%d vmode:%d Vsd:%d\n", code & 0x7FFF, x, gPrintResolution.YDPI,
            vmode, gPrintResolution.vsd);
  return code;
}

uint8_t Zorn_GetXResCode() {
  uint8_t code;
  switch (gPrintResolution.XDPI) {
    case 150: case 180: case 225: case 270: code = 1; break;
    case 300: case 360: code = 2; break;
    case 450: case 540: code = 3; break;
    case 600: case 720: {
      const uint8_t mode = Zorn_GetPrintMode(&gJobProp, &UI_CurSetting);
      code = (mode == PRINT_MODE_HALF_X || mode == HIGH_XDPI_RESOLUTION_MODE) ? 2 : 4;
      break;
    }
    case 900: case 1080: code = 5; break;
    case 1200: case 1440: code = 6; break;
    case 1800: case 2160: code = 7; break;
    case 2400: case 2880: code = 8; break;
    default: code = 0; break;
  }
  LogPrintf("\n XDPI:%d XRES:%d\n", gJobProp.XDPI, code);
  return code;
}

uint8_t Zorn_GetYResCode() {
  uint8_t code;
  switch (gPrintResolution.YDPI) {
    case 150: case 180: code = 1; break;
    case 300: case 360: code = 2; break;
    case 540: code = 3; break;
    case 600: case 720: code = 4; break;
    case 1080: code = 5; break;
    case 1200: case 1440: code = 6; break;
    case 2160: code = 7; break;
    case 2400: case 2880: code = 8; break;
    default: code = 0; break;
  }
  if (Zorn_IsYResDisabled()) code = 0;
  LogPrintf("\n YDPI:%d YRES:%d\n", gJobProp.YDPI, code);
  return code;
}

uint8_t Zorn_GetCmdColors() { return static_cast<uint8_t>(gJobProp.Colors); }

// The step parameter of this job's pass count (set before PRINT_START; the
// pass set-up, which fills gPassInfo, comes later).
uint16_t Zorn_GetJobStepPara() { return Zorn_GetStepAlignPara(gJobProp.Pass, &UI_CurSetting); }

uint32_t Zorn_CalcAllSteps() {
  const uint64_t y = gPrintSwath.YDPI;
  const uint64_t soften = Zorn_CalcSoftenDots(&gJobProp, &UI_CurSetting);
  LogPrintf("value:%d\n", static_cast<uint32_t>((soften + 1) * y / 180));
  const int64_t k = Zorn_GetChanConfig() == 1 ? 2 : 1;
  const int64_t heads = Zorn_GetBoardHeadNum();
  const uint16_t nozzle = Zorn_GetNozzleYDPI();
  const int64_t vd = static_cast<int16_t>(Zorn_GetVertDistDots());
  // The head distance is signed: a negative one shortens the feed, never
  // below nothing.
  int64_t h = static_cast<int64_t>(gJobProp.Height) + heads * static_cast<int64_t>(y) +
              (nozzle ? (vd * k) * static_cast<int64_t>(y) / nozzle : 0) +
              static_cast<int64_t>(Zorn_GetOriginY(&gJobOrigin));
  if (h < 0) h = 0;
  LogPrintf("h: %d, ydpi: %d\n", static_cast<uint32_t>(h), static_cast<uint32_t>(y));
  const uint64_t t = y * Zorn_GetJobStepPara();
  LogPrintf("temp:%d\n", static_cast<uint32_t>(t));
  if (t == 0) return 0;  // no step parameter: no feed can be computed
  return static_cast<uint32_t>(static_cast<uint64_t>(h) * 2880u * 35860u / t);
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

bool Zorn_CreatePrintJob() {
  const int32_t xoffset = g_WhiteFunc.xoffset;
  const int32_t yoffset = g_WhiteFunc.yoffset;
  Zorn_SetOriginX180(&gJobOrigin, xoffset, gJobProp.XDPI);
  Zorn_SetOriginXDots(&gJobOrigin, xoffset, gJobProp.XDPI);
  Zorn_SetOriginY(&gJobOrigin, yoffset, gJobProp.YDPI);

  // The link is the job's from here to its close: command jobs and board
  // messages are refused meanwhile. One still running is waited for.
  {
    std::lock_guard<std::recursive_mutex> use(LinkUseLock());
    gLinkHeldByJob.store(1);
  }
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
  if (!Zorn_IsWhiteSupported()) {
    platform::ShowMessage("The board doesn't support white!", "Error Tip");
    Kq_CloseAllThread(&g_sock);
    Kq_CloseLink(&g_sock);
    gLinkHeldByJob.store(0);
    return false;
  }
  Zorn_SetJobPass(&UI_CurSetting);
  if (!Kq_ExcuseCommand(NET_CMD_PRINT_START, &g_sock)) {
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
