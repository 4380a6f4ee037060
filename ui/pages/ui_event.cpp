/*
 * Turns the main dialog's operator actions into compact JSON event strings and emits each through
 * MainDialogEventSignal. UiEventWriter keeps its members as key and printed-value pairs in the
 * order they were added, and refuses a key that matches an existing one in any letter case.
 * QuoteJsonString escapes keys and string values, and FormatEventDouble prints doubles with
 * fifteen decimals. Every handler builds its event through Event, which puts "cmd" first and then
 * "type", and passes it to Send, which prints it, logs it unless told not to, and emits it. Each
 * handler starts from a fresh writer and reads widget values at the moment it runs, so no state
 * carries over between events.
 */
#include "ui/pages/ui_event.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <charconv>
#include <cstdio>

#include "engine/settings/log.h"
#include "ui/pages/main_dialog.h"
#include "ui_main_dialog.h"

namespace {
// Folds only ASCII A to Z, so every other byte, including the bytes of UTF-8 sequences, must match
// exactly. "Type" equals "type", and strings of different length are rejected before any byte is
// read.
bool SameMemberKeyIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::string QuoteJsonString(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char ch : text) {
    // Without the cast, a byte above 127 would be a negative char on signed-char platforms and
    // would fall into the c < 32 branch.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 32) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string FormatEventDouble(double value) {
  // to_chars ignores the locale: a decimal comma can never appear, even
  // though the application object takes LC_NUMERIC from the environment.
  char text[400];
  // Uses fixed notation with fifteen decimals, so 0.5 prints as 0.500000000000000. The largest
  // double has 309 integer digits, so sign, digits, point and decimals need at most 326 bytes,
  // which fits in the 400 here.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 15);
  // The fallback keeps the same fifteen-decimal shape and prints zero.
  if (result.ec != std::errc()) return "0.000000000000000";
  return std::string(text, result.ptr);
}

// One linear scan per add is enough for events of at most four members. A refused key leaves the
// members as they were. m_error is never cleared, so after one refusal it keeps its text even when
// later adds succeed.
bool UiEventWriter::add(const std::string& key, std::string valueText) {
  for (const auto& member : m_members) {
    if (SameMemberKeyIgnoringCase(member.first, key)) {
      m_error = "key exists!";
      return false;
    }
  }
  // The value is stored already printed, so print only has to join the pieces.
  m_members.emplace_back(key, std::move(valueText));
  return true;
}

bool UiEventWriter::addString(const std::string& key, const std::string& text) {
  return add(key, QuoteJsonString(text));
}

bool UiEventWriter::addInt(const std::string& key, int32_t value) {
  return add(key, std::to_string(value));
}

bool UiEventWriter::addDouble(const std::string& key, double value) {
  return add(key, FormatEventDouble(value));
}

// Keys are quoted here, while values were formatted when they were added. For example, "cmd"
// followed by type 7 gives {"cmd":"cmd_car_move","type":7}, and a writer with no members prints
// {}.
std::string UiEventWriter::print() const {
  std::string out = "{";
  for (size_t i = 0; i < m_members.size(); ++i) {
    if (i) out += ',';
    out += QuoteJsonString(m_members[i].first);
    out += ':';
    out += m_members[i].second;
  }
  out += '}';
  return out;
}

// The dialog's event handlers. Each builds one event in a fresh object,
// logs it (all but connect and nozzle test) and emits it; none acts on it.
namespace {
using namespace uievent;

// The result of addString is not checked because the first key of a fresh writer cannot collide
// with anything.
UiEventWriter Event(const char* cmd) {
  UiEventWriter event;
  event.addString(kCmd, cmd);
  return event;
}

UiEventWriter Event(const char* cmd, int type) {
  UiEventWriter event = Event(cmd);
  event.addInt(kType, type);
  return event;
}

// A double spin box's value sent as an integer: toward zero, kept inside
// the int range.
int32_t TruncToInt(double value) {
  // The negated test also catches NaN, which maps to 0, and any value at or below -2147483648 maps
  // to INT32_MIN. For example, -3.7 passes both tests and the cast gives -3.
  if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
  // Both bounds are tested before the cast because converting a double outside the int32_t range
  // is undefined behaviour. For example, 3e9 returns INT32_MAX.
  if (value >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Prints, logs when asked, then emits, so the log line is written before any directly connected
// slot runs on the text.
void Send(MainDialog* dialog, const UiEventWriter& event, bool logged = true) {
  const std::string text = event.print();
  if (logged) LogPrintf("json_str=%s", text);
  emit dialog->MainDialogEventSignal(text);
}

void SendType(MainDialog* dialog, const char* cmd, int type) { Send(dialog, Event(cmd, type)); }

// The one extra member follows "type" under the caller's key, printed in decimal, so index 3
// becomes "index":3.
void SendInt(MainDialog* dialog, const char* cmd, int type, const char* key, int value) {
  UiEventWriter event = Event(cmd, type);
  event.addInt(key, value);
  Send(dialog, event);
}

// Same shape with a double, so 2.5 becomes "value":2.500000000000000.
void SendDouble(MainDialog* dialog, const char* cmd, int type, const char* key, double value) {
  UiEventWriter event = Event(cmd, type);
  event.addDouble(key, value);
  Send(dialog, event);
}
}  // namespace

// Import and export share one command and differ only in type, 0 and 1.
void MainDialog::ImportCfgClicked() { SendType(this, kCmdCfgMakeup, 0); }
void MainDialog::ExportCfgClicked() { SendType(this, kCmdCfgMakeup, 1); }

void MainDialog::on_printConfigSaveButton_clicked() { Send(this, Event(kCmdSavePrintConfig)); }
// These two are sent unlogged and carry only "cmd", with no type, for example
// {"cmd":"cmd_connect_device"}.
void MainDialog::on_connectButton_clicked() { Send(this, Event(kCmdConnectDevice), false); }
void MainDialog::on_nozzleTestButton_clicked() { Send(this, Event(kCmdNozzleTest), false); }

// The carriage buttons send on click; only the paper-back button also
// sends on release. Its press sends nothing, so a click moves the paper
// back once (7 on release, 8 on click), not twice.
void MainDialog::on_leftMoveButton_pressed() {}
void MainDialog::on_leftMoveButton_released() {}
void MainDialog::on_rightMoveButton_pressed() {}
void MainDialog::on_rightMoveButton_released() {}
void MainDialog::on_fordMoveButton_pressed() {}
void MainDialog::on_fordMoveButton_released() {}
void MainDialog::on_backMoveButton_pressed() {}
void MainDialog::on_backMoveButton_released() { SendType(this, kCmdCarMove, 7); }
void MainDialog::on_leftMoveButton_clicked() { SendType(this, kCmdCarMove, 2); }
void MainDialog::on_rightMoveButton_clicked() { SendType(this, kCmdCarMove, 3); }
void MainDialog::on_homeMoveButton_clicked() { SendType(this, kCmdCarMove, 4); }
void MainDialog::on_originMoveButton_clicked() { SendType(this, kCmdCarMove, 5); }
void MainDialog::on_backMoveButton_clicked() { SendType(this, kCmdCarMove, 8); }
void MainDialog::on_fordMoveButton_clicked() { SendType(this, kCmdCarMove, 9); }

// Print-setting types 0 to 15 follow the form's rows. Each combo box sends its index under
// "index", including the -1 that Qt reports when the box is emptied.
void MainDialog::on_NozzleCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 0, kIndex, index); }
void MainDialog::on_SpeedCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 1, kIndex, index); }
void MainDialog::on_DirectionCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 2, kIndex, index); }
void MainDialog::on_SoftLevelCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 3, kIndex, index); }
void MainDialog::on_softModeCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 4, kIndex, index); }
void MainDialog::on_printModeCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 5, kIndex, index); }
void MainDialog::on_highIncrementCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 6, kIndex, index); }
void MainDialog::on_whiteColorSettingCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 7, kIndex, index); }
void MainDialog::on_whiteColorOrderCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 8, kIndex, index); }
void MainDialog::on_colorStripOutCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 9, kIndex, index); }
void MainDialog::on_colorStripCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 10, kIndex, index); }
void MainDialog::on_colorStripPercentCombox_currentIndexChanged(int index) { SendInt(this, kCmdPrintCfgItemChanged, 11, kIndex, index); }
// The four spin boxes send their double under the same "index" key, printed with fifteen decimals.
void MainDialog::on_colorStripDistSpinBox_valueChanged(double value) { SendDouble(this, kCmdPrintCfgItemChanged, 12, kIndex, value); }
void MainDialog::on_colorStripWidthSpinBox_valueChanged(double value) { SendDouble(this, kCmdPrintCfgItemChanged, 13, kIndex, value); }
void MainDialog::on_patternYOffsetSpinBox_valueChanged(double value) { SendDouble(this, kCmdPrintCfgItemChanged, 14, kIndex, value); }
void MainDialog::on_patternXOffsetSpinBox_valueChanged(double value) { SendDouble(this, kCmdPrintCfgItemChanged, 15, kIndex, value); }

