/*
 * Keeps three copies of the setup record in step: the current record UI_CurSetting, the page
 * record PcAlignPara and the backup UI_BakSetting. Each Is...Changed check compares a byte block
 * of the current record with its page bytes and its backup bytes under the settings lock. Each
 * Apply... copies page bytes into the current record, and each Backup... copies current bytes into
 * the backup. The Save... routines apply, then send through SettingsBoard; a block counts as
 * changed until its backup is refreshed. Two pending flags and test-scalable pauses carry state
 * between saves, and the step helpers turn lengths and measurements into step values.
 */
#include "engine/settings/settings_changes.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/settings/board_calls.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/step_para.h"
#include "engine/settings/update_para_modes.h"

// Set and read only through SetSave2Pending and GetSave2Pending here; the test reset clears it.
std::atomic<int32_t> gSave2Pending{0};
// 1 while a changed step-table entry has not been sent. UpdateStepTableByType clears it only after
// both sends succeed.
std::atomic<int32_t> gStepTablePending{0};

// Fifty words, read by SendVoltageDataByType as two header words followed by 24 pairs. Types 'A'
// and 'S' use this table.
const uint16_t kVDataTableA[50] = {625, 23,  0,   294, 36, 742, 33, 742, 33, 30,  50, 34,  26,
                                   294, 33,  294, 67,  782, 11, 782, 20, 300, 6,  300, 11, 396,
                                   13,  396, 14,  108, 16,  108, 29, 294, 28, 294, 47, 612, 16,
                                   610, 39,  30,  50,  34,  26,  294, 21, 294, 0,  0};
const uint16_t kVDataTableG[50] = {625, 23,  0,   294, 35, 744, 35, 740, 32, 30,  48, 32,  28,
                                   294, 33,  294, 67,  780, 11, 780, 19, 304, 9,  304, 8,  394,
                                   13,  394, 15,  110, 16,  108, 29, 294, 28, 294, 61, 712, 8,
                                   712, 31,  28,  51,  30,  27,  294, 21, 294, 0,  0};

