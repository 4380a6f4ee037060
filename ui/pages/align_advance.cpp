/*
 * Builds the advanced-settings page from its form, lends 45 of its widgets to the caller's
 * registry table, and turns actions on nine of them into "cmd_advanced_align" JSON events. Each
 * slot sends a fixed type number (0, 2, 5, 6 and 9 to 13, with 1 on a slot no form button
 * reaches). Combo-box and spin-box slots add the new index or value as "index". The dispatcher in
 * the local command service maps these numbers back to operations behind its settings password
 * check. An index or value change made from code emits the same event as an operator's, and the
 * dispatcher drops events while the main dialog is mirroring.
 */
#include "ui/pages/align_advance.h"

#include "ui/pages/ui_event.h"
#include "ui/pages/ui_keys.h"
#include "ui_align_advance.h"

namespace {

// {"cmd":"cmd_advanced_align","type":N}
std::string AdvancedEvent(int type) {
  // Each call writes a fresh event, so every text carries the command name and type. Types sent in
  // this form need no index, and the dispatcher reads none for them.
  UiEventWriter event;
  event.addString(uievent::kCmd, uievent::kCmdAdvancedAlign);
  event.addInt(uievent::kType, type);
  return event.print();
}

// The same with "index": the new combo-box index or spin-box value.
std::string AdvancedEvent(int type, int index) {
  // Used for types whose handler takes an index. The dispatcher drops such an event when "index"
  // is not a number, and it does so before any password prompt.
  UiEventWriter event;
  event.addString(uievent::kCmd, uievent::kCmdAdvancedAlign);
  event.addInt(uievent::kType, type);
  event.addInt(uievent::kIndex, index);
  return event.print();
}

}  // namespace

// The form object is owned here and freed in the destructor. setupUi also connects the
// on_<object>_<signal> slots by name, so the slots below need no explicit connect calls.
AlignAdvance::AlignAdvance(QWidget* parent) : QWidget(parent), ui(new Ui::AlignAdvance) { ui->setupUi(this); }

// Only the form object is freed here; the widgets it built are children of this page and Qt
// deletes them with it. Copying is deleted, so two pages never free the same form.
AlignAdvance::~AlignAdvance() {
  delete ui;
  ui = nullptr;
}

