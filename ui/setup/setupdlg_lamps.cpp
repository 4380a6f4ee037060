// The UV lamp settings: the delay and distance saves of the base page
// (UV mode 1), the carriage moves, lamp position saves, blinks, offsets and
// delay distance of the UV lamp page (UV mode 2), the two carriage
// configuration reads, the UV mode of the vendor page and the two lamp
// settings of the advanced page.
//
// Every lamp value goes to the board as one keypad command (command 11)
// on a link of its own; the reads are UPDATE_PARA jobs. All of them run on
// a worker through RunBoardAction, with the widgets read before and the
// messages shown after. A lamp value is stored on the PC only once its
// command went out, so the stored values never claim what the board was
// not told; a save whose command could not go out says "保存失败".
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonValue>
#include <QSpinBox>
#include <QString>
#include <cstdint>
#include <cstring>

#include "app/app_settings.h"
#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/keypad.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

namespace {

// Keypad command 11 writes a carriage register: group, register, value.
constexpr uint8_t kKeyCarReg = 11;
constexpr uint16_t kGroupLampDelay = 0x200;     // base page delays and distance
constexpr uint16_t kGroupLampPosition = 0x800;  // positions, blinks, reset, delay distance
constexpr uint16_t kGroupLampOffset = 0x1000;   // the four position offsets

// Carriage configuration read-back (the board's 52 bytes into CarDefConfig
// and m_CarConfig).
constexpr uint8_t kSubModeCarConfig = 14;

// Byte offsets inside the 52-byte carriage configuration.
constexpr size_t kCarLeftStartOffset = 42;
constexpr size_t kCarLeftEndOffset = 44;
constexpr size_t kCarRightStartOffset = 46;
constexpr size_t kCarRightEndOffset = 48;
constexpr size_t kCarDelayDistance = 50;

// Runs one keypad command on a worker; true when its link opened and the
// frame went out.
bool SendKey(const char* what, uint8_t command, uint16_t group, uint16_t code, uint16_t value) {
  return RunBoardAction(what, [=] { return DoPCKeyPadCmd(command, group, code, value); }) == 1;
}

// The question before a command that must not meet a print job of another
// program on this PC (printcfg.cfg's busy marker).
bool NoJobRunning() { return ConfirmPrintCfgIdle(SetupDlg::tr("请确认机器没有进行列印作业")); }

// A parameter-file import runs the lamp slots itself: it counts the failure
// and reports once at its end.
void TellSaveFailed() {
  if (gLampSendFailures != nullptr) {
    ++*gLampSendFailures;
    return;
  }
  ShowMessageBox(SetupDlg::tr("保存失败"), QString());
}

// A delay or distance of the base page: guarded, sent, and stored in
// CarDefConfig only once sent. The spin box's value is truncated toward
// zero and its low 16 bits are what the board and the record get.
void SaveLampDelay(const char* what, const QDoubleSpinBox* box, uint16_t code, size_t carDefOffset) {
  if (!NoJobRunning()) return;
  const uint16_t value = static_cast<uint16_t>(static_cast<int32_t>(box->value()));
  if (!SendKey(what, kKeyCarReg, kGroupLampDelay, code, value)) {
    TellSaveFailed();
    return;
  }
  SetupRecordGuard guard;
  PutLe16(CarDefConfig + carDefOffset, value);
}

// An offset or the delay distance of the UV lamp page (no guard): sent as
// its 16-bit two's complement, then stored in m_CarConfig and in the page
// copy.
void SaveLampOffset(const char* what, const QSpinBox* box, uint16_t group, uint16_t code, size_t carOffset) {
  const uint16_t value = static_cast<uint16_t>(box->value());
  if (!SendKey(what, kKeyCarReg, group, code, value)) {
    TellSaveFailed();
    return;
  }
  SetupRecordGuard guard;
  PutLe16(UI_CurSetting.m_CarConfig + carOffset, value);
  PutLe16(PcAlignPara.m_CarConfig + carOffset, value);
}

// A lamp position save of the UV lamp page: guarded, no value; the board
// takes the carriage's present position. Nothing is stored on the PC.
void SaveLampPosition(const char* what, uint16_t code) {
  if (!NoJobRunning()) return;
  if (!SendKey(what, kKeyCarReg, kGroupLampPosition, code, 0)) TellSaveFailed();
}

// A lamp blink: guarded; like the main window's moves it says nothing when
// the link fails.
void BlinkLamp(const char* what, uint16_t code) {
  if (!NoJobRunning()) return;
  SendKey(what, kKeyCarReg, kGroupLampPosition, code, 0);
}

// The carriage configuration from the board; on success its copy into the
// page record. True when the board answered.
bool ReadCarConfig() {
  const bool ok = RunBoardAction("carriage configuration read", [] {
                    return UL_UpdateParaMode(kSubModeCarConfig);
                  }) == 1;
  if (ok) {
    SetupRecordGuard guard;
    std::memcpy(PcAlignPara.m_CarConfig, UI_CurSetting.m_CarConfig, sizeof PcAlignPara.m_CarConfig);
  }
  return ok;
}

// The live white-function key, then the file; a file that could not be
// written is reported as the other white-function settings are.
void SaveWhiteKey(int32_t WhiteFuncSettings::*key, int value) {
  {
    SetupRecordGuard guard;
    g_WhiteFuncTemp.*key = value;
  }
  if (SaveWhiteFuncConfig() != 1) TellSaveFailed();
}

}  // namespace

