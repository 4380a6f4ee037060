// What the page-based dialog's events run on this window: one operation per
// event, each calling the handler of the control it stands in for, on this
// window, on the calibration page (stackedWidget page 1) or on the settings
// page (page 2). The pages are taken from the stack at every call.
//
// A command service reaches these operations without the operator's
// controls, so each first meets the lock those controls meet: the control
// (and for a page its navigation button) must be enabled, and no board
// action may be running; a machine action (carriage, cleaning, pattern,
// save) also needs a connect and no job or pattern printing. A refused call
// logs the command and does nothing.
#include <QByteArray>
#include <QStackedWidget>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "app/board_action.h"
#include "app/password_lock.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/align_dlg.h"
#include "ui/calibration/calib_page_common.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

namespace {

// Origin tag sent with every Push as the third argument of MainDialog::refreshUi.
const char kPage[] = "main.page";

// The step page's pattern ids.
constexpr uint8_t kStepPattern = 4;
// Requested with RequestCalibPattern's default second argument, while kStepPattern passes false.
constexpr uint8_t kStepFinetunePattern = 28;
// The measuring box of the step page is reset to this after a calculation.
constexpr double kStepMeasureReset = 406.4;
// The measured distance is taken in tenths of a millimetre as 16 bits.
constexpr double kStepMeasureMax = 6553.5;
// The step words are 16 bits wide.
constexpr uint32_t kStepFactorMax = 65535;
// The step factor is word 4 of the step page's step words (vertch4).
constexpr int kStepFactorEntry = 4;

// Sets how much Allowed checks. Both kinds need no running board action and every listed control
// enabled; Action adds the connection and printing checks.
enum class Kind {
  Edit,    // a value or a page refresh: the control's own lock
  Action,  // reaches the machine: also connected, nothing printing
};

// True when the forwarded `command` may run now; otherwise logs why not.
bool Allowed(const MainDlg& window, const char* command, std::initializer_list<const QWidget*> controls, Kind kind) {
  // Holds the first failed check's reason; null means allowed. A running board action is reported
  // before a disabled control, and the Action checks run only when those two passed.
  const char* why = nullptr;
  if (BoardActionRunning()) {
    why = "a board action is running";
  } else {
    for (const QWidget* control : controls) {
      // A null control counts as disabled. A page that is missing, or of another type, comes back
      // null from qobject_cast, so the call is refused instead of being handed a null page.
      if (control == nullptr || !control->isEnabled()) {
        why = "its control is disabled";
        break;
      }
    }
  }
  if (why == nullptr && kind == Kind::Action) {
    // Tested in order: connection, then a printing job, then a busy pattern request. Each flag
    // must equal exactly 1 to refuse.
    if (!window.m_isConnected)
      why = "not connected";
    else if (g_isPrinting.load() == 1)
      why = "a job is printing";
    else if (gPatternRequest.busy.load() == 1)
      why = "a pattern is printing";
  }
  if (why == nullptr) return true;
  // The refusal is only logged: the caller gets false and the command is dropped, not queued for
  // later.
  LogPrintf("forwarded %s refused: %s\n", command, why);
  return false;
}

// Null when stack index 1 is empty or holds another widget type; Allowed then refuses the call.
AlignDlg* AlignPage(const MainDlg& window) { return qobject_cast<AlignDlg*>(window.ui->stackedWidget->widget(1)); }
SetupDlg* SetupPage(const MainDlg& window) { return qobject_cast<SetupDlg*>(window.ui->stackedWidget->widget(2)); }

// Runs `call` on the calibration page when the page and its navigation
// button are enabled.
void OnAlign(const MainDlg& window, const char* command, Kind kind, const std::function<void(AlignDlg*)>& call) {
  // The page is one of the checked controls, so a disabled page blocks the call just as a disabled
  // alignbtn does, and call never receives a null page.
  AlignDlg* page = AlignPage(window);
  if (Allowed(window, command, {window.ui->alignbtn, page}, kind)) call(page);
}

// Works as OnAlign does, with the settings page at stack index 2 and setbtn as its button.
void OnSetup(const MainDlg& window, const char* command, Kind kind, const std::function<void(SetupDlg*)>& call) {
  SetupDlg* page = SetupPage(window);
  if (Allowed(window, command, {window.ui->setbtn, page}, kind)) call(page);
}

// Refills the settings page without changing the page shown.
void RefreshSetup(SetupDlg* page) {
  // Needed because connectDevice calls this without Allowed having tested the page.
  if (page == nullptr) return;
  // Refills the page's data, then shows the new-parameter widgets when gIsNewParaDataFlag2 is
  // non-zero (any non-zero value becomes 1).
  page->RefreshAllData(false);
  page->ShowNewParaWidgets(gIsNewParaDataFlag2 != 0 ? 1 : 0);
  page->setFocus();
}

// Sends one value under key to the page-based dialog. It does no lock check of its own, so it is
// only called inside lambdas that Allowed already let through.
void Push(const char* key, const QVariant& value) { MainDialog::instance()->refreshUi(key, value, kPage); }

}  // namespace

