// The state an operator can see or change in a window, one line per named
// widget: its path of object names, class, hidden/enabled flags, tool tip
// and value (combo box items and choice, spin box and line edit text,
// button check state and text, label text, page index). Two windows built
// different ways compare equal when they show the same; geometry and
// on-screen visibility are left out.
#pragma once
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "app/ip_line_edit.h"

namespace testgui {

inline QString WidgetPath(const QWidget* w, const QWidget* top) {
  QStringList names;
  for (const QObject* o = w; o && o != top; o = o->parent()) names.prepend(o->objectName());
  return names.join('/');
}

inline QString WidgetValue(const QWidget* w) {
  if (auto* c = qobject_cast<const QComboBox*>(w)) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return QString("index=%1 items=[%2]").arg(c->currentIndex()).arg(items.join('|'));
  }
  if (auto* s = qobject_cast<const QAbstractSpinBox*>(w)) return "text=" + s->text();
  // The address editor keeps its text beside the line edit's own.
  if (auto* ip = dynamic_cast<const QIPLineEdit*>(w)) return "text=" + ip->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return "text=" + e->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    return QString("checked=%1 text=%2").arg(b->isChecked()).arg(b->text());
  if (auto* l = qobject_cast<const QLabel*>(w)) return "text=" + l->text();
  if (auto* s = qobject_cast<const QStackedWidget*>(w)) return QString("page=%1").arg(s->currentIndex());
  if (auto* t = qobject_cast<const QTabWidget*>(w)) return QString("tab=%1").arg(t->currentIndex());
  return QString();
}

// Sorted by path, so the order widgets were built in does not count.
inline QStringList WidgetState(const QWidget* top) {
  QStringList lines;
  for (const QWidget* w : top->findChildren<QWidget*>()) {
    if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
    lines << QString("%1 %2 hidden=%3 enabled=%4 tip=%5 %6")
                 .arg(WidgetPath(w, top), QString::fromLatin1(w->metaObject()->className()))
                 .arg(w->isHidden())
                 .arg(w->isEnabled())
                 .arg(w->toolTip(), WidgetValue(w));
  }
  lines.sort();
  return lines;
}

}  // namespace testgui
