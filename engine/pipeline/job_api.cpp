#include "engine/pipeline/job_api.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "engine/link/command_jobs.h"
#include "engine/link/link.h"
#include "engine/link/reply_parser.h"
#include "engine/link/swath_queue.h"
#include "engine/passes/dot_tables.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_masks.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/seam_masks.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/job_origin.h"
#include "engine/pipeline/job_plan.h"
#include "engine/pipeline/job_tables_ahead.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/pipeline/layer_density_mask.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/language.h"
#include "platform/memory.h"
#include "platform/message.h"

std::atomic<int32_t> gJobOpen{0};
uint32_t gSingleDotMode = 0;
uint32_t gLineBytes = 0;
uint32_t gPassLineBytes = 0;
uint32_t gColorStripBytes = 0;
uint32_t gMaxoffset = 0;
uint8_t gHighPass3 = 0;
uint8_t gHighPass4 = 0;
uint32_t gHighPassTwoBit = 0;
int32_t gHighPassPlaneCount = 0;
uint8_t** gHighPassLines = nullptr;
uint32_t gHighPassLineBytes = 0;
const uint8_t* gWhiteMaskTable = nullptr;
const uint8_t* gVarnishMaskTable = nullptr;
const uint8_t* gGlueMaskTable = nullptr;
std::tm gJobStartTime = {};
uint32_t gLocaleId = 0;
uint32_t gLeadInState = 0;
uint8_t gXdpiHalved = 0;

