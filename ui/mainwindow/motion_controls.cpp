// Carriage, paper, head-height and maintenance controls, the nozzle check,
// the preview display and the clean-head sequence.
//
// Each button is one request to the board: a keypad command (a fresh
// connection, one frame, no reply), a command job or a second-channel
// request. All of them run through RunBoardAction, so the window keeps
// painting while the link tries a board that does not answer.
#include <QDebug>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cstdint>

#include "app/board_action.h"
#include "app/clean_head_chooser.h"
#include "app/head_choice.h"
#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/settings_changes.h"
#include "ui/calibration/calib_page_common.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui_MainDlg.h"

namespace {

// Keypad commands of the buttons.
constexpr uint8_t kKeyClean = 4;    // value 1: 1 auto, 2 close head, 4 manual, 5 flash, 6 stop, 9 moisturise
constexpr uint8_t kKeyHome = 11;    // value 1: 0 home, 1 origin
constexpr uint8_t kKeyStopCar = 13;
constexpr uint8_t kKeyStopPaper = 15;

// One keypad command on a worker: the link's connect tries (8, 500 ms
// apart) leave the window painting. The result is not examined: a board
// that was not reached is logged by the link.
void SendKeyPad(const char* name, uint8_t command, uint16_t value1, uint16_t value2, uint16_t value3) {
  RunBoardAction(name, [=] { return DoPCKeyPadCmd(command, value1, value2, value3); });
}

// True, after telling the operator, while the board reports a maintenance
// run: the carriage and cleaning commands wait for it to end.
bool UnderMaintenance() {
  if (PrinterStatusRecord.maintenance != 1) return false;
  ShowMessageBox(MainDlg::tr("正在维护中！"), "");
  return true;
}

// The head choice with left, right and both offered: true and the head
// value of the cleaning and flash commands (3 left, 1 right, 2 both) when
// the operator confirmed.
bool ChooseHeadValue(uint16_t* headValue) {
  gHeadSelNoBoth = 0;
  ChooseHeadDlg dialog;
  if (dialog.exec() != 1) return false;
  *headValue = KeyPadHeadMask(gHeadSel);
  return true;
}

// Auto and manual clean: nothing is sent when the head choice is cancelled.
void CleanHeads(const char* name, uint16_t kind) {
  if (UnderMaintenance()) return;
  uint16_t head = 0;
  if (!ChooseHeadValue(&head)) return;
  qDebug() << "gHeadSel" << gHeadSel;
  SendKeyPad(name, kKeyClean, kind, head, 0);
}

// A cleaning-station command without a head.
void StationCommand(const char* name, uint16_t kind) {
  if (UnderMaintenance()) return;
  SendKeyPad(name, kKeyClean, kind, 0, 0);
}

void MoveCarriage(int right, int millimetres) {
  if (UnderMaintenance()) return;
  // The box holds 0 to 1000 mm, taken as 16 bits; the distance code
  // (mm x 6000 / 254, computed in 32 bits) fits 16 bits: 23622 at most.
  const int mm = static_cast<uint16_t>(millimetres);
  RunBoardAction(right ? "carriage right" : "carriage left", [=] { return DoPCKeyPadCarMove(right, mm); });
}

void MovePaper(int back, int millimetres) {
  // The step count depends on the step settings: taken here, on the GUI
  // thread, before the command leaves.
  const uint32_t steps = Zorn_GetStepForMM(static_cast<uint32_t>(millimetres));
  RunBoardAction(back ? "paper back" : "paper forward", [=] { return DoPCKeyPadPaperMove(back, steps); });
}

// Reads the board's head height (UPDATE_PARA sub-mode 14) into g_zAxisPos
// on a worker. The read counts only when the job succeeded and its reply
// carried the carriage record: otherwise g_zAxisPos keeps its old value, the
// failure is logged and the result is false.
bool ReadHeadHeight(const char* name) {
  // Never a height: the reply stores a signed 16-bit value.
  constexpr int32_t kNotRead = INT32_MIN;
  const int32_t before = g_zAxisPos.exchange(kNotRead);
  const int job = RunBoardAction(name, [] { return UL_UpdateParaMode(UPDATE_PARA_CARRIAGE_READ); });
  int32_t read = g_zAxisPos.load();
  if (job == 1 && read != kNotRead) return true;
  g_zAxisPos.compare_exchange_strong(read, before);
  LogPrintf("%s: the head height was not read (job %d)\n", name, job);
  return false;
}

// The clean-head sequence's requests: kind 161, each on a worker, the
// reply into one 8-byte buffer. A longer reply is taken in full by the
// channel and its first 8 bytes kept (the head list starts with the count).
constexpr uint16_t kCleanItemKind = 161;
constexpr size_t kCleanReplyBytes = 8;
// An unanswered head list is asked again this often, then the sequence ends.
constexpr int kHeadListTries = 8;

int CleanItemRequest(int item, const uint8_t* data, uint32_t length, uint8_t reply[kCleanReplyBytes]) {
  return RunBoardAction("clean-head sequence", [=] {
    uint8_t whole[kApiItemDataMax];
    uint32_t replyLength = 0;
    const int answered = API_NetItemRequest(item, kCleanItemKind, data, length, whole, sizeof whole, &replyLength);
    if (answered == 1) std::memcpy(reply, whole, std::min<size_t>(replyLength, kCleanReplyBytes));
    return answered;
  });
}

// The commands the sequence ends with; any other argument sends nothing.
bool IsCleanHeadCommand(int command) {
  switch (command) {
    case 0:
    case 101:
    case 202:
    case 203:
    case 204:
    case 208:
    case 209:
      return true;
    default:
      return false;
  }
}

}  // namespace

