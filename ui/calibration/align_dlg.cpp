/*
 * Hosts all seven calibration pages in one dialog. The constructor creates each page with this
 * dialog as its parent and adds it to one grid layout of the form. Every later call goes straight
 * to the page that owns the value or action. The dialog itself holds only the form object and the
 * seven page pointers. Values, save state and board traffic all stay in the pages, so behaviour
 * changes belong there and not here.
 */
#include "ui/calibration/align_dlg.h"

#include "ui/calibration/align_bidi_dlg.h"
#include "ui/calibration/align_scroll_base_setup.h"
#include "ui/calibration/align_scroll_channelalign.h"
#include "ui/calibration/align_scroll_horispacing.h"
#include "ui/calibration/align_scroll_mechanism.h"
#include "ui/calibration/align_scroll_stepalign.h"
#include "ui/calibration/align_scroll_vertspacing.h"
#include "ui_align_dlg.h"

AlignDlg::AlignDlg(QWidget* parent) : QDialog(parent), ui(new Ui::AlignDlg) {
  // The layouts used below exist only after setupUi has built the form.
  ui->setupUi(this);
  // The dialog is each page's parent, so Qt deletes the pages with it; the destructor deletes only
  // the form object.
  m_baseSetup = new AlignScrollBaseSetup(this);
  m_channelAlign = new AlignScrollChannelalign(this);
  m_bidi = new AlignBidiDlg(this);
  m_horiSpacing = new AlignScrollHorispacing(this);
  m_stepAlign = new AlignScrollStepalign(this);
  m_vertSpacing = new AlignScrollVertspacing(this);
  m_mechanism = new AlignScrollMechanism(this);
  // Each page becomes an ordinary child of its group box.
  ui->gridLayout_16->addWidget(m_baseSetup);
  ui->gridLayout_17->addWidget(m_stepAlign);
  ui->gridLayout_18->addWidget(m_mechanism);
  ui->gridLayout_19->addWidget(m_bidi);
  ui->gridLayout_20->addWidget(m_horiSpacing);
  ui->gridLayout_21->addWidget(m_vertSpacing);
  ui->gridLayout_22->addWidget(m_channelAlign);
}

AlignDlg::~AlignDlg() { delete ui; }

void AlignDlg::RefreshPages(bool flag) {
  // Each page reads its own record under its own guard; a page's refresh can run its change slots,
  // which write the same values back.
  m_baseSetup->RefreshPage(flag);
  m_channelAlign->RefreshPage(flag);
  m_horiSpacing->RefreshPage(flag);
  m_stepAlign->RefreshPage(flag);
  m_vertSpacing->RefreshPage(flag);
  m_bidi->RefreshPage(flag);
}

// Disabling the dialog disables every child page with it, but a page that was disabled on its own
// stays disabled after a restore.
void AlignDlg::SetDisabled(bool disabled) { setDisabled(disabled); }

// Before any refresh both indexes are 0, the pages' initial values.
void AlignDlg::GetBaseSetup(int* colorIndex, int* dotIndex) { m_baseSetup->GetBaseSetup(colorIndex, dotIndex); }
void AlignDlg::StoreBaseSetup(int colorIndex, int dotIndex) { m_baseSetup->StoreBaseSetup(colorIndex, dotIndex); }
void AlignDlg::BaseColorChanged(int index) { m_baseSetup->BaseColorChanged(index); }

void AlignDlg::StepAlignPattern() { m_stepAlign->StepAlignPattern(); }
void AlignDlg::SaveStepAlign() { m_stepAlign->SaveStepAlign(); }
// The step page's method is ParaTypeChanged; only the name differs.
void AlignDlg::StepParaTypeChanged(int index) { m_stepAlign->ParaTypeChanged(index); }
void AlignDlg::StepAlignNumberChanged(double value) { m_stepAlign->StepAlignNumberChanged(value); }
void AlignDlg::CalibrateValueChanged(double value) { m_stepAlign->CalibrateValueChanged(value); }

// The test number goes to the mechanism page unchecked.
void AlignDlg::HoriLineTest(int num) { m_mechanism->HoriLineTest(num); }
void AlignDlg::VertSurfaceTest(int num) { m_mechanism->VertSurfaceTest(num); }
void AlignDlg::VertTest1(int num) { m_mechanism->VertTest1(num); }
void AlignDlg::AdvBihiTest(int num) { m_mechanism->AdvBihiTest(num); }

void AlignDlg::BidiPattern() { m_bidi->BidiPattern(); }
void AlignDlg::SaveBidi() { m_bidi->SaveBidi(); }
// The bidirectional page cuts the value toward zero before storing it.
void AlignDlg::BidiNumberChanged(double value) { m_bidi->BidiNumberChanged(value); }

void AlignDlg::HoriSpacingLeftPattern() { m_horiSpacing->HoriSpacingLeftPattern(); }
void AlignDlg::HoriSpacingRightPattern() { m_horiSpacing->HoriSpacingRightPattern(); }
void AlignDlg::HoriSpacingLeftChanged(double value) { m_horiSpacing->HoriSpacingLeftChanged(value); }
void AlignDlg::HoriSpacingRightChanged(double value) { m_horiSpacing->HoriSpacingRightChanged(value); }
void AlignDlg::SaveHoriSpacing() { m_horiSpacing->SaveHoriSpacing(); }

void AlignDlg::VertSpacingPattern() { m_vertSpacing->VertSpacingPattern(); }
void AlignDlg::VertSpacingPattern2() { m_vertSpacing->VertSpacingPattern2(); }
void AlignDlg::VertSpacingPattern3() { m_vertSpacing->VertSpacingPattern3(); }
void AlignDlg::SaveVertSpacing() { m_vertSpacing->SaveVertSpacing(); }
void AlignDlg::SaveVertSpacing2() { m_vertSpacing->SaveVertSpacing2(); }
void AlignDlg::SaveVertSpacing3() { m_vertSpacing->SaveVertSpacing3(); }
void AlignDlg::VertSpacingChanged(int value) { m_vertSpacing->VertSpacingChanged(value); }
void AlignDlg::VertSpacingChanged2(double value) { m_vertSpacing->VertSpacingChanged2(value); }
void AlignDlg::VertSpacingChanged3(double value) { m_vertSpacing->VertSpacingChanged3(value); }

void AlignDlg::LeftAlignPattern() { m_channelAlign->LeftAlignPattern(); }
void AlignDlg::RightAlignPattern() { m_channelAlign->RightAlignPattern(); }
void AlignDlg::SaveChannelAlign() { m_channelAlign->SaveChannelAlign(); }
// Mode 0-15 selects a left-column slot and 100-115 a right one. For example, 103 edits the right
// byte 3 of the first block and 12 the left byte 4 of the second. Any other mode stores nothing,
// but it is still logged and the save state is rechecked.
void AlignDlg::SetAlignValue(int mode, int value) { m_channelAlign->SetAlignValue(mode, value); }