namespace {

constexpr const char* kEngineVersion = "Lumora 0.1";

// One job at a time: the thread that started the open job owns it. The
// gate is held only while the claim is tested or changed.
std::mutex gJobGate;
bool gJobClaimed = false;
std::thread::id gJobOwner;
// The owner took the claim before its job (API_ReserveJob): its job's close
// keeps the claim until it drops the reservation.
bool gJobReserved = false;
// Set on a thread whose InitPrinter or StartPrint was refused because
// another job runs: its later calls of that job are ignored.
thread_local bool tRefusedJob = false;

uint32_t gHighPassLineCount = 0;


enum class StartMessage {
  Connect, ResolutionAbove720, ChooseResolution, ChannelCount, OneHeadWhite, Memory, SwathLayout, Busy
};

void ShowStartMessage(StartMessage m) {
  // Chinese for the interface language 0 (simplified), English otherwise.
  const bool chinese = g_language.load() == 0;
  switch (m) {
    case StartMessage::Connect:
      platform::ShowMessage(gLocaleId == 2052 ? "connect fail !" : "Connect fail !", "Error Tip");
      break;
    case StartMessage::ResolutionAbove720:
      platform::ShowMessage(chinese ? "当前的打印模式不支持大于v720xX精度,请选择其他精度!"
                                    : "unsupport resolution !",
                            "Error Tip");
      break;
    case StartMessage::ChooseResolution:
      platform::ShowMessage(chinese ? "请选择正确的分辨率!" : "Please choose the correct resolution !",
                            "Error Tip");
      break;
    case StartMessage::ChannelCount:
      platform::ShowMessage(chinese ? "颜色通道数不正确!" : "unsupport channel !", "Error Tip");
      break;
    case StartMessage::OneHeadWhite:
      platform::ShowMessage("W 4C can only choose two head!", "Error Tip");
      break;
    case StartMessage::SwathLayout:
      platform::ShowMessage(chinese ? "通道偏移超出打印范围!" : "Channel offset exceeds the swath area !",
                            "Error Tip");
      break;
    case StartMessage::Memory:
      platform::ShowMessage(gLocaleId == 2052 ? "Memory fail" : "Memory Fail", "Error");
      break;
    case StartMessage::Busy:
      platform::ShowMessage(platform::LocalText("正在打印，请稍后再试"), "Error Tip");
      break;
  }
}

StartMessage MessageForFault(JobRecordFault fault) {
  switch (fault) {
    case JOB_RECORD_BAD_COLORS: return StartMessage::ChannelCount;
    case JOB_RECORD_BAD_XDPI: return StartMessage::ResolutionAbove720;
    case JOB_RECORD_BAD_YDPI: return StartMessage::ChooseResolution;
    default: return StartMessage::Memory;
  }
}

const char* FaultText(JobRecordFault fault) {
  switch (fault) {
    case JOB_RECORD_BAD_COLORS: return "Colors";
    case JOB_RECORD_BAD_XDPI: return "XDPI";
    case JOB_RECORD_BAD_YDPI: return "YDPI";
    case JOB_RECORD_BAD_WIDTH: return "Width";
    case JOB_RECORD_BAD_HEIGHT: return "Height";
    case JOB_RECORD_SHORT_LINE: return "BytesPerLine";
    case JOB_RECORD_LINE_TOO_LONG: return "line size";
    case JOB_RECORD_TOO_LARGE: return "buffer size";
    default: return "";
  }
}

// True when the caller holds a reservation and no job is open: its own
// InitPrinter and StartPrint go ahead. Called under the gate.
bool ReservedForCaller() {
  return gJobClaimed && gJobReserved && gJobOwner == std::this_thread::get_id() && gJobOpen.load() == 0;
}

void ReleaseJobClaim() {
  std::lock_guard<std::mutex> lock(gJobGate);
  if (gJobReserved && gJobOwner == std::this_thread::get_id()) return;
  gJobClaimed = false;
  gJobOwner = std::thread::id();
}

void FreeHighPassLines() {
  if (!gHighPassLines) return;
  for (uint32_t i = 0; i < gHighPassLineCount; ++i) platform::FreeZeroed(gHighPassLines[i]);
  platform::FreeZeroed(gHighPassLines);
  gHighPassLines = nullptr;
  gHighPassLineCount = 0;
  gHighPassLineBytes = 0;
}

bool AllocHighPassLines(uint32_t planes, uint32_t bytes) {
  gHighPassLines = static_cast<uint8_t**>(platform::AllocZeroed(sizeof(uint8_t*) * planes));
  if (!gHighPassLines) return false;
  gHighPassLineCount = planes;
  gHighPassLineBytes = bytes;
  for (uint32_t i = 0; i < planes; ++i) {
    gHighPassLines[i] = static_cast<uint8_t*>(platform::AllocZeroed(bytes));
    if (!gHighPassLines[i]) return false;
  }
  return true;
}

// One blank raster line of the job: one zero plane per plane call.
void FeedBlankLine() {
  const uint32_t planeBytes = gSingleDotMode ? gLineBytes / 2 : gLineBytes;
  for (uint32_t p = 0; p < gPrintSwath.Colors; ++p) API_PrintALine(gBlankPlane, planeBytes);
}

void LogModeLine(uint32_t xdpi) {
  LogPrintf("Mode:%d -%d %d\n", static_cast<uint8_t>(Zorn_UseMidFeather(gPassInfo.bytesperline)),
            static_cast<uint8_t>(Zorn_IsMidFeatherMode1()), xdpi);
}

// Writes the job records the line input and the board job read from the
// plan: the up-conversion (also into the caller's record), the swath
// state's resolution and plane calls, the stored line, the print resolution
// record and the engine's job record.
void RecordJobOfPlan(const JobPlan& plan, JobProp* caller) {
  Zorn_ClearVertOutPtrs();
  gColorStripBytes = 0;
  if (plan.highPass) {
    FreeHighPassLines();
    gHighPassPlaneCount = 0;
    LogPrintf("change prn\n");
    gHighPassTwoBit = plan.highPassTwoBit;
  }
  gHighPass3 = plan.highPass3;
  gHighPass4 = plan.highPass4;
  *caller = plan.caller;  // the caller's record carries the up-conversion
  gPrintSwath.XDPI = plan.caller.XDPI;
  gPrintSwath.YDPI = plan.caller.YDPI;
  gPrintSwath.Colors = plan.planeCalls;
  gLineBytes = plan.lineBytes;
  LogPrintf("API_StartPrint\n");
  Zorn_LogJobProp(caller);

  gSingleDotMode = plan.singleDot ? 1 : 0;
  Zorn_SetColumnBlockMode(plan.columnBlockMode);
  if (plan.singleDot) {
    LogPrintf("sigle dot\n");
    Zorn_DotExpandInit();
  }
  gPassForce = 0;
  LogPrintf("Zorn_GetHeadSel:%d, Zorn_GetNozzleYDPI:%d, TmpJobProp.Pass:%d\n", plan.headSel, plan.nozzleYdpi,
            plan.nozzleYdpi ? plan.working.YDPI / plan.nozzleYdpi : 0);
  Zorn_RecordJobResolution(plan.resolution);
  // Under the settings lock: the window's configuration questions read the
  // record's colours there while a job starts on another thread.
  SetupRecordGuard guard;
  gJobProp = plan.working;
}

// The pass rows of the plan: the leading colour bars, one plane behind
// them, and the layer density masks.
void RecordPassRowsOfPlan(const JobPlan& plan) {
  gColorStripBytes = plan.colorStripBytes;
  gPassLineBytes = plan.passLineBytes;

  // The image inside a pass-buffer row: behind the leading bars, one plane
  // row long.
  gImageByteFirst = gColorStripBytes;
  gImageByteWidth = gPassLineBytes;

  gWhiteMaskTable = Zorn_SelectLayerDensityMask(plan.whitePer);
  gVarnishMaskTable = Zorn_SelectLayerDensityMask(plan.varnishPer);
  gGlueMaskTable = Zorn_SelectLayerDensityMask(plan.gluePer);
}

// A job refused once the board job exists: the job is closed on the board
// (and what it allocated released), then the operator is told.
int32_t CloseRefusedJob(StartMessage message) {
  gJobOpen.store(1);
  API_ClosePrint();
  ShowStartMessage(message);
  return 0;
}

// The pass processes' check with the pass count the board job will fix and
// the job's configuration and head count.
bool PassJobPrintable(const JobPlan& plan) {
  return Zorn_CheckPassJobOf(plan.printMode, plan.pass, plan.working.YDPI, plan.nozzleYdpi, plan.nozzles,
                             plan.job.Colors, plan.chanConfig, plan.headCount) == 1;
}

// The log lines of the job checks the plan decided.
void LogStartChecks(const JobPlan& plan) {
  const JobStartRefusal r = plan.refusal;
  if (plan.chanConfig == kChanW4C && r != JobStartRefusal::ResolutionAbove720 &&
      r != JobStartRefusal::ChooseResolution)
    LogPrintf("oasascbec\n");
  if (r == JobStartRefusal::ResolutionAbove720 || r == JobStartRefusal::ChannelCount) LogModeLine(plan.caller.XDPI);
}

StartMessage MessageForRefusal(JobStartRefusal r) {
  switch (r) {
    case JobStartRefusal::ResolutionAbove720: return StartMessage::ResolutionAbove720;
    case JobStartRefusal::ChooseResolution: return StartMessage::ChooseResolution;
    case JobStartRefusal::ChannelCount: return StartMessage::ChannelCount;
    default: return StartMessage::OneHeadWhite;
  }
}

// A negative head distance or head offset is a wrong setting, not a job:
// taken as unsigned it would make the job end feed billions of lines or the
// pass buffer gigabytes. True (and a log line) when one is negative.
bool HeadSettingsRefused(const JobSettings& settings) {
  const int32_t distance = settings.white.twoheadv;
  const UISetupPara& s = settings.setup;
  if (distance >= 0 && s.twoheadoffset[0] >= 0 && s.twoheadoffset[1] >= 0) return false;
  LogPrintf("API_StartPrint refused: head distance %d, head offsets %d %d\n", distance,
            int32_t{s.twoheadoffset[0]}, int32_t{s.twoheadoffset[1]});
  return true;
}

// The most a job's print buffers may take unless LUMORA_MAX_JOB_MB says
// otherwise: the widest job of the widest machines (3.2 m at 720 x 2880 dpi,
// six colours with the second strip set, two heads, the double-pass
// buffers) needs 2,996 MB; with a fifth of headroom no header, however
// crafted, makes the process take more.
constexpr uint64_t kMaxJobMB = 3584;
// What the budget of 32-bit buffer offsets allows in any case.
constexpr uint64_t kBufferBudgetBytes = 0xFFFFFFFFull;

// The peer of a pushed job, named when its job start is refused.
thread_local std::string tJobPeer;

uint64_t MaxJobBytes() {
  uint64_t mb = kMaxJobMB;
  if (const char* env = std::getenv("LUMORA_MAX_JOB_MB")) {
    char* end = nullptr;
    const unsigned long long v = std::strtoull(env, &end, 10);
    if (end != env && *end == '\0' && v > 0) mb = v;
  }
  return std::min<uint64_t>(mb << 20, kBufferBudgetBytes);
}

// The job-size check: every buffer the job of the plan will hold (the print
// buffers and the carry lines of the caller's record, `job`) is counted
// before the board hears of the job and before anything is built for it.
bool JobBuffersFit(const JobPlan& plan, const JobProp* job) {
  const uint64_t carry = uint64_t{job->Colors} * job->BytesPerLine * 2;
  const uint64_t need = Zorn_PlanJobBufferBytes(plan, job->YDPI, plan.allocWidth) + carry;
  const uint64_t limit = MaxJobBytes();
  if (need <= limit) return true;
  LogPrintf("API_StartPrint refused: the job's buffers need %s MB, more than the %s MB a job may take\n",
            std::to_string((need + (1u << 20) - 1) >> 20), std::to_string(limit >> 20));
  if (!tJobPeer.empty()) LogPrintf("print data refused: the job from %s needs more memory than a job may take\n", tJobPeer);
  return false;
}

// A job a RIP drives alone, in a process where nothing has read the board's
// set-up record, would print with an empty one (one head, every swath
// reverse): the record is read from the board first. False when the board
// does not answer.
bool ReadSetupRecordIfNeverRead() {
  if (gSetupRecordRead.load()) return true;
  LogPrintf("API_StartPrint: the board's set-up record was never read: reading it\n");
  if (UL_GetPara() == 1 && gSetupRecordRead.load()) return true;
  LogPrintf("API_StartPrint refused: the board's set-up record could not be read\n");
  return false;
}

}  // namespace

