/*
 * Builds the colour-registration page and lends its three buttons, 32 offset spin boxes and 32
 * captions to the caller's registry. It turns each click or offset change into a
 * "cmd_align_pattern" event. The buttons send types 32, 33 and 34, which the dispatcher runs as
 * the left print, the right print and the save. All spin boxes share one slot that finds the
 * sender among the 16 slots of each side. That slot sends type 35 with a mode naming the slot and
 * the low byte of the value. The spin boxes are connected only after the form has set its starting
 * values.
 */
#include "ui/pages/align_color_process.h"

#include <QSpinBox>

#include "ui/pages/ui_event.h"
#include "ui/pages/ui_keys.h"
#include "ui_align_color_process.h"

namespace {

// Types 32 to 35 match cases 32 to 35 of the dispatcher's align-pattern handler, so changing one
// needs the matching case changed too.
constexpr int kTypeLeftPattern = 32;
constexpr int kTypeRightPattern = 33;
constexpr int kTypeSave = 34;
constexpr int kTypeOffset = 35;
// Right slot n has mode 100 + n, so right slot 5 is 105. 99 lies outside both 0..15 and 100..115,
// so it marks a sender that is no slot spin box.
constexpr int kRightModeBase = 100;
constexpr int kNoSlotMode = 99;
constexpr int kSlots = 16;

// The spin box of slot `n` on one side of the form.
QSpinBox* SlotSpinBox(const Ui::AlignColorProcess& ui, bool right, int n) {
  QSpinBox* const left[kSlots] = {
      ui.leftAlignSpinbox_0,  ui.leftAlignSpinbox_1,  ui.leftAlignSpinbox_2,  ui.leftAlignSpinbox_3,
      ui.leftAlignSpinbox_4,  ui.leftAlignSpinbox_5,  ui.leftAlignSpinbox_6,  ui.leftAlignSpinbox_7,
      ui.leftAlignSpinbox_8,  ui.leftAlignSpinbox_9,  ui.leftAlignSpinbox_10, ui.leftAlignSpinbox_11,
      ui.leftAlignSpinbox_12, ui.leftAlignSpinbox_13, ui.leftAlignSpinbox_14, ui.leftAlignSpinbox_15};
  QSpinBox* const rightSide[kSlots] = {
      ui.rightAlignSpinbox_0,  ui.rightAlignSpinbox_1,  ui.rightAlignSpinbox_2,  ui.rightAlignSpinbox_3,
      ui.rightAlignSpinbox_4,  ui.rightAlignSpinbox_5,  ui.rightAlignSpinbox_6,  ui.rightAlignSpinbox_7,
      ui.rightAlignSpinbox_8,  ui.rightAlignSpinbox_9,  ui.rightAlignSpinbox_10, ui.rightAlignSpinbox_11,
      ui.rightAlignSpinbox_12, ui.rightAlignSpinbox_13, ui.rightAlignSpinbox_14, ui.rightAlignSpinbox_15};
  return right ? rightSide[n] : left[n];
}

// The caption beside slot n, with the same 0..15 precondition.
QLabel* SlotLabel(const Ui::AlignColorProcess& ui, bool right, int n) {
  QLabel* const left[kSlots] = {ui.leftLabel_0,  ui.leftLabel_1,  ui.leftLabel_2,  ui.leftLabel_3,
                                ui.leftLabel_4,  ui.leftLabel_5,  ui.leftLabel_6,  ui.leftLabel_7,
                                ui.leftLabel_8,  ui.leftLabel_9,  ui.leftLabel_10, ui.leftLabel_11,
                                ui.leftLabel_12, ui.leftLabel_13, ui.leftLabel_14, ui.leftLabel_15};
  QLabel* const rightSide[kSlots] = {ui.rightLabel_0,  ui.rightLabel_1,  ui.rightLabel_2,  ui.rightLabel_3,
                                     ui.rightLabel_4,  ui.rightLabel_5,  ui.rightLabel_6,  ui.rightLabel_7,
                                     ui.rightLabel_8,  ui.rightLabel_9,  ui.rightLabel_10, ui.rightLabel_11,
                                     ui.rightLabel_12, ui.rightLabel_13, ui.rightLabel_14, ui.rightLabel_15};
  return right ? rightSide[n] : left[n];
}

}  // namespace

