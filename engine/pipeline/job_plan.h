// A job start as one plan: every value the job start decides from the
// caller's job record and the settings, computed once by pure functions
// from the record and one copy of the settings, before anything is
// allocated or sent. The job start then applies it: the print resolution
// record and the job records are written from it, the board job carries its
// codes, the buffers and the pass set-up take its sizes.
//
// Computing a plan writes nothing but the plan: no engine record, no
// setting, no log line. The same record and settings give the same plan.
#pragma once
#include <cstdint>

#include "engine/pipeline/board_job.h"
#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/job_origin.h"
#include "engine/settings/job_record.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

// The settings a job starts with, copied at once under the settings lock.
struct JobSettings {
  UISetupPara setup;        // the board's set-up record
  WhiteFuncSettings white;  // the saved white-function settings
  bool testPattern = false; // a calibration pattern prints
  uint8_t patternId = 255;  // its id (255 idle)
  uint16_t boardCode = 0;   // the board's identity code
  bool boardEX = false;     // the board that shifts channel 13 with ysame

  // The settings as the configuration questions read them, for a job of
  // `colors` colours.
  ConfigView View(uint32_t colors) const;
};

// Copies the settings under one hold of the settings lock.
JobSettings Zorn_TakeJobSettings();

// Why a job start refuses a job once its plan is known (the operator's
// message follows from it).
enum class JobStartRefusal : uint8_t {
  None,
  ResolutionAbove720,  // XDPI above 720
  ChooseResolution,    // YDPI no multiple of 360 (720 for plain two-head jobs)
  ChannelCount,        // colours the channel configuration cannot print
  OneHeadWhite,        // white and four colours on one head
};

struct JobPlan {
  // --- the caller's record ----------------------------------------------------
  JobProp caller;            // after the Y up-conversion (written back to the caller)
  bool highPass = false;     // the up-conversion setting holds for this job
  uint8_t highPass3 = 0;     // a 3-for-2 line split
  uint8_t highPass4 = 0;     // a 4-for-3 line split
  uint32_t highPassTwoBit = 0;
  uint32_t planeCalls = 0;   // plane calls per raster line (the caller's colours)
  uint32_t printWidth = 0;   // the caller's Width

  // --- the line as stored -------------------------------------------------------
  bool singleDot = false;    // one bit a dot: lines are stored doubled
  uint32_t lineBytes = 0;    // bytes of a stored plane
  JobProp working;           // the record the board job starts from
  uint32_t bufferWidth = 0;  // dots the print buffers are laid out for
  uint32_t allocWidth = 0;   // the buffer width plus 4 x XDPI of slack

  // --- the settings as the job reads them -----------------------------------------
  bool testPattern = false;
  uint8_t chanConfig = 0;
  uint8_t headSel = 0;       // 0 both heads, 1 or 2 one head
  uint8_t headCount = 0;
  uint8_t boardHeads = 0;    // mechanical heads the board reports
  uint16_t nozzles = 0;      // output nozzles of a pass
  uint16_t nozzleYdpi = 0;   // nozzle row pitch

  // --- the board job ----------------------------------------------------------------
  PrintResolution resolution;  // as JOB_CREATE carries it (the record's pass)
  uint8_t printMode = 0;
  uint8_t passRatio = 0;       // YDPI over the nozzle pitch, 8 bits
  uint32_t pass = 0;           // the pass count the job prints with
  bool xHalved = false;        // XDPI and Width halved (modes 1, 5 and 10)
  uint8_t xdpiHalvedFlag = 0;  // the flag modes 1 and 5 set
  JobProp job;                 // the engine's record once the job is open
  uint8_t xResCode = 0;
  uint8_t yResCode = 0;
  uint8_t vsdMode = 0;
  uint16_t vsdCode = 0;
  uint16_t createResolutionWord = 0;  // JOB_CREATE: XRES, YRES, the record's pass
  uint16_t startResolutionWord = 0;   // PRINT_START: XRES, YRES, the decided pass
  uint8_t startColors = 0;            // PRINT_START's colours (before 5 and 7 print as 6 and 8)
  uint16_t stepPara = 0;              // PRINT_START's step parameter
  uint32_t feedLines = 0;             // the paper's whole feed in raster lines (with ysame)
  uint32_t feedSteps = 0;             // the same in feed steps (0 without ysame)
  uint32_t allSteps = 0;              // PRINT_START's total paper feed word, flags included
  JobOrigin origin = {};
  JobStartRefusal refusal = JobStartRefusal::None;
  bool whiteSupported = false;        // the board prints the configuration's white layer

