#include "ui/calibration/align_scroll_channelalign.h"

#include <QLabel>
#include <QSpinBox>
#include <string>

#include "app/head_choice.h"
#include "app/help_texts.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_channelalign.h"

namespace {

constexpr const char* kPage = uipage::kAlignColor;
constexpr const char* kSaveKey = uikey::kAlignPatternSaveButton;
constexpr uint8_t kLeftPattern = 18;
constexpr uint8_t kRightPattern = 19;
constexpr int kLeftHelpText = 3;
constexpr int kRightHelpText = 4;
constexpr int kNoMode = 99;
// Each column shows twelve channels: these four slots stay hidden.
constexpr int kHiddenSlots[4] = {15, 14, 7, 6};

// The byte of PcAlignPara a mode edits (caller holds the settings lock):
// slots 0-7 sit in the first block, 8-15 in the second; the left column
// takes bytes 0-7 of its block, the right column bytes 8-15. Null for a
// mode that names no slot.
int8_t* SlotByte(unsigned mode) {
  const bool right = mode >= 100;
  const unsigned slot = right ? mode - 100 : mode;
  if (slot > 15 || (mode >= 16 && mode < 100)) return nullptr;
  ChanAlignBlock& block = PcAlignPara.ChanAlign[slot / 8];
  return right ? &block.x360_ralign[slot % 8] : &block.x360_lalign[slot % 8];
}

// Stores the low byte of `value` by mode; returns the stored byte (0-255),
// or -1 when the mode names no slot.
int StoreByMode(unsigned mode, int value) {
  SetupRecordGuard guard;
  int8_t* byte = SlotByte(mode);
  if (!byte) return -1;
  *byte = static_cast<int8_t>(value & 0xFF);
  return static_cast<uint8_t>(*byte);
}

int SlotValue(bool right, int slot) {
  SetupRecordGuard guard;
  return *SlotByte(right ? 100 + slot : slot);
}

std::string Key(bool right, const char* kind, int slot) {
  return std::string(right ? "right" : "left") + ".align.pattern." + kind + "." + std::to_string(slot);
}

}  // namespace

AlignScrollChannelalign::AlignScrollChannelalign(QWidget* parent)
    : QDialog(parent), ui(new Ui::AlignScrollChannelalign) {
  ui->setupUi(this);
  ui->leftAlignPatternButton->setToolTip(HelpTextTable[kLeftHelpText]);
  ui->rightAlignPatternButton->setToolTip(HelpTextTable[kRightHelpText]);
  UpdateSaveState();
  for (bool right : {false, true})
    for (int slot = 15; slot >= 0; --slot)
      connect(Box(right, slot), qOverload<int>(&QSpinBox::valueChanged), this,
              &AlignScrollChannelalign::AlignValueChangeSlot);
  QLabel* const hiddenLabels[2][4] = {
      {ui->label_LAlign15, ui->label_LAlign14, ui->label_LAlign7, ui->label_LAlign6},
      {ui->label_RAlign15, ui->label_RAlign14, ui->label_RAlign7, ui->label_RAlign6}};
  for (bool right : {false, true}) {
    for (int pair = 0; pair < 4; pair += 2) {
      for (int i = pair; i < pair + 2; ++i) {
        Box(right, kHiddenSlots[i])->hide();
        MirrorToPage(kPage, Key(right, "spinbox", kHiddenSlots[i]).c_str(), false);
      }
      for (int i = pair; i < pair + 2; ++i) {
        hiddenLabels[right][i]->hide();
        MirrorToPage(kPage, Key(right, "label", kHiddenSlots[i]).c_str(), false);
      }
    }
  }
}

AlignScrollChannelalign::~AlignScrollChannelalign() { delete ui; }

