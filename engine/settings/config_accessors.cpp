// The engine's configuration accessors.
#include "engine/settings/config_accessors.h"

#include <algorithm>
#include <atomic>

#include "engine/settings/job_record.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

namespace {

std::atomic<uint8_t> gColumnBlockMode{0};

bool TestPattern() { return gPatternRequest.testPatternPrint.load() != 0; }

int32_t Saved(int32_t WhiteFuncSettings::*member) {
  SetupRecordGuard guard;
  return g_WhiteFunc.*member;
}

// A layer's sub-pass count from its setting: 1 to 5.
uint8_t SubPasses(uint8_t v) { return v < 5 ? static_cast<uint8_t>(v + 1) : 1; }

}  // namespace

bool IsPlainChanConfig(uint8_t code) {
  return code == kChanDoubleC || code == kChanSixCCS || code == kChanDoubleC180;
}

namespace {

// The live records as one view; read its fields under the settings lock.
ConfigView LiveView() {
  return ConfigView{&UI_CurSetting, &g_WhiteFunc, TestPattern(), gPatternRequest.currentId.load(),
                    static_cast<uint8_t>(gJobProp.Colors)};
}

template <typename T>
T AskLive(T (*question)(const ConfigView&)) {
  SetupRecordGuard guard;
  return question(LiveView());
}

uint8_t Low(int32_t v) { return static_cast<uint8_t>(v); }

}  // namespace

// --- the questions over a view -------------------------------------------------

uint8_t Zorn_ChanConfigOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->channel); }
uint8_t Zorn_ChanConfigSettingOf(const ConfigView& v) { return Low(v.white->channel); }
uint8_t Zorn_PrintModeFlagOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->printmode); }
uint8_t Zorn_WcSetOf(const ConfigView& v) {
  const uint8_t w = Low(v.white->wcset);
  return (w >= 1 && w <= 4) ? w : 0;
}
uint8_t Zorn_WcSeqSettingOf(const ConfigView& v) { return Low(v.white->wcseq) != 0 ? 1 : 0; }
uint8_t Zorn_WcSeqOf(const ConfigView& v) { return v.testPattern ? 0 : Zorn_WcSeqSettingOf(v); }
uint8_t Zorn_WhitePerOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->whiteper); }
uint8_t Zorn_VarnishPerOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->varnishper); }
uint8_t Zorn_GluePerOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->glueper); }
uint8_t Zorn_CutDotsOf(const ConfigView& v) { return v.testPattern ? 0 : Low(v.white->cutdots); }

uint8_t Zorn_BoardHeadNumOf(const ConfigView& v) { return Zorn_MechHeadNumOf(*v.setup); }

uint8_t Zorn_MechHeadNumOf(const UISetupPara& s) {
  if (s.b1Rev2 < 160) return 1;
  return s.headnum < 16 ? 1 : 2;
}

bool Zorn_IsWhiteSupportedOf(const ConfigView& v) {
  return IsPlainChanConfig(Zorn_ChanConfigOf(v)) || v.setup->funcFlg == 1;
}

bool Zorn_IsWhiteConfigOf(const ConfigView& v) {
  switch (Low(v.white->channel)) {
    case kChanDoubleC:
    case kChan1W4C2V:
    case kChanSixCCS:
    case kChanDoubleC180:
      return false;
    case kChanW4C:
    case kChanW6C:
      if (v.setup->MulHeadBlock[0] & 0x02) return true;
      return v.white->wcseq == 0;
    default:
      return true;
  }
}

uint8_t Zorn_HeadSelOf(const ConfigView& v) {
  if (Zorn_BoardHeadNumOf(v) <= 1) return 2;
  if (v.testPattern && v.patternId == 4) return Zorn_IsWhiteConfigOf(v) ? 2 : 1;
  return v.setup->d4c;
}

uint16_t Zorn_OutputNozzlesOf(const ConfigView& v) {
  const uint8_t head = Zorn_HeadSelOf(v);
  if (v.testPattern) return head == 0 ? 360 : 180;
  const uint8_t chan = Zorn_ChanConfigOf(v);
  const uint8_t cut = Zorn_CutDotsOf(v);
  const bool fourColors = v.jobColors == 4;
  if (head != 0) {
    if (chan == kChanOneHeadW4C) {
      const uint16_t base = (Zorn_WcSetOf(v) != 0 || !fourColors) ? 90 : 180;
      // Cut codes above 2 only come from a hand-edited file: no cut.
      return cut == 1 ? base / 2 : cut == 2 ? base / 4 : base;
    }
    if (chan == kChanDoubleC180) return 180;
    return fourColors ? 360 : 180;
  }
  switch (chan) {
    case kChanDoubleC:
      // Four colours print at the 180-row pitch as configuration 10 does
      // (see Zorn_GetNozzleYDPI).
      return 180;
    case kChanW4C:
      // At the 180-row pitch, as white and six colours (see
      // Zorn_GetNozzleYDPI).
      return cut == 1 ? 90 : cut == 2 ? 45 : 180;
    case kChanW6C:
      return cut == 1 ? 90 : cut == 2 ? 45 : 180;
    case kChan2W4C1V:
    case kChanGWCV:
      return Zorn_WcSeqSettingOf(v) == 1 ? 180 : 90;
    case kChan1W4C2V:
    case kChan2G1W4C:
    case kChanWCCV:
      return 90;
    default:
      return 180;
  }
}

