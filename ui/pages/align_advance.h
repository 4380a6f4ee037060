// The advanced-settings page embedded in the page-based main dialog: a
// mirror of the machine settings the settings dialog edits. Values come in
// only through the dialog's widget registry; operator actions on nine of
// its widgets leave as "cmd_advanced_align" UI events.
#pragma once
#include <QWidget>
#include <map>
#include <string>

#include "ui/pages/ui_registry.h"

namespace Ui {
class AlignAdvance;
}

class AlignAdvance : public QWidget {
  Q_OBJECT
 public:
  explicit AlignAdvance(QWidget* parent = nullptr);
  ~AlignAdvance() override;
  AlignAdvance(const AlignAdvance&) = delete;
  AlignAdvance& operator=(const AlignAdvance&) = delete;

  // Adds the page's 45 widgets to `table` under their keys (an existing
  // key is replaced, other keys stay).
  void registerWidgets(std::map<std::string, UiWidgetEntry>& table);

 signals:
  // One JSON UI event per handled action on the page's widgets.
  void UiEventSignal(std::string str);

 private slots:
  // Connected by object name when the form is built. The form has no
  // saveInkPercentButton, so that slot is never connected.
  void on_advancedSaveButton_clicked();
  void on_saveInkPercentButton_clicked();
  void on_MoisturizingCBX_currentIndexChanged(int index);
  void on_MoisturizingSaveBtn_clicked();
  void on_printcleanBox_currentIndexChanged(int index);
  void on_savaprintcleanBtn_clicked();
  void on_SwitchFlushCBX_currentIndexChanged(int index);
  void on_FlushPointsspinBox_valueChanged(int value);
  void on_NullFlushSpacingspinBox_valueChanged(int value);
  void on_channelConfigCombox_currentIndexChanged(int index);

 private:
  Ui::AlignAdvance* ui = nullptr;
};
