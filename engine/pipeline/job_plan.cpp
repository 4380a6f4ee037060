/*
 * Turns a caller's job record and a snapshot of the settings into one JobPlan that holds the
 * values the job start, line input and job end read. Zorn_TakeJobSettings copies the setup, white
 * and pattern-request state and adds the board answers. Zorn_PlanJob then derives, in order: the
 * up-converted caller record, the line as stored, the board resolution and pass count, the origin
 * and paper feed, the refusal, channel offsets and swath sizes, and the pass and layer values.
 * Zorn_SetJobPlan stores a plan in a file-local copy that the remaining accessors read.
 */
#include "engine/pipeline/job_plan.h"

#include <algorithm>

#include "engine/link/link.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/pattern_request.h"

// The view holds the addresses of this object's setup and white records, so it must not outlive
// this JobSettings.
ConfigView JobSettings::View(uint32_t colors) const {
  return ConfigView{&setup, &white, testPattern, patternId, static_cast<uint8_t>(colors)};
}

JobSettings Zorn_TakeJobSettings() {
  JobSettings s;
  {
    // These four values are copied while the guard is in scope; the board code and EX bit are
    // queried after it ends.
    SetupRecordGuard guard;
    s.setup = UI_CurSetting;
    s.white = g_WhiteFunc;
    s.testPattern = gPatternRequest.testPatternPrint.load() != 0;
    s.patternId = gPatternRequest.currentId.load();
  }
  s.boardCode = Zorn_GetBoardCode();
  s.boardEX = Zorn_IsBoardEX();
  return s;
}

// Only the two white configurations change the count: W4C with 5 colours prints 6, and W6C with 7
// prints 8.
uint32_t Zorn_PrintedColors(uint8_t chan, uint32_t colors) {
  if (chan == kChanW4C && colors == 5) return 6;
  if (chan == kChanW6C && colors == 7) return 8;
  return colors;
}

namespace {

// The Y up-conversion of the HighPass setting: a 3/2 or 4/3 line split.
void UpConvert(JobPlan& p) {
  struct Row {
    uint32_t xdpi, ydpi, newYdpi, num, den;
  };
  // Only the first row matching both resolutions applies. An unlisted pair keeps its record and
  // sets neither flag.
  static const Row kRows[] = {
      {360, 720, 1080, 3, 2},  {360, 1080, 1440, 4, 3}, {360, 1440, 2160, 3, 2},
      {360, 2160, 2880, 4, 3}, {720, 720, 1080, 3, 2},  {720, 1080, 1440, 4, 3},
  };
  JobProp& job = p.caller;
  for (const Row& r : kRows) {
    if (job.XDPI == r.xdpi && job.YDPI == r.ydpi) {
      job.YDPI = r.newYdpi;
      // The height is divided before it is multiplied. For example, 360x720 with height 1001
      // becomes YDPI 1080 and height 500*3 = 1500.
      job.Height = job.Height / r.den * r.num;
      if (r.num == 3) p.highPass3 = 1; else p.highPass4 = 1;
      return;
    }
  }
}

// The checks run in order and the first failure is returned. For example, a plain configuration
// with head selection 0 at YDPI 1080 fails the 720 test and gets ChooseResolution.
JobStartRefusal RefusalOf(const JobPlan& p, uint32_t colors) {
  const bool plain = IsPlainChanConfig(p.chanConfig);
  const uint32_t xdpi = p.caller.XDPI, ydpi = p.caller.YDPI;
  if (xdpi > 720) return JobStartRefusal::ResolutionAbove720;
  if (p.headSel == 0 && !p.testPattern && plain && ydpi % 720 != 0) return JobStartRefusal::ChooseResolution;
  if (!p.testPattern && ydpi % 360 != 0) return JobStartRefusal::ChooseResolution;
  if (p.chanConfig == kChanW4C) {
    if (colors < 4 || colors > 6) return JobStartRefusal::ChannelCount;
    if (p.headSel == 1 || p.headSel == 2) return JobStartRefusal::OneHeadWhite;
  }
  if (plain && colors > 6) return JobStartRefusal::ChannelCount;
  if (p.chanConfig == kChanW6C && (colors < 6 || colors > 8)) return JobStartRefusal::ChannelCount;
  return JobStartRefusal::None;
}

// The total paper feed PRINT_START carries (in raster lines and in feed
// steps) and the word with its two flags.
void AllStepsOf(JobPlan& p, const JobSettings& s, const ConfigView& v) {
  // Feed lines and steps are set only when ysame is on; otherwise they keep their defaults. For
  // example, height 1000 at YDPI 720 with two board heads, zero distance and zero origin gives
  // 1000 + 1440 = 2440 lines.
  uint32_t word = 0;
  if (s.white.ysame != 0) {
    const int64_t y = p.caller.YDPI;
    const int64_t k = p.chanConfig == kChanW4C ? 2 : 1;
    const int64_t heads = p.boardHeads;
    // twoheadv is read as a signed 16-bit value, so settings above 0x7FFF count as a negative
    // distance. W4C doubles that distance.
    const int64_t vd = static_cast<int16_t>(static_cast<uint16_t>(s.white.twoheadv));
    int64_t h = static_cast<int64_t>(p.job.Height) + heads * y + (p.nozzleYdpi ? (vd * k) * y / p.nozzleYdpi : 0) +
                static_cast<int64_t>(p.origin.ylines);
    // A negative distance can push the sum below zero, and it is clamped.
    if (h < 0) h = 0;
    p.feedLines = static_cast<uint32_t>(h);
    const uint64_t t = static_cast<uint64_t>(y) * Zorn_GetStepAlignPara(p.job.Pass, &s.setup);
    // The product is taken in 64 bits. A zero divisor yields 0 steps, which also leaves the low
    // bits of the word at 0.
    p.feedSteps = t ? static_cast<uint32_t>(static_cast<uint64_t>(h) * 2880u * 35860u / t) : 0;
    word = p.feedSteps;
    if (Zorn_WcSeqOf(v) == 1) word |= 0x80000000u;
  }
  // Bit 30 is set for test patterns or yhome 1, independent of ysame.
  if (p.testPattern || s.white.yhome == 1) word |= 0x40000000u;
  p.allSteps = word;
}

// The x code sits in bits 0-3, the y code in bits 4-7 and the pass in bits 8-15. For example, 2, 3
// and 4 give 0x0432.
uint16_t ResolutionWord(uint8_t xres, uint8_t yres, uint8_t pass) {
  return static_cast<uint16_t>((xres & 0x0F) | (yres & 0x0F) << 4 | pass << 8);
}

}  // namespace

