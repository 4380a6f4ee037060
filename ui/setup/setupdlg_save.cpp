// The machine settings of the advanced page and their save: the colour
// orders, the voltage choice, the flash values, the white-function group
// and the vendor page's machine-length save.
//
// Edits land in the page record (PcAlignPara), some also in UI_CurSetting,
// and reach the board only with the save button; white-function edits go
// into the live block and its file at once. Every board exchange runs on a
// worker through RunBoardAction: the widgets are read before it starts and
// the messages come after it ends. A group counts as saved (its backup in
// UI_BakSetting is taken) only once its send succeeded, so a refused or
// unanswered send is reported and goes out again with the next save.
#include <QByteArray>
#include <QDebug>
#include <QString>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/keypad.h"
#include "engine/pipeline/channel_map.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/setup/color_order_check.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

namespace {

// Sub-modes and items of the board exchanges made here.
constexpr uint8_t kSubModeHeadPara = 3;
constexpr uint8_t kSubModeMachineLength1 = 8;
constexpr uint8_t kSubModeMachineLength2 = 9;
constexpr uint8_t kSubModeSpitSwitchSave = 40;
constexpr uint8_t kMulHeadWrite = 20;
constexpr uint8_t kMulHeadItem = 30;
// Keypad commands of the head voltage: the newer one carries base, set-up
// word and wave; boards before firmware 342 (or without a mode byte) take
// the older one with the set-up word only.
constexpr uint8_t kKeyVoltageNew = 236;
constexpr uint8_t kKeyVoltageOld = 6;
constexpr uint16_t kFirstVoltageKeyFirmware = 342;

// Colour codes of the double-head order (K, C, M, Y); 0 for any other
// character.
uint8_t DoubleHeadCode(QChar c) {
  switch (c.unicode()) {
    case 'K': return 1;
    case 'C': return 2;
    case 'M': return 3;
    case 'Y': return 4;
    default: return 0;
  }
}

// Colour codes of the six-colour order (K, C, M, Y, light c, light m).
uint8_t SixColourCode(QChar c) {
  switch (c.unicode()) {
    case 'K': return 1;
    case 'C': return 2;
    case 'M': return 3;
    case 'Y': return 4;
    case 'c': return 5;
    case 'm': return 6;
    default: return 0;
  }
}

// Codes of the white-ink order; any other character stands for W (0).
int32_t WhiteInkCode(QChar c) {
  switch (c.unicode()) {
    case 'N': return 1;
    case 'G': return 2;
    case 'K': return 10;
    case 'C': return 11;
    case 'M': return 12;
    case 'Y': return 13;
    default: return 0;
  }
}

// Packs one colour code per character, the first of each pair in the low
// nibble. False at the first character without a code.
template <size_t N>
bool PackOrder(const QString& text, uint8_t (*code)(QChar), uint8_t (&bytes)[N]) {
  std::memset(bytes, 0, N);
  for (int i = 0; i < static_cast<int>(2 * N); ++i) {
    const uint8_t c = code(text[i]);
    if (c == 0) return false;
    bytes[i / 2] = static_cast<uint8_t>(bytes[i / 2] | c << (4 * (i % 2)));
  }
  return true;
}

// The white-ink order into w_colorarr, one code per position, with its log
// lines.
void StoreWhiteInkOrder(const QString& text) {
  SetupRecordGuard guard;
  std::memset(g_WhiteFuncTemp.w_colorarr, 0, sizeof g_WhiteFuncTemp.w_colorarr);
  for (int i = 0; i < 6; ++i) {
    g_WhiteFuncTemp.w_colorarr[i] = i < text.size() ? WhiteInkCode(text[i]) : 0;
    LogPrintf("g_WhiteFuncTemp.w_colorarr[i] = %d\n", g_WhiteFuncTemp.w_colorarr[i]);
  }
}

void StoreWhiteKey(int32_t WhiteFuncSettings::*key, int value) {
  SetupRecordGuard guard;
  g_WhiteFuncTemp.*key = value;
}

// Saves the white-function file; a file that could not be written is
// reported (the engine writes it whole with the next save).
void SaveWhiteFuncOrTell() {
  if (SaveWhiteFuncConfig() != 1) SetupDlg::ShowSaveResult(false);
}

// No-skip-white flag: bit 7 of the page copy of vertoffset byte 1.
void StoreNoSkipWhite(bool noSkip) {
  SetupRecordGuard guard;
  uint8_t& b = PcAlignPara.vertoffset[1];
  b = static_cast<uint8_t>(noSkip ? (b | 0x80) : (b & 0x7F));
}

// Every white-function widget into the live block and the skip-white flag
// into the page record, then the file: 1 written, 0 not.
int StoreAndSaveWhiteFunc(const Ui::SetupDlg* ui) {
  StoreWhiteInkOrder(ui->whiteinkorder->text());
  {
    SetupRecordGuard guard;
    WhiteFuncSettings& w = g_WhiteFuncTemp;
    w.whiteper = ui->whiteper->currentIndex();
    w.cutdots = ui->cutdots->currentIndex();
    w.channel = ui->channelconf->currentIndex();
    w.wmulpass = ui->WMulPassCBX->currentIndex();
    w.varnishper = ui->varnishper->currentIndex();
    w.glueper = ui->glueper->currentIndex();
    w.ysame = ui->ysame->currentIndex();
    w.yhome = ui->yhome->currentIndex();
    w.uvoffset = ui->UVOffsetcomboBox->currentIndex();
    w.emptypass = ui->spinBox_EmptyPass->value();
    w.vmulpass = ui->VMulPassCBX->currentIndex();
    w.gmulpass = ui->GMulPassCBX->currentIndex();
  }
  StoreNoSkipWhite(ui->PrintEmptyCBX->currentIndex() == 1);
  return SaveWhiteFuncConfig();
}

// The voltage group to the board (worker thread): the page values into
// UI_CurSetting, the wave table of a changed type, the keypad command of a
// changed voltage and the head parameters. 1 only when the keypad command
// (if one was due) went out and the head-parameter job succeeded.
int SendVoltageChange() {
  ApplyVoltagePara();
  uint16_t setup, base, wave, firmware;
  {
    SetupRecordGuard guard;
    setup = UI_CurSetting.VoltageSetup;
    base = UI_CurSetting.WaveBase;
    wave = UI_CurSetting.wave3;
    firmware = UI_CurSetting.CarVersion;
  }
  gVoltageTypeByte = static_cast<uint8_t>(setup >> 8);
  if (gVoltageTypeByte.load() == 'G' && IsVoltageTypeChanged()) {
    // A user table the board never sent cannot be sent back.
    if (!(gVoltageType.load() == 'U' && gUserWaveValid.load() == 0))
      SendVoltageDataByType(static_cast<char>(gVoltageType.load()));
  }
  bool keypadSent = true;
  if (IsVoltageParaChanged()) {
    const int opened = (gBoardModeByte.load() != 0 && firmware >= kFirstVoltageKeyFirmware)
                           ? DoPCKeyPadCmd(kKeyVoltageNew, base, setup, wave)
                           : DoPCKeyPadCmd(kKeyVoltageOld, 1, setup, 0);
    keypadSent = opened == 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(SettingsSaveTimes().voltagePauseMs));
    LogPrintf("Vol.Change\n");
  }
  const bool headSaved = SaveHeadPara(kSubModeHeadPara) == 1;
  return keypadSent && headSaved ? 1 : 0;
}

