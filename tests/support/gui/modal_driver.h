// Drives modal windows in widget tests: each step waits for the next modal
// window to come up (a box opened inside another box included) and acts on
// it, from a timer on the GUI thread, so the test's exec() returns.
#pragma once
#include <QKeySequence>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

namespace testgui {

class ModalDriver final {
 public:
  using Step = std::function<void(QWidget* modal)>;
  ModalDriver();
  ~ModalDriver();
  ModalDriver(const ModalDriver&) = delete;
  ModalDriver& operator=(const ModalDriver&) = delete;

  // The next modal window that comes up gets this step.
  ModalDriver& Then(Step step);
  // Number of steps not run yet (0 when every expected window came up).
  size_t Pending() const { return steps_.size(); }
  // The object names (or class names) of the windows the steps ran on.
  const QStringList& Seen() const { return seen_; }

 private:
  void Poll();
  std::deque<Step> steps_;
  QStringList seen_;
  QWidget* last_ = nullptr;
  QTimer timer_;
  int polls_ = 0;
};

// Clicks the child button of that object name (fails the test when missing).
void ClickByName(QWidget* root, const QString& name);
// Types the text into the child of that name, then the keys (may be empty).
void TypeInto(QWidget* root, const QString& name, const QString& text);
void PressKey(QWidget* target, Qt::Key key);

}  // namespace testgui