AlignColorProcess::AlignColorProcess(QWidget* parent) : QWidget(parent), ui(new Ui::AlignColorProcess) {
  ui->setupUi(this);
  // Only now: the values the form set raise no event.
  connectPatternSpinBoxes();
}

// The widgets are children of the page and go with it; only the form object is freed here.
AlignColorProcess::~AlignColorProcess() { delete ui; }

void AlignColorProcess::registerWidgets(std::map<std::string, UiWidgetEntry>& table) {
  table[uikey::kLeftAlignPatternButton] = UiWidgetEntry(UI_BUTTON, ui->leftAlignPatternButton, 0);
  table[uikey::kRightAlignPatternButton] = UiWidgetEntry(UI_BUTTON, ui->rightAlignPatternButton, 0);
  table[uikey::kAlignPatternSaveButton] = UiWidgetEntry(UI_BUTTON, ui->AlignPatternSaveButton, 0);
  for (bool right : {false, true}) {
    const char* const* spinKeys = right ? uikey::kRightAlignPatternSpinbox : uikey::kLeftAlignPatternSpinbox;
    const char* const* labelKeys = right ? uikey::kRightAlignPatternLabel : uikey::kLeftAlignPatternLabel;
    // Keys are taken from the uikey arrays by slot index, so each array needs at least 16 entries.
    // Three buttons plus 16 spin boxes and 16 labels per side give 67 entries.
    for (int n = kSlots - 1; n >= 0; --n) table[spinKeys[n]] = UiWidgetEntry(UI_SPINBOX, SlotSpinBox(*ui, right, n), 0);
    for (int n = kSlots - 1; n >= 0; --n) table[labelKeys[n]] = UiWidgetEntry(UI_LABEL, SlotLabel(*ui, right, n), 0);
  }
}

// qOverload<int> selects the int form of valueChanged. All 32 spin boxes share one slot, which
// tells them apart by sender().
void AlignColorProcess::connectPatternSpinBoxes() {
  for (bool right : {false, true})
    for (int n = kSlots - 1; n >= 0; --n)
      connect(SlotSpinBox(*ui, right, n), qOverload<int>(&QSpinBox::valueChanged), this,
              &AlignColorProcess::AlignValueChangeSlot);
}

void AlignColorProcess::on_leftAlignPatternButton_clicked() { emitTypeEvent(kTypeLeftPattern); }

void AlignColorProcess::on_rightAlignPatternButton_clicked() { emitTypeEvent(kTypeRightPattern); }

void AlignColorProcess::on_AlignPatternSaveButton_clicked() { emitTypeEvent(kTypeSave); }

void AlignColorProcess::AlignValueChangeSlot(int value) {
  // Only the low 8 bits travel: 300 becomes 44 and -1 becomes 255.
  const int lowByte = value & 0xFF;
  // By address only: a spin box a page file removed is never dereferenced.
  const QObject* from = sender();
  int mode = kNoSlotMode;
  for (bool right : {false, true}) {
    // The scan stops at the first match, with the left side searched first. For example,
    // rightAlignSpinbox_5 sending 260 gives mode 105 and value 4. When the slot is called
    // directly, sender() is null and the mode stays 99.
    for (int n = kSlots - 1; n >= 0 && mode == kNoSlotMode; --n)
      if (from && from == SlotSpinBox(*ui, right, n)) mode = right ? kRightModeBase + n : n;
  }
  UiEventWriter event;
  event.addString(uievent::kCmd, uievent::kCmdAlignPattern);
  event.addInt(uievent::kType, kTypeOffset);
  event.addInt(uievent::kMode, mode);
  event.addInt(uievent::kValue, lowByte);
  emit UiEventSignal(event.print());
}

// The event for a button holds the command and type only, which is all the dispatcher reads for
// types 32 to 34.
void AlignColorProcess::emitTypeEvent(int type) {
  UiEventWriter event;
  event.addString(uievent::kCmd, uievent::kCmdAlignPattern);
  event.addInt(uievent::kType, type);
  emit UiEventSignal(event.print());
}
