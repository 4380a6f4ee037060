// The operator's main window: a frameless dialog with its own title bar,
// four pages (print page, calibration, settings, file chooser) chosen by
// the title bar's navigation buttons, the control row of job, carriage and
// paper buttons, and a status bar. It owns the print task, the preview
// workers, the manual window, the tray icon, the branding record's
// shared-memory handle and poller, and the progress timer.
//
// Every handler runs on the GUI thread; other threads reach the window only
// by queued signals (notifyPrintState, the task's next-entry signal, the
// preview result) and posted window messages (1225, 1224).
#pragma once
#include <QDialog>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSizePolicy>
#include <QString>
#include <QSystemTrayIcon>
#include <QVariant>
#include <atomic>

#include "ui/pages/page_event_target.h"

class ConfigThread;
class PrintTask;
class PrintTaskItem;
class PrnToImage;
class Prn2Rgb;
class QAction;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QScrollArea;
class QSharedMemory;
class QTimer;
class manualdlg;

namespace Ui {
class MainDlg;
}

// The program's compile date and time as 14 digits, yyyyMMddhhmmss.
QString buildDateText();

// White pixels made transparent, every other pixel kept (RGBA8888).
QImage makeAlphaImage(const QImage& source);
// The picture at `path` in ARGB32 with its first `rows` rows turned grey
// (0.299 R + 0.587 G + 0.114 B); rows beyond the picture are not touched.
QImage makeGrayImage(const QString& path, int rows);

// The clean-head sequence over the second channel: the board is asked for
// its heads (items 202, 101), the operator chooses them through the
// clean-head chooser (g_cleanHeadChooser; unset counts as cancelled), the
// mask goes as item 201 and then `command` (203, 204, 208 or 209; 0 ends
// after the mask). GUI thread only.
void runCleanHeadSequence(int command);

// Tests only: the process-wide once flag of MainDlg::initPrintSetup back to
// false, so the next window's first call gives the settings records their
// defaults, reads the branding record and fills the boxes again, as the
// first window of a process does (a test's window after another test's).
void ResetPrintSetupOnceForTests();

class MainDlg : public QDialog, public PageEventTarget {
  Q_OBJECT
 public:
  explicit MainDlg(QWidget* parent = nullptr);
  ~MainDlg() override;
  // The close during a job: the entry being printed and the status bar
  // say that the job is stopping.
  void showStopping();
  MainDlg(const MainDlg&) = delete;
  MainDlg& operator=(const MainDlg&) = delete;

  // Safe from any thread: the signals reach the GUI thread queued.
  void notifyPrintState();
  void notifyNextPrintProgress();

  // Adds a PRN/PRT file as a new entry at the end of the print list.
  void addPrintFile(const QString& path);

  // Print-settings panel: first call initialises the records; `active`
  // false shows the unconnected layout.
  void initPrintSetup(bool active, bool isPrinting);
  void refreshPrintSetup();
  void setMotionButtonsEnabled(bool enable);
  // Removes the folder's files and links; folders stay.
  void removeFolderFiles(const QString& folder);

  void createListActions();
  void refreshHeadChoice(bool connected);
  void scaleToDesktop();
  void scaleWidgetGeometry(QWidget* widget, double fx, double fy);
  // --- operations of the page-based dialog's events -------------------
  // (the PageEventTarget the local command service dispatches onto).
  // Each stands in for one control of this window, of the calibration page
  // (stackedWidget page 1) or of the settings page (page 2) and acts only
  // while that control is enabled, as a click would; machine actions
  // (carriage, cleaning, patterns, saves) also wait for a connect and for
  // no job, pattern or board action running. A refused call logs and does
  // nothing.
  void connectDevice() override;
  void refreshSetupPage() override;
  void savePrintSetup() override;
  void nozzleTest() override;
  // cmd_car_move: 2 left, 3 right, 4 home, 5 origin, 8 paper back,
  // 9 paper forward; other types do nothing.
  void carMove(int type);
  // The carriage and paper buttons through carMove's lock.
  void moveCarriageLeft() override { carMove(2); }
  void moveCarriageRight() override { carMove(3); }
  void moveCarriageHome() override { carMove(4); }
  void moveCarriageOrigin() override { carMove(5); }
  void movePaperBack() override { carMove(8); }
  void movePaperForward() override { carMove(9); }

  void setSelectHead(int index) override;
  void setPrintSpeed(int index) override;
  void setPrintDir(int index) override;
  void setSoften(int index) override;
  void setSoftenMode(int index) override;
  void setPrintMode(int index) override;
  void setHighPass(int index) override;
  void setWcSet(int index) override;
  void setWcSeq(int index) override;
  void setColorStripOutput(int index) override;
  void setColorStrip(int index) override;
  void setStripInkQua(int index) override;
  void setStripSpacing(double value) override;
  void setStripWidth(double value) override;
  void setPatternYOffset(double value) override;
  void setPatternXOffset(double value) override;

