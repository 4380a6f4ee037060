/*
 * Builds the translated write-failure texts and shows them in message boxes. WriteFailureText
 * picks the source text for the kind and fills in the file with native separators, the reason and,
 * for History, the log path. TellWriteFailure makes the path absolute before passing it and the
 * text to the platform layer. WriteNoticeBoxes registers a presenter there that shows a box at
 * once on the GUI thread and, from other threads, queues one to this object. A shared Target,
 * guarded by its mutex, tells the presenter whether the object still exists.
 */
#include "app/write_notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <cstdio>
#include <mutex>

#include "app/message_box.h"
#include "engine/settings/log.h"
#include "platform/write_notice.h"

namespace {
const char kContext[] = "WriteNotice";

struct NoticeText {
  WriteNoticeKind kind;
  const char* source;  // %1 the file, %2 the reason, %3 the log (History)
};
// Marked for extraction only; the text is translated at lookup time, in the same context kContext.
const NoticeText kNoticeTexts[] = {
    {WriteNoticeKind::Settings,
     QT_TRANSLATE_NOOP("WriteNotice", "设置无法保存到文件：\n%1\n（%2）\n该文件保留原来的版本。")},
    {WriteNoticeKind::PrintList,
     QT_TRANSLATE_NOOP("WriteNotice",
                       "打印列表无法保存到文件：\n%1\n（%2）\n该文件保留原来的版本，下次启动时显示其中原来的列表。")},
    {WriteNoticeKind::History,
     QT_TRANSLATE_NOOP("WriteNotice",
                       "打印记录无法存入文件：\n%1\n（%2）\n该文件保留原有的记录；未能存入的记录写入程序日志：\n%3")},
};

void ShowNotice(const QString& text) { ShowMessageBox(text, WriteNoticeBoxes::Title()); }
}  // namespace

QString WriteFailureText(WriteNoticeKind kind, const QString& file, const QString& reason) {
  const char* source = "";
  for (const NoticeText& t : kNoticeTexts)
    if (t.kind == kind) source = t.source;
  const QString text = QCoreApplication::translate(kContext, source);
  const QString name = QDir::toNativeSeparators(file);
  // One arg() call: a path holding "%1" must not take a later argument.
  return kind == WriteNoticeKind::History ? text.arg(name, reason, QString::fromStdString(LogFilePath()))
                                          : text.arg(name, reason);
}

bool TellWriteFailure(WriteNoticeKind kind, const QString& file, const QString& reason) {
  const QString path = QString::fromStdString(platform::AbsoluteFilePath(file.toStdString()));
  return platform::TellWriteFailure(path.toStdString(), WriteFailureText(kind, path, reason).toStdString());
}

struct WriteNoticeBoxes::Target {
  std::mutex mutex;
  WriteNoticeBoxes* boxes = nullptr;
};

WriteNoticeBoxes::WriteNoticeBoxes(QObject* parent) : QObject(parent), target_(std::make_shared<Target>()) {
  target_->boxes = this;
  // The lambda keeps its own reference, so the Target outlives this object for as long as the
  // platform holds the presenter.
  std::shared_ptr<Target> target = target_;
  QThread* gui = thread();
  platform::SetWriteNoticePresenter([target, gui](const std::string& text) {
    const QString message = QString::fromStdString(text);
    if (QThread::currentThread() == gui) {
      ShowNotice(message);
      return;
    }
    std::lock_guard<std::mutex> guard(target->mutex);
    if (!target->boxes) {
      std::fprintf(stderr, "%s\n", text.c_str());
      return;
    }
    // The lock is held across the check and the post, so the destructor cannot clear boxes in
    // between. The worker returns at once, and the box opens later from the event loop.
    QMetaObject::invokeMethod(target->boxes, [message] { ShowNotice(message); }, Qt::QueuedConnection);
  });
}

WriteNoticeBoxes::~WriteNoticeBoxes() {
  // The presenter is removed before boxes is cleared. A worker already inside it either posts
  // while the object still lives or finds null and prints to stderr instead.
  platform::SetWriteNoticePresenter(nullptr);
  std::lock_guard<std::mutex> guard(target_->mutex);
  // Boxes still queued go with this object.
  target_->boxes = nullptr;
}

QString WriteNoticeBoxes::Title() { return QCoreApplication::translate(kContext, "文件未能保存"); }
