// The engine's configuration questions. Every decision of the job set-up,
// the line input, the format processes and the command builder about heads,
// channel configuration, nozzles and layers goes through these accessors.
// They read the saved white-function settings (g_WhiteFunc), the board's
// set-up record (UI_CurSetting), the pattern request and the job records.
// While a calibration pattern prints (the test-pattern flag), the accessors
// of the white-function settings give neutral values so the pattern always
// prints in the plain colour layout.
//
// All of them may be called from any thread: they read the settings under
// the settings lock (or atomics) and hold no state of their own besides the
// column-block mode.
#pragma once
#include <cstdint>

struct UISetupPara;
struct WhiteFuncSettings;

// Channel configuration codes (the `channel` white-function setting).
enum ChanConfig : uint8_t {
  kChanDoubleC = 0,        // "Double C"
  kChanW4C = 1,            // "W_4C"
  kChanW6C = 2,            // "W_6C"
  kChanOneHeadW4C = 3,     // "OneHeadW_4C"
  kChan2W4C1V = 4,         // "2W_4C_1V"
  kChan1W4C2V = 5,         // "1W_4C_2V"
  kChanGWCV = 6,           // "G_W_C_V"
  kChan2G1W4C = 7,         // "2G_1W_4C"
  kChanWCCV = 8,           // "W_C_C_V"
  kChanSixCCS = 9,         // "SIXC_CS"
  kChanDoubleC180 = 10,    // "Double C-180YDPI"
};
// Codes 0, 9 and 10 have no white, varnish or glue layer.
bool IsPlainChanConfig(uint8_t code);

// --- white-function settings (saved copy) ----------------------------------
uint8_t Zorn_GetChanConfig();          // test: 0
uint8_t Zorn_GetChanConfigSetting();   // never overridden
uint8_t Zorn_GetPrintModeFlag();       // test: 0
uint8_t Zorn_GetWcSet();               // 1..4, any other value 0
uint8_t Zorn_GetWcSeq();               // test: 0
uint8_t Zorn_GetWcSeqSetting();
int32_t Zorn_GetWcSeqStored();        // the saved value itself, never folded
uint8_t Zorn_GetWhitePer();            // test: 0
uint8_t Zorn_GetVarnishPer();          // test: 0
uint8_t Zorn_GetGluePer();             // test: 0
uint8_t Zorn_GetCutDots();             // test: 0
int32_t Zorn_GetYSame();
int32_t Zorn_GetYHome();
uint16_t Zorn_GetVertDistDots();
uint8_t Zorn_GetUVOffset();
uint8_t Zorn_GetWhiteMulPass();        // test or plain configuration: 1
uint8_t Zorn_GetVarnishMulPass();
uint8_t Zorn_GetGlueMulPass();
uint8_t Zorn_GetLayerPassCount();

// --- board's set-up record ---------------------------------------------------
uint8_t Zorn_GetHeadType();
uint8_t Zorn_GetBoardHeadNum();
uint8_t Zorn_GetMechHeadNum();
bool Zorn_IsOldBoardVersion();         // firmware 366 or lower
bool Zorn_IsOldBoardVersionOf(const UISetupPara& setup);  // the same of a given set-up record
bool Zorn_IsWhiteSupported();
uint8_t Zorn_IsNewParaSupported();     // logs "temp = %d\n"
uint8_t Zorn_GetTempBit0();
uint8_t Zorn_GetBoardOptionBit6();
uint8_t Zorn_GetEncType();
uint8_t Zorn_GetSoftType();
uint16_t Zorn_GetSoftPercent();

// --- derived -------------------------------------------------------------
uint8_t Zorn_GetHeadSel();             // 0 both heads, 1 or 2 one head
uint8_t Zorn_GetHeadCount();
bool Zorn_IsWhiteConfig();
uint16_t Zorn_GetOutputNozzles();
uint16_t Zorn_GetNozzleYDPI();
bool Zorn_UseMidFeather(uint32_t bytesPerLine);
bool Zorn_IsMidFeatherMode1();
// The wide-line seam (mid-feather of a line wider than the seam limit, not
// in mode 1) of a job that does or does not print a calibration pattern.
bool Zorn_WideLineSeamOf(bool testPattern, uint32_t bytesPerLine);
uint8_t Zorn_GetMidFeatherMode(const UISetupPara* settings = nullptr);
uint16_t Zorn_GetColumnBlockSize();

// --- pattern request -------------------------------------------------------
uint8_t Zorn_IsTestPatternPrint();
uint8_t Zorn_GetPatternHeadSel();