// Maintenance types 0 to 5 carry no further members.
void MainDialog::on_autoCleanButton_clicked() { SendType(this, kCmdMachineMaint, 0); }
void MainDialog::on_scraperButton_clicked() { SendType(this, kCmdMachineMaint, 1); }
void MainDialog::on_flashSprayButton_clicked() { SendType(this, kCmdMachineMaint, 2); }
void MainDialog::on_stopFlashSprayButton_clicked() { SendType(this, kCmdMachineMaint, 3); }
void MainDialog::on_manualCleanButton_clicked() { SendType(this, kCmdMachineMaint, 4); }
void MainDialog::on_stopManualCleanButton_clicked() { SendType(this, kCmdMachineMaint, 5); }

// The tab index is not sent.
void MainDialog::on_JobManagerWidget_tabBarClicked(int) { SendType(this, kCmdAlignPattern, 0); }

// Both combo boxes are read at click time, color before point. Indices 2 and 0 give
// {"cmd":"cmd_align_pattern","type":1,"color":2,"point":0}.
void MainDialog::on_referencePointSaveButton_clicked() {
  UiEventWriter event = Event(kCmdAlignPattern, 1);
  event.addInt(kColor, ui->baseColorCombox->currentIndex());
  event.addInt(kPoint, ui->basePointCombox->currentIndex());
  Send(this, event);
}

