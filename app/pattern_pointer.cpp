#include "app/pattern_pointer.h"

#include <QApplication>
#include <QTimer>

#include "engine/patterns/pattern_job.h"
#include "engine/settings/pattern_request.h"

namespace {
constexpr int kPollMs = 100;
// The watch of the job whose pointer shows; null while none does.
QTimer* g_watch = nullptr;

void ShowUntilPatternEnds() {
  if (g_watch || gPatternRequest.busy.load() == 0) return;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  auto* watch = new QTimer(qApp);
  g_watch = watch;
  QObject::connect(watch, &QTimer::timeout, [watch] {
    if (gPatternRequest.busy.load() != 0) return;
    QApplication::restoreOverrideCursor();
    watch->stop();
    watch->deleteLater();
    g_watch = nullptr;
  });
  // Gone with the application: a pointer left then no longer matters.
  QObject::connect(watch, &QObject::destroyed, [watch] {
    if (g_watch == watch) g_watch = nullptr;
  });
  watch->start(kPollMs);
}
}  // namespace

void StartPatternFromWindow(uint8_t id) {
  StartPatternPrint(id);
  ShowUntilPatternEnds();
}

bool PatternPointerShown() { return g_watch != nullptr; }