  void autoClean() override;
  void scrapeHeads() override;
  void flash() override;
  void stopFlash() override;
  void manualClean() override;
  void stopClean() override;

  void refreshAlignPages() override;
  void storeBaseSetup(int color, int point) override;
  void printStepAlignPattern() override;
  void printStepFinetunePattern() override;
  void calcStepAlign(double value, int factor) override;
  void calcStepFinetune(double value, int factor) override;
  void setStepParaType(int index) override;
  void saveStepAlign() override;
  void setStepAlignNumber(double value) override;
  void setStepCalibrate(double value) override;
  void setBaseColor(double value) override;
  void printHoriLineTest(int num) override;
  void printVertSurfaceTest(int num) override;
  void printVertTest(int num) override;
  void printAdvBidiTest(int num) override;
  void printBidiPattern() override;
  void saveBidi() override;
  void setBidiNumber(double value) override;
  void printHoriSpacingPattern() override;
  void setHoriSpacingLeft(double value) override;
  void setHoriSpacingRight(double value) override;
  void saveHoriSpacing() override;
  void printVertSpacing() override;
  void printVertSpacing2() override;
  void printVertSpacing3() override;
  void saveVertSpacing() override;
  void saveVertSpacing2() override;
  void saveVertSpacing3() override;
  void setVertSpacing(int value) override;
  void setVertSpacing2(double value) override;
  void setVertSpacing3(double value) override;
  void printChannelAlignLeft() override;
  void printChannelAlignRight() override;
  void saveChannelAlign() override;
  void setChannelAlignValue(int mode, int value) override;
  // Reached by no event.
  void printHoriSpacingPattern2();
  void printBidiPattern2();

  void saveAdvancedSetup() override;
  void saveInkPercent() override;
  void setMoisturizing(int index) override;
  void saveMoisturizing() override;
  void setPrintClean(int index) override;
  void savePrintClean() override;
  void setSwitchFlush(int index) override;
  void setFlushPoints(int index) override;
  void setNullFlushSpacing(int index) override;
  void setChannelConfig(int index) override;
  void importConfig() override;
  void exportConfig() override;

  // Read by the print thread between entries.
  std::atomic<bool> m_printSingleFlag{true};
  PrintTask* m_printTask = nullptr;
  QSharedMemory* m_sharedMemory = nullptr;
  ConfigThread* m_configThread = nullptr;
  QSystemTrayIcon* m_trayIcon = nullptr;
  QTimer* m_progresstimer = nullptr;
  QList<QPushButton*> m_navButtons;
  Ui::MainDlg* ui = nullptr;
  int m_threadsStarted = 0;
  manualdlg* m_manualDlg = nullptr;
  Prn2Rgb* m_prn2Rgb = nullptr;
  PrnToImage* m_prnToImage = nullptr;
  QMenu* m_listMenu = nullptr;
  QMenu* m_trayMenu = nullptr;
  int wcseqfirst = 1;
  bool m_isConnected = false;
  QPoint m_dragPosition;
  QMenu* m_langMenu = nullptr;
  QMenu* m_langSubMenu = nullptr;
  QAction* m_actChinese = nullptr;
  QAction* m_actEnglish = nullptr;
  QAction* m_actLanguage = nullptr;
  QAction* m_actAbout = nullptr;
  bool m_headChoiceReady = false;

 signals:
  void setIpsetpageSignal();
  void printStateSignal();
  void printerStatusChange();
  void listenPrintStatusSignal();
  void refreshSignal();
  void RecvDataSignal(QVariant variant);
  void RecvFileDlgSignal(QString filename, QString filepath);
  void UpdateNextPrintProgressSignal();