  // --- swaths and pass geometry --------------------------------------------------------
  int32_t chanOffset[2][16] = {};  // start offset of each head channel, per direction
  uint32_t maxOffset = 0;      // the largest channel start offset + 256, a multiple of 4
  uint8_t columnBlockMode = 0; // set to 0 by every job start
  uint16_t columnBlock = 0;
  uint32_t sliceNum = 0;
  uint32_t maxSwathSize = 0;
  uint32_t swathSlotBytes = 0; // bytes of each swath slot buffer
  uint8_t speedIps = 0;        // carriage speed
  PassSetup passSetup;         // the pass set-up as the job start applies it (soften, rows, bars)

  // --- the pass rows ------------------------------------------------------------------
  uint32_t colorStripBytes = 0;  // leading colour bars in a pass row
  uint32_t passLineBytes = 0;    // one plane in a pass row
  uint8_t whitePer = 0, varnishPer = 0, gluePer = 0;  // layer density levels

  // --- the format parameter block: channel maps, colour list, white-ink order ---------------
  FormatPlan format;

  // --- the line input and the job end ----------------------------------------------------
  uint8_t stripMode = 0;         // colour-strip mode: 2 and 3 leading bars, 1 and 3 trailing
  uint8_t whiteMulPass = 1, varnishMulPass = 1, glueMulPass = 1;  // layer sub-passes
  uint8_t layerPasses = 1;       // sub-passes of every pass (the most of the three)
  uint8_t wcSeq = 0;             // paper-reverse order
  bool ySame = false;            // the paper's whole feed is sent with PRINT_START
  int16_t vertDist = 0;          // head distance in 180-dpi rows
  int32_t headInsideVertOffset = 0;  // the printing head's inside vertical offset (one-head white)
  uint8_t printModeFlag = 0;     // the high-pass print modes are chosen
  uint8_t emptyPasses = 0;       // trailing empty passes (the setting + 1)
  uint32_t emptyPassNozzles = 0; // nozzles per head of a trailing empty pass

  // --- the settings the job started with ----------------------------------------------------
  // The window may change the settings while the job prints; the job's
  // format processes, swaths and passes read this copy instead.
  JobSettings settings;

  // The copy as the configuration questions read it, for the job's printed
  // colours.
  ConfigView View() const { return settings.View(job.Colors); }
};

// The plan of a job from the caller's record (already found sound by
// Zorn_CheckJobRecord) and the settings it starts with.
JobPlan Zorn_PlanJob(const JobProp& caller, const JobSettings& settings);

// The plan of the job the engine has open (or last opened): the line input
// and the job end read it while the job runs. Written only by the job start,
// on the job's own thread, once the plan is made.
const JobPlan& Zorn_JobPlan();
void Zorn_SetJobPlan(const JobPlan& plan);

// The open job's settings: the configuration questions over the copy its
// plan holds, and its copy of the board's set-up record. The copy is the
// job's own: the job's thread reads it (and the channel offsets fill in its
// 450/540 spacings as they do in the live record) while the window edits
// the live one.
ConfigView Zorn_JobView();
UISetupPara* Zorn_JobSetup();

// The colours a job prints with: configuration 1 prints five as six,
// configuration 2 seven as eight.
uint32_t Zorn_PrintedColors(uint8_t chanConfig, uint32_t colors);
