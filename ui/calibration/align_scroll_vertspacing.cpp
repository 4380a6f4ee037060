/*
 * Edits three white-function values, one per row; each row is driven by an entry of kRows that
 * ties the value to its pattern, its help text and its mirror keys. When a box changes, the page
 * compares it with a fresh snapshot of the saved settings. It then shows or hides that row's save
 * button and mirrors the visibility to the page-based dialog. A save writes the box into
 * g_WhiteFuncTemp under the set-up guard, then stores the file; the button hides only when the
 * store returns 1. The constructor and RefreshPage reload the boxes from the snapshot, which
 * reruns the comparison for each box whose value changes.
 */
#include "ui/calibration/align_scroll_vertspacing.h"

#include "app/help_texts.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_vertspacing.h"

namespace {

// One row of the page: the white-function value it edits, its help text and
// the keys it mirrors under.
struct Row {
  // Pointer to member: Saved reads this field of a snapshot and SaveRow writes the same field of
  // g_WhiteFuncTemp through it.
  int32_t WhiteFuncSettings::*field;
  int helpText;  // HelpTextTable entry of the pattern button's tool tip
  uint8_t pattern;
  bool applyChanAlign;  // the channel registration being edited prints too
  const char* valueKey;
  const char* saveKey;
};
// Indexed by row 0 to 2, in the same order as the widget arrays in the constructor and SaveButton.
const Row kRows[3] = {
    {&WhiteFuncSettings::twoheadv, 10, 25, false, uikey::kVerticalSpaceAlignSpinbox,
     uikey::kHorizenSpaceAlignSaveButton},
    {&WhiteFuncSettings::Head1InsideVertoffset, 11, 26, true, uikey::kVerticalSpaceAlignSpinbox2,
     uikey::kHorizenSpaceAlignSaveButton2},
    {&WhiteFuncSettings::Head2InsideVertoffset, 12, 27, true, uikey::kVerticalSpaceAlignSpinbox3,
     uikey::kHorizenSpaceAlignSaveButton3},
};

// Takes a new snapshot on each call, so a comparison sees what is stored at that moment.
int32_t Saved(int row) { return SnapshotWhiteFunc().*kRows[row].field; }

}  // namespace

AlignScrollVertspacing::AlignScrollVertspacing(QWidget* parent)
    : QDialog(parent), ui(new Ui::AlignScrollVertspacing) {
  ui->setupUi(this);
  QPushButton* patterns[3] = {ui->VertSpacingBtn, ui->VertSpacingBtn_2, ui->VertSpacingBtn_3};
  for (int row = 0; row < 3; ++row) patterns[row]->setToolTip(HelpTextTable[kRows[row].helpText]);
  // All three buttons start hidden. ShowSavedValues then sets the boxes, and a box whose range
  // cannot hold the saved value reruns its comparison and shows its button again.
  for (int row = 0; row < 3; ++row) ShowSaveButton(SaveButton(row), false, kRows[row].saveKey);
  ShowSavedValues();
}

AlignScrollVertspacing::~AlignScrollVertspacing() { delete ui; }

QPushButton* AlignScrollVertspacing::SaveButton(int row) const {
  QPushButton* const buttons[3] = {ui->saveVertSpacingButton, ui->saveVertSpacingButton_2,
                                   ui->saveVertSpacingButton_3};
  // row must be 0, 1 or 2; the index is not checked.
  return buttons[row];
}

// Each box that changes runs its slot, so a saved value outside a box's
// range leaves that row's button shown.
void AlignScrollVertspacing::ShowSavedValues() {
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  ui->VertSpacingCBX->setValue(saved.twoheadv);
  ui->VertSpacingCBX_2->setValue(saved.Head1InsideVertoffset);
  ui->VertSpacingCBX_3->setValue(saved.Head2InsideVertoffset);
  for (int row = 0; row < 3; ++row) MirrorToMainPage(kRows[row].valueKey, saved.*kRows[row].field);
}

