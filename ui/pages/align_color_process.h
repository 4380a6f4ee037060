// The colour-registration page embedded in the page-based main dialog. It stands
// empty for now: no form, no widgets registered, no events sent.
#pragma once
#include <QWidget>
#include <map>
#include <string>

#include "ui/pages/ui_registry.h"

class AlignColorProcess : public QWidget {
  Q_OBJECT
 public:
  explicit AlignColorProcess(QWidget* parent = nullptr);

  // Adds the page's widgets to `table` under their keys (an existing key
  // is replaced).
  void registerWidgets(std::map<std::string, UiWidgetEntry>& table);

 signals:
  // One JSON UI event per handled action on the page's widgets.
  void UiEventSignal(std::string str);
};
