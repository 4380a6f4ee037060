// The widget registry of the page-based main dialog: per page, a table from
// widget key to the widget and its kind. The rest of the program reaches
// the dialog's widgets only through it, by page name and key (ui_keys.h),
// and the registry applies each value in the way that suits the widget.
#pragma once
#include <QJsonArray>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>

// The kind of a registered widget.
enum UiWidgetType : int32_t {
  UI_LABEL = 0,
  UI_BUTTON = 1,  // also some labels of the advanced page
  UI_COMBOBOX = 2,
  UI_LINEEDIT = 3,
  UI_WIDGET = 4,  // a container: enabled or disabled, never hidden
  UI_DOUBLESPINBOX = 5,
  UI_SPINBOX = 6,
  UI_GROUP = 7,
};

// One registered widget. The entry does not own the widget; it watches it,
// so a widget destroyed with a parent that a page file removed reads as
// absent instead of dangling.
struct UiWidgetEntry {
  UiWidgetEntry(int type = UI_LABEL, QWidget* widget = nullptr, int value = 0)
      : type(type), widget(widget), value(value) {}
  int type;
  QPointer<QWidget> widget;
  int value;  // always 0; kept as the pages fill it
};

// Keys compare as byte strings: case-sensitive, exact.
using UiWidgetTable = std::map<std::string, UiWidgetEntry>;
using UiPageRegistry = std::map<std::string, UiWidgetTable>;

// The entry under page and key whose widget still exists, else nullptr.
const UiWidgetEntry* FindUiEntry(const UiPageRegistry& registry, const std::string& pageName,
                                 const std::string& widgetKey);

// Applies one value to an entry's widget by the entry's type and the
// value's kind (bool, int, double, QString, QStringList, QJsonObject); a
// kind the type does not take changes nothing.
void ApplyUiValue(const UiWidgetEntry& entry, const QVariant& value);

// Stores the widget's value in `out` where its type and `valueKind` (0
// integer, 1 double, 3 text) allow it; leaves `out` alone otherwise.
void ReadUiEntry(const UiWidgetEntry& entry, QVariant& out, int valueKind);

// Element `index` of `array` to a label (a string) or a combo box's index
// (a number, truncated toward zero); anything else changes nothing.
void ApplyJsonArrayItem(int type, QWidget* widget, int index, const QJsonArray& array);

// Minimise, restore (maximised again if it was), activate and raise: puts
// the window in front of every other window.
void BringWindowToFront(QWidget* window);
