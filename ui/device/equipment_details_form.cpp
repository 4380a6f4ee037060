/*
 * Builds the device information page from three sections: device information, parameter
 * configuration and function support. Each section is a child widget with its own grid of caption
 * and value labels, placed under a header made of a bold title and a sunken line, and all of them
 * stack in one top grid. setupUi creates every widget first and only then calls retranslateUi,
 * which sets the captions and resets every value label to "--". Last it calls connectSlotsByName,
 * which links the page's on_<object>_<signal> slots through the object names given here. Every
 * widget is a child of the page and is deleted with it.
 */
#include "ui/device/equipment_details_form.h"

#include <QIcon>
#include <QMetaObject>

namespace {
// The largest widget size Qt allows (QWIDGETSIZE_MAX), so a maximum set to it leaves that
// dimension unconstrained.
constexpr int kMax = 16777215;

// A label with its object name, placed in its grid cell at once.
QLabel* Cell(QWidget* parent, const char* name, QGridLayout* grid, int row, int column) {
  // The label is a child of the section widget, which owns it; the grid places it in one cell
  // spanning one row and one column.
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  grid->addWidget(label, row, column, 1, 1);
  return label;
}

QWidget* Section(QWidget* page, const char* name, QGridLayout** grid, const char* gridName) {
  auto* widget = new QWidget(page);
  widget->setObjectName(QString::fromLatin1(name));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHorizontalStretch(0);
  policy.setVerticalStretch(0);
  // The new policy copies the widget's current height-for-width flag, so replacing the policy
  // changes only the stretch factors.
  policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
  widget->setSizePolicy(policy);
  *grid = new QGridLayout(widget);
  (*grid)->setSpacing(6);
  (*grid)->setObjectName(QString::fromLatin1(gridName));
  (*grid)->setHorizontalSpacing(0);
  (*grid)->setVerticalSpacing(2);
  (*grid)->setContentsMargins(16, 6, 0, 6);
  // The grid was built with the widget as its parent, so it is already the widget's layout.
  // Because the horizontal and vertical spacing calls follow setSpacing(6), the grid ends with 0
  // between columns and 2 between rows, inset 16 on the left and 6 at top and bottom.
  return widget;
}

// One section header: the bold title and a sunken line beside it.
void Header(QWidget* page, QGridLayout* top, int row, QHBoxLayout** layout, const char* layoutName, QLabel** title,
            const char* titleName, bool fixedHeight, QFrame** line, const char* lineName) {
  *layout = new QHBoxLayout();
  (*layout)->setSpacing(6);
  (*layout)->setObjectName(QString::fromLatin1(layoutName));
  *title = new QLabel(page);
  (*title)->setObjectName(QString::fromLatin1(titleName));
  // Only the titles of the parameter and function headers get a fixed vertical policy; the device
  // header's title keeps the label's default.
  if (fixedHeight) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    policy.setHeightForWidth((*title)->sizePolicy().hasHeightForWidth());
    (*title)->setSizePolicy(policy);
  }
  // A fresh QFont takes the application default for everything not set here, so only family, size
  // and weight differ from the page's other text.
  QFont font;
  font.setFamily(QString::fromUtf8("Adobe Devanagari"));
  font.setPointSize(10);
  font.setBold(true);
  font.setWeight(75);
  (*title)->setFont(font);
  (*layout)->addWidget(*title);
  *line = new QFrame(page);
  (*line)->setObjectName(QString::fromLatin1(lineName));
  // Expanding width with a fixed height lets the line fill the rest of the row to the right of the
  // title.
  QSizePolicy linePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  linePolicy.setHorizontalStretch(0);
  linePolicy.setVerticalStretch(0);
  linePolicy.setHeightForWidth((*line)->sizePolicy().hasHeightForWidth());
  (*line)->setSizePolicy(linePolicy);
  (*line)->setMaximumSize(QSize(kMax, kMax));
  (*line)->setFrameShape(QFrame::HLine);
  (*line)->setFrameShadow(QFrame::Sunken);
  (*layout)->addWidget(*line);
  // The layout was made without a parent; adding it to the top grid gives it one, in column 0 of
  // the given row.
  top->addLayout(*layout, row, 0, 1, 1);
}
}  // namespace

