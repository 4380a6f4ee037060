/*
 * Builds and runs the operator's main window. The constructor sets the frameless frame before
 * building the form, then fills in the tooltips, the white-channel controls, the navigation
 * buttons, the print task, the preview workers and the signal wiring, and finally restores the
 * saved print list. Other threads reach the window through the signals connected here and through
 * window messages, which event() turns into signals. Closing always passes through closeEvent,
 * which refuses during a job, asks before abandoning a board action, then saves the list and stops
 * the config thread. The close button first stops a running job and waits for its thread while
 * events keep flowing.
 */
#include "ui/mainwindow/main_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QSharedMemory>
#include <QTcpServer>
#include <QTime>
#include <QTimer>
#include <cstdio>

#include "app/board_action.h"
#include "app/help_texts.h"
#include "app/ini_list_file.h"
#include "app/manual_window.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "app/write_notice.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/white_func.h"
#include "platform/gui/window_messages_qt.h"
#include "ui/calibration/align_dlg.h"
#include "ui/mainwindow/nav_button.h"
#include "ui/mainwindow/print_progress.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/pages/config_thread.h"
#include "ui/pages/main_dialog.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"
#include "ui/printlist/prn_previews.h"
#include "ui/setup/setupdlg.h"

// Process-wide flags that threads other than the GUI thread read and write, so they are atomic.
// While m_exitflag is non-zero, the next-progress signal no longer starts the progress timer.
std::atomic<int32_t> m_exitflag{0};
std::atomic<int32_t> m_CurPrintProgressval{0};
std::atomic<uint8_t> m_PrintEnd{0};

namespace {
// The window messages of the status tick and of the print-data port.
constexpr uint32_t kWmPrinterStatus = 1225;
// event() compares each platform window message against these two values: 1225 emits
// printerStatusChange and 1224 emits listenPrintStatusSignal.
constexpr uint32_t kWmPrintListen = 1224;

// Indexes of the print section's help texts (the help-text table's order).
struct HelpTip {
  // Object name looked up with findChild; if no widget has the name, the entry is skipped.
  const char* control;
  // Position in HelpTextTable of the tooltip text.
  int index;
};
constexpr HelpTip kHelpTips[] = {
    {"conncetbtn", 14},         {"nozzletestbtn", 15},       {"originposbtn", 16},
    {"label_3", 17},            {"label_2", 18},             {"label", 19},
    {"label_11", 20},           {"label_7", 21},             {"printModelabel", 22},
    {"colorstripoutputlabel", 24}, {"wcsetlabel", 25},       {"wcsetlabel_2", 26},
    {"label_4", 27},            {"label_6", 28},             {"label_5", 29},
    {"label_10", 30},           {"label_9", 31},             {"autocleanbtn", 32},
    {"scraperbtn", 33},         {"flashbtn", 34},            {"stopflashbtn", 35},
    {"manualcleanbtn", 36},     {"stopcleanbtn", 37},        {"PrintType1checkBox", 38},
    {"PrintType1checkBox_2", 39}, {"PrintType2checkBox", 40},
};

// A relative path, so it resolves against the process's working directory. loadPrintHistory reads
// the "printList" key at start-up and savePrintList writes it on close.
const char kPrintListFile[] = "./printHistory2H.ini";
}  // namespace

// Computed once, in a function-local static that C++ initialises on the first call, and returned
// as a copy on every call after that.
QString buildDateText() {
  static const QString text = [] {
    // __DATE__ is "Mmm dd yyyy" with a blank before a one-digit day.
    QString date = QString::fromLatin1(__DATE__);
    // Index 4 holds the first digit of the day. A one-digit day has a blank there, so it becomes
    // '0' and the fixed "dd" pattern parses; day 5 reads as "05".
    if (date.size() > 4 && date.at(4) == QLatin1Char(' ')) date[4] = QLatin1Char('0');
    // __DATE__ always uses English month abbreviations, so the parse uses an English locale
    // whatever the system locale is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate d = english.toDate(date, "MMM dd yyyy");
    const QTime t = QTime::fromString(QString::fromLatin1(__TIME__), "hh:mm:ss");
    // Eight date digits and six time digits give the 14-digit stamp; the colons of __TIME__ are
    // dropped.
    return d.toString("yyyyMMdd") + t.toString("hhmmss");
  }();
  return text;
}