JobPlan Zorn_PlanJob(const JobProp& callerRecord, const JobSettings& s) {
  JobPlan p;
  p.testPattern = s.testPattern;

  // The caller's record: the Y up-conversion while the setting holds.
  p.caller = callerRecord;
  // HighPass is ignored for test patterns, and only the setting's low byte counts.
  p.highPass = !s.testPattern && (s.white.HighPass & 0xFF) != 0;
  if (p.highPass) {
    UpConvert(p);
    // The two-bit flag needs at least Width/4 bytes per line; for example, width 1000 needs 250.
    p.highPassTwoBit = p.caller.Width / 4 <= p.caller.BytesPerLine ? 1 : 0;
  }
  // Plane calls use the caller's colour count, before the printed-colour adjustment.
  p.planeCalls = p.caller.Colors;
  p.printWidth = p.caller.Width;

  // The line as stored: single dots doubled, the colour-strip margin added.
  p.working = p.caller;
  p.lineBytes = p.caller.BytesPerLine;
  // This is bits per dot. For example, width 800 with 100 bytes gives 1, so the stored line
  // doubles to 200 bytes.
  const uint16_t bits = static_cast<uint16_t>(p.working.BytesPerLine / (p.working.Width / 8));
  if (bits == 1) {
    p.singleDot = true;
    p.working.BytesPerLine *= 2;
    p.lineBytes = p.working.BytesPerLine;
  }
  if (!s.testPattern) Zorn_WidenJobForColorStrip(&p.working);
  p.bufferWidth = s.testPattern ? p.caller.Width : p.working.Width;
  // Four inches of dots are added at the caller's XDPI; at 360 dpi that is 1440.
  p.allocWidth = p.bufferWidth + 4 * p.caller.XDPI;

  // The settings as this job reads them.
  const ConfigView view = s.View(p.working.Colors);
  p.chanConfig = Zorn_ChanConfigOf(view);
  p.headSel = Zorn_HeadSelOf(view);
  p.headCount = p.headSel == 0 ? 2 : 1;
  p.boardHeads = Zorn_BoardHeadNumOf(view);
  p.nozzles = Zorn_OutputNozzlesOf(view);
  p.nozzleYdpi = Zorn_NozzleYDPIOf(view);

  // The board job: resolution, print mode and pass count.
  p.resolution.XDPI = p.working.XDPI;
  p.resolution.YDPI = p.working.YDPI;
  p.resolution.pass = static_cast<uint8_t>(p.working.Pass);
  p.resolution.vsd = static_cast<uint8_t>(p.working.VsdMode);
  p.resolution.cmdFlag = 0;
  p.resolution.spare = 0;
  p.resolution.printWidth = p.printWidth;
  p.printMode = Zorn_PrintModeOf(p.caller.XDPI, p.caller.YDPI, s.testPattern, p.headSel, p.chanConfig,
                                 Zorn_PrintModeFlagOf(view));
  // A nozzle YDPI of 0 gives ratio 0 instead of a division.
  p.passRatio = static_cast<uint8_t>(p.nozzleYdpi ? p.working.YDPI / p.nozzleYdpi : 0);
  p.pass = Zorn_JobPassOfMode(p.printMode, p.passRatio);
  // Only p.job takes the derived pass count. The resolution record keeps the working Pass, so the
  // create and start resolution words can differ.
  p.job = p.working;
  p.job.Pass = p.pass;
  p.xHalved = Zorn_PassModeHalvesX(p.printMode);
  p.xdpiHalvedFlag = p.printMode == PRINT_MODE_HALF_X || p.printMode == HIGH_XDPI_RESOLUTION_MODE ? 1 : 0;
  if (p.xHalved) {
    p.job.XDPI = p.job.XDPI / 2;
    // Halving rounds the width up: 1001 dots become 501.
    p.job.Width = (p.job.Width + 1) / 2;
  }
  // The colour count is kept before the W4C/W6C bump; the refusal check below uses the bumped
  // count.
  p.startColors = static_cast<uint8_t>(p.job.Colors);
  p.job.Colors = Zorn_PrintedColors(p.chanConfig, p.job.Colors);

  p.xResCode = Zorn_XResCodeOf(p.resolution.XDPI, p.printMode);
  p.yResCode = Zorn_YResCodeOf(p.resolution.YDPI, Zorn_IsYResDisabled());
  p.vsdMode = Zorn_VsdModeOf(p.resolution.XDPI, p.resolution.YDPI, p.working.Reserved, p.working.VsdMode);
  p.vsdCode = Zorn_VsdCodeOf(p.vsdMode, p.resolution.XDPI);
  p.createResolutionWord = ResolutionWord(p.xResCode, p.yResCode, p.resolution.pass);
  p.startResolutionWord = ResolutionWord(p.xResCode, p.yResCode, static_cast<uint8_t>(p.pass));
  p.stepPara = Zorn_GetStepAlignPara(static_cast<uint8_t>(p.pass), &s.setup);

  // Where the image starts, at the resolution the job is created with.
  Zorn_SetOriginX180(&p.origin, s.white.xoffset, p.working.XDPI);
  Zorn_SetOriginXDots(&p.origin, s.white.xoffset, p.working.XDPI);
  Zorn_SetOriginY(&p.origin, s.white.yoffset, p.working.YDPI);
  AllStepsOf(p, s, view);
  p.refusal = RefusalOf(p, p.job.Colors);
  p.whiteSupported = Zorn_IsWhiteSupportedOf(view);

  // Channel offsets, slices and the largest swath.
  uint32_t maxOffset = 0, maxFirstHead = 0;
  // The first scan uses slice count 0 to find the widest offset over all 16 channels and over the
  // first eight.
  for (uint32_t c = 0; c < 16; ++c) {
    const uint32_t off =
        static_cast<uint32_t>(Zorn_ChanOffsetOf(c, p.job.XDPI, 0, s.setup, p.vsdMode, 0, p.boardHeads));
    maxOffset = std::max(maxOffset, off);
    if (c < 8) maxFirstHead = std::max(maxFirstHead, off);
  }
  // 256 is added and the result rounded down to a multiple of 4: 1001 gives 1256.
  p.maxOffset = (maxOffset + 256) & ~3u;
  p.columnBlockMode = 0;
  p.columnBlock = Zorn_ColumnBlockSizeOf(p.columnBlockMode);
  // For example, width 1000, offset 100: 1000 + 100 + 96 = 1196, rounded up to a multiple of 32
  // gives 1216.
  p.sliceNum = (p.job.Width + maxFirstHead + 96 + 31) & ~31u;
  // The offsets are recomputed for both directions now that the real slice count is known.
  for (uint32_t d = 0; d < 2; ++d)
    for (uint32_t c = 0; c < 16; ++c)
      p.chanOffset[d][c] = Zorn_ChanOffsetOf(c, p.job.XDPI, d, s.setup, p.vsdMode, p.sliceNum, p.boardHeads);
  const uint32_t slices = std::min<uint32_t>(p.sliceNum + 128, MAX_SLICE_NUMBER);
  p.maxSwathSize = p.columnBlock * slices * p.headCount;
  const uint64_t maxSwath = uint64_t{p.columnBlock} * slices * (p.headCount == 2 ? 2 : 1);
  // The slot holds three quarters of the largest swath, rounded up to a multiple of 320. For
  // example, 1,000,000 gives 750,000 and then 750,080. The 64-bit product keeps it from wrapping
  // before the division.
  p.swathSlotBytes = static_cast<uint32_t>((maxSwath * 3 / 4 + 319) / 320 * 320);
  p.speedIps = Zorn_CarriageSpeedIps(p.job.XDPI, s.setup.PrintSpeed, p.printMode, p.vsdMode,
                                     Zorn_ChanConfigSettingOf(view), s.boardCode);

  // The pass set-up, for the job's printed colours.
  p.passSetup = Zorn_PassSetupOf(p.job, p.printMode, view);
  const PassSetup& ps = p.passSetup;

  // The pass rows: leading colour bars, then one plane.
  p.stripMode = Zorn_GetColorStripMode(&s.setup);
  // Strip bytes are set only for strip modes 2 and 3 outside test patterns; otherwise they keep
  // the plan's default.
  if (!s.testPattern && (p.stripMode == 2 || p.stripMode == 3))
    p.colorStripBytes = ps.stripwidth + ps.stripgap;
  // The half-X modes halve both lengths, rounding up: 201 becomes 101.
  if (p.printMode == PRINT_MODE_HALF_X || p.printMode == HIGH_XDPI_RESOLUTION_MODE) {
    p.passLineBytes = (p.lineBytes + 1) / 2;
    p.colorStripBytes = (p.colorStripBytes + 1) / 2;
  } else {
    p.passLineBytes = p.lineBytes;
  }
  p.format = Zorn_FormatPlanOf(p.job, p.printMode, p.printWidth, ps.nozzles, p.maxSwathSize, s.setup, s.white,
                               s.boardEX);
  p.whitePer = Zorn_WhitePerOf(view);
  p.varnishPer = Zorn_VarnishPerOf(view);
  p.gluePer = Zorn_GluePerOf(view);

  // What the line input and the job end read while the job runs.
  p.whiteMulPass = Zorn_WhiteMulPassOf(view);
  p.varnishMulPass = Zorn_VarnishMulPassOf(view);
  p.glueMulPass = Zorn_GlueMulPassOf(view);
  p.layerPasses = Zorn_LayerPassCountOf(view);
  p.wcSeq = Zorn_WcSeqOf(view);
  p.ySame = s.white.ysame != 0;
  p.vertDist = static_cast<int16_t>(static_cast<uint16_t>(s.white.twoheadv));
  // The Head1 offset applies only on boards with more than one head when head 1 is selected; every
  // other case takes the Head2 value.
  p.headInsideVertOffset = p.boardHeads > 1 && p.headSel == 1 ? s.white.Head1InsideVertoffset
                                                              : s.white.Head2InsideVertoffset;
  p.printModeFlag = Zorn_PrintModeFlagOf(view);
  // The setting plus one is truncated to 8 bits.
  p.emptyPasses = static_cast<uint8_t>(s.white.emptypass + 1);
  // This view is built for the printed colours, unlike the earlier view, which uses the working
  // count.
  p.emptyPassNozzles = Zorn_EmptyPassNozzlesOf(s.View(p.job.Colors));

  // The plan carries its own settings copy, so the running job reads fixed values that later edits
  // cannot change.
  p.settings = s;
  return p;
}

namespace {
JobPlan gJobPlan;
}  // namespace

const JobPlan& Zorn_JobPlan() { return gJobPlan; }
void Zorn_SetJobPlan(const JobPlan& plan) { gJobPlan = plan; }
ConfigView Zorn_JobView() { return gJobPlan.View(); }
// The pointer addresses the stored plan's setup, so a later Zorn_SetJobPlan overwrites what it
// points to.
UISetupPara* Zorn_JobSetup() { return &gJobPlan.settings.setup; }
