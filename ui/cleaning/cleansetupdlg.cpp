#include "ui/cleaning/cleansetupdlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QListWidget>
#include <cstdint>
#include <limits>
#include <memory>

#include "app/board_action.h"
#include "app/message_box.h"
#include "ui/cleaning/clean_child_item.h"
#include "ui/cleaning/clean_father_item.h"
#include "ui/cleaning/clean_files.h"
#include "ui/cleaning/clean_general.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"
#include "ui_cleansetupdlg.h"

namespace {

// Module ids 32 to 37 are the suction programs: all their steps are shown.
bool IsSuctionModule(uint8_t id) { return id >= 32 && id <= 37; }

// A finished edit: the box's value, cut toward zero, at the field's width.
// The boxes allow nothing negative; a value above the field's largest (only
// the wiper width's box goes that far) stores the largest.
template <typename T>
void StoreBox(const QDoubleSpinBox* box, T& field) {
  constexpr T top = std::numeric_limits<T>::max();
  const double value = box->value();
  field = value >= static_cast<double>(top) ? top : value > 0 ? static_cast<T>(value) : T{0};
}

}  // namespace

CleanSetupDlg::CleanSetupDlg(QWidget* parent) : QDialog(parent), ui(new Ui::CleanSetupDlg) { ui->setupUi(this); }

CleanSetupDlg::~CleanSetupDlg() { delete ui; }

// ---------------------------------------------------------------------------
// The sequence

void CleanSetupDlg::addRow(QWidget* row) {
  // The row's size right after construction is its size hint; the list
  // takes the widget over.
  auto* item = new QListWidgetItem(ui->listWidget);
  item->setSizeHint(row->size());
  ui->listWidget->setItemWidget(item, row);
}

void CleanSetupDlg::showSeq() {
  ui->listWidget->clear();
  const int modules = GetCleanFuncCount(g_CleanSeqData);
  for (int i = 0; i < modules; ++i) {
    const CleanFuncInfo info = GetCleanFuncInfo(i, g_CleanSeqData);
    const bool suction = IsSuctionModule(info.id);
    bool headed = false;
    if (suction) {
      addRow(new CleanFatherItem(i, info.id, this));
      headed = true;
    }
    for (int k = 0; k < static_cast<int>(info.stepCount); ++k) {
      const CleanStep step = GetCleanStep(i, k, g_CleanSeqData);
      // Other modules show only their waits and spits, under a header
      // that comes with the first of them.
      if (!suction && step.opcode != NULLTASK && step.opcode != SPITTASK) continue;
      if (!headed) {
        addRow(new CleanFatherItem(i, info.id, this));
        headed = true;
      }
      addRow(new CleanChildItem(i, k, &step, this));
    }
  }
}

void CleanSetupDlg::on_pushButtonRefreshSeq_clicked() {
  const int read = RunBoardAction("clean sequence read", [] { return ReadCleanSeqFromBoard() ? 1 : 0; });
  if (read == kBoardActionRefused) return;
  if (read != 1) {
    ShowMessageBox(tr("参数读取失败！"), tr("错误"));
    return;
  }
  ShowMessageBox(tr("读取成功"), "");
  showSeq();
}

void CleanSetupDlg::on_pushButtonSaveSeq_clicked() {
  if (ShowMessageBox(tr("确认保存？"), "") != 1) return;
  // The worker sends a copy: the rows write into the program's sequence.
  auto sending = std::make_unique<CleanSeqData>(g_CleanSeqData);
  const CleanSeqData& seq = *sending;
  const int written = RunBoardAction("clean sequence write", [&seq] { return WriteCleanSeqToBoard(seq) ? 1 : 0; });
  if (written == kBoardActionRefused) return;
  if (written == 1)
    ShowMessageBox(tr("保存成功\n请重启机器"), "");
  else
    ShowMessageBox(tr("保存失败！"), tr("错误"));
}

// ---------------------------------------------------------------------------
// The general parameters

