// The main window's tray icon, language menu, branding record, list menu,
// head choice, and the image and layout routines beside them.
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDesktopWidget>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QThread>
#include <algorithm>

#include "app/board_action.h"
#include "app/json_file.h"
#include "app/language_dialog.h"
#include "app/message_box.h"
#include "engine/link/keypad.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/print_progress.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/pages/config_data.h"
#include "ui/pages/main_dialog.h"

void MainDlg::createTrayIcon() {
  // Parented to the window, so it is deleted with it.
  m_trayIcon = new QSystemTrayIcon(this);
  m_trayIcon->setIcon(QIcon(":/APPIcon.ico"));
  m_trayIcon->setToolTip("Zuredezezi");
  connect(m_trayIcon, &QSystemTrayIcon::activated, this, &MainDlg::ActiveTraySlot);
  m_trayMenu = new QMenu(this);
  QAction* open = m_trayMenu->addAction(tr("打开主窗口"));
  QAction* quit = m_trayMenu->addAction(tr("退出"));
  // "Open" shows the window and "quit" closes it.
  connect(open, &QAction::triggered, this, &QWidget::show);
  connect(quit, &QAction::triggered, this, &QWidget::close);
  m_trayIcon->setContextMenu(m_trayMenu);
  KeepUsableDuringBoardActions(m_trayMenu);
}

void MainDlg::ActiveTraySlot(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    // A right click shows the menu, a double click acts like the maximise button, and a single
    // click shows the window.
    case QSystemTrayIcon::Context: m_trayMenu->show(); break;
    case QSystemTrayIcon::DoubleClick: on_maxButton_clicked(); break;
    case QSystemTrayIcon::Trigger: show(); break;
    default: break;
  }
}

void MainDlg::createLanguageMenu() {
  ui->languageButton->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_langMenu = new QMenu();
  m_actAbout = new QAction(tr("关于"), this);
  m_actLanguage = new QAction(tr("语言切换"), this);
  m_langSubMenu = new QMenu();
  m_actLanguage->setMenu(m_langSubMenu);
  m_actChinese = new QAction(tr("汉语"), this);
  m_actEnglish = new QAction(tr("英语"), this);
  m_langSubMenu->addAction(m_actChinese);
  m_langSubMenu->addAction(m_actEnglish);
  // Direct connections make saveLanguageChoice run inside the triggered emission, with 0 for
  // Chinese and 1 for English.
  connect(m_actChinese, &QAction::triggered, this, [this] { saveLanguageChoice(0); }, Qt::DirectConnection);
  connect(m_actEnglish, &QAction::triggered, this, [this] { saveLanguageChoice(1); }, Qt::DirectConnection);
  m_langMenu->addAction(m_actLanguage);
  ui->languageButton->setMenu(m_langMenu);
}

void MainDlg::saveLanguageChoice(int language) {
  // The choice takes effect at the next start; this window keeps its texts.
  LanguageDlg dialog(nullptr);
  dialog.saveLanguage(language);
  ShowMessageBox(tr("请重启程序以使配置生效!"), "");
}

void MainDlg::onConfigSlot(QVariant variant) {
  const ConfigData record = variant.value<ConfigData>();
  // The QByteArray constructor copies the record's bytes into its own buffer.
  const QByteArray bytes(reinterpret_cast<const char*>(record.bytes.data()), static_cast<int>(record.bytes.size()));
  // Written beside the old file and renamed over it: a failed write leaves
  // the previous record whole.
  if (!ReplaceFileAtomically("./config.txt", bytes))
    QMessageBox::warning(this, tr("警告"), tr("保存配置文本失败"), QMessageBox::Ok);
  // The product name is shown only when nameFlag is 2, whether or not the file was written.
  if (record.nameFlag() == 2) ui->statebarlabel->setText(record.productName());
}

// The connect sequence calls this on every click, and each call builds a new menu with three new
// actions.
void MainDlg::createListActions() {
  ui->printTaskListWidget->setContextMenuPolicy(Qt::CustomContextMenu);
  m_listMenu = new QMenu(ui->printTaskListWidget);
  struct Entry {
    const char* icon;
    QString text;
    void (MainDlg::*slot)();
  };
  const Entry entries[] = {
      {":/images/resource/images/添加文件.png", tr("添加文件"), &MainDlg::slotShortCutAddfile},
      {":/images/resource/images/删除文件.png", tr("删除文件"), &MainDlg::on_delfilebtn_clicked},
      {":/images/resource/images/打印.png", tr("开始打印"), &MainDlg::on_startprintbtn_clicked},
  };
  for (const Entry& e : entries) {
    auto* action = new QAction(QIcon(QString::fromUtf8(e.icon)), e.text, this);
    // Each entry's member-function pointer is connected as the action's slot.
    connect(action, &QAction::triggered, this, e.slot);
    m_listMenu->addAction(action);
  }
}

