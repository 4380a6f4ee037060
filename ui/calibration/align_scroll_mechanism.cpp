/*
 * Runs the mechanism page. Its test buttons turn a pattern number and a count into a calibration
 * pattern request. Its masking face edits an in-memory nozzle record that is read from the makeup
 * file once per process and written back on save. After the load, the head combo box and the
 * channel radio group pick one 400-byte slot through HeadSlot, and every list, check box and move
 * step reads or writes that slot. The two lists are rebuilt from the slot or kept in ascending
 * order by sorted insertion, so they match the slot.
 */
#include "ui/calibration/align_scroll_mechanism.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <cstring>

#include "app/help_texts.h"
#include "app/message_box.h"
#include "engine/patterns/pattern_job.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/settings_changes.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_mechanism.h"

bool gNozzleMaskLoaded = false;

namespace {

// Help texts of the four test buttons.
constexpr int kHoriLineHelp = 6;
constexpr int kVertSurfaceHelp = 7;
constexpr int kVertTestHelp = 8;
constexpr int kMechTestHelp = 13;

// The test patterns.
constexpr uint8_t kVertTestPattern = 7;
constexpr uint8_t kMechTestPattern = 29;
constexpr uint8_t kHoriLinePattern = 30;
constexpr uint8_t kVertSurfacePattern = 31;
constexpr uint8_t kNozzleTestPattern = 33;
constexpr uint8_t kAdvBidiPattern = 34;

// RefreshChannelState counts any nonzero byte as masked, but FillNozzleLists lists only a byte
// equal to kMasked as masked.
constexpr uint8_t kMasked = 1;
constexpr uint8_t kInUse = 0;

// Zero-padded to three digits, so 7 shows as "007". The lists turn the text back into a number
// with toInt.
QString NozzleText(int n) { return QString::asprintf("%03d", n); }

// Inserts `text` into a list kept in ascending order: behind the last item
// with a smaller number, or first when there is none.
void InsertSorted(QListWidget* list, const QString& text) {
  const int n = text.toInt();
  // Walks back from the end past every item not smaller than n. Inserting "015" into 003, 010, 020
  // stops at row 1 and inserts at row 2, giving 003, 010, 015, 020.
  int row = list->count() - 1;
  while (row >= 0 && list->item(row)->text().toInt() >= n) --row;
  list->insertItem(row + 1, text);
}

// Lists "000" to "399" in `list`.
void ListAllNozzles(QListWidget* list) {
  for (int n = 0; n < kMaskNozzles; ++n) list->addItem(NozzleText(n));
}

}  // namespace

AlignScrollMechanism::AlignScrollMechanism(QWidget* parent)
    : QDialog(parent), ui(new Ui::AlignScrollMechanism) {
  // Until a load reads the file, the record holds every nozzle as in use.
  std::memset(&m_nozzleMask, 0, sizeof m_nozzleMask);
  ui->setupUi(this);
  ui->horilinepushButton->setToolTip(HelpTextTable[kHoriLineHelp]);
  ui->vertsurfacepushButton->setToolTip(HelpTextTable[kVertSurfaceHelp]);
  ui->verttest1pushButton->setToolTip(HelpTextTable[kVertTestHelp]);
  ui->MechTestpushButton->setToolTip(HelpTextTable[kMechTestHelp]);

  m_channelGroup = new QButtonGroup(this);
  m_channelGroup->setExclusive(true);
  // The button ids follow the record's channel order, 0 for Y2 to 7 for K1, the same order the
  // check-box handlers pass. Reordering them would show another channel's slot in the lists.
  QRadioButton* const radios[kMaskChannels] = {ui->Y2radioButton, ui->Y1radioButton, ui->M2radioButton,
                                               ui->M1radioButton, ui->C2radioButton, ui->C1radioButton,
                                               ui->K2radioButton, ui->K1radioButton};
  for (int id = 0; id < kMaskChannels; ++id) m_channelGroup->addButton(radios[id], id);
  // buttonToggled fires for the button going off and for the one going on. Radiochange ignores its
  // argument and looks for the checked button, so both calls end on the same channel.
  connect(m_channelGroup, QOverload<QAbstractButton*, bool>::of(&QButtonGroup::buttonToggled), this,
          &AlignScrollMechanism::Radiochange);
  m_curChannel = 0;
  // Only the button is hidden; AdvBihiTest still reaches its handler.
  ui->advBihipushButton->hide();
  SetCurrentPage(ui->machismStackedWidget->currentIndex());
}

AlignScrollMechanism::~AlignScrollMechanism() { delete ui; }

void AlignScrollMechanism::SetCurrentPage(int index) {
  QStackedWidget* stack = ui->machismStackedWidget;
  stack->setCurrentIndex(index);
  // The page not shown takes no room: the calibration dialog places only
  // the test row, the settings dialog only the masking page.
  for (int i = 0; i < stack->count(); ++i) {
    const QSizePolicy::Policy p = i == stack->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    stack->widget(i)->setSizePolicy(p, p);
  }
  stack->updateGeometry();
}

