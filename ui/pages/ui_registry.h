// The widget registry of the page-based main dialog: for each page a table
// from widget key to the registered widget and its kind.
#pragma once
#include <QPointer>
#include <QWidget>
#include <map>
#include <string>

// The kind of a registered widget.
enum UiWidgetType : int32_t {
  UI_LABEL = 0,
  UI_BUTTON = 1,
  UI_COMBOBOX = 2,
  UI_LINEEDIT = 3,
  UI_WIDGET = 4,
  UI_DOUBLESPINBOX = 5,
  UI_SPINBOX = 6,
  UI_GROUP = 7,
};

// One registered widget. The entry does not own the widget; a widget that
// has gone reads back as null and is skipped.
struct UiWidgetEntry {
  UiWidgetEntry(int type, QWidget* widget, int value) : type(type), widget(widget), value(value) {}
  int32_t type;
  QPointer<QWidget> widget;
  int32_t value;
};

// Page name -> (widget key -> entry); keys compare as byte strings.
using UiWidgetTable = std::map<std::string, UiWidgetEntry>;
using UiPageRegistry = std::map<std::string, UiWidgetTable>;
