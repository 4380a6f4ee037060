/*
 * Installs an engine message presenter that shows each box on the presenter's thread. A call from
 * that thread shows the box at once; a call from any other thread posts an event and blocks until
 * that event is destroyed. The presenter and the installed callback share a Target whose mutex
 * guards the presenter pointer, so the destructor can clear the pointer while a worker is posting.
 */
#include "platform/gui/message_presenter_qt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QThread>
#include <future>
#include <mutex>

#include "platform/message.h"

namespace platform {

struct QtMessagePresenter::Target {
  std::mutex mutex;
  QtMessagePresenter* presenter = nullptr;
};

namespace {
// One box to show; whoever posted it waits until the event is gone, which
// is also the case when the presenter goes away before handling it.
class BoxEvent final : public QEvent {
 public:
  BoxEvent(std::string text, std::string caption, std::promise<void> done)
      : QEvent(Type()), text_(std::move(text)), caption_(std::move(caption)), done_(std::move(done)) {}
  // Runs whether the event was handled or dropped, and either way it releases the waiting sender.
  ~BoxEvent() override { done_.set_value(); }
  static QEvent::Type Type() {
    static const int type = QEvent::registerEventType();
    return static_cast<QEvent::Type>(type);
  }
  const std::string& text() const { return text_; }
  const std::string& caption() const { return caption_; }

 private:
  std::string text_;
  std::string caption_;
  std::promise<void> done_;
};
}  // namespace

QtMessagePresenter::QtMessagePresenter(QObject* parent)
    : QObject(parent), target_(std::make_shared<Target>()) {
  target_->presenter = this;
  std::shared_ptr<Target> target = target_;
  QThread* gui = thread();
  SetMessagePresenter([target, gui](const std::string& text, const std::string& caption) {
    // Waiting here would block the very thread that must handle the event, so the box is shown
    // directly.
    if (QThread::currentThread() == gui) {
      ShowBox(text, caption);
      return;
    }
    std::promise<void> done;
    std::future<void> answered = done.get_future();
    {
      // Holding the lock across the check and the post keeps the destructor from clearing the
      // pointer between them. A null pointer means the presenter is gone, and the call returns
      // with nothing shown.
      std::lock_guard<std::mutex> guard(target->mutex);
      if (!target->presenter) return;
      QCoreApplication::postEvent(target->presenter, new BoxEvent(text, caption, std::move(done)));
    }
    answered.wait();
  });
}

QtMessagePresenter::~QtMessagePresenter() {
  SetMessagePresenter(nullptr);
  std::lock_guard<std::mutex> guard(target_->mutex);
  target_->presenter = nullptr;
  // Boxes still queued are dropped with this object; their senders go on.
}

void QtMessagePresenter::ShowBox(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.setObjectName("EngineMessageBox");
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

bool QtMessagePresenter::event(QEvent* event) {
  if (event->type() == BoxEvent::Type()) {
    auto* box = static_cast<BoxEvent*>(event);
    ShowBox(box->text(), box->caption());
    return true;
  }
  return QObject::event(event);
}

QtTextLookup::QtTextLookup() {
  SetTextLookup([](const char* source) {
    return QCoreApplication::translate(kContext, source).toStdString();
  });
}

QtTextLookup::~QtTextLookup() { SetTextLookup(nullptr); }

}  // namespace platform
