// The colour-registration page embedded in the page-based main dialog: two
// buttons that ask for the left and right registration pattern, a save
// button and one offset spin box per channel slot and side. It lends its
// widgets to the dialog's registry, through which the calibration dialog's
// channel-alignment page mirrors its offsets into them, and turns every
// click and value change into a "cmd_align_pattern" UI event.
#pragma once
#include <QWidget>
#include <map>
#include <string>

#include "ui/pages/ui_registry.h"

namespace Ui {
class AlignColorProcess;
}

class AlignColorProcess : public QWidget {
  Q_OBJECT
 public:
  explicit AlignColorProcess(QWidget* parent = nullptr);
  ~AlignColorProcess() override;

  // Adds the page's 67 widgets to `table` under their keys (an existing
  // key is replaced).
  void registerWidgets(std::map<std::string, UiWidgetEntry>& table);

 signals:
  // One JSON UI event per click or spin-box value change.
  void UiEventSignal(std::string str);

 private slots:
  void on_leftAlignPatternButton_clicked();
  void on_rightAlignPatternButton_clicked();
  void on_AlignPatternSaveButton_clicked();
 public slots:
  // Type 35 for the spin box that sent the change: its mode (slot n of the
  // left side n, of the right side 100 + n; 99 when the sender is none of
  // them) and the low 8 bits of the value.
  void AlignValueChangeSlot(int value);

 private:
  void connectPatternSpinBoxes();
  void emitTypeEvent(int type);

  Ui::AlignColorProcess* ui = nullptr;
};