// Base page (UV mode 1): the lamps' open and close delays per direction and
// the distance between the lamps.

void SetupDlg::on_UVR2LOpenpushButton_clicked() {
  SaveLampDelay("lamp delay save", ui->UVR2LOpendoubleSpinBox, 0x2000, kCarDefUvR2LOpenDelay);
}

void SetupDlg::on_UVR2LClosepushButton_clicked() {
  SaveLampDelay("lamp delay save", ui->UVR2LClosedoubleSpinBox, 0x4000, kCarDefUvR2LCloseDelay);
}

void SetupDlg::on_UVL2ROpenpushButton_clicked() {
  SaveLampDelay("lamp delay save", ui->UVL2ROpendoubleSpinBox, 0x6000, kCarDefUvL2ROpenDelay);
}

void SetupDlg::on_UVL2RClosepushButton_clicked() {
  SaveLampDelay("lamp delay save", ui->UVL2RClosedoubleSpinBox, 0x8000, kCarDefUvL2RCloseDelay);
}

void SetupDlg::on_UVDistancepushButton_clicked() {
  SaveLampDelay("lamp distance save", ui->UVDistancedoubleSpinBox, 0xA000, kCarDefUvLampDistance);
}

void SetupDlg::on_UVReadDispushButton_clicked() {
  if (!ReadCarConfig()) {
    ShowMessageBox(tr("读取失败"), QString());
    return;
  }
  RefreshAllData(g_isPrinting.load() != 0);
  ShowMessageBox(tr("读取成功"), QString());
}

// UV lamp page (UV mode 2). pushButton (left lamp start) and pushButton_17
// (carriage home) sit on this page too; their slots are the feed settings'.

void SetupDlg::on_pushButton_4_clicked() { SaveLampPosition("lamp position save", 0x6000); }

void SetupDlg::on_pushButton_5_clicked() { SaveLampPosition("lamp position save", 0x4000); }

void SetupDlg::on_pushButton_6_clicked() { SaveLampPosition("lamp position save", 0x8000); }

void SetupDlg::on_pushButton_7_clicked() { BlinkLamp("left lamp blink", 0xA000); }

void SetupDlg::on_pushButton_8_clicked() { BlinkLamp("right lamp blink", 0xC000); }

void SetupDlg::on_pushButton_Reset_clicked() {
  // The boxes go to 0 first and stay there whatever follows; the stored
  // values are the board's to reset.
  ui->spinBox_LOffset_Start->setValue(0);
  ui->spinBox_LOffset_End->setValue(0);
  ui->spinBox_ROffset_Start->setValue(0);
  ui->spinBox_ROffset_End->setValue(0);
  ui->spinBox_UVOffset->setValue(0);
  if (!NoJobRunning()) return;
  SendKey("lamp reset", kKeyCarReg, kGroupLampPosition, 0xE000, 0);
}

