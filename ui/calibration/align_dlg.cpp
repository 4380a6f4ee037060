#include "ui/calibration/align_dlg.h"

#include <QComboBox>
#include <QVBoxLayout>

AlignDlg::AlignDlg(QWidget* parent) : QDialog(parent) {
  auto* mechanismPage = new QWidget(this);
  mechanismPage->setObjectName("mechanismPage");
  auto* layout = new QVBoxLayout(mechanismPage);
  m_mechanismHeadChoice = new QComboBox(mechanismPage);
  m_mechanismHeadChoice->setObjectName("selectheadcomboBox");
  layout->addWidget(m_mechanismHeadChoice);
  layout->addStretch();
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(mechanismPage);
}

AlignDlg::~AlignDlg() = default;

void AlignDlg::RefreshPages(int) {}