bool Zorn_JobPassCountFits(uint32_t pass) { return pass <= 255; }

bool Zorn_RefuseJobRecord(const JobProp* job) {
  const JobRecordFault fault = Zorn_CheckJobRecord(job);
  if (fault == JOB_RECORD_OK) return false;
  LogPrintf("API_StartPrint refused: bad %s (XDPI:%s YDPI:%s BytesPerLine:%s Height:%s Width:%s Colors:%d)\n",
            FaultText(fault), std::to_string(job->XDPI), std::to_string(job->YDPI),
            std::to_string(job->BytesPerLine), std::to_string(job->Height), std::to_string(job->Width),
            job->Colors);
  ShowStartMessage(MessageForFault(fault));
  return true;
}

void Zorn_SetJobPeer(const char* peer) { tJobPeer = peer ? peer : ""; }

bool Zorn_IsRefusedJobThread() { return tRefusedJob; }

int32_t API_ReserveJob() {
  std::lock_guard<std::mutex> lock(gJobGate);
  if (gJobClaimed) return gJobOwner == std::this_thread::get_id() ? 1 : 0;
  gJobClaimed = true;
  gJobOwner = std::this_thread::get_id();
  gJobReserved = true;
  tRefusedJob = false;
  return 1;
}

int32_t API_DropReservation() {
  std::lock_guard<std::mutex> lock(gJobGate);
  if (!gJobReserved || gJobOwner != std::this_thread::get_id()) return 0;
  gJobReserved = false;
  // A job still open keeps its claim until its close.
  if (gJobOpen.load() == 0) {
    gJobClaimed = false;
    gJobOwner = std::thread::id();
  }
  return 1;
}

