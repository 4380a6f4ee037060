// Moisturising and print clean on the advanced page, and the external
// relay of the vendor page.
//
// The two switches change the stored values at once and send nothing; each
// save button writes its group to the board, reads it back and compares.
// Moisturising travels as UPDATE_PARA sub-mode 41, print clean as item 122
// on the second channel. Both exchanges of a save run on a worker through
// RunBoardAction. A save whose write or read-back got no answer says
// "保存失败" and puts the stored values back as they were before it, since
// nothing the board said confirms them.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/second_channel.h"
#include "engine/settings/setup_record.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

namespace {

constexpr uint8_t kSubModeMoisture = 41;
constexpr uint8_t kSubModeExternalRelay = 42;
constexpr uint32_t kMoistureWrite = 1;
constexpr uint32_t kMoistureRead = 2;
constexpr int kItemPrintClean = 122;
constexpr int kPrintCleanWrite = 1;
constexpr int kPrintCleanRead = 2;

void MirrorCareFlag(const char* key, bool value) {
  MainDialog::instance()->refreshUi(key, QVariant(value), uipage::kAlignAdvanced);
}

// A line edit's decimal number; anything else counts as 0.
int NumberIn(const QLineEdit* edit) { return edit->text().toInt(); }

struct MoistureValues {
  uint8_t mode;
  uint16_t drawInkMs;      // record byte 700
  uint8_t intervalHours;  // record byte 702
};

MoistureValues StoredMoisture() {
  SetupRecordGuard guard;
  return {UI_CurSetting.MoistMode, UI_CurSetting.MoistInterval, UI_CurSetting.MoistTime};
}

void StoreMoisture(const MoistureValues& v) {
  SetupRecordGuard guard;
  UI_CurSetting.MoistMode = v.mode;
  UI_CurSetting.MoistInterval = v.drawInkMs;
  UI_CurSetting.MoistTime = v.intervalHours;
}

struct PrintCleanValues {
  uint8_t enable;
  uint8_t unit;  // 0 seconds, 1 minutes, 2 hours
  uint16_t interval;
};

PrintCleanValues StoredPrintClean() {
  SetupRecordGuard guard;
  return {UI_CurSetting.PrintCleanEnable, UI_CurSetting.PrintCleanUnit, UI_CurSetting.PrintCleanInterval};
}

void StorePrintClean(const PrintCleanValues& v) {
  SetupRecordGuard guard;
  UI_CurSetting.PrintCleanEnable = v.enable;
  UI_CurSetting.PrintCleanUnit = v.unit;
  UI_CurSetting.PrintCleanInterval = v.interval;
}

// One print-clean request on the second channel (worker thread).
int PrintCleanRequest(int mode) {
  gPrintCleanRW = mode;
  return API_NetParaRW(kItemPrintClean, kApiItemKindDev, nullptr, static_cast<uint8_t>(mode), 0);
}

}  // namespace

// The page-based dialog's moisturising and print-clean events.
void SetupDlg::MoisturizingChanged(int index) { on_MoisturizingCBX_currentIndexChanged(index); }
void SetupDlg::SaveMoisturizing() { on_pushButton_10_clicked(); }
void SetupDlg::PrintCleanChanged(int index) { on_printcleanBox_currentIndexChanged(index); }
void SetupDlg::SavePrintClean() { on_savaprintcleanBtn_clicked(); }

void SetupDlg::ShowMoistureValueRows(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(ui->label_24), static_cast<QWidget*>(ui->label_25),
                     static_cast<QWidget*>(ui->label_26), static_cast<QWidget*>(ui->label_27),
                     static_cast<QWidget*>(ui->DrawInklineEdit), static_cast<QWidget*>(ui->MoisturizinglineEdit)}) {
    w->setVisible(on);
  }
  for (const char* key : {uikey::kDrawInkTimeLineedit, uikey::kMoisturizingTimeLineedit, uikey::kMoisturizingLabel8Label,
                          uikey::kMoisturizingLabel10Label, uikey::kMoisturizingLabel16Label, uikey::kMoisturizingLabel19Label}) {
    MirrorCareFlag(key, on);
  }
}

void SetupDlg::ShowPrintCleanValueRow(bool on) {
  ui->label_30->setVisible(on);
  ui->cleantimeEdit->setVisible(on);
  ui->timeBox->setVisible(on);
  for (const char* key : {uikey::kPrintcleanLabel13Label, uikey::kPrintcleanTimeLineedit, uikey::kPrintcleanTimeCombox}) {
    MirrorCareFlag(key, on);
  }
}