void AlignAdvance::registerWidgets(std::map<std::string, UiWidgetEntry>& table) {
  // Each row pairs a registry key with a form widget and the entry type the registry treats it as.
  // Keys must stay distinct, because a repeated key keeps only its last row.
  const struct {
    const char* key;
    QWidget* widget;
    int type;
  } rows[] = {
      {uikey::kVoltageTypeCombox, ui->voltageTypeCombox, UI_COMBOBOX},
      {uikey::kVoltageAdjustSpinbox1, ui->voltageAdjustButton_1, UI_DOUBLESPINBOX},
      {uikey::kVoltageAdjustLabel1, ui->voltage_adjust_label_1, UI_LABEL},
      {uikey::kVoltageAdjustBaseLabel1, ui->voltageBaseLabel_1, UI_LABEL},
      {uikey::kChannelConfigCombox, ui->channelConfigCombox, UI_COMBOBOX},
      {uikey::kInkOrderLabel17, ui->label_17, UI_LABEL},
      {uikey::kInkOrderLineedit, ui->inkOrderLineedit, UI_LINEEDIT},
      {uikey::kHeadTwoInkorderLineedit, ui->headTwoInkOrderLineedit, UI_LINEEDIT},
      {uikey::kHeadTwoInkorderLabel, ui->headTwoInkOrderLabel, UI_LABEL},
      {uikey::kWhiteInkOrderLineedit, ui->whiteInkOrderLineedit, UI_LINEEDIT},
      {uikey::kWhiteInkOrderLabel, ui->whiteInkOrderLabel, UI_LABEL},
      {uikey::kInkWhiteCountCombox, ui->inkWhiteCountCombox, UI_COMBOBOX},
      {uikey::kInkWhiteCountLabel, ui->inkWhiteCountLabel, UI_LABEL},
      {uikey::kInkWhitePercentCombox, ui->inkWhitePercentCombox, UI_COMBOBOX},
      {uikey::kInkWhitePercentLabel, ui->inkWhitePercentLabel, UI_LABEL},
      {uikey::kSplitCombox, ui->splitCombox, UI_COMBOBOX},
      {uikey::kSplitLabel, ui->splitLabel, UI_LABEL},
      {uikey::kPlatResetCombox, ui->platResetCombox, UI_COMBOBOX},
      {uikey::kStartPointConsistCombox, ui->startPointConsistCombox, UI_COMBOBOX},
      {uikey::kUvLampOffsetCombox, ui->UvLampOffsetCombox, UI_COMBOBOX},
      {uikey::kJumpEmptyCombox, ui->jumpEmptyCombox, UI_COMBOBOX},
      {uikey::kEmptySpaceSpinbox, ui->emptySpaceSpinBox, UI_SPINBOX},
      {uikey::kAdvancedSaveButton, ui->advancedSaveButton, UI_BUTTON},
      {uikey::kInkVCountCombox, ui->inkVCountCombox, UI_COMBOBOX},
      {uikey::kInkVPercentCombox, ui->inkVPercentCombox, UI_COMBOBOX},
      {uikey::kInkGCountCombox, ui->inkGCountCombox, UI_COMBOBOX},
      {uikey::kInkGPercentCombox, ui->inkGPercentCombox, UI_COMBOBOX},
      {uikey::kWsitchFlushCombox, ui->SwitchFlushCBX, UI_COMBOBOX},
      {uikey::kFlushPointsSpinbox, ui->FlushPointsspinBox, UI_SPINBOX},
      {uikey::kNullflushSpacingSpinbox, ui->NullFlushSpacingspinBox, UI_SPINBOX},
      {uikey::kMoisturizingOpenCombox, ui->MoisturizingCBX, UI_COMBOBOX},
      {uikey::kDrawInkTimeLineedit, ui->DrawInklineEdit, UI_LINEEDIT},
      {uikey::kMoisturizingTimeLineedit, ui->MoisturizinglineEdit, UI_LINEEDIT},
      {uikey::kMoisturizingSavaButton, ui->MoisturizingSaveBtn, UI_BUTTON},
      {uikey::kPrintcleanOpenCombox, ui->printcleanBox, UI_COMBOBOX},
      {uikey::kPrintcleanTimeLineedit, ui->cleantimeEdit, UI_LINEEDIT},
      {uikey::kPrintcleanTimeCombox, ui->timeBox, UI_COMBOBOX},
      {uikey::kPrintcleanSavaButton, ui->savaprintcleanBtn, UI_BUTTON},
      // These captions only ever get visibility pushes, which a button
      // entry applies as a label entry would.
      {uikey::kMoisturizingLabel8Label, ui->label_8, UI_BUTTON},
      {uikey::kMoisturizingLabel10Label, ui->label_10, UI_BUTTON},
      {uikey::kPrintcleanLabel13Label, ui->label_13, UI_BUTTON},
      {uikey::kMoisturizingLabel16Label, ui->label_16, UI_BUTTON},
      {uikey::kMoisturizingLabel19Label, ui->label_19, UI_BUTTON},
      {uikey::kMoisturizingGroup, ui->groupBox, UI_GROUP},
      {uikey::kPrintcleanGroup, ui->groupBox_2, UI_GROUP},
  };
  // Adding or removing a row fails the build until this count, and the count in the header
  // comment, are changed to match.
  static_assert(sizeof(rows) / sizeof(rows[0]) == 45, "the page registers 45 widgets");
  // Assignment through operator[] replaces any entry already under the key and leaves the table's
  // other keys alone. The third argument is 0 for every row.
  for (const auto& row : rows) table[row.key] = UiWidgetEntry(row.type, row.widget, 0);
}

// Type 0 maps to saveAdvancedSetup in the dispatcher.
void AlignAdvance::on_advancedSaveButton_clicked() { emit UiEventSignal(AdvancedEvent(0)); }

// Type 1 maps to saveInkPercent. The form has no saveInkPercentButton, so this slot runs only when
// called directly.
void AlignAdvance::on_saveInkPercentButton_clicked() { emit UiEventSignal(AdvancedEvent(1)); }

// Type 2 carries the new index to setMoisturizing. An index change made from code emits it too.
void AlignAdvance::on_MoisturizingCBX_currentIndexChanged(int index) { emit UiEventSignal(AdvancedEvent(2, index)); }

// Type 5 maps to saveMoisturizing.
void AlignAdvance::on_MoisturizingSaveBtn_clicked() { emit UiEventSignal(AdvancedEvent(5)); }

// Type 6 carries the index to setPrintClean.
void AlignAdvance::on_printcleanBox_currentIndexChanged(int index) { emit UiEventSignal(AdvancedEvent(6, index)); }

// Type 9 maps to savePrintClean.
void AlignAdvance::on_savaprintcleanBtn_clicked() { emit UiEventSignal(AdvancedEvent(9)); }

// Type 10 carries the index to setSwitchFlush.
void AlignAdvance::on_SwitchFlushCBX_currentIndexChanged(int index) { emit UiEventSignal(AdvancedEvent(10, index)); }

// Type 11: the spin-box value travels in the "index" member, for setFlushPoints.
void AlignAdvance::on_FlushPointsspinBox_valueChanged(int value) { emit UiEventSignal(AdvancedEvent(11, value)); }

// Type 12: the value goes to setNullFlushSpacing, again under "index".
void AlignAdvance::on_NullFlushSpacingspinBox_valueChanged(int value) {
  emit UiEventSignal(AdvancedEvent(12, value));
}

// Type 13 goes to setChannelConfig. No slot here sends types 3, 4, 7 or 8, and the dispatcher
// discards them.
void AlignAdvance::on_channelConfigCombox_currentIndexChanged(int index) {
  emit UiEventSignal(AdvancedEvent(13, index));
}