void SetupDlg::on_pushButton_9_clicked() {
  if (ReadCarConfig()) RefreshAllData(g_isPrinting.load() != 0);
  // Read or not, the boxes show the page copy.
  uint8_t car[sizeof PcAlignPara.m_CarConfig];
  {
    SetupRecordGuard guard;
    std::memcpy(car, PcAlignPara.m_CarConfig, sizeof car);
  }
  ui->spinBox_LOffset_Start->setValue(static_cast<int16_t>(GetLe16(car + kCarLeftStartOffset)));
  ui->spinBox_LOffset_End->setValue(static_cast<int16_t>(GetLe16(car + kCarLeftEndOffset)));
  ui->spinBox_ROffset_Start->setValue(static_cast<int16_t>(GetLe16(car + kCarRightStartOffset)));
  ui->spinBox_ROffset_End->setValue(static_cast<int16_t>(GetLe16(car + kCarRightEndOffset)));
  ui->spinBox_UVOffset->setValue(GetLe16(car + kCarDelayDistance));
}

void SetupDlg::on_pushButton_15_clicked() {
  const int mm = ui->spinBoxmove->value();
  RunBoardAction("carriage left", [mm] { return DoPCKeyPadCarMove(0, mm); });
}

void SetupDlg::on_pushButton_16_clicked() {
  const int mm = ui->spinBoxmove->value();
  RunBoardAction("carriage right", [mm] { return DoPCKeyPadCarMove(1, mm); });
}

void SetupDlg::on_pushButton_UVOffset_clicked() {
  SaveLampOffset("lamp delay distance save", ui->spinBox_UVOffset, kGroupLampPosition, 0xF000, kCarDelayDistance);
}

void SetupDlg::on_pushButton_LOffset_Start_clicked() {
  SaveLampOffset("lamp offset save", ui->spinBox_LOffset_Start, kGroupLampOffset, 1, kCarLeftStartOffset);
}

void SetupDlg::on_pushButton_LOffset_End_clicked() {
  SaveLampOffset("lamp offset save", ui->spinBox_LOffset_End, kGroupLampOffset, 2, kCarLeftEndOffset);
}

void SetupDlg::on_pushButton_ROffset_Start_clicked() {
  SaveLampOffset("lamp offset save", ui->spinBox_ROffset_Start, kGroupLampOffset, 3, kCarRightStartOffset);
}

void SetupDlg::on_pushButton_ROffset_End_clicked() {
  SaveLampOffset("lamp offset save", ui->spinBox_ROffset_End, kGroupLampOffset, 4, kCarRightEndOffset);
}

// Vendor page: the UV mode, kept as "UVMode" of object "config" in
// ./LumoraSetting.json. It also runs while the dialog is built or refreshed
// and the index changes, so a file that cannot be updated is only logged;
// the mode in memory follows the combo in any case. A stored mode the
// combo does not offer leaves it without an item (index -1); that is no
// choice, so neither the file nor the mode changes.
void SetupDlg::on_comboBox_UVMode_currentIndexChanged(int index) {
  if (index < 0) {
    LogPrintf("UVMode: no mode chosen; LumoraSetting.json left as it was\n");
    return;
  }
  if (!WriteAppSettings({{QStringLiteral("config"), QStringLiteral("UVMode"), QJsonValue(index)}})) {
    LogPrintf("UVMode %d: LumoraSetting.json left as it was\n", index);
  }
  {
    SetupRecordGuard guard;
    gUVMode = static_cast<uint32_t>(index);
  }
  gUVMode2Active = index == 1 ? 1 : 0;
}

// Advanced page: the UV offset switch and the number of empty passes, both
// white-function settings.

void SetupDlg::on_UVOffsetcomboBox_currentIndexChanged(int index) {
  SaveWhiteKey(&WhiteFuncSettings::uvoffset, index);
}

void SetupDlg::on_spinBox_EmptyPass_valueChanged(int value) {
  SaveWhiteKey(&WhiteFuncSettings::emptypass, value);
}