MainDlg::MainDlg(QWidget* parent) : QDialog(parent) {
  // The frame goes before the form is built: changing a window's flags
  // re-creates it and re-applies the style sheet to every widget inside.
  setWindowOpacity(1.0);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint);
  // The form is allocated here and deleted last in the destructor.
  ui = new Ui::MainDlg;
  ui->setupUi(this);
  ui->Statuslabel->hide();

  // A small desktop gets the window at once, at its smallest size; a
  // screen that cannot hold the form gets it inside its free area.
  placeOnScreen();

  for (const HelpTip& tip : kHelpTips) {
    if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(tip.control))) w->setToolTip(HelpTextTable[tip.index]);
  }

  ui->spinBoxmove->setValue(100);
  ui->spinBoxpaper->setValue(100);
  // A NoStepAndRepeat of zero checks the first print-type box, and a non-zero itemDelete checks
  // the second; otherwise both keep the form's state.
  if (g_SettingsBlock.NoStepAndRepeat == 0) ui->PrintType1checkBox->setChecked(true);
  if (g_SettingsBlock.itemDelete != 0) ui->PrintType1checkBox_2->setChecked(true);
  ui->mainTitleTextLabel_1->setStyleSheet("border-image:url(./Logo.png)");

  // When the settings page reports a refresh, the print set-up is re-read and then re-initialised
  // in the connected layout, with the current printing state.
  connect(ui->page_3, &SetupDlg::refreshAllSignal, this, [this] {
    refreshPrintSetup();
    initPrintSetup(true, g_isPrinting.load() != 0);
  });

  // The white/colour controls exist only for a channel set-up with white.
  const int channel = g_WhiteFunc.channel;
  // Channels 0, 9 and 10 count as having no white. Channel 9, for example, gives white = false and
  // hides all four controls.
  const bool white = !(channel == 0 || channel == 9 || channel == 10);
  for (QWidget* w : {static_cast<QWidget*>(ui->wcsetlabel), static_cast<QWidget*>(ui->wcsetlabel_2),
                     static_cast<QWidget*>(ui->wcsetcomboBox), static_cast<QWidget*>(ui->wcseqcomboBox)})
    w->setVisible(white);
  // The same visibility goes to the page-based dialog's main page under its keys, so both views
  // show the same controls.
  for (const char* key : {uikey::kColorWhiteLabel, uikey::kColorWhiteCombox, uikey::kColorWhiteOrderLabel, uikey::kColorWhiteOrderCombox})
    MainDialog::instance()->refreshUiBool(key, white, uipage::kMain);

  setWindowTitle("Lumora");
  wcseqfirst = 1;
  m_headChoiceReady = false;
  m_isConnected = false;
  ui->PrintType2checkBox->hide();
  // Runs the print-type handler as though its box had been clicked to checked.
  on_PrintType1checkBox_clicked(true);

  ui->stackedWidget->setCurrentIndex(0);
  initNavButtons();

  char version[256];
  // snprintf stops at the buffer size. The text is "V", the number, the label and the 14-digit
  // build stamp in parentheses.
  std::snprintf(version, sizeof version, "V%d%s (%s)", 162, " XP600 2H ", buildDateText().toLatin1().constData());
  ui->statebarlabel->setText(QString::fromLatin1(version));
  ui->listenlabel->setText("");

  // active false gives the unconnected layout until a connect.
  initPrintSetup(false, g_isPrinting.load() != 0);
  ui->Manualbtn->hide();
  ui->printTaskListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_threadsStarted = 0;

  m_printTask = new PrintTask(this, this);
  m_printTask->setPrintList(ui->printTaskListWidget);
  ui->printsinglecomboBox->setCurrentIndex(0);
  m_printSingleFlag = true;

  // The manual window has no parent, so the destructor deletes it.
  m_manualDlg = new manualdlg(nullptr);
  m_manualDlg->hide();

  // Only warns; start-up goes on even when the port is taken.
  checkPrintDataPort();

  m_sharedMemory = new QSharedMemory("fMyscwKsxpKawwbk");
  m_configThread = new ConfigThread(this);
  m_progresstimer = new QTimer();
  ui->progressBar->hide();

  // A direct connection runs the slot in the thread that emits the timeout, which is the GUI
  // thread, where the timer was created.
  connect(m_progresstimer, &QTimer::timeout, this, &MainDlg::UpdatePrintProgressSlot, Qt::DirectConnection);
  // The signal may be emitted from the print thread, but the lambda runs on the GUI thread, which
  // owns the timer. It starts the timer only while not exiting and not already running, so
  // repeated signals never restart the 2-second period.
  connect(this, &MainDlg::UpdateNextPrintProgressSignal, this, [this] {
    if (m_exitflag.load() == 0 && !m_progresstimer->isActive()) {
      LogPrintf("m_progresstimer Start\n");
      m_progresstimer->start(2000);
    }
  });
  connect(this, &MainDlg::printStateSignal, this, &MainDlg::printStateSlot);
  connect(this, &MainDlg::printerStatusChange, this, &MainDlg::printerStatusChangeSlot);
  connect(this, &MainDlg::listenPrintStatusSignal, this, &MainDlg::listenPrintStatusSlot);
  connect(this, &MainDlg::RecvDataSignal, this, &MainDlg::onConfigSlot);
  connect(this, &MainDlg::RecvFileDlgSignal, this, &MainDlg::fileAddSlot);
  connect(m_printTask, &PrintTask::SendUpdateNextShowSignal, this, &MainDlg::showNextEntry);

  createPreviewWorkers();
  connectFileSources();
  // However long the board takes, the operator can leave: the close button
  // and the tray's exit stay usable while a board action runs.
  KeepUsableDuringBoardActions(ui->closeButton);
  KeepClosableDuringBoardActions(this);
  createTrayIcon();
  setWindowTitle("Lumora");
  loadPrintHistory();
  createLanguageMenu();
  ui->PrintType2checkBox->hide();
  ui->ZValue->hide();
  ui->savaZ->hide();
  ui->getZ->hide();
}

