#include "app/wheel_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>

namespace {
// The box a widget belongs to: itself or an ancestor in the same window.
// The search stops at a window, so an open combo box's popup list (a
// window of its own parented to the box) still scrolls with the wheel.
bool InsideValueBox(QObject* target) {
  for (QObject* o = target; o && o->isWidgetType(); o = o->parent()) {
    if (qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o)) return true;
    if (static_cast<QWidget*>(o)->isWindow()) return false;
  }
  return false;
}

class WheelGuard final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !InsideValueBox(watched)) return false;
    // Handled as far as this receiver goes, yet not accepted: the
    // application then offers the event to the parent widgets in turn.
    event->ignore();
    return true;
  }
};

const char kGuardName[] = "lumoraWheelGuard";
}  // namespace

void InstallWheelGuard(QApplication& app) {
  if (app.findChild<QObject*>(kGuardName, Qt::FindDirectChildrenOnly)) return;
  auto* guard = new WheelGuard(&app);
  guard->setObjectName(kGuardName);
  app.installEventFilter(guard);
}
