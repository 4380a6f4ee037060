// The settings dialog's frame: construction, the navigation buttons and
// the pages they show, the two keyboard shortcuts and the small operations
// the main window calls.
#include "ui/setup/setupdlg.h"

#include <QIntValidator>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/board_action.h"
#include "app/help_texts.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "engine/link/command_jobs.h"
#include "engine/link/second_channel.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "ui/mainwindow/nav_button.h"
#include "ui_setupdlg.h"

int gIsNewParaDataFlag2 = 0;
int gUVMode2Active = 0;
// Starts at 0; ToggleVendorWidgets raises it to 1 after a correct password and lowers it back to 0
// on the next Ctrl+E.
int gVendorWidgetsShown = 0;

namespace {

// Pages of the stack, by the index the navigation uses (5 is an empty
// placeholder that nothing shows).
enum Page {
  kBasePage = 0,
  kAdvancedPage = 1,
  kTemperaturePage = 2,
  kCleaningPage = 3,
  kMaskingPage = 4,
  kIpPage = 6,
  kVendorPage = 7,
  // Reached only through the basic button while gUVMode2Active is 1.
  kUvLampPage = 8,
};

// The settings entries of the help texts follow the advanced page's labels
// in this order.
constexpr int kFirstSettingsHelp = 41;
// One entry per label in the constructor's helpLabels array: label i gets HelpTextTable[41 + i],
// so the last label takes entry 58.
constexpr int kSettingsHelpCount = 18;

// The item query of the second channel that tells whether the board has the
// cleaning function.
constexpr int kCleaningFunctionItem = 109;

// Channel layouts without white, varnish or glue channels ("双彩",
// "双头并排6色彩", "双彩-180YDPI").
bool LayoutWithoutWhite(int channelIndex) { return channelIndex == 0 || channelIndex == 9 || channelIndex == 10; }

QString DottedAddress(uint32_t address) {
  char text[20];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>((address >> 24) & 0xFF),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
  return QString::fromLatin1(text);
}

}  // namespace

