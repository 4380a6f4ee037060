// The registry applies a value by the entry's kind and the value's kind:
// the first matching row of the kind table, nothing for any other pair.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <functional>
#include <memory>

#include "ui/pages/ui_keys.h"
#include "ui/pages/ui_registry.h"

namespace {

// One fresh widget of the kind, in a known state: visible, enabled, label
// and line edit "old", combo box "x","y","z" at 0, spin boxes 0..100 at 50.
std::unique_ptr<QWidget> MakeWidget(int type) {
  // Every type without its own case, including UI_WIDGET and the out-of-table values 8 and -1,
  // falls to the default plain QWidget, so each row of both tables gets a widget to register.
  switch (type) {
    case UI_LABEL: return std::make_unique<QLabel>("old");
    case UI_BUTTON: return std::make_unique<QPushButton>("old");
    case UI_COMBOBOX: {
      auto combo = std::make_unique<QComboBox>();
      // Three items make 2 the last valid index: combo_int can select "z", and the read table's
      // setCurrentIndex(2) gives a result that differs from the 0 left after addItems.
      combo->addItems({"x", "y", "z"});
      return combo;
    }
    case UI_LINEEDIT: return std::make_unique<QLineEdit>("old");
    case UI_DOUBLESPINBOX: {
      auto spin = std::make_unique<QDoubleSpinBox>();
      // The 0..100 range makes clamping visible (1000.0 ends as 100, -5 as 0). The start value 50
      // tells an untouched spin box (the bool rows) apart from one reset to 0 by unconvertible
      // text.
      spin->setRange(0, 100);
      // Two decimals keep 2.25 exact, so double_spin_double can expect "value=2.25" without
      // rounding.
      spin->setDecimals(2);
      spin->setValue(50);
      return spin;
    }
    case UI_SPINBOX: {
      auto spin = std::make_unique<QSpinBox>();
      spin->setRange(0, 100);
      spin->setValue(50);
      return spin;
    }
    case UI_GROUP: return std::make_unique<QGroupBox>();
    default: return std::make_unique<QWidget>();
  }
}

// What a widget shows, as one comparable text: hidden/disabled flags and
// its value.
std::string State(QWidget* w) {
  // isHidden reports the widget's own hidden flag, which is what the bool-false rows expect to see
  // set.
  std::string s = w->isHidden() ? "hidden" : "shown";
  s += w->isEnabled() ? " enabled" : " disabled";
  // The casts are independent checks, not an else chain; QSpinBox and QDoubleSpinBox are siblings,
  // so at most one value clause matches a spin box.
  if (auto* l = qobject_cast<QLabel*>(w)) s += " text=" + l->text().toStdString();
  if (auto* b = qobject_cast<QPushButton*>(w)) s += " text=" + b->text().toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(w)) s += " text=" + e->text().toStdString();
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    s += " items=";
    // A "+" marks an item carrying valid item data, so combo_three_texts expecting "a;b;c;" also
    // proves a list write adds texts without data.
    for (int i = 0; i < c->count(); ++i) s += c->itemText(i).toStdString() + (c->itemData(i).isValid() ? "+" : "") + ";";
    s += " index=" + std::to_string(c->currentIndex());
  }
  // QString::number prints 50.0 as "50" and 2.25 as "2.25", matching the table; std::to_string
  // would give "50.000000".
  if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) s += " value=" + QString::number(d->value()).toStdString();
  if (auto* i = qobject_cast<QSpinBox*>(w)) s += " value=" + std::to_string(i->value());
  return s;
}

// Builds the object form used by the button rows, e.g. Enable(false) is {"enable": false}.
QJsonObject Enable(const QJsonValue& v) { return QJsonObject{{"enable", v}}; }

// One write per row: the widget kind, the value written, whether the widget starts disabled (so an
// enabling write can be seen), and the expected State() text.
struct KindCase {
  const char* name;
  int type;
  QVariant value;
  bool startDisabled;
  const char* after;  // State() after the write
};