bool Zorn_JobHeldByAnotherThread() {
  std::lock_guard<std::mutex> lock(gJobGate);
  return gJobClaimed && gJobOwner != std::this_thread::get_id();
}

bool Zorn_MayActOnJob(const char* call) {
  {
    std::lock_guard<std::mutex> lock(gJobGate);
    if (!gJobClaimed || gJobOwner == std::this_thread::get_id()) return true;
  }
  LogPrintf("%s refused: the open job belongs to another thread\n", call);
  return false;
}

JobRecordFault Zorn_CheckJobRecord(const JobProp* job) {
  if (job->Colors < 1 || job->Colors > 8) return JOB_RECORD_BAD_COLORS;
  if (job->XDPI == 0 || job->XDPI > 720) return JOB_RECORD_BAD_XDPI;
  if (job->YDPI == 0 || job->YDPI > 2880) return JOB_RECORD_BAD_YDPI;
  if (job->Width < 8) return JOB_RECORD_BAD_WIDTH;
  // Height 0 has nothing to print; beyond 2^32 / 4 x 3 the up-converted
  // height would not fit its 32 bits.
  if (job->Height == 0 || job->Height > 0xBFFFFFFFu / 4u * 3u) return JOB_RECORD_BAD_HEIGHT;
  const uint64_t width = job->Width;
  if (job->BytesPerLine < (width + 7) / 8) return JOB_RECORD_SHORT_LINE;
  // The planes of one raster line, as stored (single-dot lines are doubled),
  // must fit the line buffer.
  const uint64_t bitsPerDot = job->BytesPerLine / (width / 8);
  const uint64_t planeBytes = uint64_t{job->BytesPerLine} * (bitsPerDot == 1 ? 2 : 1);
  if (planeBytes * job->Colors > kLineBufferBytes) return JOB_RECORD_LINE_TOO_LONG;
  // The largest print buffer: a strip set of up to 360 nozzles x the lines
  // per nozzle row (YDPI up to 2880 over a 180-dpi pitch) for every plane,
  // over the widened row (40 mm strip margin, 4 x XDPI of slack and the
  // channel offsets).
  const uint64_t margin = uint64_t{40} * job->XDPI * 10 / 254 + 31;
  const uint64_t rowDots = width + margin + uint64_t{4} * job->XDPI + 65536;
  const uint64_t rows = uint64_t{360} * 16;
  const uint64_t stripSet = (rows * rowDots * 2 / 8 / 65536 + 1) * 65536 * 8;
  if (stripSet > 0xFFFFFFFFull) return JOB_RECORD_TOO_LARGE;
  return JOB_RECORD_OK;
}