SetupDlg::SetupDlg(QWidget* parent) : QDialog(parent), ui(new Ui::SetupDlg) {
  ui->setupUi(this);

  QLabel* const helpLabels[kSettingsHelpCount] = {
      ui->label,          ui->label_2,        ui->label_3,        ui->YHomelabel_2,   ui->YHomelabel,
      ui->WMulPaslabel_4, ui->label_8,        ui->label_9,        ui->label_10,       ui->label_11,
      ui->label_12,       ui->WMulPaslabel_7, ui->YHomelabel_3,   ui->WMulPaslabel,   ui->WMulPaslabel_2,
      ui->WMulPaslabel_5, ui->WMulPaslabel_6, ui->WMulPaslabel_3,
  };
  // The array's order has to match the help table's order, or every tooltip lands on the wrong
  // label.
  for (int i = 0; i < kSettingsHelpCount; ++i) helpLabels[i]->setToolTip(HelpTextTable[kFirstSettingsHelp + i]);

  ui->spinBoxmove->setValue(100);

  // Ctrl+E later shows savemax, groupBox_4, groupBox_UVMode, label_UVMode and comboBox_UVMode from
  // this set; nothing in this file shows the others.
  for (QWidget* w : {static_cast<QWidget*>(ui->savemax), static_cast<QWidget*>(ui->groupBox_4),
                     static_cast<QWidget*>(ui->groupBox_UVMode), static_cast<QWidget*>(ui->groupBox_ExternalSetting),
                     static_cast<QWidget*>(ui->label_UVMode), static_cast<QWidget*>(ui->comboBox_UVMode),
                     static_cast<QWidget*>(ui->groupBox_PrintMode), static_cast<QWidget*>(ui->label_PrintMode),
                     static_cast<QWidget*>(ui->comboBox_PrintMode), static_cast<QWidget*>(ui->YHomecomboBox),
                     static_cast<QWidget*>(ui->YHomelabel), static_cast<QWidget*>(ui->pushButton_3)})
    w->hide();

  // Each '0' allows but does not require a digit, and a blank is shown as a space, so a short
  // octet such as "10" fits.
  ui->editIp->setInputMask(QStringLiteral("000.000.000.000; "));
  ui->editPIp->setInputMask(QStringLiteral("000.000.000.000; "));

  uint32_t pcAddress = 0;
  uint32_t printerAddress = 0;
  readPrintCfgIp(&pcAddress, &printerAddress);
  const QString pcText = DottedAddress(pcAddress);
  const QString printerText = DottedAddress(printerAddress);
  LogPrintf("localaddr:%s,%s\n", pcText.toLatin1().constData(), printerText.toLatin1().constData());
  ui->editIp->setText(pcText);
  ui->editPIp->setText(printerText);

  // The settings block keeps the address NUL-terminated in its 20 bytes;
  // a block without the terminator is read only up to its end.
  const char* ip = g_SettingsBlock.IP;
  ui->lineIpEdit->setText(QString::fromLatin1(ip, static_cast<int>(strnlen(ip, sizeof g_SettingsBlock.IP))));
  ui->linePortEdit->setText(QString::number(g_SettingsBlock.Port));

  int savedPrintMode = 0;
  {
    // The guard lives only for this read, so the combo slots that setCurrentIndex runs below run
    // outside it.
    SetupRecordGuard guard;
    savedPrintMode = g_WhiteFunc.printmode_2;
  }
  // Through the by-name connection, a change of index here runs
  // on_comboBox_UVMode_currentIndexChanged.
  ui->comboBox_UVMode->setCurrentIndex(static_cast<int>(g_SettingsBlock.UVMode));
  ui->comboBox_PrintMode->setCurrentIndex(savedPrintMode);
  RefreshWhiteFuncWidgets();

  emit refreshAllSignal();
  // Run after the channel layout combo has its value, because the rule reads channelconf's current
  // index.
  ApplyWhiteGroupRule();

  // A nonzero printing flag locks the groups a job must not change.
  RefreshAllData(g_isPrinting.load() != 0);

  timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &SetupDlg::onTimeOut);
  timer->start(3000);

  InitNavButtons();

  ui->stackedWidget->setCurrentIndex(kBasePage);
  ui->page->SetCurrentPage(1);

  ui->cleanBtn->hide();
  ui->tmptureBtn->hide();
  ui->shieldedOrificeBtn->hide();

  // Called by hand so the spit-type widgets follow the combo's starting index, which raises no
  // change signal by itself.
  on_comboBox_SpitType_currentIndexChanged(ui->comboBox_SpitType->currentIndex());

  ui->groupBox_NewPara->hide();
  ui->pushButton_11->hide();
  ui->pushButton_12->hide();
  ui->groupBox_ExternalSetting->hide();

  // Each of these edits accepts only whole numbers from 0 to 9999.
  ui->DrawInklineEdit->setValidator(new QIntValidator(0, 9999, this));
  ui->MoisturizinglineEdit->setValidator(new QIntValidator(0, 9999, this));
  ui->cleantimeEdit->setValidator(new QIntValidator(0, 9999, this));
}

SetupDlg::~SetupDlg() { delete ui; }

