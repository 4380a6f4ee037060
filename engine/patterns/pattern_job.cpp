// The calibration pattern job and its thread.
#include "engine/patterns/pattern_job.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "engine/link/link.h"
#include "engine/link/reply_parser.h"
#include "engine/link/swath_queue.h"
#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_line.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/pipeline/swath_fill.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "platform/message.h"

std::atomic<int32_t> gMakeupTestChannel{0};
std::atomic<int32_t> gMakeupTestHead{0};

namespace {

// The pattern thread: kept, and joined once it has ended (at the next
// request or at the end of the program); never detached.
struct PatternThread {
  std::thread thread;
  std::atomic<bool> done{true};
  std::atomic<bool> stop{false};
  ~PatternThread() { StopPatternJob(); }
};
PatternThread gThread;

// Written on the GUI thread when a request is accepted, before the thread
// starts; read by that thread.
AcceptedPatternRequest gAccepted;

std::mutex gHookGate;
std::function<void(const AcceptedPatternRequest&)> gAcceptHook;
std::atomic<bool> gFailThreadStart{false};

void ShowPatternBusy() {
  const bool chinese = g_language.load() == 0;
  platform::ShowMessage(chinese ? "正在打印，请稍后再试" : "Printing in progress, please try again later", "");
}

void ShowTooWide() {
  const bool chinese = g_language.load() == 0;
  platform::ShowMessage(chinese ? "错误:打印超宽" : "Error: Exceed max printable width!", "");
}

PatternParams ParamsOfRequest() {
  const PatternRequest& r = gPatternRequest;
  PatternParams p;
  p.resolutionIndex = r.resolutionIndex;
  p.speed = r.speed;
  p.count = r.count;
  p.stepPass = r.stepPass;
  p.stepDistance = r.stepDistance;
  p.fillGroups = r.fillGroups;
  p.hori2Pass = r.hori2Pass;
  p.hori2HighRes = r.hori2HighRes;
  p.hori2LowSpeed = r.hori2LowSpeed;
  return p;
}

// The last job's thread is joined before the next starts. Busy is 0, which
// the job clears as its last step, so this waits at most for its return.
void JoinEndedThread() {
  if (gThread.thread.joinable()) gThread.thread.join();
}

// What the job overrides and puts back.
struct SavedSettings {
  uint8_t dir, linePass, speed;
  uint8_t midFeather, resolution, soften, colorStrip;
};

SavedSettings SaveAndOverride(const PatternJobSettings& s) {
  SetupRecordGuard guard;
  UISetupPara* cur = &UI_CurSetting;
  SavedSettings saved{};
  saved.dir = cur->PrintDir;
  saved.linePass = cur->LinePass;
  saved.speed = cur->PrintSpeed;
  saved.midFeather = Zorn_GetMidFeatherMode(cur);
  Zorn_SetMidFeatherMode(cur, 0);
  saved.resolution = Zorn_GetPrintResoution(cur);
  Zorn_SetPrintResoution(cur, 0);
  saved.soften = Zorn_GetSoftenMode(cur);
  Zorn_SetSoftenMode(cur, 3);
  saved.colorStrip = Zorn_GetColorStripMode(cur);
  Zorn_SetColorStripMode(cur, 0);
  cur->PrintDir = s.dir;
  cur->LinePass = 1;
  cur->PrintSpeed = s.speed;
  return saved;
}

void PutBack(const SavedSettings& saved) {
  SetupRecordGuard guard;
  UISetupPara* cur = &UI_CurSetting;
  cur->PrintDir = saved.dir;
  cur->LinePass = saved.linePass;
  cur->PrintSpeed = saved.speed;
  Zorn_SetMidFeatherMode(cur, saved.midFeather);
  Zorn_SetPrintResoution(cur, saved.resolution);
  Zorn_SetSoftenMode(cur, saved.soften);
  Zorn_SetColorStripMode(cur, saved.colorStrip);
}

// The flags of a job back to idle, the engine released, busy cleared last:
// the next request finds every setting as it was.
void EndPatternFlags() {
  gSwathFillTest = 0;
  PatternRequestEnd();
  API_DropReservation();
  gPatternRequest.busy = 0;
}

void LogSettingsOf(uint8_t id, const PatternJobSettings& s, const PatternParams& q) {
  if (id == 2 || id == 3) LogPrintf("*****pJobPro->Height = %d\n", s.job.Height);
  if (id == 11) LogPrintf("Hori2Test Xdpi:%d Speed:%d Pass:%d \n", q.hori2HighRes, q.hori2LowSpeed, q.hori2Pass);
  if (id == 30) LogPrintf("@@pJobPro->Height:%d\n", s.job.Height);
}

}  // namespace

