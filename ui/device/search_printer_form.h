// The printer search dialog's form, built by hand: a title bar with the
// logo and window buttons, and a white body with the search text, the
// printer list and Connect / Cancel. Members in creation order.
#pragma once
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

class Ui_SearchPrinterDlg {
 public:
  QWidget* titlewidget;
  QHBoxLayout* horizontalLayout;
  QPushButton* titleIconButton;
  QLabel* titleTextLabel;
  QSpacerItem* horizontalSpacer;
  QPushButton* languageButton;
  QPushButton* minButton;
  QPushButton* maxButton;
  QPushButton* closeButton;
  QGroupBox* groupBox;
  QGridLayout* gridLayout;
  QSpacerItem* verticalSpacer;
  QSpacerItem* horizontalSpacer_2;
  QVBoxLayout* verticalLayout;
  QLabel* searchLabel;
  QHBoxLayout* horizontalLayout_3;
  QLabel* listLabel;
  QComboBox* PrinterListComboBox;
  QHBoxLayout* horizontalLayout_2;
  QPushButton* connectBtn;
  QPushButton* cancelBtn;
  QSpacerItem* horizontalSpacer_3;
  QSpacerItem* verticalSpacer_2;

  void setupUi(QWidget* dialog);
  void retranslateUi(QWidget* dialog);
};

namespace Ui {
class SearchPrinterDlg : public Ui_SearchPrinterDlg {};
}  // namespace Ui