uint16_t Zorn_NozzleYDPIOf(const ConfigView& v) {
  if (v.testPattern) return 180;
  const uint8_t head = Zorn_HeadSelOf(v);
  const uint8_t chan = Zorn_ChanConfigOf(v);
  const bool fourColors = v.jobColors == 4;
  if (head != 0) {
    if (chan == kChanOneHeadW4C || chan == kChanDoubleC180) return 180;
    return fourColors ? 360 : 180;
  }
  // White and four colours print at the 180-row pitch as well: the colour
  // head has six channels for four colours, so at the 360-row pitch (a
  // colour on both channels of a pair) two colours had one channel and
  // printed every other line.
  // Two plain heads lay four colours out at the 180-row pitch, one 180-row
  // half per head. At the 360-row pitch a colour reaches every row of a
  // head only through both channels of a pair, and the board's colour list
  // gives K and Y one pair each, on one head: each printed every other line.
  return 180;
}

namespace {
uint8_t LayerSubPasses(const ConfigView& v, int32_t setting) {
  if (v.testPattern || IsPlainChanConfig(Zorn_ChanConfigOf(v))) return 1;
  return SubPasses(Low(setting));
}
}  // namespace

uint8_t Zorn_WhiteMulPassOf(const ConfigView& v) { return LayerSubPasses(v, v.white->wmulpass); }
uint8_t Zorn_VarnishMulPassOf(const ConfigView& v) { return LayerSubPasses(v, v.white->vmulpass); }
uint8_t Zorn_GlueMulPassOf(const ConfigView& v) { return LayerSubPasses(v, v.white->gmulpass); }

uint8_t Zorn_LayerPassCountOf(const ConfigView& v) {
  if (v.testPattern || IsPlainChanConfig(Zorn_ChanConfigOf(v))) return 1;
  return SubPasses(std::max({Low(v.white->wmulpass), Low(v.white->vmulpass), Low(v.white->gmulpass)}));
}

uint8_t Zorn_HeadCountOf(const ConfigView& v) { return Zorn_HeadSelOf(v) == 0 ? 2 : 1; }
// The three below are never folded for a calibration pattern.
int32_t Zorn_YSameOf(const ConfigView& v) { return v.white->ysame; }
uint16_t Zorn_VertDistDotsOf(const ConfigView& v) { return static_cast<uint16_t>(v.white->twoheadv); }
uint8_t Zorn_UVOffsetOf(const ConfigView& v) { return Low(v.white->uvoffset); }

ConfigView Zorn_LiveConfigView() { return LiveView(); }

// --- white-function settings -----------------------------------------------

uint8_t Zorn_GetChanConfig() { return AskLive(Zorn_ChanConfigOf); }
uint8_t Zorn_GetChanConfigSetting() { return AskLive(Zorn_ChanConfigSettingOf); }
uint8_t Zorn_GetPrintModeFlag() { return AskLive(Zorn_PrintModeFlagOf); }
uint8_t Zorn_GetWcSet() { return AskLive(Zorn_WcSetOf); }
uint8_t Zorn_GetWcSeq() { return AskLive(Zorn_WcSeqOf); }
uint8_t Zorn_GetWcSeqSetting() { return AskLive(Zorn_WcSeqSettingOf); }
// The spacing patterns tell 1 from 0 from anything else, so they read the
// whole stored word.
int32_t Zorn_GetWcSeqStored() { return Saved(&WhiteFuncSettings::wcseq); }
uint8_t Zorn_GetWhitePer() { return AskLive(Zorn_WhitePerOf); }
uint8_t Zorn_GetVarnishPer() { return AskLive(Zorn_VarnishPerOf); }
uint8_t Zorn_GetGluePer() { return AskLive(Zorn_GluePerOf); }
uint8_t Zorn_GetCutDots() { return AskLive(Zorn_CutDotsOf); }
int32_t Zorn_GetYSame() { return AskLive(Zorn_YSameOf); }
int32_t Zorn_GetYHome() { return Saved(&WhiteFuncSettings::yhome); }
uint16_t Zorn_GetVertDistDots() { return AskLive(Zorn_VertDistDotsOf); }
uint8_t Zorn_GetUVOffset() { return AskLive(Zorn_UVOffsetOf); }

uint8_t Zorn_GetWhiteMulPass() { return AskLive(Zorn_WhiteMulPassOf); }
uint8_t Zorn_GetVarnishMulPass() { return AskLive(Zorn_VarnishMulPassOf); }
uint8_t Zorn_GetGlueMulPass() { return AskLive(Zorn_GlueMulPassOf); }
uint8_t Zorn_GetLayerPassCount() { return AskLive(Zorn_LayerPassCountOf); }

// --- board's set-up record ----------------------------------------------------

uint8_t Zorn_GetHeadType() {
  SetupRecordGuard guard;
  return UI_CurSetting.m_headType;
}

