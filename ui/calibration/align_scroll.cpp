#include "ui/calibration/align_scroll.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "ui_align_scroll.h"

AlignScroll::AlignScroll(QWidget* parent) : QDialog(parent), ui(new Ui::AlignScroll) {
  ui->setupUi(this);
  m_group = new QButtonGroup(this);
  m_group->setExclusive(true);
  QRadioButton* const choices[8] = {ui->basesetRadioButton,        ui->headCheckRadioButton,
                                    ui->bidiAlignRadioButton,      ui->stepAlignRadioButton,
                                    ui->mechanismAlignRadioButton, ui->horiSpacingRadioButton,
                                    ui->vertSpacingRadioButton,    ui->channelAlignButton};
  for (int id = 0; id < 8; ++id) m_group->addButton(choices[id], id);
  connect(m_group, qOverload<QAbstractButton*, bool>(&QButtonGroup::buttonToggled), this,
          &AlignScroll::AlignChangeSlot);
  connect(this, &AlignScroll::ChangeIndexSignal, this, &AlignScroll::ChangeIndexSlot);
  // The nozzle check comes first: run it before any calibration.
  ui->headCheckRadioButton->setChecked(true);
}

AlignScroll::~AlignScroll() { delete ui; }

void AlignScroll::ChangeIndex(int value) { emit ChangeIndexSignal(value); }

// Runs for the choice being unchecked and for the one being checked; the
// first checked choice decides, and none checked keeps the old index.
void AlignScroll::AlignChangeSlot(QAbstractButton*) {
  for (int id = 0; id < 8; ++id) {
    if (m_group->button(id)->isChecked()) {
      m_currentIndex = id;
      return;
    }
  }
}

void AlignScroll::ChangeIndexSlot(int value) {
  if (value < 0 || value > 7) return;
  m_group->button(value)->setChecked(true);
}
