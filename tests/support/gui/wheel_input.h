// Turns the mouse wheel over a widget as the mouse does: the event is
// marked spontaneous and given to the application's notify (sendEvent
// would clear the mark), so the application hands it on to the parent
// widgets when the widget leaves it unaccepted; an event the program makes
// itself goes to its receiver only.
#pragma once
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace testgui {

// One notch is 120; a negative turn scrolls down.
inline void TurnWheel(QWidget* target, int angleDelta) {
  const QPoint at(target->width() / 2, target->height() / 2);
  QWheelEvent wheel(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
}

}  // namespace testgui