void AlignScrollVertspacing::RefreshPage(bool) {
  // A nonzero head selection gives the one-head layout: row 1 and its save button are hidden, and
  // row 2's pattern button is relabelled for the single head.
  if (Zorn_GetHeadSel() != 0) {
    ui->VertSpacingBtn_2->hide();
    ui->VertSpacingCBX_2->hide();
    ui->saveVertSpacingButton_2->hide();
    ui->VertSpacingBtn_3->setText(tr("单头内部垂直间距"));
  } else {
    // The save button of row 1 comes back with its next change.
    ui->VertSpacingBtn_2->show();
    ui->VertSpacingCBX_2->show();
    ui->VertSpacingBtn_3->setText(tr("头二内部垂直间距"));
  }
  ShowSavedValues();
}

void AlignScrollVertspacing::ValueChanged(int row, double value) {
  // Example: with 5 saved, a box at 5.0 hides the button and a box at 5.5 shows it.
  ShowSaveButton(SaveButton(row), value != static_cast<double>(Saved(row)), kRows[row].saveKey);
}

void AlignScrollVertspacing::SaveRow(int row) {
  // Row 0's box holds an int. Rows 1 and 2 hold doubles, which TruncatedInteger truncates toward
  // zero within the 32-bit range, so 7.9 stores 7 and -7.9 stores -7.
  const int32_t value =
      row == 0 ? ui->VertSpacingCBX->value()
               : static_cast<int32_t>(TruncatedInteger(row == 1 ? ui->VertSpacingCBX_2->value()
                                                                : ui->VertSpacingCBX_3->value()));
  {
    SetupRecordGuard guard;
    // The guard's scope closes before SaveWhiteFuncConfig, so the store runs without it held.
    g_WhiteFuncTemp.*kRows[row].field = value;
  }
  // Any result other than 1 shows the failure box and leaves the button shown, while the live
  // value stays written.
  if (SaveWhiteFuncConfig() != 1) {
    ShowCalibSaveFailed();
    return;
  }
  ShowSaveButton(SaveButton(row), false, kRows[row].saveKey);
}

void AlignScrollVertspacing::on_VertSpacingBtn_clicked() { RequestCalibPattern(kRows[0].pattern); }

void AlignScrollVertspacing::on_VertSpacingBtn_2_clicked() {
  // Rows 1 and 2 apply the channel registration first, so the pattern prints with the values being
  // edited; row 0 does not.
  ApplyChanAlignPara();
  RequestCalibPattern(kRows[1].pattern);
}

void AlignScrollVertspacing::on_VertSpacingBtn_3_clicked() {
  ApplyChanAlignPara();
  RequestCalibPattern(kRows[2].pattern);
}

void AlignScrollVertspacing::on_VertSpacingCBX_valueChanged(int value) { ValueChanged(0, value); }
void AlignScrollVertspacing::on_VertSpacingCBX_2_valueChanged(double value) { ValueChanged(1, value); }
void AlignScrollVertspacing::on_VertSpacingCBX_3_valueChanged(double value) { ValueChanged(2, value); }

void AlignScrollVertspacing::on_saveVertSpacingButton_clicked() { SaveRow(0); }
void AlignScrollVertspacing::on_saveVertSpacingButton_2_clicked() { SaveRow(1); }
void AlignScrollVertspacing::on_saveVertSpacingButton_3_clicked() { SaveRow(2); }

// The page-based dialog's commands run the same slots as the widgets.
void AlignScrollVertspacing::VertSpacingPattern() { on_VertSpacingBtn_clicked(); }
void AlignScrollVertspacing::VertSpacingPattern2() { on_VertSpacingBtn_2_clicked(); }
void AlignScrollVertspacing::VertSpacingPattern3() { on_VertSpacingBtn_3_clicked(); }
void AlignScrollVertspacing::SaveVertSpacing() { on_saveVertSpacingButton_clicked(); }
void AlignScrollVertspacing::SaveVertSpacing2() { on_saveVertSpacingButton_2_clicked(); }
void AlignScrollVertspacing::SaveVertSpacing3() { on_saveVertSpacingButton_3_clicked(); }
void AlignScrollVertspacing::VertSpacingChanged(int value) { on_VertSpacingCBX_valueChanged(value); }
void AlignScrollVertspacing::VertSpacingChanged2(double value) { on_VertSpacingCBX_2_valueChanged(value); }
void AlignScrollVertspacing::VertSpacingChanged3(double value) { on_VertSpacingCBX_3_valueChanged(value); }
