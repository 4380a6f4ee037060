// The window's side of the write notices (platform/write_notice.h): the
// texts for the window's own files and the box that shows every notice.
#pragma once
#include <QObject>
#include <QString>
#include <memory>

enum class WriteNoticeKind {
  Settings,   // ./LumoraSetting.json
  PrintList,  // ./printHistory2H.ini
  History,    // ./PRINTHISTRY.db
};

// What the operator reads (translated): the file, the system's reason and
// what the failure leaves (the earlier version of the file).
QString WriteFailureText(WriteNoticeKind kind, const QString& file, const QString& reason);

// Tells the operator once per file and run; true when this call told it.
bool TellWriteFailure(WriteNoticeKind kind, const QString& file, const QString& reason);

// Shows the notices in the program's message box while it lives. A write
// that failed on the GUI thread gets its box before the call returns (so a
// failure while the window closes is seen before it is gone); one that
// failed on a worker gets it through the event loop, and the worker goes
// on at once. Create on the GUI thread after the QApplication.
class WriteNoticeBoxes final : public QObject {
  Q_OBJECT
 public:
  explicit WriteNoticeBoxes(QObject* parent = nullptr);
  ~WriteNoticeBoxes() override;
  WriteNoticeBoxes(const WriteNoticeBoxes&) = delete;
  WriteNoticeBoxes& operator=(const WriteNoticeBoxes&) = delete;

  // The boxes' title (translated).
  static QString Title();

  struct Target;

 private:
  std::shared_ptr<Target> target_;
};