bool Kq_CheckPrintCancel() {
  return Kq_CancelWord(&g_sock) == 1 || g_sock.PrintStopFlag.load() == 1;
}

bool Zorn_GetHighPass() {
  if (Zorn_IsTestPatternPrint()) return false;
  return (SnapshotWhiteFunc().HighPass & 0xFF) != 0;
}

int32_t Zorn_GetPrintEmptyPass() { return SnapshotWhiteFunc().emptypass + 1; }

uint8_t Zorn_GetMargePrint() {
  uint8_t byte223;
  std::memcpy(&byte223, reinterpret_cast<const uint8_t*>(Zorn_JobSetup()) + 223, 1);
  const uint8_t value = byte223 >> 7;
  LogPrintf("Zorn_GetMargePrint:%d\n", value);
  return value;
}

void BuildHighLinePass() {
  // Kept for the mask check it once ran; the job no longer needs it.
}

int32_t API_InitPrinter() {
  std::lock_guard<std::mutex> lock(gJobGate);
  if (gJobClaimed && !ReservedForCaller()) {
    // Resetting now would pull the job state from under the running job.
    LogPrintf("API_InitPrinter: a job is printing, nothing reset\n");
    if (gJobOwner != std::this_thread::get_id()) tRefusedJob = true;
    return 1;
  }
  tRefusedJob = false;
  gLocaleId = static_cast<uint32_t>(platform::SystemDefaultLCID());
  gJobOpen.store(0);
  gTotalLines = 0;
  Zorn_ResetPlaneCounter();
  gPrintCancel.store(0);
  gPrintPause.store(0);
  gPassForce = 0;
  g_sock.pCancelWord.store(&gPrintCancel);
  g_sock.pPauseWord.store(&gPrintPause);
  g_sock.ErrorCode.store(0);
  LogPrintf("OmbreviaPrinterDLLVersion:%s\n", kEngineVersion);
  const std::time_t now = std::time(nullptr);
  localtime_r(&now, &gJobStartTime);
  LogPrintf("API_InitPrinter lcid:%d %d-%d-%d %d:%d:%d\n", gLocaleId, gJobStartTime.tm_year + 1900,
            gJobStartTime.tm_mon + 1, gJobStartTime.tm_mday, gJobStartTime.tm_hour,
            gJobStartTime.tm_min, gJobStartTime.tm_sec);
  BuildHighLinePass();
  SelectRowToColTable();
  LogPrintf("UpdateNewIP %s-%s\n", Kq_GetLocalAddrText(), Kq_GetPrinterAddrText());
  gXdpiHalved = 0;
  gLeadInState = 1;
  gPrintSwath.gAllSteps = 0;
  gPrintSwath.st = 0xFFFFFFFFu;
  gPrintSwath.ed = 0;
  gPrintSwath.m_maxminFlg = 0;
  // The first job's tables are made while the job start waits for the
  // board, not after its PRINT_START.
  Zorn_MakeJobTablesAhead();
  return 1;
}