void Ui_equipmentDetailsWidget::setupUi(QWidget* page) {
  // A name the caller already gave the page is kept; the default name matches the translation
  // context that retranslateUi uses.
  if (page->objectName().isEmpty()) page->setObjectName(QString::fromUtf8("equipmentDetailsWidget"));
  page->resize(850, 685);
  // Width may not drop below 850; height has no minimum.
  page->setMinimumSize(QSize(850, 0));
  QIcon icon;
  icon.addFile(QString::fromUtf8(":/images/resource/images/printer.png"), QSize(), QIcon::Normal, QIcon::Off);
  page->setWindowIcon(icon);
  // The style sheet cascades to all children, so every section and label gets the white
  // background.
  page->setStyleSheet(QString::fromUtf8("background-color: rgb(255, 255, 255);"));

  // Top grid layout: header rows 0, 3 and 5 sit above the device section at row 1, the parameter
  // section at row 4 and the function section at row 6. Row 2 stays empty.
  gridLayout_6 = new QGridLayout(page);
  gridLayout_6->setSpacing(6);
  gridLayout_6->setObjectName(QString::fromUtf8("gridLayout_6"));
  gridLayout_6->setContentsMargins(80, 40, 80, 40);

  // Function support.
  widget_3 = Section(page, "widget_3", &gridLayout_3, "gridLayout_3");
  // The function grid fills two columns at rows 0, 3 and 5 only.
  suportWhiteInk = Cell(widget_3, "suportWhiteInk", gridLayout_3, 0, 1);
  suportCloseSpirt = Cell(widget_3, "suportCloseSpirt", gridLayout_3, 5, 1);
  suportHomeBackSpirtLabel = Cell(widget_3, "suportHomeBackSpirtLabel", gridLayout_3, 3, 1);
  suportUVLabel = Cell(widget_3, "suportUVLabel", gridLayout_3, 0, 0);
  suportPrintSpirt = Cell(widget_3, "suportPrintSpirt", gridLayout_3, 3, 0);
  suportCleanSetLabel = new QLabel(widget_3);
  suportCleanSetLabel->setObjectName(QString::fromUtf8("suportCleanSetLabel"));
  suportCleanSetLabel->setMaximumSize(QSize(kMax, kMax));
  gridLayout_3->addWidget(suportCleanSetLabel, 5, 0, 1, 1);
  gridLayout_6->addWidget(widget_3, 6, 0, 1, 1);

  // Device information.
  widget = Section(page, "widget", &gridLayout, "gridLayout");
  // The device grid has captions in columns 0 and 2, each followed by its value label in columns 1
  // and 3, over rows 0 to 8. Cells are created out of row order, so grid position, not creation
  // order, pairs a caption with its value.
  label_4 = Cell(widget, "label_4", gridLayout, 4, 0);
  label_5 = Cell(widget, "label_5", gridLayout, 4, 2);
  label_6 = Cell(widget, "label_6", gridLayout, 3, 0);
  label_7 = Cell(widget, "label_7", gridLayout, 2, 0);
  label_15 = Cell(widget, "label_15", gridLayout, 0, 2);
  dirverCodeLabel = Cell(widget, "dirverCodeLabel", gridLayout, 7, 1);
  label_11 = Cell(widget, "label_11", gridLayout, 7, 0);
  label_13 = new QLabel(widget);
  label_13->setObjectName(QString::fromUtf8("label_13"));
  // With equal minimum and maximum, this caption is exactly 110 wide, so column 0 is at least that
  // wide.
  label_13->setMinimumSize(QSize(110, 0));
  label_13->setMaximumSize(QSize(110, kMax));
  gridLayout->addWidget(label_13, 8, 0, 1, 1);
  vehicleStructureParametersLabel = Cell(widget, "vehicleStructureParametersLabel", gridLayout, 8, 1);
  label_9 = Cell(widget, "label_9", gridLayout, 3, 2);
  label_10 = Cell(widget, "label_10", gridLayout, 1, 0);
  label_14 = Cell(widget, "label_14", gridLayout, 0, 0);
  label_8 = Cell(widget, "label_8", gridLayout, 2, 2);
  label_16 = Cell(widget, "label_16", gridLayout, 6, 0);
  communicationModeLabel = Cell(widget, "communicationModeLabel", gridLayout, 6, 1);
  label_12 = Cell(widget, "label_12", gridLayout, 5, 0);
  idInfoLabel = Cell(widget, "idInfoLabel", gridLayout, 5, 1);
  label_18 = Cell(widget, "label_18", gridLayout, 5, 2);
  waveFormLabel = Cell(widget, "waveFormLabel", gridLayout, 5, 3);
  pareFormLabel = Cell(widget, "pareFormLabel", gridLayout, 6, 3);
  label_27 = Cell(widget, "label_27", gridLayout, 6, 2);
  label_26 = Cell(widget, "label_26", gridLayout, 8, 2);
  softWareEditionLabel = Cell(widget, "softWareEditionLabel", gridLayout, 8, 3);
  label_17 = Cell(widget, "label_17", gridLayout, 1, 2);
  headTypeLabel = Cell(widget, "headTypeLabel", gridLayout, 0, 1);
  headCountLabel = Cell(widget, "headCountLabel", gridLayout, 1, 1);
  printWidthLabel = Cell(widget, "printWidthLabel", gridLayout, 2, 1);
  motorTypeLabel = Cell(widget, "motorTypeLabel", gridLayout, 3, 1);
  ipAddressLabel = Cell(widget, "ipAddressLabel", gridLayout, 4, 1);
  mainBoardCpuLabel = Cell(widget, "mainBoardCpuLabel", gridLayout, 0, 3);
  mainBoardFPGALabel = Cell(widget, "mainBoardFPGALabel", gridLayout, 1, 3);
  paraVisionLabel = Cell(widget, "paraVisionLabel", gridLayout, 4, 3);
  CarCpuLabel = Cell(widget, "CarCpuLabel", gridLayout, 2, 3);
  carFPGALabel = Cell(widget, "carFPGALabel", gridLayout, 3, 3);
  gridLayout_6->addWidget(widget, 1, 0, 1, 1);

  // Parameter configuration.
  widget_2 = Section(page, "widget_2", &gridLayout_2, "gridLayout_2");
  // The parameter grid uses the same caption and value columns. stepCalibLabel_2 at row 1, column
  // 0 is the caption for paperTpyeLabel, and stepCalibLabel at column 2 is the caption for
  // stepValueLabel.
  horizDisLabel123 = Cell(widget_2, "horizDisLabel123", gridLayout_2, 0, 0);
  horizDisLabel = Cell(widget_2, "horizDisLabel", gridLayout_2, 0, 1);
  label_33 = new QLabel(widget_2);
  label_33->setObjectName(QString::fromUtf8("label_33"));
  // label_33 may grow no wider than 100. label_43, label_47 and label_40 below are at least 100
  // wide, and the last two at most 110.
  label_33->setMaximumSize(QSize(100, kMax));
  gridLayout_2->addWidget(label_33, 0, 2, 1, 1);
  verticalDisLabel = Cell(widget_2, "verticalDisLabel", gridLayout_2, 0, 3);
  stepCalibLabel = Cell(widget_2, "stepCalibLabel", gridLayout_2, 1, 2);
  stepValueLabel = Cell(widget_2, "stepValueLabel", gridLayout_2, 1, 3);
  label_30 = Cell(widget_2, "label_30", gridLayout_2, 2, 2);
  label_32 = Cell(widget_2, "label_32", gridLayout_2, 3, 2);
  label_38 = Cell(widget_2, "label_38", gridLayout_2, 6, 2);
  label_34 = Cell(widget_2, "label_34", gridLayout_2, 4, 2);
  dirLabel = Cell(widget_2, "dirLabel", gridLayout_2, 3, 3);
  headLabel = Cell(widget_2, "headLabel", gridLayout_2, 2, 3);
  speedLabel = Cell(widget_2, "speedLabel", gridLayout_2, 4, 3);
  printModelLabel = Cell(widget_2, "printModelLabel", gridLayout_2, 5, 3);
  featherLabel = Cell(widget_2, "featherLabel", gridLayout_2, 6, 3);
  paperTpyeLabel = Cell(widget_2, "paperTpyeLabel", gridLayout_2, 1, 1);
  stepCalibLabel_2 = Cell(widget_2, "stepCalibLabel_2", gridLayout_2, 1, 0);
  label_35 = Cell(widget_2, "label_35", gridLayout_2, 2, 0);
  label_37 = Cell(widget_2, "label_37", gridLayout_2, 3, 0);
  label_39 = Cell(widget_2, "label_39", gridLayout_2, 4, 0);
  twoWayLabel = Cell(widget_2, "twoWayLabel", gridLayout_2, 2, 1);
  voltageTypeLabel = Cell(widget_2, "voltageTypeLabel", gridLayout_2, 3, 1);
  label_43 = new QLabel(widget_2);
  label_43->setObjectName(QString::fromUtf8("label_43"));
  label_43->setMinimumSize(QSize(100, 0));
  gridLayout_2->addWidget(label_43, 6, 0, 1, 1);
  ShielNoizzeLabel = Cell(widget_2, "ShielNoizzeLabel", gridLayout_2, 5, 1);
  inkOrderLAabel = Cell(widget_2, "inkOrderLAabel", gridLayout_2, 6, 1);
  voltageAdjustLabel = Cell(widget_2, "voltageAdjustLabel", gridLayout_2, 4, 1);
  label_47 = new QLabel(widget_2);
  label_47->setObjectName(QString::fromUtf8("label_47"));
  label_47->setMinimumSize(QSize(100, 0));
  label_47->setMaximumSize(QSize(110, kMax));
  gridLayout_2->addWidget(label_47, 5, 0, 1, 1);
  label_36 = Cell(widget_2, "label_36", gridLayout_2, 5, 2);
  // featherModelLabel pairs with label_40 in row 7, whose columns 0 and 1 stay empty.
  featherModelLabel = Cell(widget_2, "featherModelLabel", gridLayout_2, 7, 3);
  label_40 = new QLabel(widget_2);
  label_40->setObjectName(QString::fromUtf8("label_40"));
  label_40->setMinimumSize(QSize(100, 0));
  label_40->setMaximumSize(QSize(110, kMax));
  gridLayout_2->addWidget(label_40, 7, 2, 1, 1);
  gridLayout_6->addWidget(widget_2, 4, 0, 1, 1);

  // Section headers.
  Header(page, gridLayout_6, 0, &horizontalLayout, "horizontalLayout", &label, "label", false, &line, "line");
  // Headers go into the top grid last, into the rows the sections left free.
  Header(page, gridLayout_6, 5, &horizontalLayout_3, "horizontalLayout_3", &label_3, "label_3", true, &line_3,
         "line_3");
  Header(page, gridLayout_6, 3, &horizontalLayout_2, "horizontalLayout_2", &label_2, "label_2", true, &line_2,
         "line_2");

  // Captions are set only once every label exists, and slots are linked last, after every object
  // has its name.
  retranslateUi(page);
  QMetaObject::connectSlotsByName(page);
}