// Only exact value kinds act. A combo box moves to index 2 for int 2, but 2u, qlonglong 2, 2.0 and
// "2" leave it at 0. A number 1 under "enable" disables a button just as false does. An empty
// QVariant clears a line edit. Types 8 and -1 leave the widget as it was.
const KindCase kKindCases[] = {
    {"label_bool", UI_LABEL, QVariant(false), false, "hidden enabled text=old"},
    {"label_text", UI_LABEL, QVariant(QString("new")), false, "shown enabled text=new"},
    {"label_c_string", UI_LABEL, QVariant("cstr"), false, "shown enabled text=cstr"},
    {"label_int", UI_LABEL, QVariant(7), false, "shown enabled text=old"},
    {"label_double", UI_LABEL, QVariant(7.5), false, "shown enabled text=old"},
    {"button_bool", UI_BUTTON, QVariant(false), false, "hidden enabled text=old"},
    {"button_enable_false", UI_BUTTON, QVariant(Enable(false)), false, "shown disabled text=old"},
    {"button_enable_number_1", UI_BUTTON, QVariant(Enable(1)), false, "shown disabled text=old"},
    {"button_enable_true", UI_BUTTON, QVariant(Enable(true)), true, "shown enabled text=old"},
    {"button_object_without_enable", UI_BUTTON, QVariant(QJsonObject{{"x", false}}), false, "shown enabled text=old"},
    {"button_text", UI_BUTTON, QVariant(QString("new")), false, "shown enabled text=old"},
    {"combo_int", UI_COMBOBOX, QVariant(2), false, "shown enabled items=x;y;z; index=2"},
    {"combo_int_minus_1", UI_COMBOBOX, QVariant(-1), false, "shown enabled items=x;y;z; index=-1"},
    {"combo_unsigned", UI_COMBOBOX, QVariant(2u), false, "shown enabled items=x;y;z; index=0"},
    {"combo_64_bit", UI_COMBOBOX, QVariant(qlonglong(2)), false, "shown enabled items=x;y;z; index=0"},
    {"combo_double", UI_COMBOBOX, QVariant(2.0), false, "shown enabled items=x;y;z; index=0"},
    {"combo_text", UI_COMBOBOX, QVariant(QString("2")), false, "shown enabled items=x;y;z; index=0"},
    {"combo_bool", UI_COMBOBOX, QVariant(false), false, "hidden enabled items=x;y;z; index=0"},
    {"combo_empty_list", UI_COMBOBOX, QVariant(QStringList{}), false, "shown enabled items= index=-1"},
    {"combo_three_texts", UI_COMBOBOX, QVariant(QStringList{"a", "b", "c"}), false, "shown enabled items=a;b;c; index=0"},
    {"combo_json", UI_COMBOBOX, QVariant(Enable(false)), false, "shown enabled items=x;y;z; index=0"},
    {"lineedit_bool", UI_LINEEDIT, QVariant(false), false, "hidden enabled text=old"},
    {"lineedit_int_25", UI_LINEEDIT, QVariant(25), false, "shown enabled text=25"},
    {"lineedit_empty_value", UI_LINEEDIT, QVariant(), false, "shown enabled text="},
    {"lineedit_text", UI_LINEEDIT, QVariant(QString("new")), false, "shown enabled text=new"},
    {"lineedit_double", UI_LINEEDIT, QVariant(2.5), false, "shown enabled text=2.5"},
    {"widget_bool_false", UI_WIDGET, QVariant(false), false, "shown disabled"},
    {"widget_bool_true", UI_WIDGET, QVariant(true), true, "shown enabled"},
    {"widget_int", UI_WIDGET, QVariant(0), false, "shown enabled"},
    {"double_spin_int_3", UI_DOUBLESPINBOX, QVariant(3), false, "shown enabled value=3"},
    {"double_spin_double", UI_DOUBLESPINBOX, QVariant(2.25), false, "shown enabled value=2.25"},
    {"double_spin_bool", UI_DOUBLESPINBOX, QVariant(false), false, "hidden enabled value=50"},
    {"double_spin_unconvertible", UI_DOUBLESPINBOX, QVariant(QString("abc")), false, "shown enabled value=0"},
    {"double_spin_clamped", UI_DOUBLESPINBOX, QVariant(1000.0), false, "shown enabled value=100"},
    {"spin_int", UI_SPINBOX, QVariant(7), false, "shown enabled value=7"},
    {"spin_bool", UI_SPINBOX, QVariant(false), false, "hidden enabled value=50"},
    {"spin_unconvertible", UI_SPINBOX, QVariant(QString("abc")), false, "shown enabled value=0"},
    {"spin_clamped", UI_SPINBOX, QVariant(-5), false, "shown enabled value=0"},
    {"group_bool", UI_GROUP, QVariant(false), false, "hidden enabled"},
    {"group_int", UI_GROUP, QVariant(1), false, "shown enabled"},
    {"type_8", 8, QVariant(false), false, "shown enabled"},
    {"type_minus_1", -1, QVariant(false), false, "shown enabled"},
};