void SetupDlg::on_MoisturizingCBX_currentIndexChanged(int index) {
  const bool on = index == 1;
  if (on) {
    const MoistureValues stored = StoredMoisture();
    ui->DrawInklineEdit->setText(QString::number(stored.drawInkMs));
    ui->MoisturizinglineEdit->setText(QString::number(stored.intervalHours));
  }
  ShowMoistureValueRows(on);
  SetupRecordGuard guard;
  UI_CurSetting.MoistMode = static_cast<uint8_t>(index);
}

void SetupDlg::on_DrawInklineEdit_textChanged(const QString&) {}

void SetupDlg::on_MoisturizinglineEdit_textChanged(const QString&) {}

void SetupDlg::on_pushButton_10_clicked() {
  const int index = ui->MoisturizingCBX->currentIndex();
  const int drawInk = NumberIn(ui->DrawInklineEdit);
  const int interval = NumberIn(ui->MoisturizinglineEdit);
  if (index == 1) {
    if (drawInk < 100 || drawInk > 9999) {
      ShowMessageBox(tr("保湿抽墨时间请设置在100-9999之间!"), QString());
      return;
    }
    if (interval < 1 || interval > 99) {
      ShowMessageBox(tr("保湿间隔时间请设置在1-99之间!"), QString());
      return;
    }
  }

  const MoistureValues before = StoredMoisture();
  MoistureValues wanted = before;
  wanted.mode = static_cast<uint8_t>(index);
  if (index == 1) {
    wanted.drawInkMs = static_cast<uint16_t>(drawInk);
    wanted.intervalHours = static_cast<uint8_t>(interval);
  }
  StoreMoisture(wanted);

  // Write, then read back: the board's answer replaces the stored values.
  const int exchanged = RunBoardAction("moisturising save", [] {
    gMoistureRW = kMoistureWrite;
    const int written = UL_UpdateParaMode(kSubModeMoisture);
    gMoistureRW = kMoistureRead;
    const int read = UL_UpdateParaMode(kSubModeMoisture);
    return written == 1 && read == 1 ? 1 : 0;
  });
  if (exchanged != 1) {
    StoreMoisture(before);
    ShowSaveResult(false);
    return;
  }

  const MoistureValues board = StoredMoisture();
  bool same = board.mode == index;
  if (same && index == 1) same = drawInk == board.drawInkMs && interval == board.intervalHours;
  if (!same) {
    ui->DrawInklineEdit->setText(QString::number(board.drawInkMs));
    ui->MoisturizinglineEdit->setText(QString::number(board.intervalHours));
  }
  ShowSaveResult(same);
}

void SetupDlg::on_ExternalSettingBtn_clicked() {
  const int sent = RunBoardAction("external relay save", [] { return UL_UpdateParaMode(kSubModeExternalRelay); });
  ShowSaveResult(sent == 1);
}

void SetupDlg::on_pushButton_11_clicked() {
  RunBoardAction("print clean read", [] { return PrintCleanRequest(kPrintCleanRead); });
}

void SetupDlg::on_printcleanBox_currentIndexChanged(int index) {
  ShowPrintCleanValueRow(index != 0);
  SetupRecordGuard guard;
  UI_CurSetting.PrintCleanEnable = static_cast<uint8_t>(index);
}

void SetupDlg::on_savaprintcleanBtn_clicked() {
  const int unit = ui->timeBox->currentIndex();
  const int interval = NumberIn(ui->cleantimeEdit);
  if (ui->printcleanBox->currentIndex() == 1) {
    if (unit == 0 && (interval < 10 || interval > 999)) {
      ShowMessageBox(tr("清洗间隔时间请设置在10~999之间!"), QString());
      return;
    }
    if ((unit == 1 || unit == 2) && (interval < 1 || interval > 99)) {
      ShowMessageBox(tr("清洗间隔时间请设置在1~99之间!"), QString());
      return;
    }
  }

  const PrintCleanValues before = StoredPrintClean();
  PrintCleanValues wanted = before;
  wanted.unit = static_cast<uint8_t>(unit);
  wanted.interval = static_cast<uint16_t>(interval);
  StorePrintClean(wanted);

  // Write, then read back: the board's answer replaces the stored values.
  const int exchanged = RunBoardAction("print clean save", [] {
    const int written = PrintCleanRequest(kPrintCleanWrite);
    const int read = PrintCleanRequest(kPrintCleanRead);
    return written == 1 && read == 1 ? 1 : 0;
  });
  if (exchanged != 1) {
    StorePrintClean(before);
    ShowSaveResult(false);
    return;
  }
  // The switch is not compared; the edits keep what the operator entered.
  const PrintCleanValues board = StoredPrintClean();
  ShowSaveResult(board.unit == unit && board.interval == interval);
}

void SetupDlg::on_pushButton_12_clicked() {}
