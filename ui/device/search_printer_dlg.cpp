/*
 * Runs one printer search on the first timer tick after construction, walks the returned linked
 * list into the combo box, and either hands a single ready printer over at once or waits for
 * Connect. Entries are read out of the library's buffer at fixed byte offsets into an Entry copy,
 * so no pointer into the list outlives the list. The list stays owned by the dialog until its
 * destructor releases it, and Connect walks it again by combo index.
 */
#include "ui/device/search_printer_dlg.h"

#include <QPointer>
#include <QTimer>
#include <cstring>
#include <memory>

#include "app/board_action.h"
#include "app/message_box.h"
#include "engine/link/printer_socket.h"
#include "ui/device/search_printer_form.h"

namespace {
// The search's two arguments, as the library expects them.
constexpr uint16_t kSearchKind = 68;
constexpr uint32_t kSearchWait = 300;
// Link speeds (Mbit/s) below this, and above 0, get the adapter warning.
constexpr int32_t kSlowLink = 800;
// How soon a search put off by another board action is tried again.
constexpr int kRetryMs = 100;

// memcpy reads a field at any offset without relying on the buffer's alignment for T.
template <typename T>
T At(const uint8_t* bytes, size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}
}  // namespace

SearchPrinterDlg::SearchPrinterDlg(QWidget* parent) : WidgetBase(parent), ui(new Ui_SearchPrinterDlg) {
  ui->setupUi(this);
  ui->minButton->hide();
  ui->maxButton->hide();
  ui->languageButton->hide();
  ui->titleTextLabel->hide();
  ui->titleIconButton->setStyleSheet(QStringLiteral("border-image:url(./Logo.png)"));
  ui->closeButton->hide();
  ui->connectBtn->hide();
  ui->cancelBtn->hide();
  ui->listLabel->hide();
  ui->PrinterListComboBox->hide();
  timer = new QTimer(this);
  connect(timer, &QTimer::timeout, this, &SearchPrinterDlg::TimerTimeoutSlot);
  // A 1 ms single-shot start puts the search after the constructor returns, so the dialog can show
  // its searching text first; the slot stops the timer before anything else.
  timer->start(1);
}

SearchPrinterDlg::~SearchPrinterDlg() {
  if (list_) {
    g_PrinterSocket.ReleasePrinterList(list_);
    list_ = nullptr;
  }
  delete timer;
  delete ui;
}

SearchPrinterDlg::Entry SearchPrinterDlg::ReadEntry(const PrinterListEntry* entry) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry);
  Entry e;
  e.next = At<const PrinterListEntry*>(bytes, 0);
  // Copies at most 259 bytes of the text; the Entry's zero-filled array keeps the last byte as the
  // terminator even when the source has none within that length.
  const size_t length = strnlen(reinterpret_cast<const char*>(bytes + 8), sizeof e.text - 1);
  std::memcpy(e.text, bytes + 8, length);
  e.linkSpeed = At<int32_t>(bytes, 268);
  e.address = At<uint32_t>(bytes, 272);
  e.kind = At<int32_t>(bytes, 276);
  e.mac = At<uint64_t>(bytes, 280);
  e.data = At<void*>(bytes, 288);
  e.state = At<int32_t>(bytes, 296);
  std::memcpy(e.shown, bytes + 301, sizeof e.shown);
  return e;
}

QString SearchPrinterDlg::EntryText(const Entry& e) {
  // The MAC is printed lowest byte first: mac 0x5E4D3C2B1A00 gives 00-1A-2B-3C-4D-5E.
  auto mac = [&e](int i) { return static_cast<unsigned>((e.mac >> (8 * i)) & 0xFF); };
  const QString text = QString::asprintf("%X.%X.%X.%X(MAC:%02X-%02X-%02X-%02X-%02X-%02X)", e.shown[0], e.shown[1],
                                         e.shown[2], e.shown[3], mac(0), mac(1), mac(2), mac(3), mac(4), mac(5));
  switch (e.state) {
    case 0:
      return text + tr("(不可联机)");
    case 1:
      return text + tr("(可联机)");
    case 2:
      return text + tr("(打印机忙)");
    default:
      return text + tr("(错误)");
  }
}