int32_t API_StartPrint(JobProp* job) {
  // The open-job guard comes before any change of the job state.
  bool busy = false;
  {
    std::lock_guard<std::mutex> lock(gJobGate);
    if (gJobClaimed) {
      if (gJobOwner == std::this_thread::get_id() && gJobOpen.load() == 1) {
        LogPrintf("API_StartPrint: job already open\n");
        return 1;
      }
      if (!ReservedForCaller()) {
        LogPrintf("API_StartPrint refused: another job is printing\n");
        tRefusedJob = true;
        busy = true;
      } else if (!job) {
        LogPrintf("API_StartPrint refused: no job record\n");
        return 0;
      } else {
        tRefusedJob = false;
      }
    } else if (!job) {
      LogPrintf("API_StartPrint refused: no job record\n");
      return 0;
    } else {
      gJobClaimed = true;
      gJobOwner = std::this_thread::get_id();
      tRefusedJob = false;
    }
  }
  if (busy) {
    // Outside the gate: the message may wait for the operator.
    ShowStartMessage(StartMessage::Busy);
    return 0;
  }

  LogPrintf("API_StartPrint131313");
  LogPrintf("Zorn_GetChanConfig() = %d", Zorn_GetChanConfig());

  // A record the engine cannot lay out never reaches the board.
  if (Zorn_CheckJobRecord(job) != JOB_RECORD_OK) {
    ReleaseJobClaim();
    Zorn_RefuseJobRecord(job);
    return 0;
  }

  // A RIP that starts the job without initialising the printer first: the
  // tables are made while the commands below wait for the board.
  Zorn_MakeJobTablesAhead();

  // The head settings below come from the board's record.
  if (!ReadSetupRecordIfNeverRead()) {
    ReleaseJobClaim();
    ShowStartMessage(StartMessage::Connect);
    return 0;
  }

  // One copy of the settings, and every value of the job start from it.
  const JobSettings settings = Zorn_TakeJobSettings();
  if (HeadSettingsRefused(settings)) {
    ReleaseJobClaim();
    ShowStartMessage(StartMessage::SwathLayout);
    return 0;
  }
  const JobPlan plan = Zorn_PlanJob(*job, settings);
  Zorn_SetJobPlan(plan);

  RecordJobOfPlan(plan, job);

  // The pass processes must be able to print this job, with the pass count
  // the board job will fix: refused before the board hears of it. The check
  // shows its own message; a resolution the job checks below refuse keeps
  // their message.
  LogStartChecks(plan);
  if (plan.refusal == JobStartRefusal::None && !PassJobPrintable(plan)) {
    ReleaseJobClaim();
    return 0;
  }
  // A job too large for the memory a job may take never reaches the board:
  // no JOB_CREATE, and nothing built for its shape while PRINT_START waits.
  // A job the checks below refuse keeps their message (its buffers are
  // never made).
  if (plan.refusal == JobStartRefusal::None && Zorn_JobPassCountFits(plan.pass) && !JobBuffersFit(plan, job)) {
    ReleaseJobClaim();
    ShowStartMessage(StartMessage::Memory);
    return 0;
  }
  if (!Zorn_CreatePrintJob(plan)) {
    ReleaseJobClaim();
    ShowStartMessage(StartMessage::Connect);
    return 0;
  }

  {
    SetupRecordGuard guard;
    gJobProp.Colors = plan.job.Colors;
  }

  LogStartChecks(plan);
  if (plan.refusal != JobStartRefusal::None) return CloseRefusedJob(MessageForRefusal(plan.refusal));
  // The pass records keep the pass count in 8 bits; more would wrap and
  // divide by zero in the soften table.
  if (!Zorn_JobPassCountFits(plan.pass)) {
    LogPrintf("API_StartPrint refused: %d passes\n", plan.pass);
    return CloseRefusedJob(StartMessage::ChooseResolution);
  }

  gMaxoffset = plan.maxOffset;
  gPrintSwath.gMaxoffset = gMaxoffset;
  LogPrintf("gMaxoffset:%d\n", gMaxoffset);

  // The buffers laid out from the engine's records as the board job left
  // them (the size was checked from the plan before): the swath image and
  // slot sizes the layout check below measures against.
  const uint32_t allocWidth = plan.allocWidth;
  Zorn_PlanPrintBuffers(job->XDPI, job->YDPI, allocWidth);

  {
    SetupRecordGuard guard;
    Zorn_RecordPrintSpeed(&UI_CurSetting, plan.speedIps);
  }
  Zorn_RecordSliceNum(plan.sliceNum, plan.maxSwathSize);
  Zorn_ApplyFormatPlan(plan.format);
  if (!Zorn_CheckSwathLayout()) {
    // A channel would be formatted outside the swath image: never print it.
    return CloseRefusedJob(StartMessage::SwathLayout);
  }
  if (!Zorn_AllocPrintBuffers(job->XDPI, job->YDPI, allocWidth)) return CloseRefusedJob(StartMessage::Memory);
  Zorn_ApplyPassSetup(plan.passSetup);
  if (Zorn_StepParaIsZero(gPassInfo.pass, &plan.settings.setup))
    LogPrintf("step parameter for %d passes is 0: the default %d is used\n", gPassInfo.pass,
              uint32_t{kDefaultStepPara});
  Zorn_InitStripData(&gJobProp);
  gByteOffsetRebuild = 1;
  Zorn_BuildByteOffsetTable(&gJobProp, Zorn_JobSetup());
  if (gJobProp.Bits == 0) RebuildAll2in1PassTable();
  Zorn_BuildPixelRemapTables();
  Zorn_BuildLargeDotTables();
  Zorn_BuildDotSplitTables();
  Zorn_LogJobProp(&gJobProp);

  RecordPassRowsOfPlan(plan);
  gJobOpen.store(1);
  if (gHighPass3 || gHighPass4) {
    // A carry line holds what a stored plane gives up: the plane as the
    // line input keeps it (twice the record's length for single dots).
    if (!AllocHighPassLines(plan.planeCalls, gLineBytes)) {
      FreeHighPassLines();
      API_ClosePrint();
      ShowStartMessage(StartMessage::Memory);
      return 0;
    }
  }
  return 1;
}