// The send step of the advanced save (worker thread): each group whose
// check reports a change is sent and, once sent, backed up. 1 when every
// due send succeeded (also when nothing was due).
int SendAdvancedGroups() {
  int ok = 1;
  if (IsAdvancedParaChanged()) {
    if (SendVoltageChange() == 1)
      BackupAdvancedPara();
    else
      ok = 0;
  }
  if (IsSpitSwitchChanged()) {
    if (UL_UpdateParaMode(kSubModeSpitSwitchSave) == 1)
      BackupSpitSwitch();
    else
      ok = 0;
  }
  if (IsMulHeadParaChanged()) {
    {
      SetupRecordGuard guard;
      static_assert(sizeof UI_CurSetting.MulHeadBlock == sizeof PcAlignPara.mulHeadPara, "one 32-byte block");
      std::memcpy(UI_CurSetting.MulHeadBlock, PcAlignPara.mulHeadPara, sizeof UI_CurSetting.MulHeadBlock);
    }
    if (SaveOrGetMulHeadPara(kMulHeadWrite, kMulHeadItem) == 1)
      BackupMulHeadPara();
    else
      ok = 0;
  }
  return ok;
}

}  // namespace

void SetupDlg::ShowSaveResult(bool ok) { ShowMessageBox(ok ? tr("保存成功") : tr("保存失败"), QString()); }

