// The main window's side of the print list: adding files, the information
// panel, marking and deleting entries, starting the print task, pause,
// continue and abort, the refresh after every change of the printing state
// and the progress poll.
#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QTimer>

#include "app/board_action.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/pipeline/prn_file.h"
#include "engine/settings/log.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/mainwindow/print_progress.h"
#include "ui/mainwindow/ui_MainDlg.h"
#include "ui/printlist/file_chooser.h"
#include "ui/printlist/file_size_text.h"
#include "ui/printlist/print_records.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"
#include "ui/printlist/prn_previews.h"

namespace {
// Keeps the main window's print list, where each file whose suffix is prn or prt becomes a
// PrintTaskItem widget set into its row in printTaskListWidget. The helper here gets a row's entry
// back through PrintListItem, and a null row gives a null entry. Every change to the rows is made
// while ListLock holds the PrintTask's m_lock, because the task is handed the same list when
// printing starts. Each entry's state signal is connected to printStateSlot, which re-enables idle
// rows, removes or resets finished ones and refreshes the settings panel. UpdatePrintProgressSlot
// polls the progress values shared with the print thread until the run ends.
PrintTaskItem* EntryOf(QListWidgetItem* row) { return row ? static_cast<PrintListItem*>(row)->item() : nullptr; }

// Holds the print list's lock for a scope.
class ListLock final {
 public:
  // The constructor locks and the destructor unlocks, so an early return inside the scope still
  // releases the lock. Copying is deleted so that one lock can never be released twice.
  explicit ListLock(PrintTask* task) : task_(task) { task_->m_lock.Lock(); }
  ~ListLock() { task_->m_lock.Unlock(); }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  PrintTask* task_;
};
}  // namespace

// The path is stored in the local 8-bit file-name encoding by addPrintFile's encodeName, and
// decodeName turns it back into the QString that Qt's file calls need.
QString MainDlg::entryFilePath(PrintTaskItem* entry) {
  return QFile::decodeName(QByteArray::fromStdString(entry->getFilePath()));
}

void MainDlg::addPrintFile(const QString& path) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().toLower();
  // The suffix is compared in lower case, so "A.PRN" passes. Any other suffix, or a file that will
  // not open, returns before a row exists.
  if (suffix != "prn" && suffix != "prt") return;
  uint8_t header[kPrnHeaderBytes] = {};
  QFile file(info.absoluteFilePath());
  if (!file.open(QIODevice::ReadOnly)) return;

  // The lock is held to the end of the function, so anything else that takes it only sees the new
  // row once every field below has been filled in.
  ListLock lock(m_printTask);
  auto* entry = new PrintTaskItem(this);
  // Each state change of this entry reruns printStateSlot.
  connect(entry, &PrintTaskItem::PrintListStateChangedSignal, this, &MainDlg::printStateSlot);
  auto* row = new PrintListItem(ui->printTaskListWidget, entry);
  row->setSizeHint(entry->size());
  ui->printTaskListWidget->setItemWidget(row, entry);

  // A short file leaves the rest of the header zero.
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const PrnJobHeader fields = Zorn_PrnHeaderFromBytes(header);
  const int32_t xDpi = static_cast<int32_t>(fields.XDPI);
  const int32_t yDpi = static_cast<int32_t>(fields.YDPI);
  const int32_t height = static_cast<int32_t>(fields.Height);
  const int32_t width = static_cast<int32_t>(fields.Width);
  const int16_t colors = static_cast<int16_t>(fields.Colors);
  entry->setDpi(xDpi, yDpi);
  // Dividing pixels by dots per inch and multiplying by 25.4 gives millimetres: a Height of 7200
  // at 720 dpi is 10 inches, or 254 mm. A dpi of zero or less, as a short zero-filled header
  // gives, yields 0 instead of a division by zero.
  entry->setHeightMm(yDpi > 0 ? static_cast<double>(height) / yDpi * 25.4 : 0.0);
  entry->setWidthMm(xDpi > 0 ? static_cast<double>(width) / xDpi * 25.4 : 0.0);
  entry->setColorCount(colors);
  entry->setFileName(QFile::encodeName(info.fileName()).toStdString());
  entry->setFilePath(QFile::encodeName(info.absoluteFilePath()).toStdString());
  entry->setSubmitTime(QDateTime::currentDateTime().toString("yyyy.MM.dd hh:mm:ss"));
}