MainDlg::~MainDlg() {
  delete m_progresstimer;
  delete m_sharedMemory;
  delete m_configThread;
  delete m_trayIcon;
  delete m_trayMenu;
  delete m_manualDlg;
  delete m_printTask;
  // The preview worker has no parent; it goes with the window so nothing
  // of it is left behind.
  delete m_prnToImage;
  delete m_langMenu;
  delete m_langSubMenu;
  delete ui;
}

// Callable from the print thread: the receiver lives on the GUI thread, so the slot runs there,
// queued.
void MainDlg::notifyPrintState() { emit printStateSignal(); }

void MainDlg::notifyNextPrintProgress() { emit UpdateNextPrintProgressSignal(); }

// Moves the selection down one row. While the task still has a current item, the item-changed
// handler runs with no previous item, so the view follows the entry being printed.
void MainDlg::showNextEntry() {
  QListWidget* list = ui->printTaskListWidget;
  list->setCurrentRow(list->currentRow() + 1);
  if (m_printTask->currentItem()) on_printTaskListWidget_currentItemChanged(list->currentItem(), nullptr);
}

// A throw-away listen on the configured address and port. Only AddressInUseError warns; any other
// failure stays silent. The probe closes, so the real server can bind the port afterwards.
void MainDlg::checkPrintDataPort() {
  QTcpServer probe;
  const QHostAddress address(QString::fromLatin1(g_SettingsBlock.IP));
  if (!probe.listen(address, static_cast<quint16>(g_SettingsBlock.Port)) &&
      probe.serverError() == QAbstractSocket::AddressInUseError) {
    ShowMessageBox(tr("port已被占用，可在 设置-更改端口 中修改"), "Tip");
  }
  probe.close();
}

void MainDlg::initNavButtons() {
  QFont font;
  font.setPixelSize(15);
  font.setBold(true);
  m_navButtons = {ui->addfilebtn, ui->printtingBtn, ui->alignbtn, ui->setbtn};
  const int h = ui->addfilebtn->height();
  // The same colour at all three stops gives a flat brush of the button's height.
  auto gradient = [h](const char* colour) {
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(colour));
    g.setColorAt(0.5, QColor(colour));
    g.setColorAt(1, QColor(colour));
    return QBrush(g);
  };
  for (QPushButton* b : m_navButtons) {
    // The cast relies on the form creating these four buttons as NavButton.
    auto* nav = static_cast<NavButton*>(b);
    nav->setFont(font);
    nav->setPaddingLeft(0);
    nav->setLineSpace(0);
    nav->setShowTriangle(true);
    nav->setTextAlign(NavButton::TextAlign_Center);
    nav->setTrianglePosition(NavButton::TrianglePosition_Bottom);
    nav->setLinePosition(NavButton::LinePosition_Top);
    nav->setNormalTextColor(QColor("#000000"));
    nav->setHoverTextColor(QColor("#000000"));
    nav->setCheckTextColor(QColor("#ffffff"));
    nav->setNormalBgBrush(gradient("#eeeef2"));
    nav->setHoverBgBrush(gradient("#eeeef2"));
    nav->setCheckBgBrush(gradient("#404244"));
    connect(nav, &QPushButton::clicked, this, &MainDlg::navButtonClick);
  }
  // Matches page 0, which is shown at start-up.
  ui->printtingBtn->setChecked(true);
}

