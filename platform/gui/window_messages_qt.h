// The desktop program's window-message service: finds top-level widgets by
// their exact window title and delivers posted messages to them as a
// WindowMessageEvent on the GUI thread.
#pragma once
#include <QEvent>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window_message.h"

namespace platform {

// What a window receives for a posted message (the message number and the
// two parameters as they were posted).
class WindowMessageEvent final : public QEvent {
 public:
  WindowMessageEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
      : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam) {}
  static QEvent::Type EventType();
  uint32_t message() const { return message_; }
  uintptr_t wParam() const { return wParam_; }
  intptr_t lParam() const { return lParam_; }

 private:
  uint32_t message_;
  uintptr_t wParam_;
  intptr_t lParam_;
};

// Create once on the GUI thread after the QApplication; it installs itself
// as the platform's service and uninstalls itself when destroyed.
class QtWindowMessageService final : public QObject, public WindowMessageService {
  Q_OBJECT
 public:
  explicit QtWindowMessageService(QObject* parent = nullptr);
  ~QtWindowMessageService() override;
  QtWindowMessageService(const QtWindowMessageService&) = delete;
  QtWindowMessageService& operator=(const QtWindowMessageService&) = delete;

  WindowHandle Find(const std::string& title) override;
  bool Post(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // GUI thread: rebuilds the title table from the top-level widgets.
  void Refresh();
  WindowHandle IdOf(QWidget* w);

  // GUI thread only.
  QHash<QWidget*, WindowHandle> ids_;
  std::map<WindowHandle, QPointer<QWidget>> widgets_;
  WindowHandle nextId_ = 1;
  // Read from any thread.
  std::mutex mu_;
  std::vector<std::pair<std::string, WindowHandle>> titles_;
  std::vector<WindowHandle> live_;
};

}  // namespace platform
