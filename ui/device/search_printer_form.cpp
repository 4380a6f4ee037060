/*
 * Builds the search dialog's widgets in code: a style sheet keyed on object names, a title bar row
 * of the icon, text and window buttons, and a body group box whose grid centres the search text,
 * printer list and buttons. setupUi must create every widget before retranslateUi fills their
 * texts and before slots are connected by name, and the names set here are what both the style
 * sheet selectors and the dialog's on_<name>_<signal> slots depend on.
 */
#include "ui/device/search_printer_form.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
// The #name selectors match the setObjectName calls below, so renaming a widget drops its style;
// each title button shows one image normally and the other under :hover.
const char kStyleSheet[] =
    "*{font: 75 14pt \"微软雅黑\";}\n"
    "QLabel:disabled{color: lightgray;}\n"
    "#titlewidget{border-top: 3px solid rgb(0,0,0); border-left: 3px solid rgb(0,0,0);"
    " border-right: 3px solid rgb(0,0,0); border-top-left-radius: 12px; border-top-right-radius: 12px;}\n"
    "QGroupBox{background: rgb(255,255,255); border-bottom: 3px solid rgb(0,0,0);"
    " border-left: 3px solid rgb(0,0,0); border-right: 3px solid rgb(0,0,0);"
    " border-bottom-left-radius: 12px; border-bottom-right-radius: 12px; margin-top: 1ex; padding-top: 5px;}\n"
    "#groupBox QPushButton{border-style: solid; border-width: 0px; border-radius: 5px;"
    " background: rgb(219,219,219); color: black; padding: 10px 10px 10px 10px;}\n"
    "QComboBox{border: 0px solid; background: rgb(215, 215,215);}\n"
    "#titlewidget QPushButton{height: 22px; padding: 0px; background: transparent;}\n"
    "#closeButton{width: 22px; image: url(:/images/resource/images/1-1.png);}\n"
    "#closeButton:hover{image: url(:/images/resource/images/1.png);}\n"
    "#maxButton{width: 22px; image: url(:/images/resource/images/2-2.png);}\n"
    "#maxButton:hover{image: url(:/images/resource/images/2.png);}\n"
    "#minButton{width: 22px; image: url(:/images/resource/images/3-3.png);}\n"
    "#minButton:hover{image: url(:/images/resource/images/3.png);}\n"
    "#languageButton{width: 97px; image: url(:/images/resource/images/4-4.png);}\n"
    "#languageButton:hover{image: url(:/images/resource/images/4.png);}\n"
    "#titleIconButton:disabled{image: url(:/images/resource/images/5-5.png);}\n"
    "QScrollBar:vertical{width: 10px; background: transparent; margin: 0px 0px 3px 2px;}\n"
    "QScrollBar::handle:vertical{background: lightgray; min-height: 20px; border-radius: 4px;}\n"
    "QScrollBar::handle:vertical:hover{background: rgba(0,0,0,30%);}\n"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height: 0px;}\n"
    "QTabWidget::pane{border: 0px;}\n"
    "QTabBar::tab{background: rgb(219,219,219); padding: 6px;}\n"
    "QListWidget{border: 0px; background: rgb(255,255,255);}\n";

// The title buttons get their size and images from the style sheet, so only a name and a hand
// cursor are set here.
QPushButton* TitleButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setCursor(QCursor(Qt::PointingHandCursor));
  return button;
}

// Body buttons are flat with a 240x40 minimum, their look coming from the #groupBox QPushButton
// rule.
QPushButton* BodyButton(QWidget* parent, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumSize(QSize(240, 40));
  button->setCursor(QCursor(Qt::PointingHandCursor));
  button->setFlat(true);
  return button;
}
}  // namespace

