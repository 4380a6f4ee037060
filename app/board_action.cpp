#include "app/board_action.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "engine/settings/log.h"

namespace {
std::atomic<bool> g_running{false};

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Close:
      return true;
    default:
      return false;
  }
}

// Drops input to every window except a modal box that came up during the
// action (an engine message that must be answered).
class InputBlocker final : public QObject {
 public:
  InputBlocker() : modalBefore_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalBefore_) {
      QWidget* window = static_cast<QWidget*>(watched)->window();
      if (window == modal) return false;
    }
    return true;
  }

 private:
  QPointer<QWidget> modalBefore_;
};

// The wait cursor over every window of the program for as long as it
// lives: the window shows that it works, not that it hangs.
class WaitCursor final {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};
}  // namespace

bool BoardActionRunning() { return g_running.load(); }

int RunBoardAction(const char* name, const std::function<int()>& call) {
  bool expected = false;
  if (!g_running.compare_exchange_strong(expected, true)) {
    LogPrintf("board action %s refused: another one is running\n", name);
    return kBoardActionRefused;
  }
  InputBlocker blocker;
  WaitCursor cursor;
  std::atomic<int> result{0};
  std::atomic<bool> done{false};
  // The worker hands its end over through `done` and only wakes this
  // thread's event dispatcher (which is thread-safe): no event object
  // crosses threads, so the hand-over is one that race checkers see.
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  std::thread worker([&] {
    result = call();
    done.store(true, std::memory_order_release);
    dispatcher->wakeUp();
  });
  while (!done.load(std::memory_order_acquire)) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // The worker has set its flag; all that is left for it is to return.
  worker.join();
  g_running = false;
  return result.load();
}