// --- the tests ---------------------------------------------------------------

void AlignScrollMechanism::HoriLineTest(int count) {
  gPatternRequest.count = static_cast<uint8_t>(count);
  on_horilinepushButton_clicked();
}

void AlignScrollMechanism::VertSurfaceTest(int count) {
  gPatternRequest.count = static_cast<uint8_t>(count);
  on_vertsurfacepushButton_clicked();
}

void AlignScrollMechanism::VertTest1(int count) {
  gPatternRequest.count = static_cast<uint8_t>(count);
  on_verttest1pushButton_clicked();
}

void AlignScrollMechanism::AdvBihiTest(int count) {
  gPatternRequest.count = static_cast<uint8_t>(count);
  on_advBihipushButton_clicked();
}

void AlignScrollMechanism::RunCountedTest(uint8_t pattern, bool guarded) {
  if (guarded && !ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"))) return;
  // The count keeps only the low 8 bits, so a spin box value of 300 is sent as 44.
  gPatternRequest.count = static_cast<uint8_t>(TruncatedInteger(ui->mechacountdoubleSpinBox->value()));
  RequestCalibPattern(pattern);
}

void AlignScrollMechanism::on_horilinepushButton_clicked() { RunCountedTest(kHoriLinePattern, true); }

void AlignScrollMechanism::on_vertsurfacepushButton_clicked() { RunCountedTest(kVertSurfacePattern, true); }

void AlignScrollMechanism::on_verttest1pushButton_clicked() { RunCountedTest(kVertTestPattern, true); }

// The mechanism test is the only one that skips the printcfg.cfg question.
void AlignScrollMechanism::on_MechTestpushButton_clicked() { RunCountedTest(kMechTestPattern, false); }

// The advanced bidirectional pattern shows the channel registration and step
// values being edited, so they go into the current record first (not to
// the board). The count is the one the caller stored.
void AlignScrollMechanism::on_advBihipushButton_clicked() {
  if (!ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"))) return;
  // The edited values go into the current record before the request, so the pattern prints them.
  ApplyChanAlignPara();
  ApplyVertPara();
  RequestCalibPattern(kAdvBidiPattern);
}

// --- nozzle masking ------------------------------------------------------------

uint8_t* AlignScrollMechanism::HeadSlot(int channel) {
  // Any index other than 1, including the -1 of an empty box, picks slot 0, the right head. For
  // channel 3 at head 1 the slot starts at byte 3 × 2048 + 400 = 6544 of the record.
  const int head = ui->selectheadcomboBox->currentIndex() == 1 ? 1 : 0;
  return m_nozzleMask.channel[channel] + head * kMaskHeadSlot;
}

void AlignScrollMechanism::LoadNozzleMaskFile(int) {
  if (gNozzleMaskLoaded) return;
  // The flag is set before the read, so a failed read is not tried again on a later load.
  gNozzleMaskLoaded = true;
  std::memset(&m_nozzleMask, 0, sizeof m_nozzleMask);
  // Only a whole file with a matching sum is taken; anything else leaves
  // every nozzle in use, and the file as it is until the operator saves.
  if (Zorn_ReadCheckedFile(kMakeupFile, reinterpret_cast<uint8_t*>(&m_nozzleMask), sizeof m_nozzleMask) != 1) {
    // Clears whatever a failed read left in the record.
    std::memset(&m_nozzleMask, 0, sizeof m_nozzleMask);
    LogPrintf("nozzle masks: %s missing, short or damaged; no nozzle masked\n", kMakeupFile);
  }
  // Head 0 is chosen before the fully-masked flags are computed, because HeadSlot reads the combo
  // box.
  ui->selectheadcomboBox->setCurrentIndex(0);
  RefreshChannelState();
  // setChecked emits a toggle only when the state changes.
  ui->Y2radioButton->setChecked(true);
  // Y2 may have been on already: the lists follow the record all the same.
  FillNozzleLists();
}

void AlignScrollMechanism::FillNozzleLists() {
  // The lists are emptied and refilled in nozzle order, which leaves both of them ascending.
  const uint8_t* slot = HeadSlot(m_curChannel);
  ui->selectYeslistWidget->clear();
  ui->selecNOlistWidget->clear();
  for (int n = 0; n < kMaskNozzles; ++n)
    (slot[n] == kMasked ? ui->selectYeslistWidget : ui->selecNOlistWidget)->addItem(NozzleText(n));
}

void AlignScrollMechanism::RefreshChannelState() {
  for (int c = 0; c < kMaskChannels; ++c) {
    const uint8_t* slot = HeadSlot(c);
    bool all = true;
    // Stops at the first nozzle in use.
    for (int n = 0; n < kMaskNozzles && all; ++n) all = slot[n] != 0;
    m_channelFullyMasked[c] = all;
  }
}

void AlignScrollMechanism::Radiochange(QAbstractButton*) {
  for (int id = 0; id < kMaskChannels; ++id) {
    // The group is exclusive, so at most one button is checked. If none is, m_curChannel keeps its
    // value.
    if (m_channelGroup->button(id)->isChecked()) {
      m_curChannel = id;
      break;
    }
  }
  FillNozzleLists();
}

void AlignScrollMechanism::on_selectheadcomboBox_currentIndexChanged(int) {
  RefreshChannelState();
  FillNozzleLists();
}

void AlignScrollMechanism::SetChannelMask(bool masked, int channel) {
  // Sets all 400 nozzle bytes of the slot. The spare bytes of the channel block are left as they
  // are.
  std::memset(HeadSlot(channel), masked ? kMasked : kInUse, kMaskNozzles);
  m_channelFullyMasked[channel] = masked;
  // The lists are rebuilt only when they show this channel.
  if (channel == m_curChannel) FillNozzleLists();
}

// Any state other than Unchecked, partially checked included, masks the whole slot.
void AlignScrollMechanism::on_Y2checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 0); }
void AlignScrollMechanism::on_Y1checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 1); }
void AlignScrollMechanism::on_M2checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 2); }
void AlignScrollMechanism::on_M1checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 3); }
void AlignScrollMechanism::on_C2checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 4); }
void AlignScrollMechanism::on_C1checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 5); }
void AlignScrollMechanism::on_K2checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 6); }
void AlignScrollMechanism::on_K1checkBox_stateChanged(int state) { SetChannelMask(state != Qt::Unchecked, 7); }