void Ui_equipmentDetailsWidget::retranslateUi(QWidget* page) {
  // QCoreApplication::translate returns the source text when no translation matches, so the page
  // then shows the captions exactly as given here.
  auto tr = [](const char* text) { return QCoreApplication::translate("equipmentDetailsWidget", text, nullptr); };
  // Every value label gets this placeholder, so calling retranslateUi again also clears any value
  // already shown.
  const QString none = tr("--");
  page->setWindowTitle(tr("Lumor "));
  // The function-support labels are plain captions with no value label beside them.
  suportWhiteInk->setText(tr("支持白墨水"));
  suportCloseSpirt->setText(tr("支持封头闪喷"));
  suportHomeBackSpirtLabel->setText(tr("支持回仓闪喷"));
  suportUVLabel->setText(tr("支持UV功能"));
  suportPrintSpirt->setText(tr("支持打印闪喷"));
  suportCleanSetLabel->setText(tr("支持清洗参数设置"));
  label_4->setText(tr("IP地址："));
  label_5->setText(tr("参数表版本："));
  label_6->setText(tr("电机类型："));
  label_7->setText(tr("打印宽度："));
  label_15->setText(tr("主板固件版本："));
  dirverCodeLabel->setText(none);
  label_11->setText(tr("驱动板编码：  "));
  label_13->setText(tr("小车架构： "));
  vehicleStructureParametersLabel->setText(none);
  label_9->setText(tr("小车FPAG版本："));
  label_10->setText(tr("喷头个数:"));
  label_14->setText(tr("喷头类型:"));
  label_8->setText(tr("小车固件版本:"));
  label_16->setText(tr("通信方式：    "));
  communicationModeLabel->setText(none);
  label_12->setText(tr("ID编号："));
  idInfoLabel->setText(none);
  label_18->setText(tr("波表正式化："));
  waveFormLabel->setText(none);
  pareFormLabel->setText(none);
  label_27->setText(tr("参数表正式化："));
  label_26->setText(tr("白墨："));
  softWareEditionLabel->setText(none);
  label_17->setText(tr("主板FPAGA版本："));
  headTypeLabel->setText(none);
  headCountLabel->setText(none);
  printWidthLabel->setText(none);
  motorTypeLabel->setText(none);
  ipAddressLabel->setText(none);
  mainBoardCpuLabel->setText(none);
  mainBoardFPGALabel->setText(none);
  paraVisionLabel->setText(none);
  CarCpuLabel->setText(none);
  carFPGALabel->setText(none);
  horizDisLabel123->setText(tr("水平间距："));
  horizDisLabel->setText(none);
  label_33->setText(tr("垂直间距："));
  verticalDisLabel->setText(none);
  stepCalibLabel->setText(tr("步进校准："));
  stepValueLabel->setText(none);
  label_30->setText(tr("当前喷头："));
  label_32->setText(tr("打印方向："));
  label_38->setText(tr("羽化强度："));
  label_34->setText(tr("打印速度："));
  dirLabel->setText(none);
  headLabel->setText(none);
  speedLabel->setText(none);
  printModelLabel->setText(none);
  featherLabel->setText(none);
  paperTpyeLabel->setText(none);
  stepCalibLabel_2->setText(tr("纸张类型："));
  label_35->setText(tr("双向校准："));
  label_37->setText(tr("电压类型："));
  label_39->setText(tr("电压调整："));
  twoWayLabel->setText(none);
  voltageTypeLabel->setText(none);
  label_43->setText(tr("打印墨序："));
  ShielNoizzeLabel->setText(none);
  inkOrderLAabel->setText(none);
  voltageAdjustLabel->setText(none);
  label_47->setText(tr("喷孔屏蔽："));
  label_36->setText(tr("打印模式："));
  featherModelLabel->setText(none);
  label_40->setText(tr("羽化模式："));
  // The section titles come last; each belongs to the header row that setupUi placed.
  label->setText(tr("设备信息"));
  label_3->setText(tr("功能支持"));
  label_2->setText(tr("参数配置"));
}
