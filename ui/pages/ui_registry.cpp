/*
 * Resolves page and key pairs in the dialog's registry and moves values between QVariant and the
 * registered widgets, then builds the dialog's refresh, read, JSON-item and bring-to-front members
 * on those free functions. A write goes refreshUi, then FindUiEntry, then ApplyUiValue, bracketed
 * by the mirroring depth. A read goes readUiValue, then FindUiEntry, then ReadUiEntry, with each
 * typed reader fixing the valueKind and converting the QVariant afterwards. An entry whose widget
 * has been destroyed counts as absent, so each path does nothing for it.
 */
#include "ui/pages/ui_registry.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <cmath>
#include <utility>

#include "ui/pages/main_dialog.h"

const UiWidgetEntry* FindUiEntry(const UiPageRegistry& registry, const std::string& pageName,
                                 const std::string& widgetKey) {
  // The returned pointer points into the map's node, so it stays valid across other insertions and
  // only until that entry is erased.
  const auto page = registry.find(pageName);
  if (page == registry.end()) return nullptr;
  const auto entry = page->second.find(widgetKey);
  if (entry == page->second.end() || entry->second.widget.isNull()) return nullptr;
  return &entry->second;
}

void ApplyUiValue(const UiWidgetEntry& entry, const QVariant& value) {
  QWidget* w = entry.widget.data();
  if (!w) return;
  // The branches below test the exact stored type, not convertibility: an Int variant 3 never
  // reaches a label, and a LongLong 3 selects no combo index.
  const int kind = value.userType();
  const bool isBool = kind == QMetaType::Bool;
  switch (entry.type) {
    case UI_LABEL:
      if (isBool) {
        w->setVisible(value.toBool());
      } else if (kind == QMetaType::QString) {
        if (auto* label = qobject_cast<QLabel*>(w)) label->setText(value.toString());
      }
      return;
    case UI_BUTTON:
      if (isBool) {
        w->setVisible(value.toBool());
      } else if (kind == QMetaType::QJsonObject) {
        const QJsonObject object = value.toJsonObject();
        const auto enable = object.constFind(QStringLiteral("enable"));
        // A member that is not a JSON boolean counts as false.
        if (enable != object.constEnd()) w->setEnabled(enable->isBool() && enable->toBool());
      }
      return;
    case UI_COMBOBOX: {
      auto* combo = qobject_cast<QComboBox*>(w);
      if (kind == QMetaType::Int) {
        // Only a signed 32-bit integer is an index; other numbers are not.
        if (combo) combo->setCurrentIndex(value.toInt());
      } else if (isBool) {
        w->setVisible(value.toBool());
      } else if (kind == QMetaType::QStringList) {
        if (!combo) return;
        combo->clear();
        for (const QString& text : value.toStringList()) combo->addItem(text);
      }
      return;
    }
    case UI_LINEEDIT:
      if (isBool) {
        w->setVisible(value.toBool());
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(value.toString());
      }
      return;
    case UI_WIDGET:
      if (isBool) w->setEnabled(value.toBool());
      return;
    case UI_DOUBLESPINBOX:
      if (isBool) {
        w->setVisible(value.toBool());
      } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
        spin->setValue(value.toDouble());
      }
      return;
    case UI_SPINBOX:
      if (isBool) {
        w->setVisible(value.toBool());
      } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        spin->setValue(value.toInt());
      }
      return;
    case UI_GROUP:
      if (isBool) w->setVisible(value.toBool());
      return;
    default:
      return;
  }
}

void ReadUiEntry(const UiWidgetEntry& entry, QVariant& out, int valueKind) {
  QWidget* w = entry.widget.data();
  if (!w) return;
  switch (entry.type) {
    // A combo box reads as its current index, -1 when nothing is selected.
    case UI_COMBOBOX:
      if (valueKind == 0)
        if (auto* combo = qobject_cast<QComboBox*>(w)) out = combo->currentIndex();
      return;
    case UI_LINEEDIT:
      if (valueKind == 3)
        if (auto* edit = qobject_cast<QLineEdit*>(w)) out = edit->text();
      return;
    // Neither spin box case checks valueKind; the stored type is the spin box's own.
    case UI_DOUBLESPINBOX:
      if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) out = spin->value();
      return;
    case UI_SPINBOX:
      if (auto* spin = qobject_cast<QSpinBox*>(w)) out = spin->value();
      return;
    default:
      return;
  }
}