void CleanSetupDlg::showGeneral() {
  const CleanGeneralPara& p = g_CleanGeneralPara;
  ui->doubleSpinBoxSpitType->setCurrentIndex(p.spitType);
  ui->doubleSpinBoxSpitFreq->setValue(p.spitFreq);
  ui->doubleSpinBoxSpitTimes->setValue(p.spitTimes);
  ui->doubleSpinBoxNullSpitTimes->setValue(p.nullSpitTimes);
  ui->doubleSpinBoxSpitSpace->setValue(p.spitSpace);
  ui->doubleSpinBoxSpitLoops->setValue(p.spitLoops);
  ui->doubleSpinBoxPrintWidth->setValue(p.printWidth);
  ui->doubleSpinBoxWiperWidth->setValue(p.wiperWidth);
  ui->doubleSpinBoxMinStartPos->setValue(p.minStartPos);
  ui->doubleSpinBoxNozzleTestPosOffset->setValue(p.nozzleTestPosOffset);
  ui->doubleSpinBoxStartPos->setValue(p.startPos);
  QDoubleSpinBox* const carPos[] = {ui->carPos1, ui->carPos2, ui->carPos3, ui->carPos4,
                                    ui->carPos5, ui->carPos6, ui->carPos7};
  for (int i = 0; i < 7; ++i) carPos[i]->setValue(p.carPos[i]);
  QDoubleSpinBox* const wiperPos[] = {ui->wiperPos1, ui->wiperPos2, ui->wiperPos3, ui->wiperPos4, ui->wiperPos5};
  for (int i = 0; i < 5; ++i) wiperPos[i]->setValue(p.wiperPos[i]);
  QDoubleSpinBox* const capStmPos[] = {ui->capStmPos1, ui->capStmPos2, ui->capStmPos3, ui->capStmPos4};
  for (int i = 0; i < 4; ++i) capStmPos[i]->setValue(p.capStmPos[i]);

  const int heads = RunBoardAction("clean head count", [] { return QueryBoardHeadCount(); });
  if (heads == 2) {
    // A two-head board has no third and fourth wiper nozzle or blade.
    QWidget* const rows[] = {ui->carPos6, ui->carPos7, ui->wiperPos4, ui->wiperPos5, ui->label_49, ui->label_51,
                             ui->label_75, ui->label_77, ui->label_50, ui->label_52, ui->label_76, ui->label_78};
    for (QWidget* w : rows) w->hide();
  }

  ui->comboBoxMotorType->setCurrentIndex(p.motorFlags & 3);
  ui->doubleSpinBoxIdleStepSpeed->setValue(p.idleStepSpeed);
  ui->doubleSpinBoxCapSpeed->setValue(p.capSpeed);
  ui->doubleSpinBoxWiperMotorSpeed->setValue(p.wiperMotorSpeed);
}

bool CleanSetupDlg::readGeneral(bool announce) {
  auto wire = std::make_unique<uint8_t[]>(kCleanGeneralWireSize);
  uint8_t* into = wire.get();
  const int read = RunBoardAction("clean general read", [into] { return ReadCleanGeneralFromBoard(into); });
  if (read == kBoardActionRefused) return false;
  // A short answer is no answer: the record keeps what it held.
  if (read != kCleanBoardOk) {
    ShowMessageBox(tr("参数读取失败！"), tr("错误"));
    return false;
  }
  if (announce) ShowMessageBox(tr("读取成功"), "");
  TakeCleanGeneralFromBoard(into);
  showGeneral();
  return true;
}

void CleanSetupDlg::on_pushButtonRefreshGeneral_clicked() { readGeneral(true); }

void CleanSetupDlg::on_pushButtonSaveGeneral_clicked() {
  // Before the board's record was read, the record holds zeros the
  // operator never saw, positions included: they are not sent.
  if (!CleanGeneralReadFromBoard()) {
    ShowMessageBox(tr("请先读取参数"), tr("错误"));
    return;
  }
  switch (CheckCleanStartPositions(ui->doubleSpinBoxStartPos->value(), ui->doubleSpinBoxPrintWidth->value(),
                                   ui->doubleSpinBoxMinStartPos->value())) {
    case CleanStartCheck::StartAboveWidth:
      ShowMessageBox(tr("打印起点应小于最大打印宽度"), tr("错误"));
      return;
    case CleanStartCheck::MinAboveStart:
      ShowMessageBox(tr("打印起点应大于最小打印起点"), tr("错误"));
      return;
    case CleanStartCheck::Ok:
      break;
  }
  // The record goes out, not the editors: they reach it only through their
  // own slots.
  sendGeneral(g_CleanGeneralPara, tr("确认保存？"), tr("保存成功"), tr("保存失败！"));
}

void CleanSetupDlg::sendGeneral(const CleanGeneralPara& rec, const QString& question, const QString& done,
                                const QString& failed) {
  auto wire = std::make_unique<uint8_t[]>(kCleanGeneralWireSize);
  rec.toWire(wire.get());
  if (ShowMessageBox(question, "") != 1) return;
  const uint8_t* out = wire.get();
  const int written = RunBoardAction("clean general write", [out] { return WriteCleanGeneralToBoard(out); });
  if (written == kBoardActionRefused) return;
  if (written == kCleanBoardOk)
    ShowMessageBox(done, "");
  else
    ShowMessageBox(failed, tr("错误"));
}

void CleanSetupDlg::on_doubleSpinBoxSpitType_currentIndexChanged(int /*index*/) {
  // No current item (a stored mode above 5 selects none): the record keeps
  // its mode.
  const int index = ui->doubleSpinBoxSpitType->currentIndex();
  if (index >= 0) g_CleanGeneralPara.spitType = static_cast<uint8_t>(index);
}

