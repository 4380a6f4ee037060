// The branding-record poller against a real shared-memory segment, with the
// main window as its owner: what reaches the window and ./config.txt, what
// does not, and how a running poller ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QSharedMemory>
#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "app/message_box.h"
#include "engine/settings/log.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/config_data.h"
#include "ui/pages/config_thread.h"
#include "ui/pages/main_dialog.h"

namespace {

constexpr size_t kRecordSize = 16652;

void Put(std::string& record, size_t at, const std::string& bytes) { record.replace(at, bytes.size(), bytes); }

// Record B, field by field from the record's layout: words little-endian,
// texts NUL-terminated; line-end bytes and a last byte in the uninterpreted
// stretches, which travel unchanged.
std::string RecordB() {
  std::string r(kRecordSize, '\0');
  Put(r, 0, std::string("\x02\x00\x00\x00", 4));   // name flag on receipt
  Put(r, 4, std::string("\x0a\x0d\x0d\x0a", 4));   // not interpreted
  Put(r, 12, std::string("\x02\x00\x00\x00", 4));  // name flag at start
  Put(r, 16, std::string("\x03\x00\x00\x00", 4));  // logo flag
  Put(r, 20, std::string("\xff\x0a\x00\x0d", 4));  // not interpreted
  Put(r, 144, std::string("PosterJet 1800\0", 15));
  Put(r, 164, std::string("logo/brand.png\0", 15));
  r[kRecordSize - 1] = '\x7f';
  return r;
}

class ConfigThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    InitLog();
    SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
    MainDialog::instance()->clearPushesForTests();
    // The segment's name is fixed, and its system key comes from a file in
    // the temporary folder: this test's own folder, so a test of another
    // run on the machine (or the program itself) never shares its segment.
    hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
    oldTmpDir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QByteArray::fromStdString(testenv::TempDir()));
    window = std::make_unique<MainDlg>();
    spy = std::make_unique<QSignalSpy>(window.get(), &MainDlg::RecvDataSignal);
  }
  void TearDown() override {
    spy.reset();
    if (window) window->close();
    window.reset();
    writer.reset();
    outside.reset();
    RestoreTmpDir();
    SetMessageBoxHookForTests(nullptr);
    ScaleConfigThreadTimingForTests(1);
  }

  void RestoreTmpDir() {
    if (hadTmpDir) qputenv("TMPDIR", oldTmpDir);
    else qunsetenv("TMPDIR");
  }
  // The segment of the same name that another run on the machine, or the
  // program itself, holds: keyed from the machine's temporary folder.
  void CreateOutsideSegment(const std::string& bytes) {
    const QByteArray mine = qgetenv("TMPDIR");
    RestoreTmpDir();
    outside = std::make_unique<QSharedMemory>(ConfigThread::kSegmentKey);
    qputenv("TMPDIR", mine);
    if (!outside->create(static_cast<int>(bytes.size()))) {
      ASSERT_TRUE(outside->attach());  // one is there already
    }
    ASSERT_TRUE(outside->lock());
    std::memcpy(outside->data(), bytes.data(), std::min<size_t>(bytes.size(), outside->size()));
    outside->unlock();
  }

  // The configuration program's side: creates the segment of `size` bytes.
  void CreateSegment(int size) {
    writer = std::make_unique<QSharedMemory>(ConfigThread::kSegmentKey);
    if (!writer->create(size) && writer->error() == QSharedMemory::AlreadyExists) {
      // The key file is new, but its system key may be that of a segment a
      // crashed run left behind: the last handle to detach removes it.
      QSharedMemory stale(ConfigThread::kSegmentKey);
      if (stale.attach()) stale.detach();
      writer->create(size);
    }
    ASSERT_TRUE(writer->isAttached()) << writer->errorString().toStdString();
  }
  void Store(const std::string& bytes) {
    ASSERT_TRUE(writer && writer->isAttached());
    ASSERT_TRUE(writer->lock());
    std::memcpy(writer->data(), bytes.data(), bytes.size());
    writer->unlock();
  }
  // Waits until `poller` has finished two more polls, so one of them ran
  // wholly after the caller's last change, and delivers what they emitted.
  void TwoMorePolls(const ConfigThread& poller) {
    const int from = poller.pollsForTests();
    ASSERT_TRUE(testenv::WaitUntil([&] { return poller.pollsForTests() >= from + 2; }));
    QCoreApplication::processEvents();
  }
  bool EmissionsReach(int count) {
    return testenv::WaitUntil([&] {
      QCoreApplication::processEvents();
      return spy->count() >= count;
    });
  }
  std::string Emitted(int i) const {
    const ConfigData d = spy->at(i).at(0).value<ConfigData>();
    return std::string(reinterpret_cast<const char*>(d.bytes.data()), d.bytes.size());
  }
  static std::string Log() { return testenv::ReadFile(testenv::TempDir() + "/Prnlog/lumora.log"); }

  bool hadTmpDir = false;
  QByteArray oldTmpDir;
  std::unique_ptr<QSharedMemory> writer;
  std::unique_ptr<QSharedMemory> outside;
  std::unique_ptr<MainDlg> window;
  std::unique_ptr<QSignalSpy> spy;
};

