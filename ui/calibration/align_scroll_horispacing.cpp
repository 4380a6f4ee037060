#include "ui/calibration/align_scroll_horispacing.h"

#include "app/help_texts.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_horispacing.h"

namespace {
constexpr uint8_t kHeadSpacingPattern = 23;
constexpr int kHeadSpacingHelp = 5;

int16_t PageOffset() {
  SetupRecordGuard guard;
  return PcAlignPara.twoheadoffset0;
}
}  // namespace

AlignScrollHorispacing::AlignScrollHorispacing(QWidget* parent)
    : QDialog(parent), ui(new Ui::AlignScrollHorispacing) {
  ui->setupUi(this);
  ui->H1H2horispacingpushButton->setToolTip(HelpTextTable[kHeadSpacingHelp]);
  UpdateSaveButton();
}

AlignScrollHorispacing::~AlignScrollHorispacing() { delete ui; }

void AlignScrollHorispacing::UpdateSaveButton() {
  ShowSaveButton(ui->savehorispacingpushButton, IsHeadParaChanged() != 0, uikey::kHorizenSpaceAlignSave);
}

void AlignScrollHorispacing::RefreshPage(bool) {
  // The spin box clamps a stored value beyond its range; when that changes
  // what it shows, its slot writes the shown value back.
  ui->H1H2horispacingdoubleSpinBox->setValue(PageOffset());
  MirrorToMainPage(uikey::kHorizenSpaceAlignDoubleSpinbox, QVariant(static_cast<double>(PageOffset())));
  UpdateSaveButton();
}

void AlignScrollHorispacing::HoriSpacingLeftPattern() { on_H1H2horispacingpushButton_clicked(); }
void AlignScrollHorispacing::HoriSpacingRightPattern() { on_H1H2horispacingpushButton_clicked(); }
void AlignScrollHorispacing::HoriSpacingLeftChanged(double value) { on_H1H2horispacingdoubleSpinBox_valueChanged(value); }
void AlignScrollHorispacing::HoriSpacingRightChanged(double value) { on_H1H2horispacingdoubleSpinBox_valueChanged(value); }
void AlignScrollHorispacing::SaveHoriSpacing() { on_savehorispacingpushButton_clicked(); }

void AlignScrollHorispacing::on_H1H2horispacingpushButton_clicked() { RequestCalibPattern(kHeadSpacingPattern); }

void AlignScrollHorispacing::on_H1H2horispacingdoubleSpinBox_valueChanged(double value) {
  {
    SetupRecordGuard guard;
    PcAlignPara.twoheadoffset0 = static_cast<int16_t>(static_cast<uint16_t>(TruncatedInteger(value)));
  }
  UpdateSaveButton();
}

void AlignScrollHorispacing::on_savehorispacingpushButton_clicked() {
  // The group counts as saved only once the board took it; a refused or
  // unanswered save leaves the backup as it was and the button shown.
  SaveHeadGroup();
  UpdateSaveButton();
}
