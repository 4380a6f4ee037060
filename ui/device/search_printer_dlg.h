// The printer search dialog: asks the printer socket library once for the
// printers it sees, lists them with their state, and hands the connection
// values of the chosen printer (or of the only one found) to both bindings
// of the library for their next open. It closes by itself when it finds no
// printer or exactly one.
//
// The search runs through RunBoardAction, so the window keeps painting
// while the library looks. The list and the chosen values belong to the
// dialog: each dialog releases its own list once, when it is destroyed.
#pragma once
#include <QString>
#include <cstdint>

#include "app/widget_base.h"

class QTimer;
class Ui_SearchPrinterDlg;
struct PrinterListEntry;

class SearchPrinterDlg : public WidgetBase {
  Q_OBJECT
 public:
  explicit SearchPrinterDlg(QWidget* parent = nullptr);
  ~SearchPrinterDlg() override;
  SearchPrinterDlg(const SearchPrinterDlg&) = delete;
  SearchPrinterDlg& operator=(const SearchPrinterDlg&) = delete;

  // One list entry's fields, read at their byte offsets and widths.
  struct Entry {
    const PrinterListEntry* next = nullptr;
    char text[260] = {};  // at most 259 characters and a zero
    int32_t linkSpeed = 0;
    uint32_t address = 0;
    int32_t kind = 0;
    uint64_t mac = 0;
    void* data = nullptr;
    int32_t state = 0;
    uint8_t shown[4] = {};
  };
  static Entry ReadEntry(const PrinterListEntry* entry);
  // "C0.A8.1.64(MAC:00-1A-2B-3C-4D-5E)" followed by the translated state.
  static QString EntryText(const Entry& entry);

 private slots:
  void TimerTimeoutSlot();
  void on_closeButton_clicked();
  void on_connectBtn_clicked();
  void on_cancelBtn_clicked();

 private:
  void handOver(const Entry& entry);

  Ui_SearchPrinterDlg* ui;
  QTimer* timer;
  PrinterListEntry* list_ = nullptr;
  // The chosen printer's values, copied out of the list before the hand-over.
  Entry chosen_;
};
