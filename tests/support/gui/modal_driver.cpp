#include "tests/support/gui/modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace testgui {
namespace {
// A window that never comes up stops being waited for after this many
// polls (10 ms each): a liveness bound, generous for a loaded machine.
constexpr int kMaxPolls = 6000;
}

ModalDriver::ModalDriver() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start();
}

ModalDriver::~ModalDriver() { timer_.stop(); }

ModalDriver& ModalDriver::Then(Step step) {
  steps_.push_back(std::move(step));
  return *this;
}

void ModalDriver::Poll() {
  QWidget* modal = QApplication::activeModalWidget();
  if (++polls_ > kMaxPolls) {
    ADD_FAILURE() << "a modal window the test waits for did not come up";
    steps_.clear();
    if (modal) modal->close();
    return;
  }
  if (!modal || modal == last_ || steps_.empty() || !modal->isVisible()) return;
  last_ = modal;
  polls_ = 0;
  Step step = std::move(steps_.front());
  steps_.pop_front();
  seen_ << (modal->objectName().isEmpty() ? modal->metaObject()->className() : modal->objectName());
  // Run the step from an event of its own: a step that opens a further box
  // waits in that box's loop, where this poll must keep running.
  QPointer<QWidget> target(modal);
  QTimer::singleShot(0, modal, [step = std::move(step), target] {
    if (target) step(target);
  });
}

void ClickByName(QWidget* root, const QString& name) {
  auto* button = root->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name.toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

void TypeInto(QWidget* root, const QString& name, const QString& text) {
  auto* target = root->findChild<QWidget*>(name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  target->setFocus();
  QTest::keyClicks(target, text);
}

void PressKey(QWidget* target, Qt::Key key) { QTest::keyClick(target, key); }

}  // namespace testgui