namespace {

// Defaults. Each test scaling starts again from these, so factors do not compound.
const SettingsSaveTiming kDesignTiming{};
// Pause lengths the save routines read; equal to the defaults unless a test scaled them.
SettingsSaveTiming g_timing{};

void Pause(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Byte views of the three records (callers hold the settings lock).
uint8_t* Cur() { return reinterpret_cast<uint8_t*>(&UI_CurSetting); }
uint8_t* Bak() { return reinterpret_cast<uint8_t*>(&UI_BakSetting); }
uint8_t* Page() { return reinterpret_cast<uint8_t*>(&PcAlignPara); }

bool Differ(const uint8_t* a, const uint8_t* b, size_t n) { return std::memcmp(a, b, n) != 0; }

// A block of the record against its page copy, then against the backup.
bool BlockChanged(size_t u, size_t p, size_t n) {
  // Either difference counts: a page edit not yet applied, or an applied value not yet backed up.
  return Differ(Cur() + u, Page() + p, n) || Differ(Cur() + u, Bak() + u, n);
}
void BackupBytes(size_t u, size_t n) { std::memcpy(Bak() + u, Cur() + u, n); }
void ApplyBytes(size_t u, size_t p, size_t n) { std::memcpy(Cur() + u, Page() + p, n); }

// Reads the 16-bit word at byte `at` through GetLe16, the same form PutLe16 writes.
uint16_t U16(const uint8_t* r, size_t at) { return GetLe16(r + at); }

// Record bytes of the step parameters vertch0..vertch7 (page words 0-7).
constexpr size_t kVert[8] = {46, 40, 42, 44, 36, 38, 100, 102};

// Head parameters: record byte, page byte, width.
struct Field {
  // u is the byte in UI_CurSetting, p the byte in PcAlignPara, and width the bytes compared or
  // copied.
  size_t u, p, width;
};
// IsHeadParaChanged also compares byte 231 and bytes 290-291, which are not in this table.
constexpr Field kHeadFields[10] = {{164, 0, 1}, {165, 1, 1}, {163, 2, 1}, {161, 3, 1}, {206, 4, 2},
                                   {176, 6, 1}, {177, 7, 1}, {175, 8, 1}, {173, 9, 1}, {208, 10, 2}};

// Print set-up fields compared with the page and the backup.
constexpr Field kPrintSetup[7] = {{50, 12, 1}, {49, 13, 1}, {2, 14, 1}, {90, 15, 1},
                                  {64, 17, 1}, {104, 18, 1}, {105, 16, 1}};

// With againstBackup the backup at the same record byte is used; otherwise the page at the field's
// page byte.
bool FieldChanged(const Field& f, bool againstBackup) {
  const uint8_t* other = againstBackup ? Bak() + f.u : Page() + f.p;
  return Differ(Cur() + f.u, other, f.width);
}

// Keypad registers of m_CarConfig: record byte, page byte, group, register.
struct CarReg {
  size_t u, p;
  uint16_t group, reg;
};
// SaveCarConfigRegs passes the group and register to keyPadCmd(11, ...) together with the page
// value.
constexpr CarReg kCarRegs[10] = {{650, 324, 4096, 1},      {652, 326, 4096, 2},      {654, 328, 4096, 3},
                                 {656, 330, 4096, 4},      {658, 332, 2048, 0xF000}, {640, 314, 512, 0x2000},
                                 {642, 316, 512, 0x4000},  {644, 318, 512, 0x6000},  {646, 320, 512, 0x8000},
                                 {648, 322, 512, 0xA000}};

// Head-spacing rows 1-3 take In and Out from the two group distances.
constexpr int kDerivedRows[3] = {1, 2, 3};

}  // namespace

const SettingsSaveTiming& SettingsSaveTimes() { return g_timing; }

// Truncates after scaling: with factor 0.1 a 250 ms pause becomes 25 ms, and a 5 ms pause becomes
// 0.
void ScaleSettingsSaveTimingForTests(double factor) {
  g_timing = kDesignTiming;
  auto scale = [factor](uint32_t v) { return static_cast<uint32_t>(v * factor); };
  g_timing.stepTablePauseMs = scale(g_timing.stepTablePauseMs);
  g_timing.chanAlignPauseMs = scale(g_timing.chanAlignPauseMs);
  g_timing.voltagePauseMs = scale(g_timing.voltagePauseMs);
}

// ---------------------------------------------------------------------------
// Checks

int IsMulHeadParaChanged() {
  SetupRecordGuard guard;
  // Thirty-two bytes at record 660 against page 384; BackupMulHeadPara refreshes the same range.
  return BlockChanged(660, 384, 32) ? 1 : 0;
}

int IsSpitSwitchChanged() {
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak(), *p = Page();
  // While byte 692 is zero, the spit switch never counts as changed, whatever the other bytes
  // hold.
  if (u[692] == 0) return 0;
  // The word at 694 and bytes 697 and 696 are checked against the backup first, then against page
  // bytes 416, 419 and 418.
  if (U16(u, 694) != U16(b, 694) || u[697] != b[697] || u[696] != b[696]) return 1;
  if (U16(u, 694) != U16(p, 416) || u[697] != p[419] || u[696] != p[418]) return 1;
  return 0;
}

int IsMoisturizingParaChanged() {
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak();
  // Only the backup is compared; the page plays no part here.
  return (u[698] != b[698] || u[702] != b[702] || U16(u, 700) != U16(b, 700)) ? 1 : 0;
}

int IsVertParaChanged() {
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak();
  for (int i = 0; i < 8; ++i)
    if (U16(u, kVert[i]) != PcAlignPara.vertch[i]) return 1;
  for (size_t at : kVert)
    if (U16(u, at) != U16(b, at)) return 1;
  // Byte 230 is compared whole with the page's rev0 and with the backup.
  return (u[230] != PcAlignPara.rev0 || u[230] != b[230]) ? 1 : 0;
}

int IsVertParaTypeChanged() {
  SetupRecordGuard guard;
  // Only the low nibble of rev0 is compared.
  const uint8_t type = UI_CurSetting.rev0 & 0x0F;
  return (type != (PcAlignPara.rev0 & 0x0F) || type != (UI_BakSetting.rev0 & 0x0F)) ? 1 : 0;
}

int IsHeadParaChanged() {
  SetupRecordGuard guard;
  for (const Field& f : kHeadFields)
    if (FieldChanged(f, false)) return 1;
  for (const Field& f : kHeadFields)
    if (FieldChanged(f, true)) return 1;
  // Byte 231 and bytes 290-291 are outside kHeadFields; 290-291 are compared with the page only.
  if (Cur()[231] != Page()[36] || Cur()[231] != Bak()[231]) return 1;
  return Differ(Cur() + 290, Page() + 112, 2) ? 1 : 0;
}

int IsHead1ChanAlignChanged() {
  SetupRecordGuard guard;
  return BlockChanged(234, 56, 32) ? 1 : 0;
}

int IsHead2ChanAlignChanged() {
  SetupRecordGuard guard;
  return BlockChanged(266, 88, 32) ? 1 : 0;
}

int IsVertOffsetChanged() {
  SetupRecordGuard guard;
  return BlockChanged(222, 138, 4) ? 1 : 0;
}

int IsChanAlignChanged() {
  // Short-circuits: once head 1 differs, head 2 and the offset are not checked.
  return (IsHead1ChanAlignChanged() || IsHead2ChanAlignChanged() || IsVertOffsetChanged()) ? 1 : 0;
}

int IsXYZParaChanged() {
  SetupRecordGuard guard;
  return BlockChanged(576, 352, 32) ? 1 : 0;
}

int IsVoltageTypeChanged() {
  // The wave types are atomics outside the record, so these comparisons need no lock; only the
  // page read below takes it.
  const uint8_t cur = gWaveType.load(), bak = gWaveTypeBak.load();
  if (cur != bak) {
    // Old and new types are logged as characters, e.g. "G:A->G".
    LogPrintf("G:%c->%c\n", static_cast<char>(bak), static_cast<char>(cur));
    return 1;
  }
  uint8_t page;
  {
    SetupRecordGuard guard;
    page = PcAlignPara.waveType;
  }
  if (cur != page) {
    LogPrintf("G:%c->%c\n", static_cast<char>(page), static_cast<char>(cur));
    return 1;
  }
  return 0;
}

int IsVoltageParaChanged() {
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak();
  const PcAlignParaRecord& p = PcAlignPara;
  if (U16(u, 126) != p.VoltageSetup || U16(u, 204) != p.voltageBase || U16(u, 116) != p.voltageWave) return 1;
  return (U16(u, 126) != U16(b, 126) || U16(u, 204) != U16(b, 204) || U16(u, 116) != U16(b, 116)) ? 1 : 0;
}

int IsGroupDistanceChanged() {
  {
    SetupRecordGuard guard;
    const UISetupPara &u = UI_CurSetting, &b = UI_BakSetting;
    if (u.hori1ch1 != PcAlignPara.hori1ch1 || u.hori1ch2 != PcAlignPara.hori1ch2) return 1;
    if (u.hori1ch1 != b.hori1ch1 || u.hori1ch2 != b.hori1ch2) return 1;
  }
  // Called after the guard's scope has closed, so the wave-type check runs without the lock.
  return IsVoltageTypeChanged();
}

int IsAdvancedParaChanged() {
  // Each called check takes and releases the lock before this routine takes it.
  if (IsVoltageParaChanged() || IsGroupDistanceChanged()) return 1;
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak(), *p = Page();
  if (BlockChanged(69, 21, 5)) return 1;
  // Only the top two bits of byte 67 count here; the print set-up check compares the whole byte.
  if ((u[67] & 0xC0) != (p[19] & 0xC0) || (u[67] & 0xC0) != (b[67] & 0xC0)) return 1;
  if (U16(u, 204) != U16(p, 28) || U16(u, 116) != U16(p, 30)) return 1;
  if (U16(u, 204) != U16(b, 204) || U16(u, 116) != U16(b, 116)) return 1;
  // Eight bytes from 222 here, while IsVertOffsetChanged compares only the first four.
  return BlockChanged(222, 138, 8) ? 1 : 0;
}

int IsPrintSetupChanged() {
  SetupRecordGuard guard;
  const uint8_t *u = Cur(), *b = Bak(), *p = Page();
  for (const Field& f : kPrintSetup)
    if (FieldChanged(f, false)) return 1;
  if (u[67] != p[19] || u[68] != p[20] || u[73] != p[25] || u[74] != p[26]) return 1;
  for (const Field& f : kPrintSetup)
    if (FieldChanged(f, true)) return 1;
  if (u[67] != b[67] || u[68] != b[68]) return 1;
  // Only the high nibble of byte 230 counts for the print set-up.
  if ((u[230] & 0xF0) != (p[35] & 0xF0) || (u[230] & 0xF0) != (b[230] & 0xF0)) return 1;
  return 0;
}

int IsPrintSpeedChanged() {
  SetupRecordGuard guard;
  return (UI_CurSetting.PrintSpeed != PcAlignPara.PrintSpeed ||
          UI_CurSetting.PrintSpeed != UI_BakSetting.PrintSpeed)
             ? 1
             : 0;
}

// ---------------------------------------------------------------------------
// Applies

int ApplySpitSwitch() {
  // Nothing is copied while the switch byte is zero or the values already match the page and the
  // backup.
  if (!IsSpitSwitchChanged()) return 1;
  SetupRecordGuard guard;
  UI_CurSetting.FlushPoints = PcAlignPara.printingSpitPoints;
  UI_CurSetting.printingSpitSwitch = PcAlignPara.printingSpitSwitch;
  UI_CurSetting.NullFlushSpacing = PcAlignPara.emptySpitSpacing;
  return 1;
}

int ApplyVertPara() {
  SetupRecordGuard guard;
  // The eight page words go back to their scattered record bytes through kVert.
  for (int i = 0; i < 8; ++i) PutLe16(Cur() + kVert[i], PcAlignPara.vertch[i]);
  UI_CurSetting.rev0 = PcAlignPara.rev0;
  return 1;
}

void ApplyHeadPara() {
  SetupRecordGuard guard;
  for (const Field& f : kHeadFields) ApplyBytes(f.u, f.p, f.width);
  UI_CurSetting.rev1 = PcAlignPara.rev1;
}

int ApplyHead1ChanAlign() {
  SetupRecordGuard guard;
  ApplyBytes(234, 56, 32);
  return 1;
}

int ApplyHead2ChanAlign() {
  SetupRecordGuard guard;
  ApplyBytes(266, 88, 32);
  return 1;
}

int ApplyVertOffset() {
  SetupRecordGuard guard;
  ApplyBytes(222, 138, 8);
  return 1;
}

// The nested Apply calls take the guard again while this one holds it.
int ApplyChanAlignPara() {
  SetupRecordGuard guard;
  ApplyHead1ChanAlign();
  ApplyHead2ChanAlign();
  ApplyVertOffset();
  return 1;
}

int ApplyXYZPara() {
  SetupRecordGuard guard;
  // Copies only when the record differs from the page or the backup.
  if (IsXYZParaChanged()) ApplyBytes(576, 352, 32);
  return 1;
}

int ApplyVoltagePara() {
  SetupRecordGuard guard;
  UISetupPara& u = UI_CurSetting;
  const PcAlignParaRecord& p = PcAlignPara;
  u.VoltageSetup = p.VoltageSetup;
  // The wave type goes into the atomic first; chantable byte 7 is then set from it.
  gWaveType = p.waveType;
  u.WaveBase = p.voltageBase;
  u.wave3 = p.voltageWave;
  std::memcpy(u.chantable + 2, p.chantable + 2, 5);
  u.chantable[7] = gWaveType.load();
  // Only the top two bits of chantable byte 0 come from the page; the low six keep the record's
  // value.
  u.chantable[0] = static_cast<uint8_t>((u.chantable[0] & 0x3F) | (p.chantable[0] & 0xC0));
  u.hori1ch1 = p.hori1ch1;
  u.hori1ch2 = p.hori1ch2;
  for (int row : kDerivedRows) {
    const uint32_t k = kHeadSpacingFactor[row];
    // Each derived row scales the group distance by its factor over 600 and keeps the low byte:
    // distance 300 with factor 300 gives 150.
    u.HeadSpacing[row].In = static_cast<uint8_t>(u.hori1ch1 * k / 600);
    u.HeadSpacing[row].Out = static_cast<uint8_t>(u.hori1ch2 * k / 600);
  }
  std::fprintf(stderr, "---------------has changed---------------\n");
  std::memcpy(u.vertoffset, p.vertoffset, 8);
  return 1;
}

int ApplyPrintSetup() {
  SetupRecordGuard guard;
  for (const Field& f : kPrintSetup) ApplyBytes(f.u, f.p, f.width);
  // Record bytes 67-74 take page bytes 19-26 whole, including the top bits of byte 67 that
  // ApplyVoltagePara also sets.
  ApplyBytes(67, 19, 8);
  UI_CurSetting.rev0 = PcAlignPara.rev0;
  return 1;
}

int ApplyAlignPara() {
  SetupRecordGuard guard;
  ApplyHeadPara();
  ApplyVertPara();
  ApplyPrintSetup();
  return 1;
}

// ---------------------------------------------------------------------------
// Backups

void BackupMulHeadPara() {
  SetupRecordGuard guard;
  BackupBytes(660, 32);
}

void BackupSpitSwitch() {
  SetupRecordGuard guard;
  BackupBytes(694, 2);
  BackupBytes(697, 1);
  BackupBytes(696, 1);
}

void BackupMoisturizingPara() {
  SetupRecordGuard guard;
  BackupBytes(698, 1);
  BackupBytes(702, 1);
  BackupBytes(700, 2);
}

void BackupVertPara() {
  SetupRecordGuard guard;
  for (size_t at : kVert) BackupBytes(at, 2);
  BackupBytes(230, 1);
}

void BackupVertValues() {
  SetupRecordGuard guard;
  LogPrintf("UI_BakSetting.vertch1:%d,UI_CurSetting.vertch1:%d\n", UI_BakSetting.vertch1, UI_CurSetting.vertch1);
  // Only the eight step words are backed up. Byte 230 keeps its old backup, so IsVertParaChanged
  // can still report a change there.
  for (size_t at : kVert) BackupBytes(at, 2);
}

void BackupHeadPara() {
  SetupRecordGuard guard;
  for (const Field& f : kHeadFields) BackupBytes(f.u, f.width);
  BackupBytes(290, 2);
  BackupBytes(231, 1);
}

void BackupChanAlignPara() {
  SetupRecordGuard guard;
  BackupBytes(234, 64);
  BackupBytes(222, 4);
}

void BackupXYZPara() {
  SetupRecordGuard guard;
  BackupBytes(576, 32);
}

void BackupAdvancedPara() {
  SetupRecordGuard guard;
  BackupBytes(126, 2);
  gWaveTypeBak = gWaveType.load();
  BackupBytes(4, 2);
  BackupBytes(8, 2);
  for (int row : kDerivedRows) {
    // Row r's In sits at record byte 154 + 6r and its Out two bytes later: row 1 gives 160 and
    // 162.
    BackupBytes(154 + 6 * row, 1);      // In
    BackupBytes(154 + 6 * row + 2, 1);  // Out
  }
  BackupBytes(69, 4);  // chantable bytes 2-5; byte 6 goes with the print set-up
  // Only the top two bits of byte 67 are backed up here.
  Bak()[67] = static_cast<uint8_t>((Bak()[67] & 0x3F) | (Cur()[67] & 0xC0));
  BackupBytes(204, 2);
  BackupBytes(116, 2);
  BackupBytes(222, 8);
}

void BackupPrintSetup() {
  SetupRecordGuard guard;
  for (const Field& f : kPrintSetup) BackupBytes(f.u, f.width);
  BackupBytes(67, 2);
  BackupBytes(73, 2);
  UI_BakSetting.rev0 = PcAlignPara.rev0;
}

void BackupAllPara() {
  // Byte 67 is written by both the advanced and the print set-up backups; the print set-up runs
  // later and copies it whole.
  SetupRecordGuard guard;
  BackupVertPara();
  BackupAdvancedPara();
  BackupPrintSetup();
  BackupHeadPara();
}

// ---------------------------------------------------------------------------
// Saves

int UpdateStepTableByType() {
  // A table that a failed send left pending is sent again even when the
  // entry now matches.
  if (IsVertParaTypeChanged()) {
    SetupRecordGuard guard;
    // The type still in the record picks the entry: five words from word
    // 5 x type of the per-type table.
    const uint8_t type = UI_CurSetting.rev0 & 0x0F;
    LogPrintf("bakTmp:%d\n", type * 10);
    // The nibble can reach 15, but only types 0 to 10 have an entry; for higher types the pending
    // flag alone decides.
    if (type > 10) {
      LogPrintf("UpdateStepTableByType: no table entry for type %d\n", type);
    } else {
      // Type 3, for example, uses MulParas bytes 30-39.
      uint8_t* entry = UI_CurSetting.MulParas + 10 * type;
      const uint16_t vals[5] = {UI_CurSetting.vertch1, UI_CurSetting.vertch2, UI_CurSetting.vertch3,
                                UI_CurSetting.vertch4, UI_CurSetting.vertch5};
      for (int i = 0; i < 5; ++i) {
        // Only differing words are written, and any such write marks the table pending.
        if (GetLe16(entry + 2 * i) == vals[i]) continue;
        PutLe16(entry + 2 * i, vals[i]);
        gStepTablePending = 1;
      }
    }
  }
  // Nothing is sent unless a change is pending.
  if (gStepTablePending.load() != 1) return 1;
  // The table goes in two parts with a pause between. A failure of either part returns 0 without
  // clearing the flag.
  if (!SettingsBoard().updateParaMode(UPDATE_PARA_MULPARAS_1)) return 0;
  Pause(g_timing.stepTablePauseMs);
  if (!SettingsBoard().updateParaMode(UPDATE_PARA_MULPARAS_2)) return 0;
  gStepTablePending = 0;
  return 1;
}

bool HasStepTypeTable() {
  SetupRecordGuard guard;
  return UI_CurSetting.tag1 == 13343 && UI_CurSetting.tag2 == 61763;
}

int SaveVertPara() {
  int ok = 1;
  // A step-table failure does not stop the settings send; it shows only in the return value.
  if (HasStepTypeTable()) ok = UpdateStepTableByType();
  ApplyVertPara();
  // Older boards get the full parameter set, others the settings block.
  const uint8_t sub = Zorn_IsOldBoardVersion() ? UPDATE_PARA_FULL : UPDATE_PARA_SETTINGS;
  if (!SettingsBoard().updateParaMode(sub)) return 0;
  // The backup is refreshed only after the board accepted the send, so after a failed send the
  // block still shows as changed.
  BackupVertPara();
  return ok;
}

int SaveChanAlignPara() {
  if (IsHead1ChanAlignChanged()) {
    ApplyHead1ChanAlign();
    // Each head is applied and sent on its own. A failed head-1 send returns before head 2 is
    // checked.
    if (!SettingsBoard().updateParaMode(UPDATE_PARA_HEAD1_ALIGN)) return 0;
    Pause(g_timing.chanAlignPauseMs);
  }
  if (IsHead2ChanAlignChanged()) {
    ApplyHead2ChanAlign();
    if (!SettingsBoard().updateParaMode(UPDATE_PARA_HEAD2_ALIGN)) return 0;
    Pause(g_timing.chanAlignPauseMs);
  }
  return 1;
}

int SaveXYZPara() {
  ApplyXYZPara();
  // After the apply the record equals the page, so this now reports only a difference from the
  // backup.
  if (!IsXYZParaChanged()) return 1;
  return SettingsBoard().saveOrGetMulHeadPara(UPDATE_PARA_MULHEAD_WRITE, 3) ? 1 : 0;
}

int SaveCarConfigRegs() {
  uint32_t uvMode;
  {
    SetupRecordGuard guard;
    uvMode = g_SettingsBlock.UVMode;
  }
  // With UV mode off, no register is compared or sent.
  if (uvMode == 0) return 1;
  int result = 1;
  for (size_t i = 0; i < sizeof kCarRegs / sizeof kCarRegs[0]; ++i) {
    const CarReg& r = kCarRegs[i];
    uint16_t cur, page;
    {
      // The lock is held only to read the two values and is released before the board call.
      SetupRecordGuard guard;
      cur = U16(Cur(), r.u);
      page = U16(Page(), r.p);
      if (i == 0)
        LogPrintf("UI_CurSetting.m_CarConfig.UVLampLeftStartOffset:%d,%d\n", static_cast<int16_t>(cur),
                  static_cast<int16_t>(page));
    }
    if (cur == page) continue;
    if (i == 0)
      LogPrintf("UI_CurSetting.m_CarConfig.UVLampLeftStartOffset2:%d,%d\n", static_cast<int16_t>(cur),
                static_cast<int16_t>(page));
    // The page value is sent; the record takes it only after the board answers 1.
    if (SettingsBoard().keyPadCmd(11, r.group, r.reg, page) != 1) {
      result = 0;  // not sent: the record keeps the board's value
      continue;
    }
    SetupRecordGuard guard;
    PutLe16(Cur() + r.u, page);
  }
  // 0 when any register failed, though every later register was still tried.
  return result;
}

int SaveVoltagePara() {
  ApplyVoltagePara();
  ApplyVertOffset();
  uint16_t setup, base, wave3, carVersion;
  {
    SetupRecordGuard guard;
    setup = UI_CurSetting.VoltageSetup;
    base = UI_CurSetting.WaveBase;
    wave3 = UI_CurSetting.wave3;
    carVersion = UI_CurSetting.CarVersion;
  }
  // The voltage type is the high byte of the setup word: 0x0312 gives 3.
  gVoltType = static_cast<uint8_t>(setup >> 8);
  // After the apply, the record equals the page, so only a difference from the backup counts.
  if (IsVoltageParaChanged()) {
    // In print mode with car version above 341, base, setup and wave go in one command; otherwise
    // the setup word goes alone.
    if (gBoardPrintMode.load() != 0 && carVersion > 341)
      SettingsBoard().keyPadCmd(236, base, setup, wave3);
    else
      SettingsBoard().keyPadCmd(6, 1, setup, 0);
    Pause(g_timing.voltagePauseMs);
    LogPrintf("Vol.Change:%d\n", base);
  }
  // The settings block is sent whether or not the voltage changed.
  return SettingsBoard().updateParaMode(UPDATE_PARA_SETTINGS) ? 1 : 0;
}

int SendVoltageDataByType(char type) {
  VDATA_ARRAY table{};
  const uint16_t* words = nullptr;
  uint16_t user[50];
  // 'S' shares table A. Any type other than A, S, G or U sends nothing and still returns 1.
  if (type == 'A' || type == 'S') {
    words = kVDataTableA;
  } else if (type == 'G') {
    words = kVDataTableG;
  } else if (type == 'U') {
    SetupRecordGuard guard;
    // The user table is copied under the lock and sent from the copy.
    std::memcpy(user, gUserWave, sizeof user);
    words = user;
  }
  if (!words) return 1;
  table.word0 = words[0];
  table.word1 = words[1];
  // Words 2-49 become the 24 pairs: pair 0 is words 2-3, pair 23 is words 48-49.
  for (int i = 0; i < 24; ++i) {
    table.pair[i][0] = words[2 + 2 * i];
    table.pair[i][1] = words[3 + 2 * i];
  }
  SettingsBoard().sendVDataArray(table, type);
  return 1;
}

// ---------------------------------------------------------------------------
// Steps and flags

uint32_t Zorn_GetStepForMM(uint32_t millimetres) {
  // 7200/254 is 720 dots per 25.4 mm, worked in 64 bits: 10 mm gives 283 dots.
  const uint32_t dots = static_cast<uint32_t>(static_cast<uint64_t>(millimetres) * 7200 / 254);
  const UISetupPara s = SnapshotCurSetting();
  return Zorn_GetStep720(dots, &s);
}

uint32_t CalcStepByMeasure(uint32_t value, uint32_t measured) {
  // The height the step pattern was printed with is the one measured.
  const uint32_t base = gPatternRequest.stepDistance;
  // A zero reference height leaves the value unchanged instead of dividing by it.
  if (base == 0) return value;
  // Value 2000 measured at 1020 against 1016 gives 2007; anything beyond 32 bits is clamped.
  const uint64_t r = static_cast<uint64_t>(value) * measured / base;
  return r > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(r);
}

uint32_t CalcStepFinetune(uint32_t last, double n1) {
  LogPrintf("last_steppara:%d, N1:%d\n", last, static_cast<int>(n1));
  // Each unit of n1 moves the step by 1/135: last 2700 with n1 -3 gives 2640.
  const double r = last * (135.0 + n1) / 135.0;
  // Zero, negative and NaN results all give 0.
  if (!(r > 0.0)) return 0;
  if (r >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(r);
}

void SetSave2Pending(int32_t value) { gSave2Pending = value; }
int32_t GetSave2Pending() { return gSave2Pending.load(); }
void SetStepTablePending(int32_t value) { gStepTablePending = value; }
int32_t GetStepTablePending() { return gStepTablePending.load(); }

int IsStepAndRepeatEnabled() {
  SetupRecordGuard guard;
  // The block stores the inverse flag: zero means step-and-repeat is on.
  return g_SettingsBlock.NoStepAndRepeat == 0 ? 1 : 0;
}

void UL_JobDoneHook() {}

void ResetSettingsChangesForTest() {
  gSave2Pending = 0;
  gStepTablePending = 0;
  // 1016 is the reference height CalcStepByMeasure divides by.
  gPatternRequest.stepDistance = 1016;
}
