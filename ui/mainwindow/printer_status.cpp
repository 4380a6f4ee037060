// The printer connection and the status display: the connect button's
// sequence (network repair, the board reads, the two workers started once,
// the board warnings), the status tick's message 1225, message 1224, the
// settings page's refresh request and the button-state table.
//
// Every board call of the sequence runs through RunBoardAction, so the
// window keeps painting and the repair's message boxes can be answered
// while the board is slow or silent.
#include <QByteArray>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/network_repair.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/status_tick.h"
#include "engine/settings/white_func.h"
#include "ui/calibration/align_dlg.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/setup/setupdlg.h"

namespace {

// The print-data server threads the connect button started. Each carries a
// flag it sets when it has ended, so the teardown can repeat its stop
// request until a thread that was just starting has seen it.
struct ServerThread {
  // The server thread, joined by StopConnectThreads once its done flag has been seen; entries are
  // never removed from the list.
  std::thread thread;
  // Shared between the thread's lambda and this record, so the flag outlives whichever side ends
  // first.
  std::shared_ptr<std::atomic<bool>> done;
};
// Guards the thread list for StartPrintDataServer, StopConnectThreads and
// PrintDataServerThreadsStarted.
std::mutex g_serverMutex;
// Never destroyed: a thread left running at exit must not meet a destructor.
std::vector<ServerThread>& ServerThreads() {
  // A function-local static pointer, set once on the first call even if threads race to it.
  static auto* threads = new std::vector<ServerThread>;
  return *threads;
}

void StartPrintDataServer() {
  // Created before the lock is taken; the lambda and the list entry hold the same flag.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard<std::mutex> lock(g_serverMutex);
  // The entry is added under the lock. A stop that holds the lock therefore either sees the new
  // thread or finishes before the thread exists. Each call adds one thread; the connect button's
  // m_threadsStarted check limits the calls.
  ServerThreads().push_back({std::thread([done] {
                               GetPrnDataThread();
                               // Set only after GetPrnDataThread has returned; the teardown's loop
                               // waits for exactly this store.
                               done->store(true);
                             }),
                             done});
}

QString DottedAddress(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", static_cast<int>(value >> 24 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value & 0xFF));
  // Latin-1 is enough because the text holds only digits and dots.
  return QString::fromLatin1(text);
}

// The board reads of a connect, in their order (worker thread).
void ReadBoardAtConnect() {
  UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ);
  gMoistureSelector = 2;
  UL_UpdateParaMode(UPDATE_PARA_MOISTURE);
  UL_UpdateParaMode(UPDATE_PARA_EXTERNAL_READ);
  // The command jobs refuse themselves once the window has abandoned the
  // board; the second channel's request is no command job.
  if (UL_CommandJobsAbandoned()) return;
  g_PrintCleanRW = 2;
  API_NetParaRW(122, 100, nullptr, 2, 0);
  {
    // The guard is held only for the copy, so the carriage configuration is taken whole from
    // UI_CurSetting.
    SetupRecordGuard guard;
    std::memcpy(PcAlignPara.m_CarConfig, UI_CurSetting.m_CarConfig, sizeof PcAlignPara.m_CarConfig);
  }
  UL_ReadWaveTable();
  SaveOrGetMulHeadPara(UPDATE_PARA_MULHEAD_READ, 0);
  SaveOrGetMulHeadPara(UPDATE_PARA_MULHEAD_READ, 3);
  // The last read of the sequence; everything above it has already run on the same worker.
  UL_GetPara();
}

}  // namespace