void MainDialog::on_stepAlignButton_clicked() { SendType(this, kCmdAlignPattern, 2); }
void MainDialog::on_stepAlignAdjustButton_clicked() { SendType(this, kCmdAlignPattern, 3); }

// The measured distance stays a double, but the factor is truncated toward zero, so a factor box
// showing 2.9 sends "factor":2.
void MainDialog::on_stepAlignCalcButton_clicked() {
  UiEventWriter event = Event(kCmdAlignPattern, 4);
  event.addDouble(kValue, ui->measureDistanceSpinBox->value());
  event.addInt(kFactor, TruncToInt(ui->alignFactorSpinBox->value()));
  Send(this, event);
}

void MainDialog::on_stepAlignAdjustCalcButton_clicked() {
  // Same shape as type 4, with the adjustment box in place of the measured distance.
  UiEventWriter event = Event(kCmdAlignPattern, 5);
  event.addDouble(kValue, ui->stepAlignAdjustSpinBox->value());
  event.addInt(kFactor, TruncToInt(ui->alignFactorSpinBox->value()));
  Send(this, event);
  // The adjustment is sent once; the box has no handler, so this sends
  // nothing.
  ui->stepAlignAdjustSpinBox->setValue(0);
}

void MainDialog::on_stepPaperTypeChangedCombox_currentIndexChanged(int index) { SendInt(this, kCmdAlignPattern, 6, kIndex, index); }
void MainDialog::on_stepAlignParaSaveButton_clicked() { SendType(this, kCmdAlignPattern, 7); }
void MainDialog::on_alignFactorSpinBox_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 8, kValue, value); }
void MainDialog::on_CalibrateBox_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 9, kValue, value); }
// Unlike the other combo boxes, this one sends its index under "value" rather than "index".
void MainDialog::on_baseColorCombox_currentIndexChanged(int index) { SendInt(this, kCmdAlignPattern, 10, kValue, index); }