void CleanSetupDlg::on_comboBoxMotorType_currentIndexChanged(int index) {
  // Bits 0 and 1 are the motor type; the board's other bits go back as it
  // sent them. No current item (type 3) is index -1, whose low bits write
  // the 3 back.
  uint8_t& flags = g_CleanGeneralPara.motorFlags;
  flags = static_cast<uint8_t>((flags & ~3u) | (static_cast<unsigned>(index) & 3u));
}

void CleanSetupDlg::on_doubleSpinBoxSpitFreq_editingFinished() {
  StoreBox(ui->doubleSpinBoxSpitFreq, g_CleanGeneralPara.spitFreq);
}
void CleanSetupDlg::on_doubleSpinBoxSpitTimes_editingFinished() {
  StoreBox(ui->doubleSpinBoxSpitTimes, g_CleanGeneralPara.spitTimes);
}
void CleanSetupDlg::on_doubleSpinBoxSpitSpace_editingFinished() {
  StoreBox(ui->doubleSpinBoxSpitSpace, g_CleanGeneralPara.spitSpace);
}
void CleanSetupDlg::on_doubleSpinBoxNullSpitTimes_editingFinished() {
  StoreBox(ui->doubleSpinBoxNullSpitTimes, g_CleanGeneralPara.nullSpitTimes);
}
void CleanSetupDlg::on_doubleSpinBoxSpitLoops_editingFinished() {
  StoreBox(ui->doubleSpinBoxSpitLoops, g_CleanGeneralPara.spitLoops);
}
void CleanSetupDlg::on_doubleSpinBoxPrintWidth_editingFinished() {
  StoreBox(ui->doubleSpinBoxPrintWidth, g_CleanGeneralPara.printWidth);
}
void CleanSetupDlg::on_doubleSpinBoxWiperWidth_editingFinished() {
  StoreBox(ui->doubleSpinBoxWiperWidth, g_CleanGeneralPara.wiperWidth);
}
void CleanSetupDlg::on_doubleSpinBoxMinStartPos_editingFinished() {
  StoreBox(ui->doubleSpinBoxMinStartPos, g_CleanGeneralPara.minStartPos);
}
void CleanSetupDlg::on_doubleSpinBoxStartPos_editingFinished() {
  StoreBox(ui->doubleSpinBoxStartPos, g_CleanGeneralPara.startPos);
}
void CleanSetupDlg::on_doubleSpinBoxNozzleTestPosOffset_editingFinished() {
  StoreBox(ui->doubleSpinBoxNozzleTestPosOffset, g_CleanGeneralPara.nozzleTestPosOffset);
}
void CleanSetupDlg::on_doubleSpinBoxIdleStepSpeed_editingFinished() {
  StoreBox(ui->doubleSpinBoxIdleStepSpeed, g_CleanGeneralPara.idleStepSpeed);
}
void CleanSetupDlg::on_doubleSpinBoxCapSpeed_editingFinished() {
  StoreBox(ui->doubleSpinBoxCapSpeed, g_CleanGeneralPara.capSpeed);
}
void CleanSetupDlg::on_doubleSpinBoxWiperMotorSpeed_editingFinished() {
  StoreBox(ui->doubleSpinBoxWiperMotorSpeed, g_CleanGeneralPara.wiperMotorSpeed);
}
void CleanSetupDlg::on_carPos1_editingFinished() { StoreBox(ui->carPos1, g_CleanGeneralPara.carPos[0]); }
void CleanSetupDlg::on_carPos2_editingFinished() { StoreBox(ui->carPos2, g_CleanGeneralPara.carPos[1]); }
void CleanSetupDlg::on_carPos3_editingFinished() { StoreBox(ui->carPos3, g_CleanGeneralPara.carPos[2]); }
void CleanSetupDlg::on_carPos4_editingFinished() { StoreBox(ui->carPos4, g_CleanGeneralPara.carPos[3]); }
void CleanSetupDlg::on_carPos5_editingFinished() { StoreBox(ui->carPos5, g_CleanGeneralPara.carPos[4]); }
void CleanSetupDlg::on_carPos6_editingFinished() { StoreBox(ui->carPos6, g_CleanGeneralPara.carPos[5]); }
void CleanSetupDlg::on_carPos7_editingFinished() { StoreBox(ui->carPos7, g_CleanGeneralPara.carPos[6]); }
void CleanSetupDlg::on_capStmPos1_editingFinished() { StoreBox(ui->capStmPos1, g_CleanGeneralPara.capStmPos[0]); }
void CleanSetupDlg::on_capStmPos2_editingFinished() { StoreBox(ui->capStmPos2, g_CleanGeneralPara.capStmPos[1]); }
void CleanSetupDlg::on_capStmPos3_editingFinished() { StoreBox(ui->capStmPos3, g_CleanGeneralPara.capStmPos[2]); }
void CleanSetupDlg::on_capStmPos4_editingFinished() { StoreBox(ui->capStmPos4, g_CleanGeneralPara.capStmPos[3]); }
void CleanSetupDlg::on_wiperPos1_editingFinished() { StoreBox(ui->wiperPos1, g_CleanGeneralPara.wiperPos[0]); }
void CleanSetupDlg::on_wiperPos2_editingFinished() { StoreBox(ui->wiperPos2, g_CleanGeneralPara.wiperPos[1]); }
void CleanSetupDlg::on_wiperPos3_editingFinished() { StoreBox(ui->wiperPos3, g_CleanGeneralPara.wiperPos[2]); }
void CleanSetupDlg::on_wiperPos4_editingFinished() { StoreBox(ui->wiperPos4, g_CleanGeneralPara.wiperPos[3]); }
void CleanSetupDlg::on_wiperPos5_editingFinished() { StoreBox(ui->wiperPos5, g_CleanGeneralPara.wiperPos[4]); }