// JSON numbers are all doubles, so 2.9 selects index 2 and -1.5 truncates to -1, which QComboBox
// takes as no selection; a number on a label, or a string for a combo, does nothing.
void ApplyJsonArrayItem(int type, QWidget* widget, int index, const QJsonArray& array) {
  if (!widget || index < 0 || index >= array.size()) return;
  const QJsonValue item = array.at(index);
  if (type == UI_LABEL && item.isString()) {
    if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(item.toString());
  } else if (type == UI_COMBOBOX && item.isDouble()) {
    const double number = std::trunc(item.toDouble());
    // Out of the int range there is no index to select.
    if (number < -2147483648.0 || number > 2147483647.0) return;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->setCurrentIndex(static_cast<int>(number));
  }
}

void BringWindowToFront(QWidget* window) {
  if (!window) return;
  // Read before minimising, because setWindowState replaces the whole state and the maximised flag
  // would be gone afterwards.
  const bool maximised = window->isMaximized();
  window->setWindowState(Qt::WindowMinimized);
  window->setWindowState(maximised ? (Qt::WindowActive | Qt::WindowMaximized) : Qt::WindowActive);
  window->activateWindow();
  window->raise();
}

// The dialog's registry operations. Only the GUI thread calls them.

namespace {
// Off in the program: only a test that reads the pushes turns it on.
bool g_recordPushes = false;
}  // namespace

// While on, every refreshUi call appends to m_pushes, including calls whose key has no entry, and
// nothing in this file clears it.
void MainDialog::recordPushesForTests(bool on) { g_recordPushes = on; }

void MainDialog::refreshUi(std::string widgetKey, QVariant value, std::string pageName) {
  if (g_recordPushes) m_pushes.push_back({widgetKey, value, pageName});
  const UiWidgetEntry* entry = FindUiEntry(m_pageRegistry, pageName, widgetKey);
  if (!entry) return;
  // Events that the write raises (the dialog's and its pages') see the flag,
  // so a receiver can tell a mirrored value from an operator's edit.
  ++m_mirroringDepth;
  ApplyUiValue(*entry, value);
  --m_mirroringDepth;
}

void MainDialog::refreshUiBool(std::string widgetKey, bool value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}

void MainDialog::refreshUiDouble(std::string widgetKey, double value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}

void MainDialog::readUiValue(std::string widgetKey, QVariant& out, int valueKind, std::string pageName) {
  if (const UiWidgetEntry* entry = FindUiEntry(m_pageRegistry, pageName, widgetKey))
    ReadUiEntry(*entry, out, valueKind);
}

// When no entry matches, or the widget gives nothing for this kind, value stays invalid and out
// becomes 0; readUiDouble likewise gives 0.0 and readUiString an empty string.
void MainDialog::readUiInt(std::string widgetKey, int& out, std::string pageName) {
  QVariant value;
  readUiValue(std::move(widgetKey), value, 0, std::move(pageName));
  out = value.toInt();
}

void MainDialog::readUiDouble(std::string widgetKey, double& out, std::string pageName) {
  QVariant value;
  readUiValue(std::move(widgetKey), value, 1, std::move(pageName));
  out = value.toDouble();
}

void MainDialog::readUiString(std::string widgetKey, QString& out, std::string pageName) {
  QVariant value;
  readUiValue(std::move(widgetKey), value, 3, std::move(pageName));
  out = value.toString();
}

void MainDialog::applyJsonItem(int type, QWidget* widget, int index, QJsonArray array) {
  ApplyJsonArrayItem(type, widget, index, array);
}

void MainDialog::applyUiJson(std::string jsonText) { (void)jsonText; }

void MainDialog::bringToFront() { BringWindowToFront(this); }