// --- commands without type -------------------------------------------------

void MainDlg::connectDevice() {
  // Edit, not Action, so connecting is possible while not connected; only the connect button's
  // lock and a running board action can refuse it.
  if (!Allowed(*this, "connectDevice", {ui->conncetbtn}, Kind::Edit)) return;
  on_conncetbtn_clicked();
  // The connect's own refresh of the settings page, whatever the outcome.
  RefreshSetup(SetupPage(*this));
}

// RefreshSetup is passed directly, so a refused call leaves the settings page untouched.
void MainDlg::refreshSetupPage() { OnSetup(*this, "refreshSetupPage", Kind::Edit, RefreshSetup); }

void MainDlg::savePrintSetup() {
  if (Allowed(*this, "savePrintSetup", {ui->savesetuppushButton}, Kind::Action)) on_savesetuppushButton_clicked();
}

void MainDlg::nozzleTest() {
  if (Allowed(*this, "nozzleTest", {ui->nozzletestbtn}, Kind::Action)) on_nozzletestbtn_clicked();
}

// type picks one row. Any type without a row (such as 0, 1, 6 or 7) does nothing and logs nothing.
void MainDlg::carMove(int type) {
  struct Move {
    int type;
    const char* name;
    QWidget* button;
    void (MainDlg::*slot)();
  };
  // Paper back is the bottom button and paper forward the up button: type 8 runs
  // on_bottombtn_clicked, which moves the paper with back set to 1.
  const Move moves[] = {
      {2, "carMove 2 (left)", ui->leftbtn, &MainDlg::on_leftbtn_clicked},
      {3, "carMove 3 (right)", ui->rightbtn, &MainDlg::on_rightbtn_clicked},
      {4, "carMove 4 (home)", ui->homebtn, &MainDlg::on_homebtn_clicked},
      {5, "carMove 5 (origin)", ui->originposbtn, &MainDlg::on_originposbtn_clicked},
      {8, "carMove 8 (paper back)", ui->bottombtn, &MainDlg::on_bottombtn_clicked},
      {9, "carMove 9 (paper forward)", ui->upbtn, &MainDlg::on_upbtn_clicked},
  };
  for (const Move& m : moves) {
    if (m.type != type) continue;
    // The slot runs through a member-function pointer. The first matching row ends the search
    // whether the call was allowed or refused.
    if (Allowed(*this, m.name, {m.button}, Kind::Action)) (this->*m.slot)();
    return;
  }
}

// --- print settings --------------------------------------------------------
// Each calls the control's change handler only: the control keeps showing
// its old value.