// --- job records -------------------------------------------------------------
// Zorn_GetJobColors, Zorn_GetJobPropXDPI and Zorn_GetJobWidth read gJobProp
// and are defined here. The other five are defined beside the record they
// read: Zorn_GetJobXDPI with the swath state gPrintSwath (swath fill),
// Zorn_GetPassSoftDots with gPassInfo (pass geometry), Zorn_GetPrintWidth,
// Zorn_GetJobPassNum and Zorn_GetCmdFlag with the print resolution record
// (job start on the board).
uint8_t Zorn_GetJobColors();
uint32_t Zorn_GetJobPropXDPI();
uint32_t Zorn_GetJobWidth();
uint32_t Zorn_GetJobXDPI();
uint16_t Zorn_GetPassSoftDots();
uint32_t Zorn_GetPrintWidth();
uint8_t Zorn_GetJobPassNum();
uint8_t Zorn_GetCmdFlag();

// --- column-block mode (0 at start; the job start sets 0) --------------------
void Zorn_SetColumnBlockMode(uint8_t mode);
uint8_t Zorn_GetColumnBlockMode();

// --- the same questions over given records ---------------------------------
// The settings the questions above read, as one view: the accessors answer
// from the process-wide records under the settings lock, a job start from
// the copies it took once (so every answer of one job start agrees).
struct ConfigView {
  const UISetupPara* setup;        // the board's set-up record
  const WhiteFuncSettings* white;  // the saved white-function settings
  bool testPattern;                // a calibration pattern prints
  uint8_t patternId;               // the running pattern's id (255 idle)
  uint8_t jobColors;               // low byte of the job's Colors
};
uint8_t Zorn_ChanConfigOf(const ConfigView& v);
uint8_t Zorn_ChanConfigSettingOf(const ConfigView& v);
uint8_t Zorn_PrintModeFlagOf(const ConfigView& v);
uint8_t Zorn_WcSetOf(const ConfigView& v);
uint8_t Zorn_WcSeqOf(const ConfigView& v);
uint8_t Zorn_WcSeqSettingOf(const ConfigView& v);
uint8_t Zorn_WhitePerOf(const ConfigView& v);
uint8_t Zorn_VarnishPerOf(const ConfigView& v);
uint8_t Zorn_GluePerOf(const ConfigView& v);
uint8_t Zorn_CutDotsOf(const ConfigView& v);
uint8_t Zorn_BoardHeadNumOf(const ConfigView& v);
// The mechanical heads a set-up record reports (the same answer).
uint8_t Zorn_MechHeadNumOf(const UISetupPara& setup);
bool Zorn_IsWhiteSupportedOf(const ConfigView& v);
bool Zorn_IsWhiteConfigOf(const ConfigView& v);
uint8_t Zorn_HeadSelOf(const ConfigView& v);
uint8_t Zorn_HeadCountOf(const ConfigView& v);
int32_t Zorn_YSameOf(const ConfigView& v);
uint16_t Zorn_VertDistDotsOf(const ConfigView& v);
uint8_t Zorn_UVOffsetOf(const ConfigView& v);
uint16_t Zorn_OutputNozzlesOf(const ConfigView& v);
uint16_t Zorn_NozzleYDPIOf(const ConfigView& v);
// A layer's sub-passes (1 in a plain configuration or a pattern).
uint8_t Zorn_WhiteMulPassOf(const ConfigView& v);
uint8_t Zorn_VarnishMulPassOf(const ConfigView& v);
uint8_t Zorn_GlueMulPassOf(const ConfigView& v);
uint8_t Zorn_LayerPassCountOf(const ConfigView& v);
// The live records as one view (read its answers under the settings lock).
ConfigView Zorn_LiveConfigView();
// Column block of a column-block mode: 360, or 180 for any mode but 0.
constexpr uint16_t Zorn_ColumnBlockSizeOf(uint8_t mode) { return mode != 0 ? 180 : 360; }

// --- constants ---------------------------------------------------------------
uint8_t Zorn_UseStartExtCmd();         // 1
bool Zorn_GetHalfNozzleFlag();         // false
uint8_t Zorn_GetPrintResoution(const UISetupPara* settings);          // 0
void Zorn_SetPrintResoution(UISetupPara* settings, uint8_t value);    // no effect
void Zorn_SetMidFeatherMode(UISetupPara* settings, uint8_t mode);     // no effect
bool Zorn_IsYResDisabled();            // false
uint16_t Zorn_GetCmdReserved1();       // 0
uint16_t Zorn_GetCmdReserved2();       // 0
uint16_t Zorn_GetCmdReserved3();       // 0
uint16_t Zorn_GetCmdReserved4();       // 0