// The status tick is stopped first, then every server thread in turn.
void StopConnectThreads() {
  StopStatusTickThread();
  std::lock_guard<std::mutex> lock(g_serverMutex);
  // The lock is held for the whole teardown, so StartPrintDataServer cannot add a thread while the
  // list is walked.
  for (ServerThread& t : ServerThreads()) {
    // The stop request is sent again every 10 ms until this thread's done flag reads true.
    while (!t.done->load()) {
      Zorn_StopPrnDataServer();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Joined only after the done flag is set, when the lambda has nothing left but to return.
    if (t.thread.joinable()) t.thread.join();
  }
}

// Counts every thread ever started: stopped threads are joined but stay in the list.
int PrintDataServerThreadsStarted() {
  std::lock_guard<std::mutex> lock(g_serverMutex);
  return static_cast<int>(ServerThreads().size());
}

void MainDlg::on_conncetbtn_clicked() {
  LogPrintf("PcAlignPara:%d,%d,%d\n", 2048, 4328, 1024);
  uint32_t pc = 0, printer = 0;
  readPrintCfgIp(&pc, &printer);
  // Both strings live until the function returns, because the action's lambda captures them by
  // reference and passes their c_str().
  const std::string printerText = DottedAddress(printer).toStdString();
  const std::string pcText = DottedAddress(pc).toStdString();
  UpdateIPAddr(printerText.c_str());
  UpdateLocalIPAddr(pcText.c_str());

  // Replies that cannot be read are told once for the whole sequence.
  BoardActionGroup group;
  // The lambda returns 0 when network setup fails and 1 after the board reads. The result is then
  // compared against kBoardActionRefused and 1.
  const int reached = RunBoardAction("connect", [&] {
    char localOut[128] = {};
    char printerOut[128] = {};
    uint16_t port = 0;
    if (SetupPrinterNetwork(pcText.c_str(), printerText.c_str(), 4000, 0, 0, localOut, printerOut, &port) == 0)
      return 0;
    // The addresses SetupPrinterNetwork wrote out replace the ones read from the print
    // configuration.
    UpdateLocalIPAddr(localOut);
    UpdateIPAddr(printerOut);
    ReadBoardAtConnect();
    return 1;
  });
  if (reached == kBoardActionRefused) return;
  // Any result other than refused or 1, including a failed network setup, still marks the window
  // connected. It then opens the IP settings page at stacked index 2 instead of running the rest
  // of the sequence.
  if (reached != 1) {
    notifyPrintState();
    m_isConnected = true;
    createListActions();
    ui->setbtn->setChecked(true);
    ui->printtingBtn->setChecked(false);
    ui->stackedWidget->setCurrentIndex(2);
    ui->page_3->ShowIpSetPage();
    return;
  }

  // Logs the speed from the UI snapshot beside the one in PcAlignPara; the second is read under
  // the guard.
  LogPrintf("getui:%d,%d\n", SnapshotCurSetting().PrintSpeed, [] {
    SetupRecordGuard guard;
    return PcAlignPara.PrintSpeed;
  }());
  // Only one print-data server is started per connect cycle. listenPrintStatusSlot sets
  // m_threadsStarted back to 0 when UiStatusFlags[2] is 2, and a later click then starts another.
  if (m_threadsStarted == 0) {
    StartPrintDataServer();
    m_threadsStarted = 1;
    ui->listenlabel->setText(tr("listen"));
  }
  // The tick thread is started only while its state reads 0.
  if (GetStatusTickState() == 0) StartStatusTickThread();

  // An abandoned action (the window closes) ends the sequence: no more
  // reads, no warnings.
  if (RunBoardAction("connect: carriage configuration", [] { return UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ); }) ==
      kBoardActionRefused)
    return;

  // Taken after the carriage read above, so the flags checked below come from that read.
  const UISetupPara board = SnapshotCurSetting();
  if (!(board.BoardFlags & 0x20)) ShowMessageBox(tr("小车参数是临时的!"), "");
  const uint8_t channel = Zorn_GetChanConfigSetting();
  // The warning appears only for a channel setting from 1 to 8 while funcFlg is not 1; a setting
  // of 0 or above 8 never warns.
  if (channel >= 1 && channel <= 8 && board.funcFlg != 1) ShowMessageBox(tr("板卡不支持白墨!"), "");
  // When the option bit is set, gUVMode2Active becomes 1 exactly when UVMode is 1, else 0. When
  // the bit is clear, the flag keeps its value.
  if (Zorn_GetBoardOptionBit6()) gUVMode2Active = g_SettingsBlock.UVMode == 1 ? 1 : 0;
  if (Zorn_IsNewParaSupported()) {
    // A refusal here returns before gIsNewParaDataFlag2 is written, so the flag keeps its earlier
    // value.
    if (RunBoardAction("connect: new parameter records", [] { return Zorn_WRNewParaInfo2(0); }) ==
        kBoardActionRefused)
      return;
    gIsNewParaDataFlag2 = 1;
  } else {
    gIsNewParaDataFlag2 = 0;
  }
  LogPrintf("==gIsNewParaDataFlag2== = %d\n", gIsNewParaDataFlag2);

  notifyPrintState();
  m_isConnected = true;
  createListActions();
  refreshHeadChoice(true);
  // The position is divided by 100: a stored 1234 shows as 12.34.
  ui->ZValue->setValue(g_zAxisPos.load() / 100.0);
  ui->page_2->RefreshPages(false);
  ui->MoisturizinglineBtn->setVisible(MoistureAvailable.load() != 0);
  const int stepFactor = [] {
    SetupRecordGuard guard;
    return static_cast<int>(PcAlignPara.vertch[4]);
  }();
  MainDialog::instance()->refreshUi(uikey::kStepAlignFactorSpinbox, stepFactor, uipage::kMain);
  MainDialog::instance()->refreshUi(uikey::kPrintConfigWidget, true, uipage::kMain);
}