int StartPatternPrint(uint8_t id) {
  PatternRequest& r = gPatternRequest;
  // A pattern, a printed list or another thread's job: the running job
  // keeps its settings and fonts, and this request changes nothing.
  if (r.busy.load() != 0 || g_isPrinting.load() != 0 || Zorn_JobHeldByAnotherThread()) {
    LogPrintf("StartPatternPrint %d refused: a job is printing\n", id);
    ShowPatternBusy();
    return 1;
  }
  JoinEndedThread();
  // The label fonts are rescaled only here, while no pattern draws with them.
  g_labelFont.SetResolution(360, 180, kResampleBilinear);
  g_labelFontCubic.SetResolution(360, 180, 2);
  r.busy = 1;
  r.requestedId = id;
  gAccepted.id = id;
  gAccepted.params = ParamsOfRequest();
  gAccepted.headSel = gPatternHeadSel.load();
  gAccepted.stepDist = gPatternStepDist.load();
  {
    std::lock_guard<std::mutex> lock(gHookGate);
    if (gAcceptHook) {
      gAcceptHook(gAccepted);
      return 1;
    }
  }
  gThread.stop = false;
  gThread.done = false;
  try {
    if (gFailThreadStart.load()) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    gThread.thread = std::thread([] {
      PatternThreadProc();
      gThread.done = true;
    });
  } catch (const std::system_error& e) {
    LogPrintf("StartPatternPrint %d: the pattern thread could not start (%s)\n", id, e.what());
    gThread.done = true;
    r.busy = 0;
  }
  return 1;
}

int PatternThreadProc() {
  PatternPrintJob(gPatternRequest.requestedId.load());
  return 0;
}

int PatternPrintJob(uint8_t id) {
  const uint8_t encType = Zorn_GetEncType();
  if (!PatternHasJob(id)) {
    gPatternRequest.busy = 0;
    return 1;
  }
  // The engine is taken before anything is saved: a job of another thread
  // keeps every setting it started with.
  if (!API_ReserveJob()) {
    LogPrintf("PatternPrintJob %d refused: another job holds the engine\n", id);
    ShowPatternBusy();
    gPatternRequest.busy = 0;
    return 0;
  }
  PatternRequestBegin(id);
  gSwathFillTest = 0;
  gPatternRequest.frozenHeadSel = gAccepted.headSel;
  gPatternRequest.frozenStepDist = gAccepted.stepDist;
  gPatternRequest.frozen = 1;

  const PatternParams& q = gAccepted.params;
  PatternJobInputs in;
  in.encType = encType;
  in.nozzles = Zorn_GetOutputNozzles();
  in.nozzleYdpi = Zorn_GetNozzleYDPI();
  in.boardPrintMode = gBoardPrintMode.load();
  in.boardQX = Zorn_IsBoardQX();
  in.startTime = static_cast<uint32_t>(CurrentTime(nullptr));
  in.request = q;
  PatternJobSettings s;
  const PatternJobRefusal why = PatternJobSettingsOf(id, in, &s);
  if (why != PatternJobRefusal::None) {
    if (why == PatternJobRefusal::TooWide) {
      LogPrintf("PatternPrintJob %d: a row of more than %d bytes, nothing printed\n", id,
                static_cast<int>(kPatternLineBufferBytes));
      ShowTooWide();
    } else {
      LogPrintf("PatternPrintJob %d: no job for these parameters (%d)\n", id, static_cast<int>(why));
    }
    EndPatternFlags();
    return 0;
  }

  const SavedSettings saved = SaveAndOverride(s);
  // Every swath goes to the board as soon as it is ready.
  gSwathJobEnd.store(1);
  LogPrintf("EncType:%d\n", encType);
  gSwathFillTest = s.countFill;
  gTestLineFlag = s.combLines;
  LogSettingsOf(id, s, q);
  JobProp job = s.job;
  BuildPatternColorOfChan();
  BuildPatternGlyphs(static_cast<int>(job.XDPI), static_cast<int>(job.YDPI));

  int result = 0;
  if (!gThread.stop.load() && InitPrinter(0) == 1 && StartPrint(&job, nullptr) == 1) {
    const PatternContext ctx = TakePatternContext(q);
    result = PatternSwathFeed(id, job, ctx, WriteRipData, &gThread.stop);
    // Closed on every way out of the feed: a stop without a cancel (a
    // fatal engine error) would otherwise leave the link and its transmit
    // thread open and the engine claimed.
    EndRipData();
    ExitPrinter();
  }
  PutBack(saved);
  EndPatternFlags();
  return result;
}

void StopPatternJob() {
  if (!gThread.thread.joinable()) return;
  gThread.stop = true;
  if (!gThread.done.load() && gPatternRequest.testPatternPrint.load() != 0) AbortPrint();
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) {
    // The job may be waiting on a message box that this thread shows.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
      if (gThread.done.load()) loop.quit();
    });
    poll.start(20);
    if (!gThread.done.load()) loop.exec();
  } else {
    while (!gThread.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  gThread.thread.join();
}

PatternParams AcceptedPatternParams() { return gAccepted.params; }

void SetPatternAcceptHookForTest(std::function<void(const AcceptedPatternRequest&)> hook) {
  std::lock_guard<std::mutex> lock(gHookGate);
  gAcceptHook = std::move(hook);
}

void FailPatternThreadStartForTest(bool fail) { gFailThreadStart = fail; }