// ---------------------------------------------------------------------------
// Files

namespace {
// The file dialogs start in the program's working folder. The import
// filters have no dot: any name ending in the three letters shows.
const char kGcpSaveFilter[] = "*.gcp";
const char kGcpOpenFilter[] = "*gcp";
const char kSeqSaveFilter[] = "*.seq";
const char kSeqOpenFilter[] = "*seq";
}  // namespace

// Writes an export's file and says how it went. A failed write is
// reported, never taken for success.
void CleanSetupDlg::writeExport(const QString& path, const QByteArray& block) {
  switch (WriteCleanFile(path, block)) {
    case CleanFileWrite::CannotOpen:
      ShowMessageBox(tr("打开文件失败"), "");
      return;
    case CleanFileWrite::WriteFailed:
      ShowMessageBox(tr("参数导出失败！"), tr("错误"));
      return;
    case CleanFileWrite::Ok:
      ShowMessageBox(tr("导出成功"), "");
      return;
  }
}

void CleanSetupDlg::on_pushButtonExportParameters_clicked() {
  // The board's record first: it also becomes the page's.
  if (!readGeneral(false)) return;
  const QByteArray block = GcpBlock(g_CleanGeneralPara);
  writeExport(QFileDialog::getSaveFileName(this, tr("保存一般清洗参数"), ".", kGcpSaveFilter), block);
}

void CleanSetupDlg::on_pushButtonImportParameters_clicked() {
  const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), ".", kGcpOpenFilter);
  // The file's record goes to the board only: the page and its record keep
  // what they showed until the next read.
  CleanGeneralPara fromFile{};
  switch (ReadGcpFile(path, &fromFile)) {
    case CleanFileRead::CannotOpen:
      ShowMessageBox(tr("打开文件有误"), tr("错误"));
      return;
    case CleanFileRead::BadData:
      ShowMessageBox(tr("数据有误"), tr("错误"));
      return;
    case CleanFileRead::Ok:
      break;
  }
  sendGeneral(fromFile, tr("确认导入？"), tr("导入成功"), tr("导入失败"));
}

void CleanSetupDlg::on_pushButtonExportSeq_clicked() {
  const int read = RunBoardAction("clean sequence export", [] { return ReadCleanSeqFromBoard() ? 1 : 0; });
  if (read == kBoardActionRefused) return;
  if (read != 1) {
    ShowMessageBox(tr("参数导出失败！"), tr("错误"));
    return;
  }
  const QByteArray block = SeqBlock(g_CleanSeqData);
  writeExport(QFileDialog::getSaveFileName(this, tr("保存时序"), ".", kSeqSaveFilter), block);
  // The sequence now is the board's: the rows are rebuilt for it even when
  // the file was not written, so no row edits it at an old module's index.
  showSeq();
}

void CleanSetupDlg::on_pushButtonImportSeq_clicked() {
  const QString path = QFileDialog::getOpenFileName(this, tr("选择文件"), ".", kSeqOpenFilter);
  auto fromFile = std::make_unique<CleanSeqData>();
  if (ReadSeqFile(path, fromFile.get()) != CleanFileRead::Ok) {
    ShowMessageBox(tr("数据有误"), tr("错误"));
    return;
  }
  if (ShowMessageBox(tr("确认导入？"), "") != 1) return;
  // The sequence in memory and the list change only once the board took
  // the file's sequence.
  if (!ImportSeqToBoard(*fromFile)) {
    ShowMessageBox(tr("导入失败！"), tr("错误"));
    return;
  }
  showSeq();
  ShowMessageBox(tr("导入成功\n请重启机器"), "");
}