void MainDlg::setSelectHead(int index) {
  if (Allowed(*this, "setSelectHead", {ui->selectheadcomboBox1}, Kind::Edit))
    on_selectheadcomboBox1_currentIndexChanged(index);
}
void MainDlg::setPrintSpeed(int index) {
  if (Allowed(*this, "setPrintSpeed", {ui->printspeedcomboBox}, Kind::Edit))
    on_printspeedcomboBox_currentIndexChanged(index);
}
void MainDlg::setPrintDir(int index) {
  if (Allowed(*this, "setPrintDir", {ui->printdircomboBox}, Kind::Edit)) on_printdircomboBox_currentIndexChanged(index);
}
void MainDlg::setSoften(int index) {
  if (Allowed(*this, "setSoften", {ui->softencomboBox}, Kind::Edit)) on_softencomboBox_currentIndexChanged(index);
}
void MainDlg::setSoftenMode(int index) {
  if (Allowed(*this, "setSoftenMode", {ui->softenmodecomboBox}, Kind::Edit))
    on_softenmodecomboBox_currentIndexChanged(index);
}
void MainDlg::setPrintMode(int index) {
  if (Allowed(*this, "setPrintMode", {ui->print_mode}, Kind::Edit)) on_print_mode_currentIndexChanged(index);
}
void MainDlg::setHighPass(int index) {
  if (Allowed(*this, "setHighPass", {ui->comboBox_HighPass}, Kind::Edit)) on_comboBox_HighPass_currentIndexChanged(index);
}
void MainDlg::setWcSet(int index) {
  if (Allowed(*this, "setWcSet", {ui->wcsetcomboBox}, Kind::Edit)) on_wcsetcomboBox_currentIndexChanged(index);
}
void MainDlg::setWcSeq(int index) {
  // The decrement comes only after Allowed passed and before the handler runs, so a refused call
  // leaves wcseqfirst unchanged.
  if (!Allowed(*this, "setWcSeq", {ui->wcseqcomboBox}, Kind::Edit)) return;
  --wcseqfirst;
  on_wcseqcomboBox_currentIndexChanged(index);
}
void MainDlg::setColorStripOutput(int index) {
  if (Allowed(*this, "setColorStripOutput", {ui->colorstripoutputcomboBox}, Kind::Edit))
    on_colorstripoutputcomboBox_currentIndexChanged(index);
}
void MainDlg::setColorStrip(int index) {
  if (Allowed(*this, "setColorStrip", {ui->colorstripcomboBox}, Kind::Edit))
    on_colorstripcomboBox_currentIndexChanged(index);
}
void MainDlg::setStripInkQua(int index) {
  if (Allowed(*this, "setStripInkQua", {ui->comboBox_StripInkQua}, Kind::Edit))
    on_comboBox_StripInkQua_currentIndexChanged(index);
}
void MainDlg::setStripSpacing(double value) {
  if (Allowed(*this, "setStripSpacing", {ui->stripspacingdoubleSpinBox}, Kind::Edit))
    on_stripspacingdoubleSpinBox_valueChanged(value);
}
void MainDlg::setStripWidth(double value) {
  if (Allowed(*this, "setStripWidth", {ui->stripwidthdoubleSpinBox}, Kind::Edit))
    on_stripwidthdoubleSpinBox_valueChanged(value);
}
void MainDlg::setPatternYOffset(double value) {
  if (Allowed(*this, "setPatternYOffset", {ui->patternyoffsetdoubleSpinBox}, Kind::Edit))
    on_patternyoffsetdoubleSpinBox_valueChanged(value);
}
void MainDlg::setPatternXOffset(double value) {
  if (Allowed(*this, "setPatternXOffset", {ui->patternxoffsetdoubleSpinBox}, Kind::Edit))
    on_patternxoffsetdoubleSpinBox_valueChanged(value);
}

// --- maintenance -----------------------------------------------------------

void MainDlg::autoClean() {
  if (Allowed(*this, "autoClean", {ui->autocleanbtn}, Kind::Action)) on_autocleanbtn_clicked();
}
void MainDlg::scrapeHeads() {
  if (Allowed(*this, "scrapeHeads", {ui->scraperbtn}, Kind::Action)) on_scraperbtn_clicked();
}
void MainDlg::flash() {
  if (Allowed(*this, "flash", {ui->flashbtn}, Kind::Action)) on_flashbtn_clicked();
}
void MainDlg::stopFlash() {
  if (Allowed(*this, "stopFlash", {ui->stopflashbtn}, Kind::Action)) on_stopflashbtn_clicked();
}
void MainDlg::manualClean() {
  if (Allowed(*this, "manualClean", {ui->manualcleanbtn}, Kind::Action)) on_manualcleanbtn_clicked();
}
void MainDlg::stopClean() {
  if (Allowed(*this, "stopClean", {ui->stopcleanbtn}, Kind::Action)) on_stopcleanbtn_clicked();
}

// --- calibration -----------------------------------------------------------

void MainDlg::refreshAlignPages() {
  // g_passwordOk is set to 0 before RefreshPages(false) runs, so the refresh sees it cleared.
  OnAlign(*this, "refreshAlignPages", Kind::Edit, [](AlignDlg* p) {
    g_passwordOk = 0;
    p->RefreshPages(false);
  });
}

