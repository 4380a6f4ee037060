/*
 * Bidirectional calibration page. The constructor sets the pattern button's tooltip and the save
 * state. A refresh reads the stored correction under the settings guard and shows it. A change of
 * the box writes both head-parameter fields. Save copies the value across row 1, sends the group,
 * and backs it up only when the board took it. The public commands call the same slots.
 */
#include "ui/calibration/align_bidi_dlg.h"

#include "app/help_texts.h"
#include "engine/link/command_jobs.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_bidi_dlg.h"

namespace {
constexpr uint8_t kBidiPattern = 2;
constexpr int kBidiHelpText = 2;
}  // namespace

AlignBidiDlg::AlignBidiDlg(QWidget* parent) : QDialog(parent), ui(new Ui::AlignBidiDlg) {
  ui->setupUi(this);
  ui->bidiPatternButton->setToolTip(HelpTextTable[kBidiHelpText]);
  UpdateSaveState();
}

AlignBidiDlg::~AlignBidiDlg() { delete ui; }

void AlignBidiDlg::UpdateSaveState() {
  ShowSaveButton(ui->saveBidiButton, IsHeadParaChanged() != 0, uikey::kStepAlignBidiSaveButton);
}

void AlignBidiDlg::RefreshPage(bool) {
  uint8_t value;
  {
    // The guard is released before setValue, because the change slot that setValue can trigger
    // takes its own guard.
    SetupRecordGuard guard;
    value = PcAlignPara.res1Bidi[0];
  }
  // A different value runs the change slot, which also sets the
  // bidirectional word.
  ui->bidiNumberSpinBox->setValue(value);
  MirrorToMainPage(uikey::kStepAlignBidiParaSpinbox, static_cast<int>(value));
  UpdateSaveState();
}

void AlignBidiDlg::on_bidiPatternButton_clicked() { RequestCalibPattern(kBidiPattern); }

void AlignBidiDlg::on_bidiNumberSpinBox_valueChanged(int arg1) {
  {
    SetupRecordGuard guard;
    PcAlignPara.res1Bidi[0] = static_cast<uint8_t>(arg1);
    UI_CurSetting.hori2ch0 = static_cast<uint16_t>(arg1);  // the bidirectional word
  }
  UpdateSaveState();
}

void AlignBidiDlg::on_saveBidiButton_clicked() {
  const CalibSaveResult result = RunCalibSave("bidirectional save", [] {
    {
      // Row 1 takes one value for H, L, vsd3 and vsd4.
      SetupRecordGuard guard;
      // The copy is made under the guard and before SaveHeadPara, so the group that is sent
      // already holds four equal values.
      for (int i = 1; i < 4; ++i) PcAlignPara.res1Bidi[i] = PcAlignPara.res1Bidi[0];
    }
    return SaveHeadPara(UPDATE_PARA_SETTINGS);
  });
  // Only what reached the board counts as saved.
  if (result == CalibSaveResult::Saved) BackupHeadPara();
  UpdateSaveState();
}

void AlignBidiDlg::BidiPattern() { on_bidiPatternButton_clicked(); }
void AlignBidiDlg::SaveBidi() { on_saveBidiButton_clicked(); }
// For example, 3.7 becomes 3 and -2.9 becomes -2 before the slot stores it.
void AlignBidiDlg::BidiNumberChanged(double value) {
  on_bidiNumberSpinBox_valueChanged(static_cast<int>(TruncatedInteger(value)));
}
