// Geometry of a job's passes and swaths: the pass set-up (its record lives
// with the pass processes, in engine/passes/pass_setup.h), soften dots,
// carriage speed, slice count and largest swath, head channel offsets and
// the byte offset tables built from them, swath directions, paper steps and
// the trailing empty passes.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/passes/pass_setup.h"
#include "engine/settings/job_record.h"
#include "engine/settings/step_para.h"

struct UISetupPara;
struct ConfigView;

extern uint32_t gLinesPerStrip;
extern uint32_t gLinesStartCollect;  // logged only
extern uint32_t gPrintSliceNum;  // slices of a swath
extern uint32_t MaxSwathSize;    // bytes of the largest swath
extern uint32_t gSwathNum;       // swaths made in this job
extern uint8_t gLastSwathDir;    // direction of the last swath
extern int32_t gByteOffsetRebuild;  // rebuild flag of the byte offset tables
extern std::atomic<uint32_t> gPatternStepDist;  // set from the GUI thread
extern uint8_t gJobVsdMode;  // the vertical mode byte the job start records

constexpr uint32_t MAX_SLICE_NUMBER = 116640;

// Byte offset tables: per head channel 0..15 and direction 0/1, entry i is
// the byte offset of slice i in the swath data.
extern uint32_t* gByteOffsetTable[2][16];

// --- job set-up -----------------------------------------------------------
// The pass set-up from the live records: Zorn_PassSetupOf over the job
// record, its print mode and one copy of the settings (with `settings` as
// the set-up record), then Zorn_ApplyPassSetup.
void Zorn_SetupPassInfo(JobProp* job, UISetupPara* settings);
// What the pass set-up of a job decides (Zorn_PassSetupOf): a job start
// takes its plan's, Zorn_SetupPassInfo works it out from the live records.
struct PassSetup {
  uint8_t pass = 0;
  uint8_t passmode = 0;
  uint8_t rowpasses = 0;
  uint8_t colors = 0;
  uint32_t xdpi = 0, ydpi = 0;
  uint32_t jobBytesPerLine = 0;  // the job record's (logged)
  uint32_t bytesperline = 0;     // as the pass processes take it
  uint16_t nozzles = 0;
  uint16_t nozzledpi = 0;
  uint8_t headcount = 0;
  uint8_t softenmode = 0;
  uint8_t softType = 0;          // the set-up record's soften type and percentage
  uint16_t softPercent = 0;
  uint32_t softenLines = 0;      // the soften height (logged)
  uint16_t softendots = 0;
  uint32_t linesperpass = 0;
  uint32_t linesPerStrip = 0;
  uint32_t linesStartCollect = 0;
  uint32_t stripgap = 0, stripwidth = 0;
  uint8_t dircode = 0;           // the print direction setting
  uint8_t barPattern = 0;        // the colour-strip bar pattern selector
  uint8_t chanconfig = 0;
  uint8_t inverse = 0;
  uint8_t wideseam = 0;          // the wide-line seam applies (see PassInfo)
};
// The pass set-up of a job from given values alone: the engine's job record
// (pass count, resolutions, colours and bytes per line as the job prints
// them), its print mode and a view of the settings, asked for the record's
// colours whatever colour count the view carries. It writes nothing: the
// soften height is worked out without the ramp selector, which runs when
// the set-up is applied.
PassSetup Zorn_PassSetupOf(const JobProp& job, uint8_t printMode, const ConfigView& settings);
// Sets gPassInfo and the strip counts from a pass set-up and lays out the
// soften table, with the set-up's log lines.
void Zorn_ApplyPassSetup(const PassSetup& setup);
// The lines a pass of `softendots` rows takes and the lines of a strip set,
// and where the collection starts, for a head distance vertDist.
uint32_t Zorn_LinesStartCollectOf(uint32_t linesPerStrip, int16_t vertDist, uint32_t ydpi, uint16_t nozzleYdpi);
uint16_t Zorn_CalcSoftenDots(JobProp* job, UISetupPara* settings);
// Soften dots from the output nozzles, the pass count and the soften
// height (GetSoftenHeight).
uint16_t Zorn_SoftenDotsOf(uint32_t nozzles, uint32_t pass, uint32_t softlines);
// Bytes of a colour-strip distance or width in millimetres at a resolution.
uint32_t Zorn_ColorStripBytesOf(uint32_t mm, uint32_t xdpi);
uint8_t Zorn_GetSoftenMode(const UISetupPara* settings);
void Zorn_SetSoftenMode(UISetupPara* settings, uint8_t mode);
uint8_t Zorn_GetColorStripMode(const UISetupPara* settings);
void Zorn_SetColorStripMode(UISetupPara* settings, uint8_t mode);
uint8_t Zorn_GetColorStripWidthMm();
uint8_t Zorn_GetColorStripDistMm();
uint32_t Zorn_GetColorStripWidthBytes();
uint32_t Zorn_GetColorStripDistBytes();
uint32_t Zorn_GetColorStripMarginDots(const JobProp* job);
void Zorn_WidenJobForColorStrip(JobProp* job);
uint8_t Zorn_GetColorStripPattern();
uint8_t Zorn_ColorStripPatternOf(const UISetupPara& settings);
void Zorn_SetPrintSpeed(JobProp* job, UISetupPara* settings);
// Writes a carriage speed into the settings' speed byte (with its log line).
void Zorn_RecordPrintSpeed(UISetupPara* settings, uint8_t speed);
// The carriage speed in inches per second for a resolution, the speed code
// of the settings (7 fast), the print mode, the vertical mode, the channel
// configuration setting and the board code.
uint8_t Zorn_CarriageSpeedIps(uint32_t xdpi, uint8_t speedCode, uint8_t mode, uint8_t vsd, uint8_t chanConfig,
                              uint16_t boardCode);