void MainDlg::storeBaseSetup(int color, int point) {
  OnAlign(*this, "storeBaseSetup", Kind::Edit, [=](AlignDlg* p) { p->StoreBaseSetup(color, point); });
}

// stepPass is set to 4 before the request is made, so the request sees it. The request passes
// false as its second argument, unlike the fine-tune pattern's.
void MainDlg::printStepAlignPattern() {
  OnAlign(*this, "printStepAlignPattern", Kind::Action, [](AlignDlg*) {
    gPatternRequest.stepPass = 4;
    RequestCalibPattern(kStepPattern, false);
  });
}

void MainDlg::printStepFinetunePattern() {
  OnAlign(*this, "printStepFinetunePattern", Kind::Action, [](AlignDlg*) { RequestCalibPattern(kStepFinetunePattern); });
}

// Checked as Edit, so it runs while not connected or while printing; only the page, its button and
// a running board action can refuse it.
void MainDlg::calcStepAlign(double value, int factor) {
  OnAlign(*this, "calcStepAlign", Kind::Edit, [=](AlignDlg*) {
    // value x 10 becomes a 16-bit count: beyond 0 to 6553.5, or with a
    // negative factor, it would wrap or be undefined, so nothing is computed.
    if (!(std::isfinite(value) && value >= 0.0 && value <= kStepMeasureMax) || factor < 0) {
      // Out-of-range input skips the calculation, but the measuring box is still reset below.
      LogPrintf("calcStepAlign: measured %s or factor %d out of range, nothing computed\n",
                std::isfinite(value) ? QByteArray::number(value).constData() : "(not finite)", factor);
    } else {
      // Truncates tenths of a millimetre: 100.5 gives 1005, and 0.05 gives 0, which is logged but
      // computes nothing.
      const uint16_t step = static_cast<uint16_t>(value * 10.0);
      LogPrintf("6PStepVal:%d\n", step);
      if (step != 0) {
        // The step words are 16 bits: a larger result is held at their top,
        // as the step page's own calculation holds it.
        uint32_t newFactor = CalcStepByMeasure(static_cast<uint32_t>(factor), step);
        // Clamped because the result is stored into a 16-bit word: 70000 becomes 65535 instead of
        // wrapping to 4464.
        if (newFactor > kStepFactorMax) newFactor = kStepFactorMax;
        // The clamped factor goes both to the page's factor box and, under the guard, into step
        // word 4 of PcAlignPara.
        Push("step.align.factor.spinbox", static_cast<int>(newFactor));
        // Scoped to this block, so the guard spans the store into PcAlignPara and nothing else.
        SetupRecordGuard guard;
        PcAlignPara.vertch[kStepFactorEntry] = static_cast<uint16_t>(newFactor);
      }
    }
    // Reached on every path of the lambda, including out-of-range input and a zero step, so the
    // box returns to 406.4 after each allowed call.
    Push("step.measure.dist.spinbox", kStepMeasureReset);
  });
}

void MainDlg::calcStepFinetune(double value, int factor) {
  OnAlign(*this, "calcStepFinetune", Kind::Edit, [=](AlignDlg*) {
    // Only a non-finite value or a negative factor is refused here. Any finite value, negative
    // ones included, reaches CalcStepFinetune, and a refusal leaves both boxes as they were.
    if (!std::isfinite(value) || factor < 0) {
      LogPrintf("calcStepFinetune: value %s or factor %d out of range, nothing computed\n",
                std::isfinite(value) ? QByteArray::number(value).constData() : "(not finite)", factor);
      return;
    }
    uint32_t newFactor = CalcStepFinetune(static_cast<uint32_t>(factor), value);
    // Clamped to the 16-bit top like calcStepAlign, but only pushed to the boxes, not stored into
    // PcAlignPara. The fine-tune box is then cleared to 0.
    if (newFactor > kStepFactorMax) newFactor = kStepFactorMax;
    Push("step.align.factor.spinbox", static_cast<int>(newFactor));
    Push("step.finetune.factor.spinbox", 0);
  });
}