// Each saved path is added again in its saved order; a missing file or key gives an empty list and
// an empty print list.
void MainDlg::loadPrintHistory() {
  QSettings store(kPrintListFile, QSettings::IniFormat);
  const QStringList paths = store.value("printList").toStringList();
  for (const QString& path : paths) addPrintFile(path);
}

void MainDlg::savePrintList() {
  QStringList paths;
  QListWidget* list = ui->printTaskListWidget;
  for (int row = 0; row < list->count(); ++row) {
    // Rows with no task entry behind them are not saved.
    if (auto* entry = static_cast<PrintListItem*>(list->item(row))->item()) paths << entryFilePath(entry);
  }
  // A failed write leaves the old list, which the next start shows: the
  // operator hears of it (the write logs it) before the window is gone.
  std::string error;
  if (!WriteIniStringList(kPrintListFile, "printList", paths, &error))
    TellWriteFailure(WriteNoticeKind::PrintList, kPrintListFile, QString::fromStdString(error));
}

void MainDlg::closeEvent(QCloseEvent* event) {
  if (g_isPrinting.load() != 0) {
    event->ignore();
    ShowMessageBox(tr("作业中不能退出"), tr("提示"));
    return;
  }
  // A board action still runs (a board whose replies cannot be read holds
  // a connect for minutes): leaving abandons it, and no other starts.
  if (BoardActionRunning() && !BoardActionsAbandoned()) {
    // A reply of 1 counts as confirming; any other reply keeps the window open.
    if (ShowMessageBox(tr("正在与主板通信,确定退出?"), "") != 1) {
      event->ignore();
      return;
    }
    AbandonBoardActions();
  }
  // The list is saved and the config thread stopped only once the close is certain.
  savePrintList();
  m_configThread->stop();
  event->accept();
}

void MainDlg::reject() { close(); }

void MainDlg::on_closeButton_clicked() {
  // Guards against re-entry: the local event loop in waitPrintTaskEnd can deliver a second click
  // while the first one waits.
  if (m_closing) return;
  if (g_isPrinting.load() != 0) {
    if (ShowMessageBox(tr("当前正在打印,确定退出?"), "") != 1) return;
    m_closing = true;
    // The job can take up to the link's stop wait to end: until it has,
    // the window says that it is stopping and the pointer that it works.
    showStopping();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The run checks the request before each entry and copy, so the job
    // that follows the aborted one is never started.
    m_printTask->requestStop();
    // The stop request comes first, so once the current job is aborted the run loop does not start
    // the next one; only then does the wait begin.
    abortPrint();
    waitPrintTaskEnd();
    QApplication::restoreOverrideCursor();
    g_isPrinting.store(0);
    m_closing = false;
  }
  m_configThread->stop();
  close();
}

void MainDlg::showStopping() {
  if (PrintTaskItem* entry = m_printTask->currentItem()) entry->showStopping();
  ui->statebarlabel->setText(tr("正在停止打印..."));
}

// Returns at once when no job thread is running.
void MainDlg::waitPrintTaskEnd() {
  if (!m_printTask->isRunning()) return;
  // A local loop, not a bare wait: the print thread may be waiting for a
  // message box or a queued call that only this thread can serve.
  QEventLoop loop;
  QTimer poll;
  connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
    if (!m_printTask->isRunning()) loop.quit();
  });
  // Whichever comes first, the 20 ms poll or the queued finished signal, ends the loop. The
  // isRunning check before exec covers a thread that ended after the connections were made, and
  // wait() then joins it.
  connect(m_printTask, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  poll.start(20);
  if (m_printTask->isRunning()) loop.exec();
  m_printTask->wait();
}