QSpinBox* AlignScrollChannelalign::Box(bool right, int slot) const {
  QSpinBox* const boxes[2][16] = {
      {ui->LAlign0SpinBox, ui->LAlign1SpinBox, ui->LAlign2SpinBox, ui->LAlign3SpinBox, ui->LAlign4SpinBox,
       ui->LAlign5SpinBox, ui->LAlign6SpinBox, ui->LAlign7SpinBox, ui->LAlign8SpinBox, ui->LAlign9SpinBox,
       ui->LAlign10SpinBox, ui->LAlign11SpinBox, ui->LAlign12SpinBox, ui->LAlign13SpinBox, ui->LAlign14SpinBox,
       ui->LAlign15SpinBox},
      {ui->RAlign0SpinBox, ui->RAlign1SpinBox, ui->RAlign2SpinBox, ui->RAlign3SpinBox, ui->RAlign4SpinBox,
       ui->RAlign5SpinBox, ui->RAlign6SpinBox, ui->RAlign7SpinBox, ui->RAlign8SpinBox, ui->RAlign9SpinBox,
       ui->RAlign10SpinBox, ui->RAlign11SpinBox, ui->RAlign12SpinBox, ui->RAlign13SpinBox, ui->RAlign14SpinBox,
       ui->RAlign15SpinBox}};
  return boxes[right][slot];
}

void AlignScrollChannelalign::UpdateSaveState() {
  ShowSaveButton(ui->saveChannelButton, IsChanAlignChanged() != 0, kSaveKey, kPage);
}

// Hidden slots are loaded and mirrored like the others. A box that changes
// runs its change slot, which writes the same byte back.
void AlignScrollChannelalign::RefreshPage(bool) {
  for (bool right : {false, true}) {
    for (int slot = 15; slot >= 0; --slot) Box(right, slot)->setValue(SlotValue(right, slot));
    for (int slot = 15; slot >= 0; --slot)
      MirrorToPage(kPage, Key(right, "spinbox", slot).c_str(), SlotValue(right, slot));
  }
  UpdateSaveState();
}

void AlignScrollChannelalign::AlignValueChangeSlot(int value) {
  int mode = kNoMode;
  for (bool right : {false, true})
    for (int slot = 15; slot >= 0 && mode == kNoMode; --slot)
      if (sender() == Box(right, slot)) mode = right ? 100 + slot : slot;
  const int stored = StoreByMode(static_cast<unsigned>(mode), value);
  LogPrintf("AlignValueChangeSlot mode:%d  value:%d\n", mode, stored < 0 ? value & 0xFF : stored);
  UpdateSaveState();
}

void AlignScrollChannelalign::SetAlignValue(int mode, int value) {
  StoreByMode(static_cast<unsigned>(mode), value);
  LogPrintf("AlignValueChangeSlot mode:%d  value:%d\n", mode, value);
  UpdateSaveState();
}

void AlignScrollChannelalign::RequestPattern(uint8_t pattern) {
  gHeadSelNoBoth = 1;
  gPatternHeadSel = 2;
  const uint8_t head = Zorn_GetHeadSel();
  if (head != 0) {
    gPatternHeadSel = head;
  } else {
    // Both heads print: the pattern shows one head's channels, so the
    // operator picks the left or the right one.
    ChooseHeadDlg choice;
    if (choice.exec() != QDialog::Accepted) return;
    gPatternHeadSel = gHeadSel;
  }
  RequestCalibPattern(pattern);
}

void AlignScrollChannelalign::on_leftAlignPatternButton_clicked() { RequestPattern(kLeftPattern); }
void AlignScrollChannelalign::on_rightAlignPatternButton_clicked() { RequestPattern(kRightPattern); }

// Only blocks the board took count as saved: the backups follow a
// successful send, and a refused or unanswered one says "保存失败" and
// keeps the button.
void AlignScrollChannelalign::on_saveChannelButton_clicked() {
  if (RunCalibSave("SaveChanAlignPara", [] { return SaveChanAlignPara(); }) == CalibSaveResult::Saved) {
    BackupChanAlignPara();
    BackupVertValues();
  }
  UpdateSaveState();
}

void AlignScrollChannelalign::LeftAlignPattern() { on_leftAlignPatternButton_clicked(); }
void AlignScrollChannelalign::RightAlignPattern() { on_rightAlignPatternButton_clicked(); }
void AlignScrollChannelalign::SaveChannelAlign() { on_saveChannelButton_clicked(); }
