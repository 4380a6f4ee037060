// The settings dialog's refresh: every widget that shows a stored setting is
// brought up to date from the engine's records, and each value and
// visibility is pushed on to the page-based dialog's advanced page as well.
//
// The widgets' change slots stay connected while the refresh sets them (a
// value that differs from the shown one runs its slot), so the records are
// read afresh step by step, each time under the settings lock, and the lock
// is never held while a widget is set.
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "app/ip_line_edit.h"
#include "engine/link/frames.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/channel_map.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

char gVoltageTypeList[kVoltageTypeSlots][kVoltageTypeSlotBytes];

namespace {

constexpr const char* kMirrorPage = uipage::kAlignAdvanced;

// The voltage types every board knows, in the order the combo offers them.
constexpr int kFixedVoltageTypeCount = 11;
constexpr const char* kFixedVoltageTypes[kFixedVoltageTypeCount] = {
    "B", "C", "D", "A", "User", "Std", "O", "M", "N", "T", "R"};
// Older boards, and boards that have not sent the new parameter format,
// know only the first two.
constexpr int kOldBoardVoltageTypeCount = 2;
constexpr uint16_t kFirstFullVoltageListFirmware = 339;

void Mirror(const char* key, const QVariant& value) {
  MainDialog::instance()->refreshUi(key, value, kMirrorPage);
}
void MirrorInt(const char* key, int value) { Mirror(key, QVariant(value)); }
void MirrorBool(const char* key, bool value) { Mirror(key, QVariant(value)); }
void MirrorText(const char* key, const QString& value) { Mirror(key, QVariant(value)); }

struct PcAlignPara PageSnapshot() {
  SetupRecordGuard guard;
  return PcAlignPara;
}

uint16_t U16At(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
int16_t S16At(const uint8_t* p) { return static_cast<int16_t>(U16At(p)); }
uint32_t U32At(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// White-ink order codes as the white-ink order field writes them: 0 W,
// 1 N, 2 G, and for the coloured inks the code modulo 10 (sign kept) 0 K,
// 1 C, 2 M, 3 Y. Anything else has no letter.
QChar WhiteInkLetter(int32_t code) {
  switch (code) {
    case 0: return QLatin1Char('W');
    case 1: return QLatin1Char('N');
    case 2: return QLatin1Char('G');
    default: break;
  }
  switch (code % 10) {
    case 0: return QLatin1Char('K');
    case 1: return QLatin1Char('C');
    case 2: return QLatin1Char('M');
    case 3: return QLatin1Char('Y');
    default: return QLatin1Char(' ');
  }
}

// Double-head order nibbles: 1 K, 2 C, 3 M, 4 Y; 0 (empty) and the codes the
// save refuses (5 to 15) show a space.
QChar DoubleHeadLetter(uint8_t nibble) {
  static const char kLetters[5] = {' ', 'K', 'C', 'M', 'Y'};
  return QLatin1Char(nibble < 5 ? kLetters[nibble] : ' ');
}

// Single-head order nibbles: 1 K, 2 C, 3 M, 4 Y, 5 c, 6 m; others a space.
QChar SingleHeadLetter(uint8_t nibble) {
  static const char kLetters[7] = {' ', 'K', 'C', 'M', 'Y', 'c', 'm'};
  return QLatin1Char(nibble < 7 ? kLetters[nibble] : ' ');
}

// Nibble i of a packed order: the low nibble of byte i / 2 first.
uint8_t NibbleAt(const uint8_t* bytes, int i) {
  const uint8_t b = bytes[i / 2];
  return static_cast<uint8_t>((i % 2) == 0 ? (b & 0x0F) : (b >> 4));
}

// A board value for a spin box: an unsigned value beyond int's range stays
// the largest int, so the box clamps it to its maximum rather than turning
// it negative and showing its minimum.
int SpinValue(uint32_t v) { return static_cast<int>(std::min<uint32_t>(v, INT_MAX)); }

}  // namespace

void SetupDlg::RefreshAllData(bool isPrinting) {
  // 1. In UV lamp mode 2 the lamp-position page stands for the base page.
  if (ui->stackedWidget->currentWidget() == ui->stackedWidgetPage1 && gUVMode2Active == 1) {
    ui->stackedWidget->setCurrentWidget(ui->page_5);
  }

  // 2. The values of the settings file.
  {
    QString ip;
    int32_t port = 0;
    int32_t uvMode = 0;
    {
      SetupRecordGuard guard;
      ip = QString::fromLatin1(g_SettingsBlock.IP, static_cast<int>(strnlen(g_SettingsBlock.IP, sizeof g_SettingsBlock.IP)));
      port = static_cast<int32_t>(g_SettingsBlock.Port);
      uvMode = static_cast<int32_t>(g_SettingsBlock.UVMode);
    }
    ui->lineIpEdit->setText(ip);
    ui->linePortEdit->setText(QString::number(port));
    ui->comboBox_UVMode->setCurrentIndex(uvMode);
  }

  // 3. Print clean.
  {
    const UISetupPara cur = SnapshotCurSetting();
    ui->printcleanBox->setCurrentIndex(cur.PrintCleanEnable);
    ui->cleantimeEdit->setText(QString::number(cur.PrintCleanInterval));
    ui->timeBox->setCurrentIndex(cur.PrintCleanUnit);
    MirrorInt(uikey::kPrintcleanOpenCombox, cur.PrintCleanEnable);
    MirrorText(uikey::kPrintcleanTimeLineedit, QString::number(cur.PrintCleanInterval));
    MirrorInt(uikey::kPrintcleanTimeCombox, cur.PrintCleanUnit);
  }

  // 4. Skip white: bit 7 of the page copy of vertoffset byte 1 means "do
  // not skip".
  {
    const int noSkip = (PageSnapshot().vertoffset[1] >> 7) & 1;
    ui->PrintEmptyCBX->setCurrentIndex(noSkip);
    MirrorInt(uikey::kJumpEmptyCombox, noSkip);
  }

  // 5, 6. The white function from the last-saved block, then the group rule.
  RefreshWhiteFuncWidgets();
  emit refreshAllSignal();
  ApplyWhiteGroupRule();

  // 7. Nothing of the machine set-up is edited while a job prints.
  ui->UVCtrlgroupBox->setEnabled(!isPrinting);
  ui->cfggroupBox->setEnabled(!isPrinting);
  ui->advancedgroupBox->setEnabled(!isPrinting);

  // 8. UV lamp timing from the carriage configuration.
  {
    uint8_t car[kCarDefConfigSize];
    {
      SetupRecordGuard guard;
      std::memcpy(car, CarDefConfig, sizeof car);
    }
    ui->UVR2LOpendoubleSpinBox->setValue(S16At(car + 36));
    ui->UVR2LClosedoubleSpinBox->setValue(S16At(car + 38));
    ui->UVL2ROpendoubleSpinBox->setValue(S16At(car + 32));
    ui->UVL2RClosedoubleSpinBox->setValue(S16At(car + 34));
    ui->UVDistancedoubleSpinBox->setValue(S16At(car + 40));
  }

  // 9. Voltage adjustment.
  {
    const int base = PageSnapshot().voltageBase;
    ui->voltagebasedoubleSpinBox->setValue(base);
    MirrorInt(uikey::kVoltageAdjustSpinbox1, base);
  }

  // 10. Voltage type.
  RefreshVoltageTypes();

  // 11. Two-head colour order: twelve nibbles of the page copy of vertoffset
  // bytes 2..7; an empty first position means the order was never set.
  {
    const struct PcAlignPara page = PageSnapshot();
    const uint8_t* order = page.vertoffset + 2;
    QString text;
    for (int i = 0; i < 12; ++i) text += DoubleHeadLetter(NibbleAt(order, i));
    for (int i = 0; i < 6; ++i) LogPrintf("vertoffset2:%x\n", order[i]);
    if (NibbleAt(order, 0) == 0) text = QStringLiteral("KKCCMMYYCCMM");
    ui->inkorderlineEdit_Double->setText(text);
    MirrorText(uikey::kHeadTwoInkorderLineedit, text);
  }

  // 12. Single-head colour order: six nibbles of the page copy of chantable
  // bytes 2..4.
  {
    const struct PcAlignPara page = PageSnapshot();
    const uint8_t* order = page.chantable + 2;
    QString text;
    for (int i = 0; i < 6; ++i) text += SingleHeadLetter(NibbleAt(order, i));
    LogPrintf("ch7:%d 0x%x\n", NibbleAt(order, 0), order[0]);
    if (!Zorn_CheckColorArray(order)) text = QStringLiteral("KCMYcm");
    ui->inkorderlineEdit->setText(text);
    MirrorText(uikey::kInkOrderLineedit, text);
  }

  // 13. Flash while printing, on boards that have it.
  {
    const UISetupPara cur = SnapshotCurSetting();
    if (cur.SpitPresent != 0) {
      const struct PcAlignPara page = PageSnapshot();
      LogPrintf("UI_CurSetting.printingSpitSwitch:%d\n", cur.printingSpitSwitch);
      ui->SwitchFlushCBX->setVisible(true);
      ui->SwitchFlushCBX->setCurrentIndex(page.printingSpitSwitch);
      MirrorInt(uikey::kWsitchFlushCombox, page.printingSpitSwitch);
      ui->FlushPointsspinBox->setVisible(true);
      ui->FlushPointsspinBox->setValue(page.printingSpitPoints);
      MirrorInt(uikey::kFlushPointsSpinbox, page.printingSpitPoints);
      ui->NullFlushSpacingspinBox->setVisible(true);
      ui->NullFlushSpacingspinBox->setValue(page.emptySpitSpacing);
      MirrorInt(uikey::kNullflushSpacingSpinbox, page.emptySpitSpacing);
    }
  }

  // 14.
  ui->MoisturizingCBX->setVisible(true);

  // 15. UV offset: only the low byte of the stored value counts.
  {
    const int offset = (SnapshotWhiteFunc().uvoffset & 0xFF) == 1 ? 1 : 0;
    ui->UVOffsetcomboBox->setCurrentIndex(offset);
    MirrorInt(uikey::kUvLampOffsetCombox, offset);
  }

  // 16. UV lamp positions from the page copy of the carriage configuration.
  {
    const struct PcAlignPara page = PageSnapshot();
    const uint8_t* car = page.m_CarConfig;
    ui->spinBox_LOffset_Start->setValue(S16At(car + 42));
    ui->spinBox_LOffset_End->setValue(S16At(car + 44));
    ui->spinBox_ROffset_Start->setValue(S16At(car + 46));
    ui->spinBox_ROffset_End->setValue(S16At(car + 48));
    ui->spinBox_UVOffset->setValue(U16At(car + 50));
  }

  // 17.
  if (gIsNewParaDataFlag2 != 0) RefreshNewParaData(false);

  // 18. Moisturising value rows follow the switch.
  ShowMoistureValueRows(SnapshotCurSetting().MoistMode == 1);

  // 19. Print-clean value row follows the switch.
  ShowPrintCleanValueRow(SnapshotCurSetting().PrintCleanEnable == 1);

  // 20. The print-clean group, once the board has answered for it.
  if (gPrintCleanSupported.load() == 1) {
    const UISetupPara cur = SnapshotCurSetting();
    ui->groupBox_13->setVisible(true);
    ui->cleantimeEdit->setText(QString::number(cur.PrintCleanInterval));
    ui->timeBox->setCurrentIndex(cur.PrintCleanUnit);
    MirrorBool(uikey::kPrintcleanGroup, true);
    MirrorInt(uikey::kPrintcleanTimeLineedit, cur.PrintCleanInterval);
    MirrorInt(uikey::kPrintcleanTimeCombox, cur.PrintCleanUnit);
  } else {
    ui->groupBox_13->setVisible(false);
    MirrorBool(uikey::kPrintcleanGroup, false);
  }

  // 21. The moisturising group, when the board reports the function. Byte
  // 700 is the draw-ink time in ms, byte 702 the interval in hours.
  if (MoistureAvailable.load() != 0) {
    const UISetupPara cur = SnapshotCurSetting();
    ui->groupBox_12->setVisible(true);
    ui->MoisturizingCBX->setCurrentIndex(cur.MoistMode);
    ui->DrawInklineEdit->setText(QString::number(cur.MoistInterval));
    ui->MoisturizinglineEdit->setText(QString::number(cur.MoistTime));
    MirrorBool(uikey::kMoisturizingGroup, true);
    MirrorInt(uikey::kMoisturizingOpenCombox, cur.MoistMode);
    MirrorText(uikey::kDrawInkTimeLineedit, QString::number(cur.MoistInterval));
    MirrorText(uikey::kMoisturizingTimeLineedit, QString::number(cur.MoistTime));
  } else {
    ui->groupBox_12->setVisible(false);
    MirrorBool(uikey::kMoisturizingGroup, false);
  }

  // 22. External relay (items "开启", "关闭"); a value other than 0 or 1
  // leaves the combo as it is.
  {
    const uint8_t relay = ExternalSettingByte;
    if (relay == 0) {
      ui->comboBox->setCurrentIndex(1);
    } else if (relay == 1) {
      ui->comboBox->setCurrentIndex(0);
    }
  }
}

void SetupDlg::RefreshWhiteFuncWidgets() {
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  QString order;
  for (int i = 0; i < 6; ++i) order += WhiteInkLetter(saved.w_colorarr[i]);
  ui->whiteinkorder->setText(order);

  ui->cutdots->setCurrentIndex(saved.cutdots);
  ui->whiteper->setCurrentIndex(saved.whiteper);
  ui->varnishper->setCurrentIndex(saved.varnishper);
  ui->glueper->setCurrentIndex(saved.glueper);
  ui->WMulPassCBX->setCurrentIndex(saved.wmulpass);
  ui->VMulPassCBX->setCurrentIndex(saved.vmulpass);
  ui->GMulPassCBX->setCurrentIndex(saved.gmulpass);
  ui->channelconf->setCurrentIndex(saved.channel);
  ui->spinBox_EmptyPass->setValue(saved.emptypass);
  ui->yhome->setCurrentIndex(saved.yhome);
  ui->ysame->setCurrentIndex(saved.ysame);
  ui->comboBox_PrintMode->setCurrentIndex(saved.printmode_2);

  MirrorText(uikey::kWhiteInkOrderLineedit, order);
  MirrorInt(uikey::kSplitCombox, saved.cutdots);
  MirrorInt(uikey::kInkWhitePercentCombox, saved.whiteper);
  MirrorInt(uikey::kInkVPercentCombox, saved.varnishper);
  MirrorInt(uikey::kInkGPercentCombox, saved.glueper);
  MirrorInt(uikey::kInkWhiteCountCombox, saved.wmulpass);
  MirrorInt(uikey::kInkVCountCombox, saved.vmulpass);
  MirrorInt(uikey::kInkGCountCombox, saved.gmulpass);
  MirrorInt(uikey::kChannelConfigCombox, saved.channel);
  MirrorInt(uikey::kEmptySpaceSpinbox, saved.emptypass);
  MirrorInt(uikey::kPlatResetCombox, saved.yhome);
  MirrorInt(uikey::kStartPointConsistCombox, saved.ysame);
}

void SetupDlg::RefreshVoltageTypes() {
  // The type letter is the high byte of the page's voltage set-up word; the
  // wanted wave number sits in bits 2..7 of chantable byte 6.
  const struct PcAlignPara page = PageSnapshot();
  const uint8_t letter = static_cast<uint8_t>(page.VoltageSetup >> 8);
  const uint8_t wanted = static_cast<uint8_t>(page.chantable[6] >> 2);
  gVoltageTypeByte = letter;
  LogPrintf("VoltageType:%d\n", letter);

  const UISetupPara cur = SnapshotCurSetting();
  int offered = (gBoardModeByte.load() == 0 || cur.CarVersion < kFirstFullVoltageListFirmware)
                    ? kOldBoardVoltageTypeCount
                    : kFixedVoltageTypeCount;

  // For 'G' the letter in force is the one the board or the page chose.
  char display = static_cast<char>(letter);
  if (letter == 'G') {
    const uint8_t chosen = gVoltageType.load();
    if (chosen >= 32 && chosen <= 122) display = static_cast<char>(chosen);
  }

  std::memset(gVoltageTypeList, 0, sizeof gVoltageTypeList);
  for (int i = 0; i < kFixedVoltageTypeCount; ++i) {
    std::strncpy(gVoltageTypeList[i], kFixedVoltageTypes[i], kVoltageTypeSlotBytes - 1);
  }
  LogPrintf("VoltageType2:%d\n", gVoltageTypeByte.load());
  LogPrintf("UI_CurSetting:%x,%x,%x\n", cur.WaveBase, cur.chantable[7], cur.VoltageSetup);

  // A valid wave table from the board replaces the fixed list, with "U"
  // appended. A table with more printable entries than the list holds
  // lists nothing (the engine logs it), so only "U" is offered then.
  if (gWaveInfoValid.load() == 1) {
    std::memset(gVoltageTypeList, 0, sizeof gVoltageTypeList);
    const int n = std::max(0, std::min(ListWaveInfo(gVoltageTypeList, kVoltageTypeSlots - 1), kVoltageTypeSlots - 1));
    std::strncpy(gVoltageTypeList[n], "U", kVoltageTypeSlotBytes - 1);
    offered = n + 1;
  }

  QStringList texts;
  ui->voltagetypecomboBox->clear();
  for (int i = 0; i < offered; ++i) {
    gVoltageTypeList[i][kVoltageTypeSlotBytes - 1] = '\0';
    texts << QString::fromLatin1(gVoltageTypeList[i]);
  }
  ui->voltagetypecomboBox->insertItems(0, texts);
  Mirror(uikey::kVoltageTypeCombox, QVariant(texts));

  LogPrintf("dispvoltype:%x\n", static_cast<uint8_t>(display));

  for (int i = 0; i < offered; ++i) {
    char id = 0;
    uint8_t number = 0;
    if (ParseIdAndNumber(gVoltageTypeList[i], &id, &number) && id == display && number == wanted) {
      ui->voltagetypecomboBox->setCurrentIndex(i);
      MirrorInt(uikey::kVoltageTypeCombox, i);
      break;
    }
  }
}

void SetupDlg::ShowNewParaWidgets(int isNewPara) {
  const bool newer = isNewPara == 1;
  for (QWidget* w : {static_cast<QWidget*>(ui->label_31), static_cast<QWidget*>(ui->comboBoxNewSpitSwitch),
                     static_cast<QWidget*>(ui->label_36), static_cast<QWidget*>(ui->comboBoxNewPreSpitSwitch)}) {
    w->setVisible(!newer);
  }
  for (QWidget* w : {static_cast<QWidget*>(ui->label_45), static_cast<QWidget*>(ui->label_46),
                     static_cast<QWidget*>(ui->label_47), static_cast<QWidget*>(ui->spinBox_EmptyFreq),
                     static_cast<QWidget*>(ui->spinBox_EmptyBumber), static_cast<QWidget*>(ui->comboBox_SpitType),
                     static_cast<QWidget*>(ui->groupBox_11), static_cast<QWidget*>(ui->label_49),
                     static_cast<QWidget*>(ui->label_50), static_cast<QWidget*>(ui->spinBox_PreEmptyFreq),
                     static_cast<QWidget*>(ui->spinBox_PreEmptyBumber)}) {
    w->setVisible(newer);
  }
  ui->label_42->setText(newer ? tr("打印加速区距离(mm)") : tr("加减速距离细调(mm)"));
  ui->label_41->setText(newer ? tr("小车停止到图边距离(mm)") : tr("默认加减速距离(mm)"));
}

void SetupDlg::RefreshNewParaData(bool) {
  LogPrintf("Refresh NewData\n");
  // The four device records as the board sends them, read by byte offset.
  uint8_t rec[kDevNewParaBlockSize];
  SerializeDevNewParaBlock(g_DevNewPara, rec);

  ui->spinBox_SpitFreq->setValue(U16At(rec + 4));
  ui->spinBox_SpitNum->setValue(U16At(rec + 6));
  ui->spinBox_SpitTime->setValue(U16At(rec + 8));
  ui->spinBox_SpitInterval->setValue(U16At(rec + 10));
  ui->spinBox_EmptyFreq->setValue(U16At(rec + 12));
  ui->spinBox_EmptyBumber->setValue(U16At(rec + 14));
  ui->comboBox_SpitType->setCurrentIndex(static_cast<int>(U16At(rec + 16)) - 1);
  ui->spinBox_PreSpitFreq->setValue(U16At(rec + 24));
  ui->spinBox_PreSpitNum->setValue(U16At(rec + 26));
  ui->spinBox_PreSpitTime->setValue(U16At(rec + 28));
  ui->spinBox_PreSpitInterval->setValue(U16At(rec + 30));
  ui->spinBox_PreEmptyFreq->setValue(U16At(rec + 32));
  ui->spinBox_PreEmptyBumber->setValue(U16At(rec + 34));
  ui->spinBox_FpgaAccelDis->setValue(U16At(rec + 40));
  ui->spinBox_McuAccelDis->setValue(U16At(rec + 42));
  ui->spinBox_TransmissionRatio->setValue(SpinValue(U32At(rec + 48)));
  ui->spinBox_AccelDistance->setValue(U16At(rec + 52));
  ui->spinBox_PapperSpeed->setValue(U16At(rec + 54));
}