void SetupDlg::InitNavButtons() {
  QFont font;
  font.setPixelSize(16);

  // The gradients span the dialog's height at the time of this call; the normal and hover brushes
  // are flat colours, and only the checked brush shades slightly.
  const int h = height();
  QLinearGradient normal(0, 0, 0, h);
  normal.setColorAt(0, QColor("#ffffff"));
  normal.setColorAt(0.5, QColor("#ffffff"));
  normal.setColorAt(1, QColor("#ffffff"));
  QLinearGradient hover(0, 0, 0, h);
  hover.setColorAt(0, QColor("#eeeef2"));
  hover.setColorAt(0.5, QColor("#eeeef2"));
  hover.setColorAt(1, QColor("#eeeef2"));
  QLinearGradient checked(0, 0, 0, h);
  checked.setColorAt(0, QColor("#eefef2"));
  checked.setColorAt(0.5, QColor("#eeeef2"));
  checked.setColorAt(1, QColor("#efeff2"));

  // ShowIpSetPage depends on this order: index 0 is ipsetBtn, 1 is ipsetBtn_2, 2 is baseSetBtn.
  navButtons << ui->ipsetBtn << ui->ipsetBtn_2 << ui->baseSetBtn << ui->advancSetBtn << ui->shieldedOrificeBtn
             << ui->tmptureBtn << ui->cleanBtn;
  const QColor black("#000000");
  for (NavButton* b : navButtons) {
    b->setFont(font);
    b->setPaddingLeft(0);
    b->setLineSpace(0);
    b->setShowTriangle(false);
    b->setTextAlign(NavButton::TextAlign_Center);
    b->setTrianglePosition(NavButton::TrianglePosition_Bottom);
    b->setLineColor(black);
    b->setLineWidth(1);
    b->setLinePosition(NavButton::LinePosition_Bottom);
    b->setNormalTextColor(black);
    b->setHoverTextColor(black);
    b->setCheckTextColor(black);
    b->setNormalBgBrush(QBrush(normal));
    b->setHoverBgBrush(QBrush(hover));
    b->setCheckBgBrush(QBrush(checked));
    // After the form's by-name connections: a click switches the page
    // first, then the check marks.
    connect(b, &QAbstractButton::clicked, this, &SetupDlg::navButtonClick);
  }
  // Matches the basic page the constructor shows first.
  ui->baseSetBtn->setChecked(true);
}

void SetupDlg::onTimeOut() {}

// Works as an exclusive group: the button that sent the click is checked and every other one
// unchecked; with no sender, all of them end up unchecked.
void SetupDlg::navButtonClick() {
  QObject* clicked = sender();
  for (NavButton* b : navButtons) b->setChecked(b == clicked);
}

// For example, channelconf index 9 hides the white group and index 1 shows it.
void SetupDlg::ApplyWhiteGroupRule() { ui->groupBox_3->setVisible(!LayoutWithoutWhite(ui->channelconf->currentIndex())); }

// With UV mode 2 off, this button shows the basic page; with it on, it reads the carriage
// configuration back (mode 14), copies it from the current settings into the page record and shows
// the UV lamp page instead.
void SetupDlg::on_baseSetBtn_clicked() {
  if (gUVMode2Active != 1) {
    ui->stackedWidget->setCurrentIndex(kBasePage);
    return;
  }
  // Carriage configuration read-back; a failure is not reported and the
  // page takes whatever the record holds.
  RunBoardAction("carriage configuration read-back", [] { return UL_UpdateParaMode(14); });
  {
    SetupRecordGuard guard;
    // Keeps the memcpy below from reading or writing past either carriage block.
    static_assert(sizeof PcAlignPara.m_CarConfig == sizeof UI_CurSetting.m_CarConfig, "same carriage block");
    std::memcpy(PcAlignPara.m_CarConfig, UI_CurSetting.m_CarConfig, sizeof PcAlignPara.m_CarConfig);
  }
  ui->stackedWidget->setCurrentIndex(kUvLampPage);
}

void SetupDlg::on_advancSetBtn_clicked() {
  ui->stackedWidget->setCurrentIndex(kAdvancedPage);
  // Refreshed on each visit, and the white rule is applied again because the layout may have
  // changed since the last one.
  emit refreshAllSignal();
  ApplyWhiteGroupRule();
}

void SetupDlg::on_tmptureBtn_clicked() { ui->stackedWidget->setCurrentIndex(kTemperaturePage); }

void SetupDlg::on_cleanBtn_clicked() { ui->stackedWidget->setCurrentIndex(kCleaningPage); }

void SetupDlg::on_shieldedOrificeBtn_clicked() {
  ui->stackedWidget->setCurrentIndex(kMaskingPage);
  // The mask file is read again on each visit to the page.
  ui->page->LoadNozzleMaskFile();
}

void SetupDlg::on_ipsetBtn_clicked() { ui->stackedWidget->setCurrentIndex(kIpPage); }

void SetupDlg::on_ipsetBtn_2_clicked() { ui->stackedWidget->setCurrentIndex(kVendorPage); }

// Sets the checks directly rather than through navButtonClick, so the temperature, cleaning and
// masking buttons keep their state.
void SetupDlg::ShowIpSetPage() {
  navButtons[0]->setChecked(true);
  navButtons[1]->setChecked(false);
  navButtons[2]->setChecked(false);
  ui->stackedWidget->setCurrentIndex(kIpPage);
}