void MainDlg::refreshHeadChoice(bool connected) {
  // The flag is cleared while the box is refilled and set again at the end, whether or not a
  // printer is connected.
  m_headChoiceReady = false;
  if (connected) {
    QComboBox* box = ui->selectheadcomboBox1;
    box->clear();
    const uint8_t heads = Zorn_GetMechHeadNum();
    const int d4cmode = PcAlignPara.d4cmode;
    LogPrintf("Zorn_GetMechHeadNum:%d, %d\n", heads, d4cmode);
    if (heads <= 1) {
      box->addItem(tr("单头"));
      MainDialog::instance()->refreshUi(uikey::kNozzleSettingCombox, QStringList{tr("单头")}, uipage::kMain);
      box->setCurrentIndex(0);
    } else {
      const QStringList items{tr("右头"), tr("左头"), tr("双头")};
      box->addItems(items);
      MainDialog::instance()->refreshUi(uikey::kNozzleSettingCombox, items, uipage::kMain);
      LogPrintf("PcAlignPara.printsetup.d4cmode2:%d\n", d4cmode);
      int index = -1;
      // The same mapping refreshSlot uses (2 minus d4cmode). For other values the box keeps the
      // first item that addItems selected.
      switch (d4cmode) {
        case 0: index = 2; break;
        case 1: index = 1; break;
        case 2: index = 0; break;
        default: break;
      }
      if (index >= 0) {
        box->setCurrentIndex(index);
        MainDialog::instance()->refreshUi(uikey::kNozzleSettingCombox, index, uipage::kMain);
      }
    }
  }
  m_headChoiceReady = true;
}

// The result starts fully transparent, and only pixels unequal to opaque white are copied into it.
QImage makeAlphaImage(const QImage& source) {
  LogPrintf("getAlphaImg trans.width:%d trans.height:%d\n", source.width(), source.height());
  QImage result(source.size(), QImage::Format_RGBA8888);
  result.fill(QColor(0, 0, 0, 0));
  const QColor white(Qt::white);
  for (int x = 0; x < source.width(); ++x) {
    for (int y = 0; y < source.height(); ++y) {
      const QColor colour = source.pixelColor(x, y);
      if (colour != white) result.setPixelColor(x, y, colour);
    }
  }
  return result;
}

QImage makeGrayImage(const QString& path, int rows) {
  // ARGB32 makes each scan line an array of QRgb words, so it can be rewritten in place.
  QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
  // Never past the picture's last row, whatever the caller asks.
  const int last = std::min(rows, image.height());
  for (int y = 0; y < last; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = line[x];
      // Standard luma weights: pure red 255 becomes 76, since 0.299 × 255 = 76.2.
      const int g = static_cast<int>(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p));
      line[x] = qRgb(g, g, g);
    }
  }
  return image;
}

void MainDlg::scaleToDesktop() {
  const QRect desktop = QApplication::desktop()->geometry();
  // The geometry is scaled against 1920×1080; a 1366-wide desktop gives fx ≈ 0.711.
  const double fx = desktop.width() / 1920.0;
  const double fy = desktop.height() / 1080.0;
  scaleWidgetGeometry(this, fx, fy);
  for (QWidget* w : findChildren<QWidget*>()) {
    // Only children with an object name are scaled.
    if (!w->objectName().isEmpty()) scaleWidgetGeometry(w, fx, fy);
  }
}

void MainDlg::scaleWidgetGeometry(QWidget* widget, double fx, double fy) {
  const QRect g = widget->geometry();
  // Each product is truncated toward zero, so repeated scaling can lose a pixel.
  widget->setGeometry(static_cast<int>(g.x() * fx), static_cast<int>(g.y() * fy), static_cast<int>(g.width() * fx),
                      static_cast<int>(g.height() * fy));
}

void MainDlg::UpdatePrintProgress(int progressValue, int exitFlag) {
  LogPrintf("UpdatePrintProgress progressvalue:%d exitflag:%d\n", progressValue, exitFlag);
  // Both values are atomics, so they can be read from another thread.
  m_CurPrintProgressval.store(progressValue);
  m_exitflag.store(exitFlag);
}

void MainDlg::repeatCarriageMove() {
  // On the board-action worker: the window keeps painting meanwhile.
  RunBoardAction("carriage move repeat", [this] {
    // If the keypad session does not start with 1, the action returns 0 without sending anything.
    if (DoPCKeyPadCmdStart() != 1) return 0;
    while (m_carRepeat.load() != 0) {
      // The move is resent every 70 ms until m_carRepeat reads 0; 5 × 6000 / 254 is 118 in integer
      // division.
      DoPCKeyPadCmdSend(12, 0, 5 * 6000 / 254, 21000);
      QThread::msleep(70);
    }
    // The session ends only after the repeat flag has been cleared.
    DoPCKeyPadCmdEnd();
    return 1;
  });
}