uint8_t Zorn_GetBoardHeadNum() { return AskLive(Zorn_BoardHeadNumOf); }

uint8_t Zorn_GetMechHeadNum() { return Zorn_GetBoardHeadNum(); }

bool Zorn_IsOldBoardVersion() {
  SetupRecordGuard guard;
  return Zorn_IsOldBoardVersionOf(UI_CurSetting);
}

bool Zorn_IsOldBoardVersionOf(const UISetupPara& setup) { return setup.CarVersion <= 366; }

bool Zorn_IsWhiteSupported() { return AskLive(Zorn_IsWhiteSupportedOf); }

uint8_t Zorn_IsNewParaSupported() {
  uint8_t temp;
  {
    SetupRecordGuard guard;
    temp = UI_CurSetting.flagData[3];
  }
  LogPrintf("temp = %d\n", temp);
  return (temp >> 1) & 1;
}

uint8_t Zorn_GetTempBit0() {
  SetupRecordGuard guard;
  return UI_CurSetting.flagData[3] & 1;
}

uint8_t Zorn_GetBoardOptionBit6() {
  SetupRecordGuard guard;
  return (UI_CurSetting.flagData[0] >> 6) & 1;
}

uint8_t Zorn_GetEncType() {
  SetupRecordGuard guard;
  return static_cast<uint8_t>((UI_CurSetting.EncoderWord >> 12) & 7);
}

uint8_t Zorn_GetSoftType() {
  SetupRecordGuard guard;
  return static_cast<uint8_t>((UI_CurSetting.chantable[0] >> 6) & 3);
}

uint16_t Zorn_GetSoftPercent() {
  SetupRecordGuard guard;
  return UI_CurSetting.SoftPercent;
}

// --- derived ------------------------------------------------------------------

bool Zorn_IsWhiteConfig() { return AskLive(Zorn_IsWhiteConfigOf); }

uint8_t Zorn_GetHeadSel() { return AskLive(Zorn_HeadSelOf); }

uint8_t Zorn_GetHeadCount() { return AskLive(Zorn_HeadCountOf); }

uint16_t Zorn_GetOutputNozzles() { return AskLive(Zorn_OutputNozzlesOf); }

uint16_t Zorn_GetNozzleYDPI() { return AskLive(Zorn_NozzleYDPIOf); }

namespace {
uint8_t MidFeatherModeOf(bool testPattern) { return testPattern ? 0 : 2; }
bool UseMidFeatherOf(bool testPattern, uint32_t bytesPerLine) {
  return !testPattern && MidFeatherModeOf(testPattern) != 0 && bytesPerLine > 2638;
}
}  // namespace

uint8_t Zorn_GetMidFeatherMode(const UISetupPara*) { return MidFeatherModeOf(TestPattern()); }
bool Zorn_IsMidFeatherMode1() { return Zorn_GetMidFeatherMode(nullptr) == 1; }
bool Zorn_UseMidFeather(uint32_t bytesPerLine) { return UseMidFeatherOf(TestPattern(), bytesPerLine); }
bool Zorn_WideLineSeamOf(bool testPattern, uint32_t bytesPerLine) {
  return UseMidFeatherOf(testPattern, bytesPerLine) && MidFeatherModeOf(testPattern) != 1;
}

uint16_t Zorn_GetColumnBlockSize() { return Zorn_ColumnBlockSizeOf(gColumnBlockMode.load()); }

// --- pattern request -----------------------------------------------------------

uint8_t Zorn_IsTestPatternPrint() { return gPatternRequest.testPatternPrint.load(); }
uint8_t Zorn_GetPatternHeadSel() {
  // A running pattern keeps the head it was requested with.
  return PatternValuesFrozen() ? gPatternRequest.frozenHeadSel.load() : gPatternHeadSel.load();
}

// --- job record ----------------------------------------------------------------

uint8_t Zorn_GetJobColors() { return static_cast<uint8_t>(gJobProp.Colors); }
uint32_t Zorn_GetJobPropXDPI() { return gJobProp.XDPI; }
uint32_t Zorn_GetJobWidth() { return gJobProp.Width; }

// --- column-block mode -----------------------------------------------------------

void Zorn_SetColumnBlockMode(uint8_t mode) { gColumnBlockMode = mode & 3; }
uint8_t Zorn_GetColumnBlockMode() { return gColumnBlockMode.load(); }

// --- constants ---------------------------------------------------------------------

uint8_t Zorn_UseStartExtCmd() { return 1; }
bool Zorn_GetHalfNozzleFlag() { return false; }
uint8_t Zorn_GetPrintResoution(const UISetupPara*) { return 0; }
void Zorn_SetPrintResoution(UISetupPara*, uint8_t) {}
void Zorn_SetMidFeatherMode(UISetupPara*, uint8_t) {}
bool Zorn_IsYResDisabled() { return false; }
uint16_t Zorn_GetCmdReserved1() { return 0; }
uint16_t Zorn_GetCmdReserved2() { return 0; }
uint16_t Zorn_GetCmdReserved3() { return 0; }
uint16_t Zorn_GetCmdReserved4() { return 0; }
