#include "ui/calibration/align_scroll_stepalign.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "app/help_texts.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_stepalign.h"

namespace {
constexpr uint8_t kStepPattern = 4;
constexpr uint8_t kStepFinetunePattern = 28;
constexpr uint8_t kStepNewPattern = 35;
constexpr int kStepAlignHelp = 0;
constexpr int kStepFinetuneHelp = 1;
constexpr int kPaperTypes = 7;
// The step words are 16 bits wide: the factor and what is computed from
// it stay within them.
constexpr uint32_t kMaxStep = 65535;
// vertch4, the six-pass step, is word 4 of the page's step words; the
// per-type table holds vertch1 to vertch5.
constexpr int kFactor = 4;

const char* const kSaveButtonKey = uikey::kStepAlignSaveButton;
const char* const kFactorKey = uikey::kStepAlignFactorSpinbox;
const char* const kPaperTypeKey = uikey::kStepPaperTypeChangedCombox;

// Byte offsets of vertch0 to vertch7 in the set-up record, in name order.
constexpr size_t kVertOffset[8] = {46, 40, 42, 44, 36, 38, 100, 102};

uint32_t ClampedStep(int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, kMaxStep)); }

uint16_t PageFactor() {
  SetupRecordGuard guard;
  return PcAlignPara.vertch[kFactor];
}

uint8_t PagePaperType() {
  SetupRecordGuard guard;
  return PcAlignPara.rev0 & 0x0F;
}
}  // namespace

AlignScrollStepalign::AlignScrollStepalign(QWidget* parent) : QDialog(parent), ui(new Ui::AlignScrollStepalign) {
  ui->setupUi(this);
  ui->stepAlignPatternButton->setToolTip(HelpTextTable[kStepAlignHelp]);
  ui->stepFinetunePatternButton->setToolTip(HelpTextTable[kStepFinetuneHelp]);
  // The first item added becomes the current one and runs the paper-type
  // slot with index 0: a new page starts on paper type 0.
  ui->paratypecomboBox->clear();
  ui->paratypecomboBox->addItem("PP");
  const char* const types[] = {QT_TR_NOOP("灯片"), QT_TR_NOOP("相纸"), QT_TR_NOOP("车贴"),
                               QT_TR_NOOP("纸张1"), QT_TR_NOOP("纸张2"), QT_TR_NOOP("纸张3")};
  for (const char* type : types) ui->paratypecomboBox->addItem(tr(type));
  ui->paratypecomboBox->setCurrentIndex(PagePaperType());
  MirrorToMainPage(kPaperTypeKey, ui->paratypecomboBox->currentIndex());
  ui->label_3->hide();
  ui->CalibrateBox->hide();
  TranslateHelpText();
}

// The form's help text is a rich-text document that the form does not
// translate; its four paragraphs are translated here one by one, each in
// place with its own format, so the Chinese document stays as the form
// wrote it.
void AlignScrollStepalign::TranslateHelpText() {
  static const char* const kParagraphs[4] = {
      QT_TR_NOOP("1.点击\"打印步进校准图案\"打印图案"),
      QT_TR_NOOP("2.测量图形高度是否等于101.6mm，若不等于请输入实际测量距离并点击\"计算校准系数\""),
      QT_TR_NOOP("3.点击\"打印步进微调图案\",观察交叉线重叠处加减相应系数,输入到微调系数中,点击\"计算校准系数\""),
      QT_TR_NOOP("4.可以重新打印校准图案验证计算结果,最后点击\"保存纸张类型和校准系数\"")};
  QTextDocument* document = ui->textBrowser->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (const char* source : kParagraphs) {
      if (block.text() != QString::fromUtf8(source)) continue;
      const QString text = tr(source);
      if (text == block.text()) break;
      QTextCursor cursor(block);
      cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      cursor.insertText(text);  // keeps the format of the paragraph's first character
      break;
    }
  }
}

AlignScrollStepalign::~AlignScrollStepalign() { delete ui; }

void AlignScrollStepalign::UpdateSaveButton() {
  // A per-type table that did not reach the board is still unsaved.
  const bool unsaved = IsVertParaChanged() || IsVertParaTypeChanged() || GetStepTablePending() == 1;
  ShowSaveButton(ui->savesteppushButton, unsaved, kSaveButtonKey);
}

// Puts a factor into the box (its slot stores it when it changes) and
// mirrors it.
void AlignScrollStepalign::ShowFactor(uint32_t factor) {
  ui->stepAlignNumberSpinBox->setValue(factor);
  MirrorToMainPage(kFactorKey, QVariant(static_cast<double>(factor)));
}

void AlignScrollStepalign::RefreshPage(bool) {
  ui->paratypecomboBox->setCurrentIndex(PagePaperType());
  MirrorToMainPage(kPaperTypeKey, ui->paratypecomboBox->currentIndex());
  ShowFactor(PageFactor());
  UpdateSaveButton();
}

