/*
 * Keeps a table of top-level widgets by title, refreshed on the GUI thread from an
 * application-wide event filter. Each widget gets a number handle that is never reused, since
 * nextId_ only grows. Post may run on any thread: it checks the handle against the live list under
 * the mutex and posts a request to this object. The GUI thread then resolves the handle through a
 * guarded pointer and posts the message event to that widget. A widget's destruction removes it
 * from every table.
 */
#include "platform/gui/window_messages_qt.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>

#include "platform/hand_over.h"

namespace platform {
namespace {
// A post on its way to the GUI thread, where the handle is resolved.
class PostRequest final : public QEvent {
 public:
  PostRequest(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp)
      : QEvent(Type()), window(w), message(m), wParam(wp), lParam(lp) {}
  static QEvent::Type Type() {
    static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
    return t;
  }
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};
}  // namespace

QEvent::Type WindowMessageEvent::EventType() {
  static const QEvent::Type t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}

QtWindowMessageService::QtWindowMessageService(QObject* parent) : QObject(parent) {
  qApp->installEventFilter(this);
  Refresh();
  SetWindowMessageService(this);
}

QtWindowMessageService::~QtWindowMessageService() {
  SetWindowMessageService(nullptr);
  if (qApp) qApp->removeEventFilter(this);
}

WindowHandle QtWindowMessageService::Find(const std::string& title) {
  std::lock_guard<std::mutex> guard(mu_);
  for (const auto& t : titles_)
    if (t.first == title) return t.second;
  // Handles start at 1, so 0 means that no window has this title. When several windows share a
  // title, the first in the table wins.
  return 0;
}

bool QtWindowMessageService::Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  {
    std::lock_guard<std::mutex> guard(mu_);
    // A handle that passes here can still be destroyed before the request is handled; event() then
    // finds no widget and drops the message.
    if (std::find(live_.begin(), live_.end(), window) == live_.end()) return false;
  }
  auto* request = new PostRequest(window, message, wParam, lParam);
  HandOver(request);
  QCoreApplication::postEvent(this, request);
  return true;
}

bool QtWindowMessageService::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowTitleChange:
    case QEvent::ParentChange:
    case QEvent::Show:
      // Only a window, or a widget listed as one until now, changes the
      // table: the many child widgets a form builds leave it as it is.
      if (watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() || ids_.contains(w)) Refresh();
      }
      break;
    default:
      break;
  }
  // Returning false lets every event go on to its receiver.
  return false;
}

bool QtWindowMessageService::event(QEvent* event) {
  if (event->type() == PostRequest::Type()) {
    auto* r = static_cast<PostRequest*>(event);
    TakeOver(r);
    auto it = widgets_.find(r->window);
    if (it != widgets_.end() && it->second)
      QCoreApplication::postEvent(it->second, new WindowMessageEvent(r->message, r->wParam, r->lParam));
    return true;
  }
  return QObject::event(event);
}

WindowHandle QtWindowMessageService::IdOf(QWidget* w) {
  auto it = ids_.find(w);
  if (it != ids_.end()) return it.value();
  // A widget keeps its handle across refreshes; only a widget not seen before takes the next
  // number.
  WindowHandle id = nextId_++;
  ids_.insert(w, id);
  widgets_[id] = w;
  connect(w, &QObject::destroyed, this, [this, w, id](QObject*) {
    ids_.remove(w);
    widgets_.erase(id);
    std::lock_guard<std::mutex> guard(mu_);
    titles_.erase(std::remove_if(titles_.begin(), titles_.end(),
                                 [id](const auto& t) { return t.second == id; }),
                  titles_.end());
    live_.erase(std::remove(live_.begin(), live_.end(), id), live_.end());
  });
  return id;
}

void QtWindowMessageService::Refresh() {
  std::vector<std::pair<std::string, WindowHandle>> titles;
  std::vector<WindowHandle> live;
  // Built outside the lock and swapped in, so readers on other threads see either the old table or
  // the new one.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    WindowHandle id = IdOf(w);
    titles.emplace_back(w->windowTitle().toStdString(), id);
    live.push_back(id);
  }
  std::lock_guard<std::mutex> guard(mu_);
  titles_ = std::move(titles);
  live_ = std::move(live);
}

}  // namespace platform