class KindTable : public ::testing::TestWithParam<KindCase> {};

// Each row builds its own widget and registry, so rows cannot affect one another; the page and key
// are used only for the lookup.
TEST_P(KindTable, AppliesTheFirstMatchingRow) {
  const KindCase& c = GetParam();
  std::unique_ptr<QWidget> w = MakeWidget(c.type);
  // A top-level widget starts hidden until shown, so without this every row would begin as
  // "hidden" and the bool rows would prove nothing.
  w->setVisible(true);
  w->setEnabled(!c.startDisabled);
  UiPageRegistry registry;
  // The registry is indexed page first, then key; operator[] creates both levels.
  registry[uipage::kMain][uikey::kPrintConfigWidget] = UiWidgetEntry(c.type, w.get(), 0);

  // ASSERT ends the row before a null entry would be dereferenced.
  const UiWidgetEntry* entry = FindUiEntry(registry, uipage::kMain, uikey::kPrintConfigWidget);
  ASSERT_NE(entry, nullptr);
  ApplyUiValue(*entry, c.value);
  EXPECT_EQ(State(w.get()), c.after);
}

// Row names become test-name suffixes, e.g. KindTable.AppliesTheFirstMatchingRow/combo_unsigned,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Registry, KindTable, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lookup compares text exactly: the literal "main.page" finds the entry registered under
// uipage::kMain, while a change of case or a trailing space does not.
TEST(Registry, LooksUpByteExactPageAndKey) {
  QLabel label("old");
  UiPageRegistry registry;
  registry[uipage::kMain][uikey::kNozzleSettingLabel] = UiWidgetEntry(UI_LABEL, &label, 0);
  EXPECT_NE(FindUiEntry(registry, "main.page", "nozzle.setting.label"), nullptr);
  EXPECT_EQ(FindUiEntry(registry, uipage::kAlignColor, "nozzle.setting.label"), nullptr);
  EXPECT_EQ(FindUiEntry(registry, "Main.page", "nozzle.setting.label"), nullptr);
  EXPECT_EQ(FindUiEntry(registry, "main.page", "Nozzle.setting.label"), nullptr);
  EXPECT_EQ(FindUiEntry(registry, "main.page", "nozzle.setting.label "), nullptr);
  EXPECT_EQ(FindUiEntry(registry, "main.page", uikey::kStepMeasureDistSpinbox), nullptr);
}

// Deleting the parent also deletes the spin box. The test expects lookup, apply and read all to
// notice this rather than touch the freed widget.
TEST(Registry, ADestroyedWidgetReadsAsAbsent) {
  UiPageRegistry registry;
  auto* parent = new QWidget;
  auto* spin = new QDoubleSpinBox(parent);
  registry[uipage::kAlignColor]["left.align.pattern.spinbox.3"] = UiWidgetEntry(UI_DOUBLESPINBOX, spin, 0);
  delete parent;  // takes the registered spin box with it

  EXPECT_EQ(FindUiEntry(registry, uipage::kAlignColor, "left.align.pattern.spinbox.3"), nullptr);
  // The key already exists, so operator[] returns the stale entry itself, reaching it without
  // FindUiEntry.
  const UiWidgetEntry& entry = registry[uipage::kAlignColor]["left.align.pattern.spinbox.3"];
  ApplyUiValue(entry, QVariant(3.0));  // no widget, no effect
  QVariant out(42);
  ReadUiEntry(entry, out, 1);
  EXPECT_EQ(out, QVariant(42));
}

// One read per row: the widget kind, the valueKind handed to ReadUiEntry, and the expected result,
// whose type is checked as well as its value.
struct ReadCase {
  const char* name;
  int type;
  int valueKind;
  QVariant expected;  // invalid: `out` stays as it was
};

