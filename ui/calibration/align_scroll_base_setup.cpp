#include "ui/calibration/align_scroll_base_setup.h"

#include "app/message_box.h"
#include "engine/patterns/pattern_line.h"
#include "engine/settings/print_cfg_file.h"
#include "ui/calibration/calib_page_common.h"
#include "ui_align_scroll_base_setup.h"

namespace {

// Stored colour code by box index. Indexes 4 and 5 have no item but are
// accepted by the store and found again by the refresh.
constexpr uint8_t kColorCodes[6] = {3, 2, 1, 0, 4, 5};
// Stored dot code by box index.
constexpr uint8_t kDotCodes[3] = {3, 2, 1};

uint8_t ColorCode(int index) { return index >= 0 && index < 6 ? kColorCodes[index] : 3; }
uint8_t DotCode(int index) { return index >= 0 && index < 3 ? kDotCodes[index] : 3; }

// The box index holding `code`, or -1.
template <size_t N>
int IndexOf(const uint8_t (&codes)[N], uint8_t code) {
  for (size_t i = 0; i < N; ++i)
    if (codes[i] == code) return static_cast<int>(i);
  return -1;
}

}  // namespace

AlignScrollBaseSetup::AlignScrollBaseSetup(QWidget* parent)
    : QDialog(parent), ui(new Ui::AlignScrollBaseSetup) {
  ui->setupUi(this);
  // K and the large dot, which is what the boxes' first items mean.
  gBaseColorPlane.store(3);
  gBaseDotSize.store(3);
}

AlignScrollBaseSetup::~AlignScrollBaseSetup() { delete ui; }

void AlignScrollBaseSetup::RefreshPage(bool) {
  // Index 3 first, so the selections below always run the slots (the dot
  // box has three items and shows none at 3).
  ui->basecolorcomboBox->setCurrentIndex(3);
  ui->basedotcomboBox->setCurrentIndex(3);
  uint8_t mode[2];
  readPrintCfgMode(mode);  // a missing or damaged record gives 3 and 3

  const int color = IndexOf(kColorCodes, mode[0]);
  m_baseColorIndex = color < 0 ? 0 : color;
  ui->basecolorcomboBox->setCurrentIndex(m_baseColorIndex);
  MirrorToMainPage(uikey::kBaseColorCombox, m_baseColorIndex);

  const int dot = IndexOf(kDotCodes, mode[1]);
  m_baseDotIndex = dot < 0 ? 0 : dot;
  ui->basedotcomboBox->setCurrentIndex(m_baseDotIndex);
  MirrorToMainPage(uikey::kBasePointButton, m_baseDotIndex);

  // The globals follow the boxes also when a command of the page-based
  // dialog changed them without a box change in between.
  on_basecolorcomboBox_currentIndexChanged(ui->basecolorcomboBox->currentIndex());
  on_basedotcomboBox_currentIndexChanged(ui->basedotcomboBox->currentIndex());
}

void AlignScrollBaseSetup::StoreBaseSetup(int colorIndex, int dotIndex) {
  const uint8_t mode[2] = {ColorCode(colorIndex), DotCode(dotIndex)};
  if (writePrintCfgMode(mode) != 1) {
    ShowCalibSaveFailed();
    return;
  }
  ShowMessageBox(tr("更新成功"), QString());
}

void AlignScrollBaseSetup::GetBaseSetup(int* colorIndex, int* dotIndex) const {
  *colorIndex = m_baseColorIndex;
  *dotIndex = m_baseDotIndex;
}

void AlignScrollBaseSetup::BaseColorChanged(int index) { on_basecolorcomboBox_currentIndexChanged(index); }

void AlignScrollBaseSetup::on_savebasesetuppushButton_clicked() {
  StoreBaseSetup(ui->basecolorcomboBox->currentIndex(), ui->basedotcomboBox->currentIndex());
}

// Index 4 and 5 store codes the pattern colour does not take: K.
void AlignScrollBaseSetup::on_basecolorcomboBox_currentIndexChanged(int index) {
  gBaseColorPlane.store(index >= 0 && index < 4 ? kColorCodes[index] : 3);
}

void AlignScrollBaseSetup::on_basedotcomboBox_currentIndexChanged(int index) {
  gBaseDotSize.store(DotCode(index));
}