void MainDlg::printerStatusChangeSlot() {
  // While a board action runs its own wait owns the window; the next tick
  // sets the controls.
  if (!BoardActionRunning()) {
    // The controls are disabled while a pattern request is busy or a print runs, and enabled
    // otherwise.
    const bool busy = gPatternRequest.busy.load() == 1 || g_isPrinting.load() == 1;
    for (QWidget* w : {static_cast<QWidget*>(ui->stackedWidget), static_cast<QWidget*>(ui->addfilebtn),
                       static_cast<QWidget*>(ui->delfilebtn), static_cast<QWidget*>(ui->nozzletestbtn),
                       static_cast<QWidget*>(ui->autocleanbtn), static_cast<QWidget*>(ui->manualcleanbtn),
                       static_cast<QWidget*>(ui->MoisturizinglineBtn), static_cast<QWidget*>(ui->stopcleanbtn),
                       static_cast<QWidget*>(ui->scraperbtn), static_cast<QWidget*>(ui->flashbtn),
                       static_cast<QWidget*>(ui->stopflashbtn), static_cast<QWidget*>(ui->alignbtn),
                       static_cast<QWidget*>(ui->setbtn)})
      w->setEnabled(!busy);
    setMotionButtonsEnabled(!busy);
    ui->startprintbtn->setEnabled(!busy);
    ui->conncetbtn->setEnabled(!busy);
  }

  PrinterStatus& status = PrinterStatusRecord;
  // Values above 9 are reset to 0, so the index into the ten-entry states array stays in range.
  if (status.printState > 9) status.printState = 0;
  if (status.errorCode != 0) {
    UiStatusFlags[4].store(1);
    const QString message = tr("错误代码：%1\n%2\n%3")
                                .arg(status.errorCode)
                                .arg(QString::fromLocal8Bit(status.errorText[0], static_cast<int>(qstrnlen(status.errorText[0], 64))))
                                .arg(QString::fromLocal8Bit(status.errorText[1], static_cast<int>(qstrnlen(status.errorText[1], 64))));
    // For errorKind 0, the tick state is 2 while the box is open. An answer of 1 sends command 57
    // through a board action, and the tick state then returns to 1. For any other kind, the tick
    // state goes to 0 and the print is aborted after the box.
    if (status.errorKind == 0) {
      StatusTickState.store(2);
      if (ShowMessageBox(message, "") == 1)
        RunBoardAction("clear board error", [] { return API_NetSendCmd(57); });
      UiStatusFlags[4].store(0);
      StatusTickState.store(1);
    } else {
      StatusTickState.store(0);
      ShowMessageBox(message, "");
      API_AbortPrint();
      UiStatusFlags[4].store(0);
    }
  } else {
    UiStatusFlags[4].store(0);
  }

  // States 0 and 1 show the same text and state 9 shows none; the maintenance suffix is appended
  // to whichever is shown.
  const QString states[10] = {tr("待机"), tr("待机"), tr("打印开始..."), tr("打印中"), tr("暂停"),
                              tr("取消"), tr("错误"), tr("暂停"), tr("继续打印"), QString()};
  const QString maintenance = status.maintenance == 1 ? tr("清洗中") : QString();
  ui->Statuslabel->setText(states[status.printState] + maintenance);
}

void MainDlg::listenPrintStatusSlot() {
  qDebug() << "g_isPrinting->" << (g_isPrinting.load() != 0);
  // Value 0 clears g_isPrinting and 1 sets it. Value 2 clears it and lets the next connect start a
  // server thread again. Any other value changes nothing.
  switch (UiStatusFlags[2].load()) {
    case 0: g_isPrinting.store(0); break;
    case 1: g_isPrinting.store(1); break;
    case 2:
      g_isPrinting.store(0);
      m_threadsStarted = 0;
      break;
    default: break;
  }
  qDebug() << "listenPrintStatusSlot g_isPrinting:" << g_isPrinting.load();
}