void Zorn_FeedLeadInLines(uint8_t* blank, uint32_t len) {
  const ConfigView job = Zorn_JobView();
  if (job.testPattern || gLeadInState != 1) return;
  gLeadInState = 2;
  const uint16_t nozzle = Zorn_NozzleYDPIOf(job);
  const uint32_t stepLines = nozzle ? uint32_t{gPassInfo.softendots} * gJobProp.YDPI / nozzle : 0;
  const uint32_t colors = gPrintSwath.Colors;
  uint32_t calls = 0;
  const bool ysame = Zorn_YSameOf(job) == 1;
  if (ysame) calls += stepLines * colors;
  if (!(ysame && Zorn_WcSeqOf(job) == 1)) calls += Zorn_GetOriginY(&gJobOrigin) * colors;
  LogPrintf("API_PrintALine*************\n");
  LogPrintf("maxLines:%d\n", calls);
  for (uint32_t i = 0; i < calls; ++i) {
    std::memset(blank, 0, len);
    API_PrintALine(blank, len);
  }
}

int32_t API_EndPrint() {
  LogPrintf("API_EndPrint\n");
  if (!Zorn_MayActOnJob("API_EndPrint")) return 0;
  if (tRefusedJob) return 1;
  if (gJobOpen.load() == 0) return 1;
  const JobPlan& plan = Zorn_JobPlan();
  if (plan.testPattern && gPassInfo.pass == 1) return 1;
  if (gJobFailed) return 1;  // a fatal swath failure ended the job

  // A job that ends inside a line pair (or triple) of the up-conversion
  // still prints the dots its last lines gave up.
  Zorn_FlushHighPassCarry();
  gSwathJobEnd.store(1);
  const uint32_t perPass = gPassInfo.linesperpass;
  const uint32_t collected = gPassInfo.collet;
  if (perPass > collected) {
    const uint32_t missing = perPass - collected;
    LogPrintf("passseq:%d lines:%d collet:%d Add %d empty lines to last swath\n", gPassSeq, perPass,
              collected, missing);
    gJobEndBlankLines = 1;
    for (uint32_t i = 0; i < missing; ++i) FeedBlankLine();
  }
  const uint8_t emptyPasses = plan.emptyPasses;
  if (Zorn_GetMargePrint() == 1 || emptyPasses > 1) gPrintSwath.m_maxminFlg = 2;

  const uint8_t chan = plan.chanConfig;
  uint32_t a = 1, b = 1;
  switch (chan) {
    case 0: a = plan.job.Colors == 4 ? 2 : 1; break;
    case 1: a = 2; break;
    case 4: case 5: b = 2; break;
    case 6: case 7: case 8: b = plan.wcSeq == 1 ? 1 : 2; break;
    default: break;
  }
  const uint32_t heads = plan.headCount;
  const uint32_t nozzle = plan.nozzleYdpi;
  const int32_t vd = plan.vertDist;
  const uint32_t emptyNozzles = plan.emptyPassNozzles;
  uint32_t span;
  if (heads == 1) {
    span = emptyNozzles + static_cast<uint32_t>(vd);
  } else {
    span = emptyNozzles * heads * b * a + static_cast<uint32_t>(vd) * a;
  }
  uint32_t totalLines = nozzle ? span * gPassInfo.ydpi / nozzle : 0;
  LogPrintf("-----addlines = %d\n\n", totalLines);
  LogPrintf("Zorn_GetPrintEmptyPass() = %d \n", emptyPasses);
  for (uint32_t i = 0; i < emptyPasses; ++i) totalLines += Zorn_GetPassLines(gPassSeq + i);
  LogPrintf("Add Empty Swath totallines:%d\n", totalLines);
  gJobEndBlankLines = 1;
  for (uint32_t i = 0; i < totalLines; ++i) FeedBlankLine();
  gJobEndBlankLines = 0;
  return 1;
}

