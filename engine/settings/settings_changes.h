// Change checks, applies, backups and saves of the settings groups the pages
// save on their own.
//
// The page values (PcAlignPara) hold the operator's edits, UI_CurSetting the
// record the board and the program use, UI_BakSetting its last-saved copy.
// A check is 1 while a group differs between the page and the record or
// between the record and its backup; an apply copies the group's page values
// into UI_CurSetting; a backup copies the group from UI_CurSetting into
// UI_BakSetting. A save chains apply, send (an UPDATE_PARA command job or
// keypad commands) and, where it backs up itself, backup.
//
// A save the board refused or never answered is not recorded as saved: the
// backup changes only after the send succeeded, and the result says failure
// (0), so the group's check stays true and the page can tell the operator.
//
// Threads: the GUI thread. Every check, apply and backup takes the settings
// lock; a save never holds it across a send.
#pragma once
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> gSave2Pending;      // main window's set-up save
extern std::atomic<int32_t> gStepTablePending;  // per-type step table changed, not yet sent

// --- checks: 1 changed, 0 not ------------------------------------------------
int IsMulHeadParaChanged();
int IsSpitSwitchChanged();          // 0 while record byte 692 is 0
int IsMoisturizingParaChanged();    // against the backup only
int IsVertParaChanged();
int IsVertParaTypeChanged();        // bits 0-3 of rev0
int IsHeadParaChanged();
int IsChanAlignChanged();
int IsHead1ChanAlignChanged();
int IsHead2ChanAlignChanged();
int IsVertOffsetChanged();          // vertoffset bytes 0-3
int IsXYZParaChanged();
int IsVoltageTypeChanged();         // logs "G:%c->%c\n"
int IsVoltageParaChanged();
int IsGroupDistanceChanged();
int IsAdvancedParaChanged();
int IsPrintSetupChanged();
int IsPrintSpeedChanged();

// --- applies (page values into UI_CurSetting) ------------------------------
int ApplySpitSwitch();
int ApplyVertPara();
void ApplyHeadPara();
int ApplyChanAlignPara();
int ApplyHead1ChanAlign();
int ApplyHead2ChanAlign();
int ApplyVertOffset();
int ApplyXYZPara();
int ApplyVoltagePara();
int ApplyPrintSetup();
int ApplyAlignPara();               // head, step and print set-up

// --- backups (UI_CurSetting into UI_BakSetting) ----------------------------
void BackupMulHeadPara();
void BackupSpitSwitch();
void BackupMoisturizingPara();
void BackupVertPara();
void BackupVertValues();
void BackupHeadPara();
void BackupChanAlignPara();
void BackupXYZPara();
void BackupAdvancedPara();
void BackupPrintSetup();            // byte 230 of the backup takes the page's rev0
void BackupAllPara();

// --- saves -----------------------------------------------------------------
// True on a board that keeps five step words per paper type (tag1 0x341F
// with tag2 0xF143 in UI_CurSetting).
bool HasStepTypeTable();
// Step parameters with UPDATE_PARA sub-mode 3 (0 on an old board), after
// the per-type step table; backs up on success. 1 saved, 0 not.
int SaveVertPara();
// Sends the per-type step table (sub-modes 6 and 7) when the step type
// changed and its entry differs, or while an earlier send failed. 1 nothing
// to send or sent, 0 a send failed (gStepTablePending then stays 1).
int UpdateStepTableByType();
// Changed channel alignment blocks with sub-modes 4 and 5; the page backs up.
// 1 no send failed, 0 one failed.
int SaveChanAlignPara();
// XYZ block with the multi-head write (sub-mode 20, item 3) when it differs
// from the backup; the page backs up. 1 nothing to send or sent, 0 failed.
int SaveXYZPara();
// UV lamp registers of m_CarConfig as keypad command 11 while UV mode 2 is
// set; each register is stored into UI_CurSetting only once its command went
// out. 1 all sent, 0 one could not be sent.
int SaveCarConfigRegs();
// Voltage group by keypad command and UPDATE_PARA sub-mode 3: 1 or 0.
int SaveVoltagePara();
// Sends the built-in wave table A ('A', 'S'), G ('G') or the board's user
// table ('U'); any other character sends nothing. 1.
int SendVoltageDataByType(char type);

// --- steps and flags ---------------------------------------------------------
uint32_t Zorn_GetStepForMM(uint32_t millimetres);
// value x measured / the step pattern's nominal height
// (gPatternRequest.stepDistance, 0.1 mm), in 64 bits; the value unchanged
// while that height is 0, and at most 0xFFFFFFFF.
uint32_t CalcStepByMeasure(uint32_t value, uint32_t measured);
// last x (135 + N1) / 135, truncated toward zero; 0 for a negative result.
uint32_t CalcStepFinetune(uint32_t last, double n1);
void SetSave2Pending(int32_t value);
int32_t GetSave2Pending();
void SetStepTablePending(int32_t value);
int32_t GetStepTablePending();
// 1 while the settings value NoStepAndRepeat is 0.
int IsStepAndRepeatEnabled();
// Called by the command jobs after their job ends; nothing to do.
void UL_JobDoneHook();

// The built-in wave tables (two words, then 24 pairs).
extern const uint16_t kVDataTableA[50];
extern const uint16_t kVDataTableG[50];

// The waits of the saves, in milliseconds.
struct SettingsSaveTiming {
  uint32_t stepTablePauseMs = 200;   // between the two halves of the step table
  uint32_t chanAlignPauseMs = 500;   // after each channel alignment block
  uint32_t voltagePauseMs = 500;     // after the voltage keypad command
};
const SettingsSaveTiming& SettingsSaveTimes();
// Tests only: every wait multiplied by `factor`; 1.0 restores.
void ScaleSettingsSaveTimingForTests(double factor);

// Tests only: the three process-wide values back to their start.
void ResetSettingsChangesForTest();