void Ui_SearchPrinterDlg::setupUi(QWidget* dialog) {
  // A name already set by the caller is kept.
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QString::fromUtf8("SearchPrinterDlg"));
  dialog->resize(831, 412);
  dialog->setStyleSheet(QString::fromUtf8(kStyleSheet));

  titlewidget = new QWidget(dialog);
  titlewidget->setObjectName(QString::fromUtf8("titlewidget"));
  titlewidget->setGeometry(QRect(0, 0, 831, 71));
  QSizePolicy titlePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  titlePolicy.setHorizontalStretch(0);
  titlePolicy.setVerticalStretch(0);
  // Copies the bar's existing height-for-width flag into the new policy, so only the size types
  // change.
  titlePolicy.setHeightForWidth(titlewidget->sizePolicy().hasHeightForWidth());
  titlewidget->setSizePolicy(titlePolicy);
  horizontalLayout = new QHBoxLayout(titlewidget);
  horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
  titleIconButton = new QPushButton(titlewidget);
  titleIconButton->setObjectName(QString::fromUtf8("titleIconButton"));
  horizontalLayout->addWidget(titleIconButton);
  titleTextLabel = new QLabel(titlewidget);
  titleTextLabel->setObjectName(QString::fromUtf8("titleTextLabel"));
  horizontalLayout->addWidget(titleTextLabel);
  // The expanding spacer pushes the language and window buttons to the right end of the bar.
  horizontalSpacer = new QSpacerItem(88, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  horizontalLayout->addItem(horizontalSpacer);
  languageButton = TitleButton(titlewidget, "languageButton");
  horizontalLayout->addWidget(languageButton);
  minButton = TitleButton(titlewidget, "minButton");
  horizontalLayout->addWidget(minButton);
  maxButton = TitleButton(titlewidget, "maxButton");
  horizontalLayout->addWidget(maxButton);
  closeButton = TitleButton(titlewidget, "closeButton");
  horizontalLayout->addWidget(closeButton);

  // The body overlaps the lowest 20 pixels of the title bar and lies above it.
  groupBox = new QGroupBox(dialog);
  groupBox->setObjectName(QString::fromUtf8("groupBox"));
  groupBox->setGeometry(QRect(0, 51, 831, 361));
  gridLayout = new QGridLayout(groupBox);
  gridLayout->setObjectName(QString::fromUtf8("gridLayout"));
  verticalSpacer = new QSpacerItem(20, 78, QSizePolicy::Minimum, QSizePolicy::Expanding);
  // Spacers above, below, left and right of cell (1,1) keep the text, list and buttons centred in
  // the body as it grows.
  gridLayout->addItem(verticalSpacer, 0, 1, 1, 1);
  horizontalSpacer_2 = new QSpacerItem(11, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  gridLayout->addItem(horizontalSpacer_2, 1, 0, 1, 1);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
  searchLabel = new QLabel(groupBox);
  searchLabel->setObjectName(QString::fromUtf8("searchLabel"));
  searchLabel->setMinimumSize(QSize(530, 35));
  searchLabel->setAlignment(Qt::AlignCenter);
  verticalLayout->addWidget(searchLabel);
  horizontalLayout_3 = new QHBoxLayout();
  horizontalLayout_3->setObjectName(QString::fromUtf8("horizontalLayout_3"));
  listLabel = new QLabel(groupBox);
  listLabel->setObjectName(QString::fromUtf8("listLabel"));
  listLabel->setMinimumSize(QSize(150, 35));
  // 16777215 is Qt's widget size limit, so only the width is fixed at 150 while the height may
  // grow.
  listLabel->setMaximumSize(QSize(150, 16777215));
  listLabel->setAlignment(Qt::AlignCenter);
  horizontalLayout_3->addWidget(listLabel);
  PrinterListComboBox = new QComboBox(groupBox);
  PrinterListComboBox->setObjectName(QString::fromUtf8("PrinterListComboBox"));
  PrinterListComboBox->setMinimumSize(QSize(600, 40));
  PrinterListComboBox->setCursor(QCursor(Qt::PointingHandCursor));
  horizontalLayout_3->addWidget(PrinterListComboBox);
  verticalLayout->addLayout(horizontalLayout_3);
  horizontalLayout_2 = new QHBoxLayout();
  // Thirty pixels separate Connect and Cancel.
  horizontalLayout_2->setSpacing(30);
  horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
  connectBtn = BodyButton(groupBox, "connectBtn");
  horizontalLayout_2->addWidget(connectBtn);
  cancelBtn = BodyButton(groupBox, "cancelBtn");
  horizontalLayout_2->addWidget(cancelBtn);
  verticalLayout->addLayout(horizontalLayout_2);
  gridLayout->addLayout(verticalLayout, 1, 1, 1, 1);
  horizontalSpacer_3 = new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  gridLayout->addItem(horizontalSpacer_3, 1, 2, 1, 1);
  verticalSpacer_2 = new QSpacerItem(20, 80, QSizePolicy::Minimum, QSizePolicy::Expanding);
  gridLayout->addItem(verticalSpacer_2, 2, 1, 1, 1);

  retranslateUi(dialog);
  // Binds slots named on_<objectName>_<signal> on the dialog to these widgets, so it must come
  // after the last widget is created and named.
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_SearchPrinterDlg::retranslateUi(QWidget* dialog) {
  // Texts are looked up under the SearchPrinterDlg translation context, so translation files must
  // use that context.
  auto tr = [](const char* text) { return QCoreApplication::translate("SearchPrinterDlg", text, nullptr); };
  dialog->setWindowTitle(tr("搜索打印机"));
  // The window buttons stay textless because the style sheet supplies their images.
  titleIconButton->setText(QString());
  titleTextLabel->setText(tr("t"));
  languageButton->setText(QString());
  minButton->setText(QString());
  maxButton->setText(QString());
  closeButton->setText(QString());
  groupBox->setTitle(QString());
  searchLabel->setText(tr("搜索打印机中......"));
  listLabel->setText(tr("选择打印机:"));
  connectBtn->setText(tr("联机"));
  cancelBtn->setText(tr("取消"));
}
