// The device information page's form, built by hand: three titled sections
// of caption and value labels, every value "--" until the page writes it.
// Members are declared in the order setupUi creates them.
#pragma once
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

// Holds a pointer to each widget on the page and nothing else; new Ui_equipmentDetailsWidget
// without parentheses leaves every pointer indeterminate, so setupUi must run before any member is
// read.
class Ui_equipmentDetailsWidget {
 public:
  // The page's outermost layout, holding the three sections.
  QGridLayout* gridLayout_6;
  QWidget* widget_3;
  QGridLayout* gridLayout_3;
  // The six suport labels are hidden by the page's constructor and made visible only by the
  // board's answers.
  QLabel* suportWhiteInk;
  QLabel* suportCloseSpirt;
  QLabel* suportHomeBackSpirtLabel;
  QLabel* suportUVLabel;
  QLabel* suportPrintSpirt;
  QLabel* suportCleanSetLabel;
  QWidget* widget;
  QGridLayout* gridLayout;
  // The numbered label_ members are the captions; the named labels beside them hold the values the
  // page writes.
  QLabel* label_4;
  QLabel* label_5;
  QLabel* label_6;
  QLabel* label_7;
  QLabel* label_15;
  // Value labels from here to carFPGALabel are filled from the set-up records or from the
  // board-information block.
  QLabel* dirverCodeLabel;
  QLabel* label_11;
  QLabel* label_13;
  QLabel* vehicleStructureParametersLabel;
  QLabel* label_9;
  QLabel* label_10;
  QLabel* label_14;
  QLabel* label_8;
  QLabel* label_16;
  QLabel* communicationModeLabel;
  QLabel* label_12;
  QLabel* idInfoLabel;
  QLabel* label_18;
  QLabel* waveFormLabel;
  QLabel* pareFormLabel;
  QLabel* label_27;
  QLabel* label_26;
  QLabel* softWareEditionLabel;
  QLabel* label_17;
  QLabel* headTypeLabel;
  QLabel* headCountLabel;
  QLabel* printWidthLabel;
  QLabel* motorTypeLabel;
  QLabel* ipAddressLabel;
  QLabel* mainBoardCpuLabel;
  QLabel* mainBoardFPGALabel;
  QLabel* paraVisionLabel;
  QLabel* CarCpuLabel;
  QLabel* carFPGALabel;
  QWidget* widget_2;
  QGridLayout* gridLayout_2;
  // Value labels in this block are filled from the alignment record, the voltage inputs and the
  // nozzle-masking file.
  QLabel* horizDisLabel123;
  QLabel* horizDisLabel;
  QLabel* label_33;
  QLabel* verticalDisLabel;
  QLabel* stepCalibLabel;
  QLabel* stepValueLabel;
  QLabel* label_30;
  QLabel* label_32;
  QLabel* label_38;
  QLabel* label_34;
  QLabel* dirLabel;
  QLabel* headLabel;
  QLabel* speedLabel;
  QLabel* printModelLabel;
  QLabel* featherLabel;
  QLabel* paperTpyeLabel;
  QLabel* stepCalibLabel_2;
  QLabel* label_35;
  QLabel* label_37;
  QLabel* label_39;
  QLabel* twoWayLabel;
  QLabel* voltageTypeLabel;
  QLabel* label_43;
  QLabel* ShielNoizzeLabel;
  QLabel* inkOrderLAabel;
  QLabel* voltageAdjustLabel;
  QLabel* label_47;
  QLabel* label_36;
  QLabel* featherModelLabel;
  QLabel* label_40;
  // Each of the three horizontalLayout members pairs a title label with a line frame.
  QHBoxLayout* horizontalLayout;
  QLabel* label;
  QFrame* line;
  QHBoxLayout* horizontalLayout_3;
  QLabel* label_3;
  QFrame* line_3;
  QHBoxLayout* horizontalLayout_2;
  QLabel* label_2;
  QFrame* line_2;

  // Creates every widget and layout on page and assigns the pointers above.
  void setupUi(QWidget* page);
  // Sets the user-visible texts, the "--" placeholders among them.
  void retranslateUi(QWidget* page);
};

namespace Ui {
// Adds nothing to the form struct.
class equipmentDetailsWidget : public Ui_equipmentDetailsWidget {};
}  // namespace Ui