// All four test prints read the same number box, truncate it to an int and send it under "num".
void MainDialog::on_horizenLineTestButton_clicked() { SendInt(this, kCmdAlignPattern, 11, kNum, TruncToInt(ui->machineAlighNumCombox->value())); }
void MainDialog::on_verticalPlanTestButton_clicked() { SendInt(this, kCmdAlignPattern, 12, kNum, TruncToInt(ui->machineAlighNumCombox->value())); }
void MainDialog::on_verticalTestButton_clicked() { SendInt(this, kCmdAlignPattern, 13, kNum, TruncToInt(ui->machineAlighNumCombox->value())); }
void MainDialog::on_advanceTwoWayButton_clicked() { SendInt(this, kCmdAlignPattern, 14, kNum, TruncToInt(ui->machineAlighNumCombox->value())); }

void MainDialog::on_alignBidiPrintButton_clicked() { SendType(this, kCmdAlignPattern, 15); }
void MainDialog::on_alignBidiSaveButton_clicked() { SendType(this, kCmdAlignPattern, 16); }
void MainDialog::on_alignBidiPrintSpinBox_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 17, kValue, value); }
// Type 19 comes from the right-side button handler further down, and no handler in this file sends
// type 21.
void MainDialog::on_horizenSpaceLeftButton_clicked() { SendType(this, kCmdAlignPattern, 18); }
void MainDialog::on_horizenSpaceLeftSpinbox_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 20, kValue, value); }
void MainDialog::on_horizenSpaceSaveButton_clicked() { SendType(this, kCmdAlignPattern, 22); }
void MainDialog::on_verticalSpacePrintButton_clicked() { SendType(this, kCmdAlignPattern, 23); }
void MainDialog::on_verticalSpacePrintButton_2_clicked() { SendType(this, kCmdAlignPattern, 24); }
void MainDialog::on_verticalSpacePrintButton_3_clicked() { SendType(this, kCmdAlignPattern, 25); }
void MainDialog::on_verticalSpaceSaveButton_clicked() { SendType(this, kCmdAlignPattern, 26); }
void MainDialog::on_verticalSpaceSaveButton_2_clicked() { SendType(this, kCmdAlignPattern, 27); }
void MainDialog::on_verticalSpaceSaveButton_3_clicked() { SendType(this, kCmdAlignPattern, 28); }
// This int overload matches the int the box reports and sends a plain integer. The double overload
// below sends the same type 29 with fifteen decimals.
void MainDialog::on_verticalSpaceSpinBox_valueChanged(int value) { SendInt(this, kCmdAlignPattern, 29, kValue, value); }
void MainDialog::on_verticalSpaceSpinBox_2_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 30, kValue, value); }
void MainDialog::on_verticalSpaceSpinBox_3_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 31, kValue, value); }

// Handlers that the form does not connect: it has no tabWidget, no
// horizenSpaceRightButton or horizenSpaceRightSpinbox, and
// verticalSpaceSpinBox reports an int.
void MainDialog::on_tabWidget_tabBarClicked(int index) {
  // A menu change carries no type, only the tab index: {"cmd":"cmd_menu_change","index":n}.
  UiEventWriter event = Event(kCmdMenuChange);
  event.addInt(kIndex, index);
  Send(this, event);
}
void MainDialog::on_horizenSpaceRightButton_clicked() { SendType(this, kCmdAlignPattern, 19); }
// Drops the value and sends nothing.
void MainDialog::on_horizenSpaceRightSpinbox_valueChanged(double) {}
void MainDialog::on_verticalSpaceSpinBox_valueChanged(double value) { SendDouble(this, kCmdAlignPattern, 29, kValue, value); }

// The embedded pages' events go on unchanged and unlogged.
void MainDialog::slot_TransferUiEventHandle(std::string json_str) { emit MainDialogEventSignal(json_str); }

// Title-strip window actions; none sends an event.
void MainDialog::on_closeWidgetButton_clicked() { hide(); }

// Each click toggles the window between maximized and normal size.
void MainDialog::on_bigWidgetButton_clicked() {
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

void MainDialog::on_smallWidgetButton_clicked() { showMinimized(); }