void AlignScrollStepalign::StepAlignPattern() { on_stepAlignPatternButton_clicked(); }
void AlignScrollStepalign::SaveStepAlign() { on_savesteppushButton_clicked(); }
void AlignScrollStepalign::ParaTypeChanged(int index) { on_paratypecomboBox_currentIndexChanged(index); }
void AlignScrollStepalign::StepAlignNumberChanged(double value) { on_stepAlignNumberSpinBox_valueChanged(value); }
void AlignScrollStepalign::CalibrateValueChanged(double value) { on_CalibrateBox_valueChanged(value); }

void AlignScrollStepalign::on_stepAlignPatternButton_clicked() {
  gPatternRequest.stepPass = 4;
  RequestCalibPattern(kStepPattern, false);
}

void AlignScrollStepalign::on_stepFinetunePatternButton_clicked() { RequestCalibPattern(kStepFinetunePattern); }

void AlignScrollStepalign::on_StepNewPatternButton_clicked() { RequestCalibPattern(kStepNewPattern); }

void AlignScrollStepalign::on_measureDisSpinBox_valueChanged(double) {}

void AlignScrollStepalign::on_finetuneSpinBox_valueChanged(double) {}

void AlignScrollStepalign::on_stepAlignNumberSpinBox_valueChanged(double value) {
  {
    SetupRecordGuard guard;
    PcAlignPara.vertch[kFactor] = static_cast<uint16_t>(ClampedStep(TruncatedInteger(value)));
  }
  UpdateSaveButton();
}

void AlignScrollStepalign::on_calcDisButton_clicked() {
  // Below 1000 the measurement is in millimetres, from 1000 on already in
  // tenths of a millimetre.
  double measured = ui->measureDisSpinBox->value();
  if (measured < 1000) measured *= 10;
  // The box holds two decimals: rounding them off first keeps 999.9 mm from
  // becoming 9998 tenths through the binary fraction.
  const uint16_t m = static_cast<uint16_t>(TruncatedInteger(std::round(measured * 100) / 100));
  LogPrintf("6PStepVal:%d\n", m);
  if (m != 0) {
    const uint32_t factor = static_cast<uint32_t>(TruncatedInteger(ui->stepAlignNumberSpinBox->value()));
    ShowFactor(ClampedStep(CalcStepByMeasure(factor, m)));
  }
  const double nominal = gPatternRequest.stepDistance / 10.0;
  ui->measureDisSpinBox->setValue(nominal);
  MirrorToMainPage(uikey::kStepMeasureDistSpinbox, QVariant(nominal));
}

void AlignScrollStepalign::on_calcFinetuneButton_clicked() {
  const double n1 = ui->finetuneSpinBox->value();
  const uint32_t last = static_cast<uint32_t>(TruncatedInteger(ui->stepAlignNumberSpinBox->value()));
  ShowFactor(ClampedStep(CalcStepFinetune(last, n1)));
  ui->finetuneSpinBox->setValue(0);
  MirrorToMainPage(uikey::kStepFinetuneFactorSpinbox, QVariant(0));
}

void AlignScrollStepalign::on_paratypecomboBox_currentIndexChanged(int index) {
  // An emptied or cleared box reports -1: there is no such paper type, and
  // its nibble would pick an entry beyond the per-type table.
  if (index < 0 || index >= kPaperTypes) return;
  {
    SetupRecordGuard guard;
    PcAlignPara.rev0 = static_cast<uint8_t>((PcAlignPara.rev0 & 0xF0) | (index & 0x0F));
  }
  if (HasStepTypeTable()) {
    const bool otherType = IsVertParaTypeChanged() != 0;
    {
      SetupRecordGuard guard;
      // The chosen type's five words, or the saved ones when the saved type
      // was chosen again.
      for (int i = 1; i <= 5; ++i) {
        PcAlignPara.vertch[i] =
            otherType ? GetLe16(UI_CurSetting.MulParas + 10 * index + 2 * (i - 1)) : GetLe16(reinterpret_cast<const uint8_t*>(&UI_BakSetting) + kVertOffset[i]);
      }
    }
    ShowFactor(PageFactor());
    TipAlignChange(otherType ? 1 : 0);
  }
  UpdateSaveButton();
}

void AlignScrollStepalign::TipAlignChange(int change) {
  // The mark follows the caption itself, in whichever language it shows.
  ui->savesteppushButton->setText(tr("保存") + (change ? "?" : " "));
}

void AlignScrollStepalign::on_savesteppushButton_clicked() {
  // The 2-, 3-, 4- and 8-pass steps take the six-pass step; the copy is
  // made only when the save goes ahead.
  RunCalibSave("SaveVertPara", [] {
    {
      SetupRecordGuard guard;
      for (int i : {1, 2, 3, 5}) PcAlignPara.vertch[i] = PcAlignPara.vertch[kFactor];
    }
    return SaveVertPara();
  });
  UpdateSaveButton();
}

void AlignScrollStepalign::on_CalibrateBox_valueChanged(double value) {
  // The nominal height divides every measurement and is a 16-bit value on
  // the pattern: 0 and anything beyond are not taken.
  const int64_t tenths = TruncatedInteger(value * 10);
  if (tenths < 1 || tenths > kMaxStep) return;
  gPatternRequest.stepDistance = static_cast<uint32_t>(tenths);
}