void Zorn_SetupSliceNum(JobProp* job, UISetupPara* settings);
// Records a job's slice count and largest swath and clears the swath
// bookkeeping (the second half of Zorn_SetupSliceNum).
void Zorn_RecordSliceNum(uint32_t slices, uint32_t maxSwathSize);
uint8_t Zorn_GetXResIndex(uint32_t xdpi);
int32_t Zorn_GetChanOffset(uint32_t chan, uint32_t xdpi, uint32_t dir, UISetupPara* settings);
// The same offset from given values: the vertical mode (Zorn_GetVsdMode),
// the job's slice count (direction 1) and the mechanical head count; the
// record is only read.
int32_t Zorn_ChanOffsetOf(uint32_t chan, uint32_t xdpi, uint32_t dir, const UISetupPara& settings, uint8_t vsdMode,
                          uint32_t sliceNum, uint8_t mechHeads);
uint32_t Zorn_GetMaxChanOffset(JobProp* job, UISetupPara* settings);
uint32_t Zorn_GetSliceNum(JobProp* job, UISetupPara* settings);
uint32_t Zorn_GetStartShift(uint32_t chan, uint32_t xdpi, uint32_t dir, const UISetupPara* settings);
void Zorn_BuildByteOffsetTable(JobProp* job, UISetupPara* settings);
// Makes the pages of the tables' storage (15 MB), once per process: a
// thread may do it before the first job, whose start then only writes
// them. A job start that asks meanwhile waits for it.
void Zorn_MakeByteOffsetTablePages();
// Fills the tables for the job as the job start will find it once its
// slice count is set (before PRINT_START, while the board's pause runs):
// Zorn_BuildByteOffsetTable then finds them made. Settings changed in
// between make it build them again, as without this.
void Zorn_BuildByteOffsetTableAhead(JobProp* job, UISetupPara* settings);

// --- swaths ---------------------------------------------------------------
uint8_t Zorn_GetSwathDir(uint32_t swathNum, const UISetupPara* settings, uint8_t toggle);
// Start position given to the held swath when the next one (direction dir,
// start newStart) is formatted; heldEnd is the held swath's end.
int32_t Zorn_GetNextSwathStart(uint8_t dir, int32_t newStart, int32_t heldEnd);
// The same for a given print-direction setting (the open job's copy).
int32_t Zorn_NextSwathStartOf(uint8_t printDir, uint8_t dir, int32_t newStart, int32_t heldEnd);
uint32_t Zorn_GetShiftDots2880(const PassInfo* info);
uint32_t Zorn_GetSwathStep(const PassInfo* info, const UISetupPara* settings);
uint32_t Zorn_GetPatternStepDist();
void Zorn_SetPatternStepDist(uint32_t value);
uint8_t Zorn_GetJobVsdMode();
uint32_t Zorn_GetEmptyPassNozzles();
// The same count from a view of the settings.
uint32_t Zorn_EmptyPassNozzlesOf(const ConfigView& view);
// The printed area (in 0.01 m2) and length (in 0.1 m) of `swaths` swaths,
// each `softDots` nozzle rows at `nozzleYdpi` high and `width` dots at
// `xdpi` wide; 0 where a resolution is 0.
uint32_t Zorn_PrintAreaOf(uint32_t swaths, uint32_t softDots, uint32_t width, uint32_t xdpi, uint32_t nozzleYdpi);
uint16_t Zorn_PrintLengthOf(uint32_t swaths, uint32_t softDots, uint32_t nozzleYdpi);
// The same for the open job: its pass set-up, its print width and XDPI, and
// the nozzle pitch its plan prints with.
uint32_t Zorn_GetPrintArea(uint32_t swaths);
uint16_t Zorn_GetPrintLength(uint32_t swaths);

// --- reached by nothing in the program ------------------------------------
void Zorn_DynUpdateXHori2Para(uint8_t value, UISetupPara* settings);
void Zorn_DynUpdateStepAlignPara(uint16_t value, UISetupPara* settings);
void Zorn_SetDefaultStepPara(uint16_t value, UISetupPara* settings);
uint32_t Zorn_GetChanByteOffset(uint32_t chan, uint32_t slice, uint32_t base, uint32_t dir);
uint32_t Zorn_AddTableEntry(const uint32_t* table, uint32_t index, uint32_t base);
int32_t Zorn_GetChanOffsetRL(uint32_t chan, uint32_t xdpi, uint32_t dir, const UISetupPara* settings);
uint16_t Zorn_GetSoftenDots720(const UISetupPara* settings);
// Soften dots from the 180-row ramp selector.
uint16_t Zorn_GetSoftenDots180(JobProp* job, UISetupPara* settings);
// Pass count from the Y interleave; print mode 4 forces it by YDPI.
void Zorn_CheckHighYPass(JobProp* job);
// Head channel of a colour by the channel configuration and head 1's map.
uint8_t Zorn_GetChanOfColor(uint8_t color);