void SetupDlg::on_saveadvancedpushButton_clicked() {
  const bool newBoard = !Zorn_IsOldBoardVersion();

  // Double-head colour order: twelve letters, two per byte.
  const QString doubleOrder = ui->inkorderlineEdit_Double->text();
  if (doubleOrder.size() != 12) {
    ShowMessageBox(tr("颜色总数错误"), QString());
    return;
  }
  if (newBoard) {
    uint8_t bytes[6];
    if (!PackOrder(doubleOrder, DoubleHeadCode, bytes)) {
      qDebug() << "颜色不存在";
      ShowMessageBox(tr("颜色不存在"), QString());
      return;
    }
    const bool accepted = Zorn_CheckColorArrayDX51(bytes);
    if (!accepted) {
      qDebug() << "Zorn_CheckColorArrayDX51" << accepted;
      ShowMessageBox(tr("颜色排列错误"), QString());
      return;
    }
    {
      SetupRecordGuard guard;
      std::memcpy(PcAlignPara.vertoffset + 2, bytes, sizeof bytes);
    }
    for (uint8_t b : bytes) LogPrintf("vertoffset:%x\n", b);
  }

  // Six-colour order: six letters, each colour once.
  const QString sixOrder = ui->inkorderlineEdit->text();
  if (sixOrder.size() != 6) {
    ShowMessageBox(tr("颜色总数错误"), QString());
    return;
  }
  if (newBoard) {
    uint8_t bytes[3];
    if (!PackOrder(sixOrder, SixColourCode, bytes)) {
      ShowMessageBox(tr("颜色不存在"), QString());
      return;
    }
    // The check logs four bytes: the order and a zero byte behind it.
    const uint8_t checked[4] = {bytes[0], bytes[1], bytes[2], 0};
    if (!Zorn_CheckColorArray6(checked)) {
      ShowMessageBox(tr("颜色排列错误"), QString());
      return;
    }
    SetupRecordGuard guard;
    std::memcpy(PcAlignPara.chantable + 2, bytes, sizeof bytes);
  }

  // Voltage type: the chosen entry of the list behind the combo box (its
  // items are the texts of gVoltageTypeList, in order).
  const int typeIndex = ui->voltagetypecomboBox->currentIndex();
  char letter = 0;
  uint8_t number = 0;
  if (typeIndex >= 0 &&
      ParseIdAndNumber(ui->voltagetypecomboBox->itemText(typeIndex).toLatin1().constData(), &letter, &number)) {
    uint8_t typeByte;
    if (letter == 'E') {
      gVoltageType = gBoardVoltageType.load();
      typeByte = 'E';
    } else {
      gVoltageType = static_cast<uint8_t>(letter == 'G' ? 0 : letter);
      typeByte = 'G';
    }
    gVoltageTypeByte = typeByte;
    SetupRecordGuard guard;
    // The whole high byte is the type byte: keeping its upper bits would
    // turn 'G' into another letter on a board that reported, say, 'S'.
    PcAlignPara.VoltageSetup = static_cast<uint16_t>((PcAlignPara.VoltageSetup & 0x00FF) | typeByte << 8);
    PcAlignPara.waveType = gVoltageType.load();
    PcAlignPara.chantable[7] = gVoltageType.load();
    PcAlignPara.chantable[6] = static_cast<uint8_t>((PcAlignPara.chantable[6] & 0x03) | (number & 0x3F) << 2);
  }

  {
    SetupRecordGuard guard;
    PcAlignPara.voltageBase = static_cast<uint16_t>(static_cast<int>(ui->voltagebasedoubleSpinBox->value()));
  }

  const bool whiteSaved = StoreAndSaveWhiteFunc(ui) == 1;
  const bool sent = RunBoardAction("advanced settings save", [] { return SendAdvancedGroups(); }) == 1;
  ShowSaveResult(whiteSaved && sent);
  emit refreshAllSignal();
}