int32_t API_ClosePrint() {
  if (tRefusedJob) {
    LogPrintf("API_ClosePrint ignored: this thread's job was refused\n");
    return 0;
  }
  if (!Zorn_MayActOnJob("API_ClosePrint")) return 0;
  bool ended = false;
  if (gJobOpen.load() == 1) {
    if (!Zorn_EndJobOnBoard() && g_sock.ErrorCode.load() == 0) g_sock.ErrorCode.store(6);
    ended = true;
  }
  Zorn_FreePrintBuffers();

  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  int minute = t.tm_min;
  if (t.tm_hour >= gJobStartTime.tm_hour) minute += (t.tm_hour - gJobStartTime.tm_hour) * 60;
  int spent = minute - gJobStartTime.tm_min;
  if (spent == 0) spent = 1;
  uint32_t area = 0;
  if (gJobProp.XDPI && gJobProp.YDPI) {
    area = ((gJobProp.Width * 254u / gJobProp.XDPI) / 10u) * gJobProp.Height * 254u / gJobProp.YDPI / 10u;
  }
  const uint32_t speed = spent > 0 ? area / static_cast<uint32_t>(spent) : 0;
  LogPrintf("API_ClosePrint %d-%d-%d h%d: m:%d s:%d area:%d spent:%dmin speed:%d %d \n",
            t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, minute, t.tm_sec, area, spent,
            speed, speed / 1000000u);
  LogPrintf("\n");
  gJobOpen.store(0);
  LogPrintf("gAllSteps:%d\n", gPrintSwath.gAllSteps);
  ReleaseJobClaim();
  // A stop the board never confirmed: the job has ended here, but the
  // operator must look at the machine. Told once the job is closed, so the
  // next job is not held by the box.
  if (ended && g_sock.StopUnconfirmed.exchange(0) == 1)
    platform::ShowMessage(platform::LocalText("主板没有确认停止，作业已在电脑端结束，请检查打印机。"), "Tip");
  return ended ? 1 : 0;
}

namespace {
std::atomic<uint32_t> gAbortRequests{0};
}

uint32_t Zorn_AbortRequestCount() { return gAbortRequests.load(); }

int32_t API_AbortPrint() {
  gPrintCancel.store(1);
  gAbortRequests.fetch_add(1);
  LogPrintf("API_AbortPrint\n");
  return 1;
}

int32_t API_PausePrint() {
  gPrintPause.store(1);
  LogPrintf("API_PausePrint\n");
  return 1;
}

int32_t API_ContinuePrint() {
  gPrintPause.store(0);
  LogPrintf("API_ContinuePrint\n");
  return 1;
}