void AlignScrollMechanism::InsertSortedMasked(const QString& text) { InsertSorted(ui->selectYeslistWidget, text); }

void AlignScrollMechanism::InsertSortedUnmasked(const QString& text) { InsertSorted(ui->selecNOlistWidget, text); }

void AlignScrollMechanism::MoveSelected(bool mask) {
  QListWidget* from = mask ? ui->selecNOlistWidget : ui->selectYeslistWidget;
  uint8_t* slot = HeadSlot(m_curChannel);
  // selectedItems returns a copy of the list, so taking items out during the loop does not upset
  // it.
  for (QListWidgetItem* item : from->selectedItems()) {
    const QString text = item->text();
    if (mask)
      InsertSortedMasked(text);
    else
      InsertSortedUnmasked(text);
    const int n = text.toInt();
    // Only text that parses to 0–399 writes a byte; other text is still moved between the lists.
    if (n >= 0 && n < kMaskNozzles) slot[n] = mask ? kMasked : kInUse;
    delete from->takeItem(from->row(item));
  }
  // A channel counts as fully masked exactly when no nozzle is left in the unmasked list.
  m_channelFullyMasked[m_curChannel] = ui->selecNOlistWidget->count() == 0;
}

void AlignScrollMechanism::MoveAll(bool mask) {
  QListWidget* from = mask ? ui->selecNOlistWidget : ui->selectYeslistWidget;
  if (from->count() == 0) return;
  const QString question = mask ? tr("确定添加所有?") : tr("确定删除所有?");
  // The move goes on only when the message box returns 1.
  if (ShowMessageBox(question, QString()) != 1) return;
  ui->selecNOlistWidget->clear();
  ui->selectYeslistWidget->clear();
  // Both lists are rebuilt rather than moved item by item, so their order stays ascending.
  ListAllNozzles(mask ? ui->selectYeslistWidget : ui->selecNOlistWidget);
  std::memset(HeadSlot(m_curChannel), mask ? kMasked : kInUse, kMaskNozzles);
  m_channelFullyMasked[m_curChannel] = mask;
}

void AlignScrollMechanism::on_addpushButton_clicked() { MoveSelected(true); }
void AlignScrollMechanism::on_addallpushButton_clicked() { MoveAll(true); }
void AlignScrollMechanism::on_deletepushButton_clicked() { MoveSelected(false); }
void AlignScrollMechanism::on_deleteallpushButton_clicked() { MoveAll(false); }

void AlignScrollMechanism::on_makeuptestpushButton_clicked() {
  // The channel and head are set before the request, for the nozzle test pattern to pick up.
  gMakeupTestChannel.store(m_curChannel);
  gMakeupTestHead.store(ui->selectheadcomboBox->currentIndex());
  RequestCalibPattern(kNozzleTestPattern);
}

// The marks go to the file only; nothing of them reaches the board.
void AlignScrollMechanism::on_savemakeuppushButton_clicked() {
  // Only a result of 1 counts as saved. On failure the record in memory keeps its edits, so the
  // operator can try again.
  if (Zorn_WriteCheckedFile(kMakeupFile, reinterpret_cast<uint8_t*>(&m_nozzleMask), sizeof m_nozzleMask) == 1)
    ShowMessageBox(tr("保存成功"), QString());
  else
    ShowCalibSaveFailed();
}