void SetupDlg::EmitRefreshAll() { emit refreshAllSignal(); }

bool SetupDlg::ApplyAndSendHeadPara() {
  ApplyAlignPara();
  // ApplyAlignPara's result is ignored; only a board-action result of 1 gives true.
  return RunBoardAction("head parameters", [] { return UL_UpdateParaMode(3); }) == 1;
}

void SetupDlg::keyPressEvent(QKeyEvent* event) {
  // Only the control key alone counts; the event never goes on to QDialog,
  // so Escape and Enter do not close the dialog.
  if (event->modifiers() != Qt::ControlModifier) return;
  // The modifiers must be exactly Control, so Ctrl+Shift+E or Ctrl+Alt+F does nothing.
  if (event->key() == Qt::Key_E) ToggleVendorWidgets();
  if (event->key() == Qt::Key_F) ToggleCleanButton();
}

void SetupDlg::ToggleVendorWidgets() {
  // Hiding needs no password; it also hides groupBox_NewPara and groupBox_ExternalSetting.
  if (gVendorWidgetsShown != 0) {
    gVendorWidgetsShown -= 1;
    for (QWidget* w : {static_cast<QWidget*>(ui->savemax), static_cast<QWidget*>(ui->groupBox_4),
                       static_cast<QWidget*>(ui->groupBox_ExternalSetting), static_cast<QWidget*>(ui->groupBox_UVMode),
                       static_cast<QWidget*>(ui->label_UVMode), static_cast<QWidget*>(ui->comboBox_UVMode),
                       static_cast<QWidget*>(ui->groupBox_NewPara)})
      w->hide();
    return;
  }
  // Cleared first, so a 1 left over from an earlier prompt cannot open the widgets without a new
  // password.
  g_passwordOk = 0;
  AskPassword();
  if (g_passwordOk != 1) return;
  gVendorWidgetsShown += 1;
  ui->savemax->show();
  ui->groupBox_4->show();
  ui->groupBox_UVMode->show();
  // The external-setting group stays hidden even when the vendor widgets are shown.
  ui->groupBox_ExternalSetting->hide();
  ui->label_UVMode->show();
  ui->comboBox_UVMode->show();
  // The new-parameter group is shown only after a connect has found a board that takes the new
  // records.
  ui->groupBox_NewPara->setVisible(gIsNewParaDataFlag2 != 0);
}

void SetupDlg::ToggleCleanButton() {
  // A second Ctrl+F hides the button without asking the board.
  if (!ui->cleanBtn->isHidden()) {
    ui->cleanBtn->hide();
    return;
  }
  const int result = RunBoardAction("cleaning function query", [] {
    // The reply is zeroed and never read; only the request's result decides.
    uint8_t reply[16] = {};
    uint32_t replyLength = 0;
    return API_NetItemRequest(kCleaningFunctionItem, kApiItemKindPara, nullptr, 0, reply, sizeof reply,
                              &replyLength);
  });
  // Refused because another board action still runs: the board was not
  // asked, so there is no answer to report.
  if (result == kBoardActionRefused) return;
  // Only a result of 1 shows the cleaning button; any other answer from the board leads to the
  // message box.
  if (result == 1) {
    ui->cleanBtn->show();
    return;
  }
  ShowMessageBox(tr("此版本没有清洗功能!"), QString());
}

void SetupDlg::SaveAdvanced() { on_saveadvancedpushButton_clicked(); }

void SetupDlg::SaveInkPercent() {}

// These forwarders run the same slot that the widget's own change would run, so the page-based
// dialog takes the same path.
void SetupDlg::SwitchFlushChanged(int index) { on_SwitchFlushCBX_currentIndexChanged(index); }

void SetupDlg::FlushPointsChanged(int value) { on_FlushPointsspinBox_valueChanged(value); }

void SetupDlg::NullFlushSpacingChanged(int value) { on_NullFlushSpacingspinBox_valueChanged(value); }

void SetupDlg::ChannelConfChanged(int index) { on_channelconf_currentIndexChanged(index); }