void SearchPrinterDlg::TimerTimeoutSlot() {
  timer->stop();
  // The result is passed through a shared pointer the lambda holds, so it lands somewhere even if
  // the dialog is gone by the time the action returns.
  auto found = std::make_shared<PrinterListEntry*>(nullptr);
  QPointer<SearchPrinterDlg> self(this);
  const int ran = RunBoardAction("printer search", [found] {
    *found = g_PrinterSocket.SearchPrinterList(kSearchKind, kSearchWait);
    return 1;
  });
  if (!self) {
    // Destroyed while the library searched: nobody else will release it.
    if (*found) g_PrinterSocket.ReleasePrinterList(*found);
    return;
  }
  // Any result other than 1 means the lambda did not report success; the timer retries after
  // kRetryMs and the list is left untouched.
  if (ran != 1) {
    // Another board action was running: search once it is over.
    timer->start(kRetryMs);
    return;
  }
  list_ = *found;

  int count = 0;
  Entry first;
  // Combo rows are added in list order, so a row index is also the entry's position in the list,
  // which on_connectBtn_clicked relies on.
  for (const PrinterListEntry* p = list_; p; ++count) {
    const Entry e = ReadEntry(p);
    if (count == 0) first = e;
    ui->PrinterListComboBox->addItem(EntryText(e));
    p = e.next;
  }

  if (count >= 2) {
    ui->PrinterListComboBox->setCurrentIndex(0);
    ui->searchLabel->hide();
  } else if (count == 1) {
    // State 1 is the only state handed over, as with Connect.
    if (first.state == 1) {
      handOver(first);
    } else {
      ShowMessageBox(tr("打印机不可联!"), QString());
      reject();
    }
  } else {
    ShowMessageBox(tr("未扫描到打印机!   请检查：\n\n1.网络电缆是否正确连接？\n\n2.网卡是否被限制最大速度？  "
                      "如果被限速，进入电脑网络和共享中心-》适配器设置-》在连接打印机的本地连接上右键-》属性-》配置-》"
                      "高级-》速度和双工中将网速设置成为自动。"),
                   QString());
    reject();
  }
  ui->closeButton->show();
  ui->minButton->show();
  ui->connectBtn->show();
  ui->cancelBtn->show();
  ui->listLabel->show();
  ui->PrinterListComboBox->show();
}

void SearchPrinterDlg::handOver(const Entry& entry) {
  chosen_ = entry;
  // A speed of 0 gives no warning, and neither does kSlowLink or above; 100 Mbit/s warns and still
  // connects.
  if (chosen_.linkSpeed > 0 && chosen_.linkSpeed < kSlowLink) {
    ShowMessageBox(tr("您当前网卡设置的最大速度为:") + QString::number(chosen_.linkSpeed) +
                       tr("MBit/s,有可能不能正常工作\n进入电脑网络和共享中心-》适配器设置-》在连接打印机的本地连接上"
                          "右键-》属性-》配置-》高级-》速度和双工中将网速设置成为自动"),
                   QString());
  }
  const auto address = static_cast<int32_t>(chosen_.address);
  g_PrinterSocket.SetOpenParam(chosen_.text, chosen_.data, chosen_.mac, chosen_.kind, address);
  g_PrinterSocket2.SetOpenParam(chosen_.text, chosen_.data, chosen_.mac, chosen_.kind, address);
  accept();
}

void SearchPrinterDlg::on_connectBtn_clicked() {
  const int index = ui->PrinterListComboBox->currentIndex();
  int position = 0;
  // An entry not in state 1 does nothing and the dialog stays open; an index of -1 or past the
  // list matches no entry.
  for (const PrinterListEntry* p = list_; p; ++position) {
    const Entry e = ReadEntry(p);
    if (position == index) {
      if (e.state == 1) handOver(e);
      return;
    }
    p = e.next;
  }
}

void SearchPrinterDlg::on_closeButton_clicked() { reject(); }

void SearchPrinterDlg::on_cancelBtn_clicked() { reject(); }
