#include "ui/pages/config_thread.h"

#include <QSharedMemory>
#include <chrono>
#include <cstring>

#include "engine/settings/log.h"

namespace {
constexpr int kDesignPauseMs = 1000;
std::atomic<int> g_pauseMs{kDesignPauseMs};
}  // namespace

void ScaleConfigThreadTimingForTests(double factor) {
  g_pauseMs.store(static_cast<int>(kDesignPauseMs * factor));
}

ConfigThread::ConfigThread(QObject* parent) : QThread(parent), m_owner(parent) {
  qRegisterMetaType<ConfigData>("ConfigData");
  if (m_owner) connect(this, SIGNAL(RecvDataSignal(QVariant)), m_owner, SIGNAL(RecvDataSignal(QVariant)));
}

// Deleting a running QThread would abort the process: the loop is asked to
// end first.
ConfigThread::~ConfigThread() { stop(); }

void ConfigThread::stop() {
  requestInterruption();
  // Taking the lock orders the request before the pause's next look at it,
  // so the wake-up cannot fall between its check and its wait.
  { std::lock_guard<std::mutex> hold(m_pauseMutex); }
  m_pauseWake.notify_all();
  wait();
}

void ConfigThread::pause() {
  std::unique_lock<std::mutex> hold(m_pauseMutex);
  m_pauseWake.wait_for(hold, std::chrono::milliseconds(g_pauseMs.load()),
                       [this] { return isInterruptionRequested(); });
}

void ConfigThread::run() {
  // The handle is made here, on the poll thread: the main window's own
  // handle for the key is deleted before this thread is.
  QSharedMemory segment(QString::fromLatin1(kSegmentKey));
  while (!isInterruptionRequested()) {
    const bool pauseAfter = pollOnce(segment);
    m_polls.fetch_add(1, std::memory_order_release);
    if (pauseAfter) pause();
  }
}

bool ConfigThread::pollOnce(QSharedMemory& segment) {
  if (!segment.attach(QSharedMemory::ReadWrite)) {
    m_smallLogged = false;
    return true;
  }
  bool changed = false;
  if (segment.size() < static_cast<int>(ConfigData::kSize)) {
    // Reading the whole record would run past the segment's end.
    if (!m_smallLogged) {
      LogPrintf("ConfigThread: shared memory %d bytes, less than %d; skipped\n", segment.size(),
                static_cast<int>(ConfigData::kSize));
      m_smallLogged = true;
    }
  } else {
    m_smallLogged = false;
    // A failed lock does not stop the read.
    const bool locked = segment.lock();
    const void* data = segment.constData();
    if (!m_seenAny || std::memcmp(data, m_lastSeen.bytes.data(), ConfigData::kSize) != 0) {
      std::memcpy(m_lastSeen.bytes.data(), data, ConfigData::kSize);
      m_seenAny = true;
      changed = true;
    }
    if (locked) segment.unlock();
  }
  // Released before any pause, so a writer never waits on an idle poller.
  segment.detach();
  // Emitted after the release; each emission carries its own copy.
  if (changed) emit RecvDataSignal(QVariant::fromValue(m_lastSeen));
  return !changed;
}
