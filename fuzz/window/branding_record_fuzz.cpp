// The branding record an outside configuration program leaves in shared
// memory, read by the poller thread as the program runs it. Input: the
// segment's contents (the segment is as large as the input, so small and
// odd sizes are tried too). The segment lives under a temporary folder of
// this process, so no other program's segment of the same name is touched.
//  - a segment smaller than the record gives nothing;
//  - a large enough one gives the record once, byte for byte as the
//    segment's first 16,652 bytes; its name reads within its field.
#include <QByteArray>
#include <QMetaObject>
#include <QSharedMemory>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "ui/pages/config_data.h"
#include "ui/pages/config_thread.h"

LUMORA_FUZZ_TARGET(branding_record)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  // The segment's name is fixed; its system key comes from a file in the
  // temporary folder, which is made this process's own.
  const char* root = std::getenv("LUMORA_SYSTEM_ROOT");
  fuzz::Check(root != nullptr, "LUMORA_SYSTEM_ROOT is set");
  // The temporary folder is this input's own only while it runs: the next
  // input (or test) of the process makes its folders in the one it had.
  struct TempDirFor {
    bool had;
    std::string was;
    explicit TempDirFor(const char* dir) {
      const char* old = std::getenv("TMPDIR");
      had = old != nullptr;
      if (had) was = old;
      ::setenv("TMPDIR", dir, 1);
    }
    ~TempDirFor() {
      if (had) ::setenv("TMPDIR", was.c_str(), 1);
      else ::unsetenv("TMPDIR");
    }
  } tempDir(root);
  ScaleConfigThreadTimingForTests(0.001);

  const int segmentSize = static_cast<int>(size > 0 ? (size > 20000 ? 20000 : size) : 1);
  QSharedMemory writer(QString::fromLatin1(ConfigThread::kSegmentKey));
  if (!writer.create(segmentSize)) {
    // One left by an earlier run of this process that ended badly.
    fuzz::Check(writer.attach() && writer.size() >= segmentSize, "the segment is made");
  }
  fuzz::Check(writer.lock(), "the segment locks");
  std::memset(writer.data(), 0, static_cast<size_t>(segmentSize));
  std::memcpy(writer.data(), data, size < static_cast<size_t>(segmentSize) ? size : static_cast<size_t>(segmentSize));
  writer.unlock();

  std::mutex mutex;
  std::vector<ConfigData> seen;
  {
    ConfigThread poller(nullptr);
    QObject::connect(
        &poller, &ConfigThread::RecvDataSignal, &poller,
        [&](QVariant v) {
          std::lock_guard<std::mutex> hold(mutex);
          seen.push_back(v.value<ConfigData>());
        },
        Qt::DirectConnection);
    poller.start();
    while (poller.pollsForTests() < 3) QThread::yieldCurrentThread();
    poller.stop();
  }

  if (writer.size() < static_cast<int>(ConfigData::kSize)) {
    fuzz::Check(seen.empty(), "a small segment gives nothing");
  } else {
    fuzz::Check(seen.size() == 1, "an unchanged record is given once");
    fuzz::Check(std::memcmp(seen[0].bytes.data(), writer.constData(), ConfigData::kSize) == 0,
                "the record is the segment's bytes");
    const QString name = seen[0].productName();
    fuzz::Check(name.size() <= static_cast<int>(ConfigData::kProductNameSize), "the name stays in its field");
    (void)seen[0].nameFlag();
    (void)seen[0].logoFlag();
  }
  writer.detach();
  return 0;
}