 public slots:
  void printStateSlot();
  void slotShortCutAddfile();
  void fileAddSlot(QString filename, QString filepath);
  void RecvProgressSlot(QImage pic);
  void ActiveTraySlot(QSystemTrayIcon::ActivationReason reason);
  void onConfigSlot(QVariant variant);
  void RefreshBtnStatus(bool isConnected, bool isPrinting, int status);
  void UpdatePrintProgressSlot();
  void refreshSlot();
  void on_delfilebtn_clicked();
  void on_startprintbtn_clicked();
  void on_pauseprintbtn_clicked();
  void on_abortprintbtn_clicked();
  void on_homebtn_clicked();
  void on_originposbtn_clicked();
  void printerStatusChangeSlot();
  void listenPrintStatusSlot();
  void on_continueprintbtn_clicked();
  void on_printTaskListWidget_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
  void on_printTaskListWidget_customContextMenuRequested(QPoint pos);
  void on_wcsetcomboBox_currentIndexChanged(int index);
  void on_wcseqcomboBox_currentIndexChanged(int index);
  void on_PrintType1checkBox_clicked(bool checked);
  void on_PrintType2checkBox_clicked(bool checked);
  void on_addfilebtn_clicked();
  void on_leftbtn_clicked();
  void on_rightbtn_clicked();
  void on_bottombtn_clicked();
  void on_upbtn_clicked();
  void on_closeButton_clicked();
  void on_maxButton_clicked();
  void on_minButton_clicked();
  void on_conncetbtn_clicked();
  void on_alignbtn_clicked();
  void on_setbtn_clicked();
  void on_printdircomboBox_currentIndexChanged(int index);
  void on_printspeedcomboBox_currentIndexChanged(int index);
  void on_softencomboBox_currentIndexChanged(int index);
  void on_softenmodecomboBox_currentIndexChanged(int index);
  void on_colorstripoutputcomboBox_currentIndexChanged(int index);
  void on_colorstripcomboBox_currentIndexChanged(int index);
  void on_stripwidthdoubleSpinBox_valueChanged(double value);
  void on_doubleSpinBox_softenPercent_valueChanged(double value);
  void on_stripspacingdoubleSpinBox_valueChanged(double value);
  void on_patternxoffsetdoubleSpinBox_valueChanged(double value);
  void on_patternyoffsetdoubleSpinBox_valueChanged(double value);
  void on_savesetuppushButton_clicked();
  void on_nozzletestbtn_clicked();
  void on_autocleanbtn_clicked();
  void on_manualcleanbtn_clicked();
  void on_stopcleanbtn_clicked();
  void on_scraperbtn_clicked();
  void on_flashbtn_clicked();
  void on_stopflashbtn_clicked();
  void on_printsinglecomboBox_currentIndexChanged(int index);
  void on_Manualbtn_clicked();
  void on_printtingBtn_clicked();
  void navButtonClick();
  void on_printterviewtabWidget_currentChanged(int index);
  void on_printTaskListWidget_itemClicked(QListWidgetItem* item);
  void on_selectheadcomboBox_activated(QString text);
  void on_selectheadcomboBox1_currentIndexChanged(int index);
  void on_leftbtn_pressed();
  void on_leftbtn_released();
  void on_print_mode_currentIndexChanged(int index);
  void on_stopcar_clicked();
  void on_stoppaper_clicked();
  void on_PrintType1checkBox_2_clicked();
  void on_comboBox_StripInkQua_currentIndexChanged(int index);
  void on_comboBox_HighPass_currentIndexChanged(int index);
  void on_getZ_clicked();
  void on_savaZ_clicked();
  void on_ZValue_valueChanged(double value);
  void on_MoisturizinglineBtn_clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // Window messages 1225 and 1224 arrive here as platform events; every
  // event is then handled as the base class handles it.
  bool event(QEvent* event) override;
  // Escape closes through the close rules, never just hides the window.
  void reject() override;

 private:
  void initNavButtons();
  void loadPrintHistory();
  void createPreviewWorkers();
  void createTrayIcon();
  void createLanguageMenu();
  void checkPrintDataPort();
  void savePrintList();
  void saveLanguageChoice(int language);
  // The abort button's work; the close confirmation uses it too.
  void abortPrint();
  // Waits, keeping the events flowing, until the print task has ended.
  void waitPrintTaskEnd();
  bool inTitleBar(const QPoint& windowPos) const;
  // The start-up size: fixed on a small desktop, else inside the screen's
  // free area when that cannot hold the form.
  void placeOnScreen();
  // Puts the pages into a scroll area, so a window lower or narrower than
  // a page needs scrolls that page instead of cutting it off.
  void makePagesScrollable();
  // Only the page shown takes part in the pages' size.
  void sizePagesForCurrent(int current);
  // The print task's move to the next entry.
  void showNextEntry();
  // Connects the file chooser's and the history's "add this file".
  void connectFileSources();
  // The history tab re-reads its records.
  void refreshHistoryTab();
  // The entry's file path as the list keeps it.
  static QString entryFilePath(PrintTaskItem* entry);
  // Shows a finished preview in the view.
  void showPreview(QImage pic);
  // False, after telling the operator, while the print set-up has unsaved
  // changes or printcfg.cfg is marked busy and the operator does not
  // confirm that nothing prints (the start and the nozzle check ask this).
  bool printSetupSavedAndIdle();
  // The start handler's preparation step (nothing to prepare).
  void preparePrint();
  // A progress setter and a carriage-move repeater that nothing calls.
  void UpdatePrintProgress(int progressValue, int exitFlag);
  void repeatCarriageMove();

  bool m_closing = false;
  QScrollArea* m_pageScroll = nullptr;
  QList<QSizePolicy> m_pagePolicies;
  // The carriage-move repeater's flag; nothing sets it.
  std::atomic<int> m_carRepeat{0};
};