TEST_F(ConfigThreadTest, ReportsEachNewRecordOnceAndTheWindowStoresTheLast) {
  ScaleConfigThreadTimingForTests(0.02);
  ConfigThread& poller = *window->m_configThread;
  EXPECT_FALSE(poller.isRunning());  // the window never starts it
  const std::string a(kRecordSize, '\0');
  const std::string b = RecordB();
  ASSERT_NO_FATAL_FAILURE(CreateSegment(kRecordSize));
  Store(a);
  poller.start();

  // Nothing seen yet: even an all-zero record is news.
  ASSERT_TRUE(EmissionsReach(1));
  EXPECT_EQ(Emitted(0), a);
  EXPECT_EQ(testenv::ReadFile("config.txt"), a);

  Store(a);
  TwoMorePolls(poller);
  EXPECT_EQ(spy->count(), 1);

  Store(b);
  ASSERT_TRUE(EmissionsReach(2));
  TwoMorePolls(poller);
  EXPECT_EQ(spy->count(), 2);
  EXPECT_EQ(Emitted(1), b);
  EXPECT_EQ(testenv::ReadFile("config.txt"), b);
  EXPECT_EQ(testgui::NamedChild<QLabel>(window.get(), "statebarlabel")->text(), "PosterJet 1800");
}

// In its pause (made far longer than the test) the poller holds no
// attachment: once the writer lets go, the segment is gone. The destructor
// wakes it from that pause.
TEST_F(ConfigThreadTest, PausesDetachedFromTheSegment) {
  ScaleConfigThreadTimingForTests(1000);
  ASSERT_NO_FATAL_FAILURE(CreateSegment(kRecordSize));
  Store(RecordB());
  ConfigThread& poller = *window->m_configThread;
  poller.start();
  // The first poll reports and goes on at once; the second finds nothing
  // new and pauses.
  ASSERT_TRUE(testenv::WaitUntil([&] { return poller.pollsForTests() >= 2; }));
  writer.reset();
  QSharedMemory probe(ConfigThread::kSegmentKey);
  EXPECT_FALSE(probe.attach());
  EXPECT_EQ(probe.error(), QSharedMemory::NotFound);
  ASSERT_TRUE(EmissionsReach(1));
  EXPECT_EQ(Emitted(0), RecordB());
}

// Tests of other runs on the machine go on beside this one: a segment of
// the same name held outside this test is neither read by its poller nor
// in the way of its own.
TEST_F(ConfigThreadTest, ASegmentHeldOutsideTheTestIsNotShared) {
  ScaleConfigThreadTimingForTests(0.02);
  ASSERT_NO_FATAL_FAILURE(CreateOutsideSegment(RecordB()));
  ConfigThread& poller = *window->m_configThread;
  poller.start();
  TwoMorePolls(poller);
  EXPECT_EQ(spy->count(), 0);
  const std::string a(kRecordSize, '\0');
  ASSERT_NO_FATAL_FAILURE(CreateSegment(kRecordSize));
  Store(a);
  ASSERT_TRUE(EmissionsReach(1));
  EXPECT_EQ(Emitted(0), a);
}

// 0: no segment at all.
class NoRecord : public ConfigThreadTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoRecord, NothingIsEmitted) {
  ScaleConfigThreadTimingForTests(0.02);
  const int size = GetParam();
  if (size > 0) {
    ASSERT_NO_FATAL_FAILURE(CreateSegment(size));
    Store(std::string(static_cast<size_t>(size), '\x55'));
  }
  ConfigThread& poller = *window->m_configThread;
  poller.start();
  TwoMorePolls(poller);
  TwoMorePolls(poller);
  EXPECT_EQ(spy->count(), 0);
  EXPECT_EQ(testenv::ReadFile("config.txt"), "");
  const std::string line = "ConfigThread: shared memory " + std::to_string(size) + " bytes, less than 16652; skipped\n";
  const std::string log = Log();
  size_t lines = 0;
  for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++lines;
  // A small segment is logged once for the run of polls that skip it.
  EXPECT_EQ(lines, size > 0 ? 1u : 0u) << log;
}

INSTANTIATE_TEST_SUITE_P(SegmentSizes, NoRecord, ::testing::Values(0, 100, 16651));

// A running poller in its pause (the full 1,000 ms) ends when asked: by its
// destructor, which wakes it, or by an interruption request alone, seen at
// the end of the pause. The bound only tells an end from a hang.
class Ending : public ConfigThreadTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Ending, ARunningPollerEnds) {
  const bool byDestructor = GetParam();
  auto* poller = new ConfigThread(window.get());
  // Counted on the poller's thread as it ends and read after wait(), which
  // orders the two through Qt's own lock. The race checker sees neither that
  // lock nor the connection's end, so the count is an atomic the slot
  // reaches without a capture.
  static std::atomic<int> finished;
  finished.store(0);
  QObject::connect(poller, &QThread::finished, [] { finished.fetch_add(1); });
  poller->start();
  ASSERT_TRUE(testenv::WaitUntil([&] { return poller->pollsForTests() >= 1; }));
  constexpr auto kBound = std::chrono::seconds(5 * testenv::SlowFactor());
  if (byDestructor) {
    EXPECT_TRUE(testenv::Returns([&] { delete poller; }, kBound));
    EXPECT_EQ(finished.load(), 1);
  } else {
    poller->requestInterruption();
    EXPECT_TRUE(poller->wait(QDeadlineTimer(kBound)));
    EXPECT_TRUE(poller->isFinished());
    delete poller;
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, Ending, ::testing::Values(true, false), [](const auto& info) {
  return info.param ? std::string("Destructor") : std::string("RequestInterruption");
});

}  // namespace