void MainDlg::setStepParaType(int index) {
  OnAlign(*this, "setStepParaType", Kind::Edit, [=](AlignDlg* p) { p->StepParaTypeChanged(index); });
}
void MainDlg::saveStepAlign() {
  OnAlign(*this, "saveStepAlign", Kind::Action, [](AlignDlg* p) { p->SaveStepAlign(); });
}
void MainDlg::setStepAlignNumber(double value) {
  OnAlign(*this, "setStepAlignNumber", Kind::Edit, [=](AlignDlg* p) { p->StepAlignNumberChanged(value); });
}
void MainDlg::setStepCalibrate(double value) {
  OnAlign(*this, "setStepCalibrate", Kind::Edit, [=](AlignDlg* p) { p->CalibrateValueChanged(value); });
}
void MainDlg::setBaseColor(double value) {
  // Truncated toward zero; a value beyond int (or NaN) is held in range
  // instead of being undefined.
  OnAlign(*this, "setBaseColor", Kind::Edit,
          [=](AlignDlg* p) { p->BaseColorChanged(static_cast<int>(TruncatedInteger(value))); });
}
void MainDlg::printHoriLineTest(int num) {
  OnAlign(*this, "printHoriLineTest", Kind::Action, [=](AlignDlg* p) { p->HoriLineTest(num); });
}
void MainDlg::printVertSurfaceTest(int num) {
  OnAlign(*this, "printVertSurfaceTest", Kind::Action, [=](AlignDlg* p) { p->VertSurfaceTest(num); });
}
void MainDlg::printVertTest(int num) {
  OnAlign(*this, "printVertTest", Kind::Action, [=](AlignDlg* p) { p->VertTest1(num); });
}
void MainDlg::printAdvBidiTest(int num) {
  OnAlign(*this, "printAdvBidiTest", Kind::Action, [=](AlignDlg* p) { p->AdvBihiTest(num); });
}
void MainDlg::printBidiPattern() {
  OnAlign(*this, "printBidiPattern", Kind::Action, [](AlignDlg* p) { p->BidiPattern(); });
}
void MainDlg::saveBidi() {
  OnAlign(*this, "saveBidi", Kind::Action, [](AlignDlg* p) { p->SaveBidi(); });
}
void MainDlg::setBidiNumber(double value) {
  OnAlign(*this, "setBidiNumber", Kind::Edit, [=](AlignDlg* p) { p->BidiNumberChanged(value); });
}
void MainDlg::printHoriSpacingPattern() {
  OnAlign(*this, "printHoriSpacingPattern", Kind::Action, [](AlignDlg* p) { p->HoriSpacingLeftPattern(); });
}
void MainDlg::setHoriSpacingLeft(double value) {
  OnAlign(*this, "setHoriSpacingLeft", Kind::Edit, [=](AlignDlg* p) { p->HoriSpacingLeftChanged(value); });
}
void MainDlg::setHoriSpacingRight(double value) {
  OnAlign(*this, "setHoriSpacingRight", Kind::Edit, [=](AlignDlg* p) { p->HoriSpacingRightChanged(value); });
}
void MainDlg::saveHoriSpacing() {
  OnAlign(*this, "saveHoriSpacing", Kind::Action, [](AlignDlg* p) { p->SaveHoriSpacing(); });
}
void MainDlg::printVertSpacing() {
  OnAlign(*this, "printVertSpacing", Kind::Action, [](AlignDlg* p) { p->VertSpacingPattern(); });
}
void MainDlg::printVertSpacing2() {
  OnAlign(*this, "printVertSpacing2", Kind::Action, [](AlignDlg* p) { p->VertSpacingPattern2(); });
}
void MainDlg::printVertSpacing3() {
  OnAlign(*this, "printVertSpacing3", Kind::Action, [](AlignDlg* p) { p->VertSpacingPattern3(); });
}
void MainDlg::saveVertSpacing() {
  OnAlign(*this, "saveVertSpacing", Kind::Action, [](AlignDlg* p) { p->SaveVertSpacing(); });
}
void MainDlg::saveVertSpacing2() {
  OnAlign(*this, "saveVertSpacing2", Kind::Action, [](AlignDlg* p) { p->SaveVertSpacing2(); });
}
void MainDlg::saveVertSpacing3() {
  OnAlign(*this, "saveVertSpacing3", Kind::Action, [](AlignDlg* p) { p->SaveVertSpacing3(); });
}
void MainDlg::setVertSpacing(int value) {
  OnAlign(*this, "setVertSpacing", Kind::Edit, [=](AlignDlg* p) { p->VertSpacingChanged(value); });
}
void MainDlg::setVertSpacing2(double value) {
  OnAlign(*this, "setVertSpacing2", Kind::Edit, [=](AlignDlg* p) { p->VertSpacingChanged2(value); });
}
void MainDlg::setVertSpacing3(double value) {
  OnAlign(*this, "setVertSpacing3", Kind::Edit, [=](AlignDlg* p) { p->VertSpacingChanged3(value); });
}
void MainDlg::printChannelAlignLeft() {
  OnAlign(*this, "printChannelAlignLeft", Kind::Action, [](AlignDlg* p) { p->LeftAlignPattern(); });
}
void MainDlg::printChannelAlignRight() {
  OnAlign(*this, "printChannelAlignRight", Kind::Action, [](AlignDlg* p) { p->RightAlignPattern(); });
}
void MainDlg::saveChannelAlign() {
  OnAlign(*this, "saveChannelAlign", Kind::Action, [](AlignDlg* p) { p->SaveChannelAlign(); });
}
void MainDlg::setChannelAlignValue(int mode, int value) {
  OnAlign(*this, "setChannelAlignValue", Kind::Edit, [=](AlignDlg* p) { p->SetAlignValue(mode, value); });
}
void MainDlg::printHoriSpacingPattern2() {
  OnAlign(*this, "printHoriSpacingPattern2", Kind::Action, [](AlignDlg* p) { p->HoriSpacingRightPattern(); });
}
// The same page call as printBidiPattern, logged under its own command name.
void MainDlg::printBidiPattern2() {
  OnAlign(*this, "printBidiPattern2", Kind::Action, [](AlignDlg* p) { p->BidiPattern(); });
}