void MainDlg::on_leftbtn_clicked() { MoveCarriage(0, ui->spinBoxmove->value()); }
void MainDlg::on_rightbtn_clicked() { MoveCarriage(1, ui->spinBoxmove->value()); }
void MainDlg::on_homebtn_clicked() { SendKeyPad("home", kKeyHome, 0, 0, 0); }
void MainDlg::on_originposbtn_clicked() { SendKeyPad("origin", kKeyHome, 1, 0, 0); }
void MainDlg::on_stopcar_clicked() { SendKeyPad("stop carriage", kKeyStopCar, 1, 0, 0); }
void MainDlg::on_upbtn_clicked() { MovePaper(0, ui->spinBoxpaper->value()); }
void MainDlg::on_bottombtn_clicked() { MovePaper(1, ui->spinBoxpaper->value()); }
void MainDlg::on_stoppaper_clicked() { SendKeyPad("stop paper", kKeyStopPaper, 0, 0, 0); }

void MainDlg::on_autocleanbtn_clicked() { CleanHeads("auto clean", 1); }
void MainDlg::on_manualcleanbtn_clicked() { CleanHeads("manual clean", 4); }
void MainDlg::on_scraperbtn_clicked() { StationCommand("close head", 2); }
void MainDlg::on_stopcleanbtn_clicked() { StationCommand("stop clean", 6); }
void MainDlg::on_stopflashbtn_clicked() { StationCommand("stop flash", 6); }
void MainDlg::on_MoisturizinglineBtn_clicked() { StationCommand("moisturise", 9); }

void MainDlg::on_flashbtn_clicked() {
  if (UnderMaintenance()) return;
  // A cancelled head choice sends nothing, as for the cleaning commands.
  uint16_t head = 0;
  if (!ChooseHeadValue(&head)) return;
  qDebug() << "gHeadSel" << gHeadSel << Zorn_GetHeadSel();
  SendKeyPad("flash", kKeyClean, 5, head, 0);
}

void MainDlg::on_nozzletestbtn_clicked() {
  if (!printSetupSavedAndIdle()) return;
  RequestCalibPattern(1);
}

void MainDlg::on_getZ_clicked() {
  ReadHeadHeight("head height read");
  qDebug() << "g_zAxisPos" << g_zAxisPos.load();
  ui->ZValue->setValue(g_zAxisPos.load() / 100.0);
}

void MainDlg::on_savaZ_clicked() {
  // The move is relative: it is computed from a height read just now, never
  // from an older one.
  if (!ReadHeadHeight("head height save: read")) return;
  const int64_t board = g_zAxisPos.load();
  const int64_t target = TruncatedInteger(ui->ZValue->value() * 100.0);
  if (target == board) {
    LogPrintf("head height save: already at %d\n", static_cast<int>(board));
    return;
  }
  const int64_t difference = target > board ? target - board : board - target;
  if (difference > 0xFFFF) {
    LogPrintf("head height save: a move of %d does not fit the record\n", static_cast<int>(difference));
    return;
  }
  // Direction (0 up to a greater height, 1 down), then the difference in
  // hundredths, low byte first.
  const std::array<uint8_t, 3> record = {static_cast<uint8_t>(target > board ? 0 : 1),
                                         static_cast<uint8_t>(difference & 0xFF),
                                         static_cast<uint8_t>(difference >> 8)};
  RunBoardAction("head height save", [record] { return API_NetSendCmdData(76, record.data(), 3); });
}

void MainDlg::showPreview(QImage pic) {
  if (pic.isNull()) return;
  QGraphicsView* view = ui->graphicsView;
  const int w = pic.width(), h = pic.height();
  // The long side is given room k times the view, so the short side fills it.
  const QSize box = w < h ? QSize(view->width() * (h / w), view->height())
                          : QSize(view->width(), view->height() * (w / h));
  const QImage scaled = pic.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation);
  view->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
  view->setResizeAnchor(QGraphicsView::AnchorUnderMouse);
  // The view shows only the newest picture: the scene before it goes.
  QGraphicsScene* previous = view->scene();
  auto* scene = new QGraphicsScene(this);
  view->setScene(scene);
  scene->addPixmap(QPixmap::fromImage(scaled));
  delete previous;
}

void runCleanHeadSequence(int command) {
  if (!IsCleanHeadCommand(command)) {
    LogPrintf("clean-head sequence: %d is no command of it, nothing sent\n", command);
    return;
  }
  uint8_t reply[kCleanReplyBytes] = {};
  int state = 202;
  int headListTries = 0;
  for (;;) {
    switch (state) {
      case 202:
        if (CleanItemRequest(202, nullptr, 0, reply) != 1) return;
        state = 101;
        break;
      case 101: {
        if (CleanItemRequest(101, nullptr, 0, reply) != 1) {
          if (++headListTries < kHeadListTries) break;
          LogPrintf("clean-head sequence: no head list after %d tries\n", headListTries);
          return;
        }
        headListTries = 0;
        int32_t mask = 0;
        if (!ChooseCleanHeads(nullptr, GetLe16(reply), &mask)) return;
        uint8_t maskBytes[4];
        PutLe32(maskBytes, static_cast<uint32_t>(mask));
        if (CleanItemRequest(201, maskBytes, sizeof maskBytes, reply) != 1) return;
        state = command;
        break;
      }
      case 203:
      case 204:
      case 208:
      case 209:
        CleanItemRequest(state, nullptr, 0, reply);
        return;
      default:  // 0
        return;
    }
  }
}
