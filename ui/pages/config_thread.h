// The branding-record poller: reads the record from the shared memory an
// outside configuration program fills and passes each new version to its
// owner's RecvDataSignal. Nothing in the program starts it; once started it
// runs until an interruption is requested (the destructor requests one and
// waits), and it is never terminated.
#pragma once
#include <QThread>
#include <QVariant>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "ui/pages/config_data.h"

class QSharedMemory;

class ConfigThread : public QThread {
  Q_OBJECT
 public:
  // The segment the configuration program creates and writes.
  static constexpr const char* kSegmentKey = "fMyscwKsxpKawwbk";

  // The parent is the main window: the thread's own RecvDataSignal is
  // relayed to the parent's signal of the same name.
  explicit ConfigThread(QObject* parent);
  ~ConfigThread() override;

  // Asks the loop to end, wakes it from its pause and waits for it (at
  // once when it never ran).
  void stop();

  // Polls completed since the thread started, so a test can tell that a
  // poll has run after it changed the segment.
  int pollsForTests() const { return m_polls.load(std::memory_order_acquire); }

 signals:
  void RecvDataSignal(QVariant variant);

 protected:
  void run() override;

 private:
  // One look at the segment; tells whether the loop pauses after it.
  bool pollOnce(QSharedMemory& segment);
  // Waits for the pause, or less when an interruption is requested.
  void pause();

  QObject* m_owner;
  // The record as last reported; touched only by the poll thread.
  ConfigData m_lastSeen;
  // Nothing reported yet: the first record found is always new.
  bool m_seenAny = false;
  // A too-small segment is logged once, not at every poll.
  bool m_smallLogged = false;
  std::atomic<int> m_polls{0};
  std::mutex m_pauseMutex;
  std::condition_variable m_pauseWake;
};

// Scales the poller's pause (1,000 ms) for tests; 1 restores it.
void ScaleConfigThreadTimingForTests(double factor);
