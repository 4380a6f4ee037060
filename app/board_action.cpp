#include "app/board_action.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "app/message_box.h"
#include "engine/link/command_jobs.h"
#include "engine/settings/log.h"

namespace {
std::atomic<bool> g_running{false};
// The innermost group that lives (GUI thread).
BoardActionGroup* g_group = nullptr;

// Marks on the widgets that stay reachable while an action runs.
constexpr char kUsableProperty[] = "lumoraUsableDuringBoardAction";
constexpr char kClosableProperty[] = "lumoraClosableDuringBoardAction";
// How often the action's wait looks whether a command job has failed on
// unreadable replies.
constexpr int kUnreadableCheckMs = 100;

// `widget` or one of its parents inside its window carries the mark.
bool Marked(const QWidget* widget, const char* property) {
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->property(property).toBool()) return true;
  return false;
}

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
// action (an engine message that must be answered) and the widgets marked
// to stay usable; close requests reach only the windows marked closable.
class InputBlocker final : public QObject {
 public:
  InputBlocker() : modalBefore_(QApplication::activeModalWidget()) { qApp->installEventFilter(this); }
  ~InputBlocker() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalBefore_ && widget->window() == modal) return false;
    if (event->type() == QEvent::Close) {
      if (widget->isWindow() && widget->property(kClosableProperty).toBool()) return false;
      // Menus and tool tips close themselves; that is nobody leaving.
      if (widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip) return false;
      // Refused, not just dropped: a close event that nobody handled
      // counts as accepted and the window would go without its close rules.
      event->ignore();
      return true;
    }
    return !Marked(widget, kUsableProperty);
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

BoardActionGroup::BoardActionGroup() : outer_(g_group) { g_group = this; }

BoardActionGroup::~BoardActionGroup() { g_group = outer_; }

void AbandonBoardActions() { UL_AbandonCommandJobs(); }

bool BoardActionsAbandoned() { return UL_CommandJobsAbandoned(); }

bool LeftBoardAction(int result) { return result == kBoardActionRefused && BoardActionsAbandoned(); }

void AllowBoardActionsForTests() { UL_AllowCommandJobs(); }

void KeepUsableDuringBoardActions(QWidget* widget) { widget->setProperty(kUsableProperty, true); }

void KeepClosableDuringBoardActions(QWidget* window) { window->setProperty(kClosableProperty, true); }

int RunBoardAction(const char* name, const std::function<int()>& call) {
  if (BoardActionsAbandoned()) {
    LogPrintf("board action %s refused: the window closes\n", name);
    return kBoardActionRefused;
  }
  bool expected = false;
  if (!g_running.compare_exchange_strong(expected, true)) {
    LogPrintf("board action %s refused: another one is running\n", name);
    return kBoardActionRefused;
  }
  InputBlocker blocker;
  WaitCursor cursor;
  std::atomic<int> result{0};
  std::atomic<bool> done{false};
  // A command job that failed on replies that could not be read is told
  // once for the whole action, as soon as it is known (a connect to such a
  // board runs its jobs one after another, each to its limit).
  const uint32_t unreadableBefore = UL_UnreadableCommandJobs();
  const QPointer<QWidget> modalBefore = QApplication::activeModalWidget();
  bool toldHere = false;
  bool& told = g_group ? g_group->told_ : toldHere;
  auto tellUnreadable = [&] {
    if (told || BoardActionsAbandoned() || UL_UnreadableCommandJobs() == unreadableBefore) return;
    // Not on top of a box that waits for an answer (it comes after it).
    if (QApplication::activeModalWidget() != modalBefore) return;
    told = true;
    ShowMessageBox(QCoreApplication::translate(
                       "BoardAction", "主板的回复无法读取，与主板的通信没有完成。请检查主板和网络连接。"),
                   "");
  };
  QTimer unreadableCheck;
  QObject::connect(&unreadableCheck, &QTimer::timeout, tellUnreadable);
  unreadableCheck.start(kUnreadableCheckMs);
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
  unreadableCheck.stop();
  tellUnreadable();
  g_running = false;
  if (BoardActionsAbandoned()) {
    LogPrintf("board action %s abandoned\n", name);
    return kBoardActionRefused;
  }
  return result.load();
}