// The save itself uses StoreAndSaveWhiteFunc, which reports once for the
// whole save; a caller of its own hears of a file that was not written.
void SetupDlg::ParseWhiteColorArray() {
  if (StoreAndSaveWhiteFunc(ui) != 1) ShowSaveResult(false);
}

// GUI thread: the exchanges run on a worker through RunBoardAction (a call
// while another board action runs is refused and counts as not saved).
bool SetupDlg::ApplyVoltageChange() {
  return RunBoardAction("voltage change", [] { return SendVoltageChange(); }) == 1;
}

void SetupDlg::on_voltagebasedoubleSpinBox_valueChanged(double value) {
  // v / 512 with three decimals, each digit truncated (long division).
  const uint16_t v = static_cast<uint16_t>(static_cast<int>(value));
  int digits[3];
  int rest = v % 512;
  for (int& d : digits) {
    rest *= 10;
    d = rest / 512;
    rest %= 512;
  }
  ui->voltagebaselabel->setText(QString::asprintf("S:%d.%d%d%d", v / 512, digits[0], digits[1], digits[2]));
}

void SetupDlg::on_PrintEmptyCBX_currentIndexChanged(int index) { StoreNoSkipWhite(index == 1); }

void SetupDlg::on_SwitchFlushCBX_currentIndexChanged(int index) {
  const uint8_t on = index != 0 ? 1 : 0;
  {
    SetupRecordGuard guard;
    UI_CurSetting.printingSpitSwitch = on;
    PcAlignPara.printingSpitSwitch = on;
  }
  LogPrintf("SwitchFlushCBX index:%d printingSpitSwitch:%d\n", index, on);
}

void SetupDlg::on_FlushPointsspinBox_valueChanged(int value) {
  SetupRecordGuard guard;
  UI_CurSetting.FlushPoints = static_cast<uint16_t>(value);
  PcAlignPara.printingSpitPoints = static_cast<uint16_t>(value);
}

void SetupDlg::on_NullFlushSpacingspinBox_valueChanged(int value) {
  SetupRecordGuard guard;
  UI_CurSetting.NullFlushSpacing = static_cast<uint8_t>(value & 0xFF);
  PcAlignPara.emptySpitSpacing = static_cast<uint8_t>(value & 0xFF);
}

void SetupDlg::on_whiteinkorder_editingFinished() {
  StoreWhiteInkOrder(ui->whiteinkorder->text());
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_whiteper_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::whiteper, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_cutdots_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::cutdots, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_channelconf_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::channel, index);
  SaveWhiteFuncOrTell();
  ApplyWhiteGroupRule();
}

void SetupDlg::on_WMulPassCBX_currentIndexChanged(int index) {
  ApplyWhiteGroupRule();
  StoreWhiteKey(&WhiteFuncSettings::wmulpass, index);
  SaveWhiteFuncOrTell();
  emit refreshAllSignal();
}

void SetupDlg::on_varnishper_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::varnishper, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_glueper_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::glueper, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_ysame_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::ysame, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_yhome_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::yhome, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_savemax_clicked() {
  const int saved = RunBoardAction("machine length save", [] {
    if (UL_UpdateParaMode(kSubModeMachineLength1) != 1) return 0;
    return UL_UpdateParaMode(kSubModeMachineLength2) == 1 ? 1 : 0;
  });
  ShowSaveResult(saved == 1);
}

void SetupDlg::on_comboBox_PrintMode_currentIndexChanged(int index) {
  StoreWhiteKey(&WhiteFuncSettings::printmode_2, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_VMulPassCBX_currentIndexChanged(int index) {
  emit refreshAllSignal();
  ApplyWhiteGroupRule();
  StoreWhiteKey(&WhiteFuncSettings::vmulpass, index);
  SaveWhiteFuncOrTell();
}

void SetupDlg::on_GMulPassCBX_currentIndexChanged(int index) {
  emit refreshAllSignal();
  ApplyWhiteGroupRule();
  StoreWhiteKey(&WhiteFuncSettings::gmulpass, index);
  SaveWhiteFuncOrTell();
}