void MainDlg::on_maxButton_clicked() {
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

void MainDlg::on_minButton_clicked() { showMinimized(); }

bool MainDlg::event(QEvent* e) {
  if (e->type() == platform::WindowMessageEvent::EventType()) {
    const uint32_t message = static_cast<platform::WindowMessageEvent*>(e)->message();
    // Window messages only raise signals; every event, these included, still goes to
    // QDialog::event.
    if (message == kWmPrinterStatus) emit printerStatusChange();
    if (message == kWmPrintListen) emit listenPrintStatusSignal();
  }
  return QDialog::event(e);
}

void MainDlg::keyPressEvent(QKeyEvent* event) {
  // Delete removes the selected entries, as the delete button does, then the key still reaches the
  // base class.
  if (event->key() == Qt::Key_Delete) on_delfilebtn_clicked();
  QDialog::keyPressEvent(event);
}

bool MainDlg::inTitleBar(const QPoint& windowPos) const {
  const QWidget* bar = ui->mainTitlewidget;
  // Checks the point in window coordinates against the title widget's size measured from the
  // window's top-left corner.
  return QRect(0, 0, bar->width(), bar->height()).contains(windowPos);
}

void MainDlg::mousePressEvent(QMouseEvent* event) {
  if (isMaximized()) return;
  // Stores the pointer's offset from the frame's corner. Pressing at (500,300) with the corner at
  // (400,280) gives (100,20); moving to (600,350) then places the corner at (500,330).
  if (inTitleBar(event->pos())) m_dragPosition = event->globalPos() - frameGeometry().topLeft();
}

void MainDlg::mouseMoveEvent(QMouseEvent* event) {
  if (isMaximized()) return;
  if (inTitleBar(event->pos())) move(event->globalPos() - m_dragPosition);
}

void MainDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && inTitleBar(event->pos())) on_maxButton_clicked();
}

void MainDlg::on_printtingBtn_clicked() {
  // Leaving for the print or calibration page clears the password, so the settings page asks for
  // it again.
  g_passwordOk = 0;
  ui->stackedWidget->setCurrentIndex(0);
}

void MainDlg::on_alignbtn_clicked() {
  g_passwordOk = 0;
  ui->stackedWidget->setCurrentIndex(1);
  ui->page_2->RefreshPages(false);
}

void MainDlg::on_setbtn_clicked() {
  // The password is asked for only when arriving from another page; clicking the button while
  // already on settings refreshes without asking.
  if (ui->stackedWidget->currentIndex() != 2) {
    AskPassword();
    if (g_passwordOk != 1) return;
  }
  ui->stackedWidget->setCurrentIndex(2);
  connect(ui->page_3, &SetupDlg::refreshAllSignal, this, &MainDlg::refreshSlot);
  ui->page_3->RefreshAllData(false);
}

void MainDlg::navButtonClick() {
  QPushButton* button = qobject_cast<QPushButton*>(sender());
  if (!button) return;
  // With the password refused, the check mark goes back to the button of the page still shown. On
  // page 2 the settings button keeps it.
  if (button == ui->setbtn && g_passwordOk == 0) {
    switch (ui->stackedWidget->currentIndex()) {
      case 0: button = ui->printtingBtn; break;
      case 1: button = ui->alignbtn; break;
      case 3: button = ui->addfilebtn; break;
      default: break;
    }
  }
  for (QPushButton* b : m_navButtons) b->setChecked(b == button);
}

void MainDlg::on_printterviewtabWidget_currentChanged(int index) {
  // Tab 1 is the history tab, which re-reads its records each time it is shown.
  if (index == 1) refreshHistoryTab();
}

void MainDlg::on_Manualbtn_clicked() { m_manualDlg->show(); }

void MainDlg::on_selectheadcomboBox_activated(QString) {}
void MainDlg::on_leftbtn_pressed() {}
void MainDlg::on_leftbtn_released() {}
void MainDlg::on_ZValue_valueChanged(double) {}

void MainDlg::createPreviewWorkers() {
  m_prn2Rgb = new Prn2Rgb(this);
  // Has no parent, unlike Prn2Rgb, so the destructor deletes it; its Finish signal shows the
  // preview.
  m_prnToImage = new PrnToImage();
  connect(m_prnToImage, &PrnToImage::Finish, this, &MainDlg::showPreview);
}