void MainDlg::connectFileSources() {
  // The chooser page and the records tab both feed addPrintFile. DirectConnection runs it at once,
  // in the thread that emits the signal.
  auto add = [this](QString file) { addPrintFile(file); };
  connect(ui->page_4, &addPrnFiles::addChoiceFile, ui->page_4, add, Qt::DirectConnection);
  connect(ui->tab_4, &printRecords::onRestoreFileToMainBoard, ui->tab_4, add, Qt::DirectConnection);
}

void MainDlg::refreshHistoryTab() { ui->tab_4->refreshRecords(); }

void MainDlg::slotShortCutAddfile() {
  QFileDialog dialog(this, tr("打开PRN文件"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
  dialog.setNameFilter("PRN/PRT Files(*.prn *.prt)");
  if (dialog.exec() != QDialog::Accepted) return;
  // Cancelling adds nothing. Each chosen file still goes through addPrintFile's suffix check.
  for (const QString& file : dialog.selectedFiles()) addPrintFile(file);
}

void MainDlg::fileAddSlot(QString, QString) {
  const QString now = QDateTime::currentDateTime().toString("yyyy.MM.dd hh:mm:ss");
  Q_UNUSED(now);
}

void MainDlg::RecvProgressSlot(QImage) {}

void MainDlg::on_addfilebtn_clicked() {
  g_passwordOk = 0;
  ui->stackedWidget->setCurrentIndex(3);
}

// A null current row, as when the list empties, leaves the labels unchanged.
void MainDlg::on_printTaskListWidget_currentItemChanged(QListWidgetItem* current, QListWidgetItem*) {
  PrintTaskItem* entry = EntryOf(current);
  if (!entry) return;
  const QString path = entryFilePath(entry);
  ui->filepathlabel->setText(tr("文件路径") + path);
  ui->colorslabel->setText(tr("颜色数:") + QString::number(entry->getColorCount()));
  ui->widthlabel->setText(tr("宽度:") + QString::number(entry->getWidthMm(), 'g', 6) + "mm");
  ui->heightlabel->setText(tr("高度:") + QString::number(entry->getHeightMm(), 'g', 6) + "mm");
  ui->resolutionlabel->setText(tr("分辨率:") + QString::number(entry->getXDpi()) + "X" +
                               QString::number(entry->getYDpi()));
  // The size is read from the file now, not from its header, and a missing file shows 0. For
  // example, 3145728 bytes give 3145728 / 1024 / 1024 = 3 MB.
  const qint64 bytes = QFileInfo(path).size();
  const float megabytes = static_cast<float>(bytes / 1024.0 / 1024.0);
  ui->sizelabel->setText(tr("图形大小:") + tr("%1MB(%2字节)").arg(MegabytesText(megabytes)).arg(bytes));
}

void MainDlg::on_printTaskListWidget_itemClicked(QListWidgetItem* item) {
  PrintTaskItem* entry = EntryOf(item);
  if (!entry) return;
  emit m_prnToImage->StartConvertToImage(entryFilePath(entry), 0.3);
  qDebug() << "on_printTaskListWidget_itemClicked";
  // Any state other than Unchecked, including partly checked, becomes Unchecked. The checked rows
  // are the ones the delete button removes.
  item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
  qDebug() << item->checkState();
}

void MainDlg::on_printTaskListWidget_customContextMenuRequested(QPoint) {
  // The menu is shown at the cursor only if one has been made.
  if (m_listMenu) m_listMenu->exec(QCursor::pos());
}

// Nothing is deleted when there is no current row, or when the current row is the entry being
// printed while g_isPrinting is set.
void MainDlg::on_delfilebtn_clicked() {
  QListWidget* list = ui->printTaskListWidget;
  {
    ListLock lock(m_printTask);
    if (!list->currentItem()) return;
    PrintTaskItem* printing = g_isPrinting.load() != 0 ? m_printTask->currentItem() : nullptr;
    if (printing == nullptr || EntryOf(list->currentItem()) != printing) {
      const int n = list->count();
      qDebug() << "delete: rows" << n;
      // r is the index of the next row to look at. Taking a row moves the later rows up, so r
      // advances only past rows that are kept. With rows A checked, B, C checked: A is taken at r
      // 0, B is kept and r becomes 1, then C is taken at r 1, over n = 3 passes.
      int r = 0;
      for (int i = 0; i < n; ++i) {
        QListWidgetItem* row = list->item(r);
        qDebug() << "row" << r << row->checkState();
        // The entry being printed stays, checked or not.
        if (row->checkState() != Qt::Unchecked && (printing == nullptr || EntryOf(row) != printing)) {
          // The entry widget is freed first, then its row is taken out of the list and freed.
          delete EntryOf(row);
          delete list->takeItem(r);
        } else {
          ++r;
        }
      }
    }
  }
  // This runs after the block, once the list lock has been released.
  notifyPrintState();
}

void MainDlg::preparePrint() {}

// Unsaved print-setup edits refuse the start with a message. Otherwise the answer to the idle
// confirmation decides.
bool MainDlg::printSetupSavedAndIdle() {
  if (IsPrintSetupChanged()) {
    ShowMessageBox(tr("打印设置已经变化，请先保存。"), "");
    return false;
  }
  return ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"));
}

void MainDlg::on_startprintbtn_clicked() {
  if (!printSetupSavedAndIdle()) return;
  if (g_isPrinting.load() != 0) {
    LogPrintf("Cur is  Printing\n");
    return;
  }
  // A job pushed to the print-data port, or a calibration pattern, holds
  // the engine: every entry's job would be refused.
  if (UiStatusFlags[2].load() == 1 || gPatternRequest.busy.load() != 0) {
    LogPrintf("Cur is  Printing (port job %d, pattern job %d)\n", UiStatusFlags[2].load(),
              static_cast<int>(gPatternRequest.busy.load()));
    return;
  }
  QListWidget* list = ui->printTaskListWidget;
  // Only the first selected row becomes the starting entry; the task gets the whole list.
  const QList<QListWidgetItem*> selected = list->selectedItems();
  if (selected.isEmpty()) {
    ShowMessageBox(tr("请先点击列表中要启动的任务"), "");
    return;
  }
  preparePrint();
  ListLock lock(m_printTask);
  // g_isPrinting is set before the thread starts, so a second click returns at the check above.
  g_isPrinting.store(1);
  LogPrintf("startprintbtn g_isPrinting:%d\n", g_isPrinting.load());
  notifyPrintState();
  m_printTask->setPrintList(list);
  m_printTask->setCurrentItem(EntryOf(selected.first()));
  // Any stop request left from an earlier run is cleared before the thread starts.
  m_printTask->clearStopRequest();
  m_printTask->start(QThread::InheritPriority);
}

namespace {
// Whether the pause, continue and stop go to the running job rather than
// to the board as command jobs: while a job of ours holds the link, even
// with its socket closed as its transmit thread reconnects to a board that
// has gone, a command job would be refused and the job would never hear of
// the operator's stop.
bool JobOwnsTheLink() { return Kq_IsLinkOpen(&g_sock) || gLinkHeldByJob.load() != 0; }
}  // namespace

// When a job holds the link, the pause goes to the job through the API and also as a debug command
// on g_sock. Otherwise it goes to the board as a command job. In both cases the entry is shown as
// Paused, whatever the command's result.
void MainDlg::on_pauseprintbtn_clicked() {
  if (JobOwnsTheLink()) {
    API_PausePrint();
    BuildNetCommand(&g_sock, NET_DEBUG_PAUSE);
  } else {
    RunBoardAction("UL_PausePrint", [] { return UL_PausePrint(); });
  }
  if (PrintTaskItem* entry = m_printTask->currentItem()) entry->setTaskState(PrintTaskItem::Paused);
}

void MainDlg::on_continueprintbtn_clicked() {
  if (JobOwnsTheLink()) {
    API_ContinuePrint();
    BuildNetCommand(&g_sock, NET_DEBUG_CONTINUE);
  } else {
    RunBoardAction("UL_ContinuePrint", [] { return UL_ContinuePrint(); });
  }
  if (PrintTaskItem* entry = m_printTask->currentItem()) entry->setTaskState(PrintTaskItem::Printing);
}

void MainDlg::on_abortprintbtn_clicked() { abortPrint(); }

// Unlike pause and continue, the abort sends no debug command and leaves the entry's state
// unchanged.
void MainDlg::abortPrint() {
  if (JobOwnsTheLink())
    API_AbortPrint();
  else
    RunBoardAction("UL_AbortPrint", [] { return UL_AbortPrint(); });
}

void MainDlg::printStateSlot() {
  const int printing = g_isPrinting.load();
  // itemDelete is the value that on_PrintType1checkBox_2_clicked stores.
  const int itemDelete = static_cast<int>(g_SettingsBlock.itemDelete);
  LogPrintf("printStateSlot g_isPrinting:%d,%d\n", printing, itemDelete);
  QListWidget* list = ui->printTaskListWidget;
  {
    ListLock lock(m_printTask);
    // Only while printing is there a current entry to protect. It is disabled and skipped, and
    // every other entry is enabled again.
    PrintTaskItem* current = printing ? m_printTask->currentItem() : nullptr;
    if (current) current->setEnabled(false);
    for (int r = 0; r < list->count();) {
      QListWidgetItem* row = list->item(r);
      PrintTaskItem* entry = EntryOf(row);
      if (printing)
        LogPrintf("printStateSlot2 g_isPrinting:%d,%d\n", printing, itemDelete);
      else
        LogPrintf("printStateSlot3 g_isPrinting:%d,%d, %d\n", printing, itemDelete, entry ? entry->getTaskState() : -1);
      if (!entry || (current && entry == current)) {
        ++r;
        continue;
      }
      entry->setEnabled(true);
      // A finished entry is removed when itemDelete is 1, and otherwise has its task state
      // cleared.
      if (entry->getTaskState() == PrintTaskItem::Finished) {
        if (itemDelete == 1) {
          delete entry;
          delete list->takeItem(r);
          continue;  // the next row has moved into this place
        }
        entry->clearTaskState();
      }
      ++r;
    }
  }
  // g_isPrinting is read again here rather than reusing the value loaded at the top, so the panel
  // gets the latest state.
  initPrintSetup(true, g_isPrinting.load() != 0);
  LogPrintf("RefreshData g_isPrinting:%d\n", g_isPrinting.load());
}

// When m_exitflag is set or the percent reaches 100, the poll zeroes both values and sets
// m_PrintEnd, which the print task clears at its start. It then stops m_progresstimer. The bar is
// set before the reset, so a finished run leaves 100 shown.
void MainDlg::UpdatePrintProgressSlot() {
  LogPrintf("m_CurPrintProgressval:%d m_PrintEnd:%d m_exitflag:%d\n", m_CurPrintProgressval.load(),
            static_cast<int>(m_PrintEnd.load()), m_exitflag.load());
  ui->progressBar->setValue(m_CurPrintProgressval.load());
  if (m_exitflag.load() != 0 || m_CurPrintProgressval.load() >= 100) {
    m_exitflag.store(0);
    m_CurPrintProgressval.store(0);
    m_PrintEnd.store(1);
    m_progresstimer->stop();
    LogPrintf("m_exitflag:%d m_PrintEnd:%d\n", m_exitflag.load(), static_cast<int>(m_PrintEnd.load()));
  }
}
