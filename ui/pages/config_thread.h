// The branding-record poller: would read the record from the shared memory
// the main window holds and pass each new version to the window's
// RecvDataSignal. Nothing starts it; its loop is not built yet, and it is
// stopped by request and wait, never terminated.
#pragma once
#include <QThread>
#include <QVariant>

class ConfigThread : public QThread {
  Q_OBJECT
 public:
  // The parent is the main window: the thread's own RecvDataSignal is
  // relayed to the parent's signal of the same name.
  explicit ConfigThread(QObject* parent);
  ~ConfigThread() override;

  // Asks the loop to end and waits for it (at once when it never ran).
  void stop();

 signals:
  void RecvDataSignal(QVariant variant);

 protected:
  void run() override;

 private:
  QObject* m_owner;
};