// --- settings --------------------------------------------------------------

void MainDlg::saveAdvancedSetup() {
  OnSetup(*this, "saveAdvancedSetup", Kind::Action, [](SetupDlg* p) { p->SaveAdvanced(); });
}
void MainDlg::saveInkPercent() {
  // Edit, unlike the other saves here, so it runs without a connection and while a job or pattern
  // is printing.
  OnSetup(*this, "saveInkPercent", Kind::Edit, [](SetupDlg* p) { p->SaveInkPercent(); });
}
void MainDlg::setMoisturizing(int index) {
  OnSetup(*this, "setMoisturizing", Kind::Edit, [=](SetupDlg* p) { p->MoisturizingChanged(index); });
}
void MainDlg::saveMoisturizing() {
  OnSetup(*this, "saveMoisturizing", Kind::Action, [](SetupDlg* p) { p->SaveMoisturizing(); });
}
void MainDlg::setPrintClean(int index) {
  OnSetup(*this, "setPrintClean", Kind::Edit, [=](SetupDlg* p) { p->PrintCleanChanged(index); });
}
void MainDlg::savePrintClean() {
  OnSetup(*this, "savePrintClean", Kind::Action, [](SetupDlg* p) { p->SavePrintClean(); });
}
void MainDlg::setSwitchFlush(int index) {
  OnSetup(*this, "setSwitchFlush", Kind::Edit, [=](SetupDlg* p) { p->SwitchFlushChanged(index); });
}
void MainDlg::setFlushPoints(int index) {
  OnSetup(*this, "setFlushPoints", Kind::Edit, [=](SetupDlg* p) { p->FlushPointsChanged(index); });
}
void MainDlg::setNullFlushSpacing(int index) {
  OnSetup(*this, "setNullFlushSpacing", Kind::Edit, [=](SetupDlg* p) { p->NullFlushSpacingChanged(index); });
}
void MainDlg::setChannelConfig(int index) {
  OnSetup(*this, "setChannelConfig", Kind::Edit, [=](SetupDlg* p) { p->ChannelConfChanged(index); });
}
void MainDlg::importConfig() {
  OnSetup(*this, "importConfig", Kind::Action, [](SetupDlg* p) { p->ImportParaFile(); });
}
// Export is Edit while import is Action: only import waits for a connection and an idle printer.
void MainDlg::exportConfig() {
  OnSetup(*this, "exportConfig", Kind::Edit, [](SetupDlg* p) { p->ExportParaFile(); });
}