// A combo box is read only for valueKind 0, giving index 2, and a line edit only for 3, giving its
// text. Both spin boxes answer every kind asked, as 50.0 (double) and 50 (int). Labels, buttons,
// plain widgets and group boxes never write out.
const ReadCase kReadCases[] = {
    {"combo_int", UI_COMBOBOX, 0, QVariant(2)},
    {"combo_double", UI_COMBOBOX, 1, QVariant()},
    {"combo_text", UI_COMBOBOX, 3, QVariant()},
    {"lineedit_text", UI_LINEEDIT, 3, QVariant(QString("old"))},
    {"lineedit_int", UI_LINEEDIT, 0, QVariant()},
    {"lineedit_double", UI_LINEEDIT, 1, QVariant()},
    {"double_spin_int", UI_DOUBLESPINBOX, 0, QVariant(50.0)},
    {"double_spin_text", UI_DOUBLESPINBOX, 3, QVariant(50.0)},
    {"spin_double", UI_SPINBOX, 1, QVariant(50)},
    {"spin_text", UI_SPINBOX, 3, QVariant(50)},
    {"label", UI_LABEL, 3, QVariant()},
    {"button", UI_BUTTON, 0, QVariant()},
    {"widget", UI_WIDGET, 0, QVariant()},
    {"group", UI_GROUP, 0, QVariant()},
};

class ReadTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTable, ReadsWhereKindAndWantedKindAllow) {
  const ReadCase& c = GetParam();
  std::unique_ptr<QWidget> w = MakeWidget(c.type);
  if (auto* combo = qobject_cast<QComboBox*>(w.get())) combo->setCurrentIndex(2);
  // A string sentinel differs in type and value from every expected result, so any unwanted write
  // to out is caught.
  const QVariant untouched(QStringLiteral("untouched"));
  QVariant out = untouched;
  ReadUiEntry(UiWidgetEntry(c.type, w.get(), 0), out, c.valueKind);
  if (c.expected.isValid()) {
    // QVariant compares numbers by value across types, so 50 equals 50.0; the userType check is
    // what tells an int read from a double read.
    EXPECT_EQ(out.userType(), c.expected.userType());
    EXPECT_EQ(out, c.expected);
  } else {
    EXPECT_EQ(out, untouched);
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, ReadTable, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Registry, JsonArrayItemsReachLabelsAndComboBoxesOnly) {
  QLabel label("old");
  QComboBox combo;
  combo.addItems({"x", "y", "z"});
  QLineEdit edit("old");
  // Each element tests one JSON kind: 0 a string, 1 and 3 numbers with fractions, 2 a boolean.
  const QJsonArray array{QJsonValue("text"), QJsonValue(1.9), QJsonValue(true), QJsonValue(-0.5)};

  ApplyJsonArrayItem(UI_LABEL, &label, 1, array);  // a number: no text
  EXPECT_EQ(label.text(), "old");
  ApplyJsonArrayItem(UI_LABEL, &label, 0, array);
  EXPECT_EQ(label.text(), "text");
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, 0, array);  // a string: no index
  EXPECT_EQ(combo.currentIndex(), 0);
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, 1, array);  // 1.9 truncated
  EXPECT_EQ(combo.currentIndex(), 1);
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, 3, array);  // -0.5 toward zero: 0
  EXPECT_EQ(combo.currentIndex(), 0);
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, 2, array);  // a boolean
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, 9, array);  // no such element
  ApplyJsonArrayItem(UI_COMBOBOX, &combo, -1, array);
  // The boolean element and indexes 9 and -1 all leave the index at 0, where the -0.5 write put
  // it.
  EXPECT_EQ(combo.currentIndex(), 0);
  // A line edit takes no array item even when it is a string.
  ApplyJsonArrayItem(UI_LINEEDIT, &edit, 0, array);
  EXPECT_EQ(edit.text(), "old");
}

TEST(Registry, BringToFrontRestoresAndKeepsMaximised) {
  // A fresh window for each pass, one plain and one maximised, so state from the first pass cannot
  // carry over.
  for (const bool maximised : {false, true}) {
    QWidget window;
    if (maximised) window.showMaximized(); else window.show();
    window.setWindowState(Qt::WindowMinimized);
    window.setWindowState(maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    BringWindowToFront(&window);
    // The streamed flag shows which pass failed.
    EXPECT_FALSE(window.isMinimized()) << maximised;
    EXPECT_EQ(window.isMaximized(), maximised);
  }
}

}  // namespace