void MainDlg::refreshSlot() {
  LogPrintf("refreshSlot\n");
  // The record is copied under the guard, so the widget setters below run without holding it.
  PcAlignParaRecord page;
  {
    SetupRecordGuard guard;
    page = PcAlignPara;
  }
  const uint8_t dir = page.PrintDir;
  // PrintDir 10 selects index 1, 20 selects index 2, and anything else selects 0.
  ui->printdircomboBox->setCurrentIndex(dir == 10 ? 1 : dir == 20 ? 2 : 0);
  // A speed other than 5 or 7 leaves the combo box where it was.
  if (page.PrintSpeed == 5) ui->printspeedcomboBox->setCurrentIndex(0);
  if (page.PrintSpeed == 7) ui->printspeedcomboBox->setCurrentIndex(1);

  LogPrintf("PcAlignPara.printsetup.d4cmode :%d\n", page.d4cmode);
  if (Zorn_GetMechHeadNum() <= 1) {
    ui->selectheadcomboBox1->setCurrentIndex(0);
  } else {
    LogPrintf("PcAlignPara.printsetup.d4cmode2:%d\n", page.d4cmode);
    // d4cmode 0, 1 and 2 select indices 2, 1 and 0; a larger value changes nothing.
    if (page.d4cmode <= 2) {
      const int index = 2 - page.d4cmode;
      ui->selectheadcomboBox1->setCurrentIndex(index);
      MainDialog::instance()->refreshUi(uikey::kNozzleSettingCombox, index, uipage::kMain);
    }
  }

  // The low two bits are inverted: bits 3 give index 0 and bits 0 give index 3. Bits 6 and 7 pick
  // the soften mode below.
  ui->softencomboBox->setCurrentIndex(3 - (page.chantable[0] & 3));
  ui->softenmodecomboBox->setCurrentIndex(page.chantable[0] >> 6 & 3);
  // Bits 4 and 5 of rev0: values 1 and 2 are kept, while 0 and 3 both select index 0.
  const int strip = page.rev0 >> 4 & 3;
  ui->colorstripoutputcomboBox->setCurrentIndex(strip == 1 || strip == 2 ? strip : 0);
  ui->colorstripcomboBox->setCurrentIndex(page.chantable[6] & 3);
  const WhiteFuncSettings saved = SnapshotWhiteFunc();
  ui->wcsetcomboBox->setCurrentIndex(saved.wcset);
  ui->wcseqcomboBox->setCurrentIndex(saved.wcseq);
  ui->comboBox_HighPass->setCurrentIndex(saved.HighPass == 1 ? 1 : 0);
  ui->print_mode->setCurrentIndex(saved.printmode == 1 ? 1 : 0);
  // The low nibble is the strip width and the high nibble the spacing: 0x35 gives width 5, spacing
  // 3.
  ui->stripwidthdoubleSpinBox->setValue(page.colors & 0x0F);
  ui->stripspacingdoubleSpinBox->setValue(page.colors >> 4);
  ui->patternxoffsetdoubleSpinBox->setValue(saved.xoffset / 100.0);
  ui->patternyoffsetdoubleSpinBox->setValue(saved.yoffset / 100.0);
  ui->MoisturizinglineBtn->setVisible(MoistureAvailable.load() != 0);
}

// Statuses 0 and 1 enable everything, including the connect and add-file buttons. Status 4 keeps
// only the maintenance buttons usable. Every other status disables both groups. The connect and
// add-file buttons are left as they are except for statuses 0 and 1.
void MainDlg::RefreshBtnStatus(bool, bool, int status) {
  QWidget* const maintenance[] = {ui->MoisturizinglineBtn, ui->autocleanbtn, ui->manualcleanbtn, ui->stopcleanbtn,
                                  ui->scraperbtn, ui->flashbtn, ui->stopflashbtn};
  QWidget* const settings[] = {ui->settingTabWidget, ui->nozzletestbtn, ui->alignbtn, ui->setbtn};
  if (status == 0 || status == 1) {
    ui->conncetbtn->setEnabled(true);
    ui->addfilebtn->setEnabled(true);
    for (QWidget* w : maintenance) w->setEnabled(true);
    for (QWidget* w : settings) w->setEnabled(true);
    setMotionButtonsEnabled(true);
  } else if (status == 4) {
    for (QWidget* w : maintenance) w->setEnabled(true);
    for (QWidget* w : settings) w->setEnabled(false);
    setMotionButtonsEnabled(false);
  } else {
    for (QWidget* w : maintenance) w->setEnabled(false);
    for (QWidget* w : settings) w->setEnabled(false);
    setMotionButtonsEnabled(false);
  }
}
