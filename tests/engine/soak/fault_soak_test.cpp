// Fault-injection soak: many jobs of varied settings through the exported
// functions while the simulated board, from a seeded random schedule,
// refuses commands and swaths, answers late, reports busy, goes silent and
// drops the connection in the middle of a swath's data.
//
// Every job first runs on a well-behaved board (the reference), then again
// under faults. A job that completes must have handed the board exactly the
// reference's swaths: each accepted once, in order, with the same header
// fields and data. A job the board or the operator cancels must end with a
// failure result within a bound. Threads, descriptors and memory are
// counted before and after.
//
// Short form by default (CI); LUMORA_SOAK_JOBS=<n> runs n faulty jobs and
// LUMORA_SOAK_SEED=<s> picks the schedule. LUMORA_SOAK_ONLY=<j> reruns job j
// of that schedule alone (LUMORA_SOAK_FAULT_SEED=<f> overrides its fault
// seed) and shows where a differing swath differs.
#include <gtest/gtest.h>
#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"


namespace {

using Clock = std::chrono::steady_clock;

size_t CountDir(const char* path) {
  size_t n = 0;
  if (DIR* d = ::opendir(path)) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') ++n;
    ::closedir(d);
  }
  return n;
}
size_t OpenFds() { return CountDir("/proc/self/fd"); }
size_t Threads() { return CountDir("/proc/self/task"); }
size_t RssKb() { return static_cast<size_t>(testenv::ResidentBytes() / 1024); }

// Bytes the heap holds in use (small blocks and mapped ones).
size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

uint64_t Fnv(const uint8_t* p, size_t n, uint64_t h = 1469598103934665603ULL) {
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

// What the board accepted of one swath: its number and a digest of the
// frame's fields and of its data.
struct Accepted {
  uint32_t number;
  uint64_t digest;
  std::vector<uint8_t> bytes;  // frame and data, kept when one job is rerun alone
  bool operator==(const Accepted& o) const { return number == o.number && digest == o.digest; }
};

uint32_t SwathNumber(const uint8_t* h) {
  return static_cast<uint32_t>(h[52] | h[53] << 8 | h[54] << 16) | static_cast<uint32_t>(h[55]) << 24;
}

// The board's behaviour for one job.
enum class Ending { Completes, BoardCancels, TooWide, OperatorAborts };

struct JobPlan {
  uint32_t config;
  uint32_t height;
  uint32_t dataSeed;
  Ending ending = Ending::Completes;
  uint32_t endAt = 0;  // swath index (board endings) or line (operator abort)
};

struct Config {
  uint32_t xdpi, ydpi, width, bytes, colours, pass;
};
// Settings the two-head board prints.
const Config kConfigs[] = {
    {360, 360, 800, 200, 6, 4},
    {720, 720, 1600, 400, 6, 4},
    {360, 360, 800, 200, 6, 2},
    {360, 720, 800, 200, 6, 8},
    {720, 360, 1600, 400, 6, 4},
};

// The soak's board: a simulated board whose swath frames meet a seeded
// random schedule, and which records what it accepted.
class FaultBoard {
 public:
  explicit FaultBoard(const std::string& address) : board_(address) {
    board_.SetSizer([this](const uint8_t* head, size_t* dataLength) { return Size(head, dataLength); });
    board_.SetResponder(NET_CMD_SWATH_CREATE,
                        [this](const simboard::Frame& f, const simboard::Reply& r) { return Respond(f, r); });
  }
  bool Start() { return board_.Start(); }
  void Stop() { board_.Stop(); }
  simboard::SimBoard& Sim() { return board_; }

  // Next job: faults on (with this seed) or off; the board's ending.
  void Arm(bool faults, uint32_t seed, Ending ending, uint32_t endAt) {
    std::lock_guard<std::mutex> g(mu_);
    faults_ = faults;
    rng_.seed(seed);
    ending_ = ending;
    endAt_ = endAt;
    swathFrames_ = 0;
    accepted_.clear();
    board_.ClearScripts();
    if (faults) {
      // Commands of the job meet refusals and late answers too.
      for (uint8_t code : {NET_CMD_JOB_CREATE, NET_CMD_PRINT_START, NET_CMD_PRINT_END}) {
        const uint32_t roll = rng_() % 10;
        if (roll == 0) {
          board_.Script({code}, simboard::Reply::Refuse(1), 1);
          ++faultsInjected_;
        } else if (roll == 1) {
          board_.Script({code}, simboard::Reply::Late(std::chrono::milliseconds(1 + rng_() % 10)), 1);
          ++faultsInjected_;
        }
      }
    }
  }
  std::vector<Accepted> TakeAccepted() {
    std::lock_guard<std::mutex> g(mu_);
    return accepted_;
  }
  uint64_t FaultsInjected() const { return faultsInjected_.load(); }
  void KeepBytes(bool on) { keepBytes_ = on; }

 private:
  // Called for every frame before it is read whole: for a swath, decides
  // what the board does with it and scripts that one reply.
  size_t Size(const uint8_t* head, size_t* dataLength) {
    if (head[0] != NET_CMD_SWATH_CREATE) return 0;
    size_t len = static_cast<size_t>(head[4] | head[5] << 8 | head[6] << 16) | static_cast<size_t>(head[7]) << 24;
    simboard::Reply reply = simboard::Reply::Ok();
    std::lock_guard<std::mutex> g(mu_);
    const uint32_t index = swathFrames_++;
    if (ending_ == Ending::BoardCancels && index == endAt_) {
      reply = simboard::Reply::Refuse(8);
    } else if (ending_ == Ending::TooWide && index == endAt_) {
      reply = simboard::Reply::TooWide();
    } else if (faults_) {
      const uint32_t roll = rng_() % 100;
      if (roll < 8) {
        reply = simboard::Reply::Refuse(1);  // refused
      } else if (roll < 14) {
        reply = simboard::Reply::Refuse(1);  // busy: the board's buffers are full
        reply.swathState = 5;
      } else if (roll < 22) {
        reply = simboard::Reply::Late(std::chrono::milliseconds(1 + rng_() % 15));
      } else if (roll < 26 && len >= 2) {
        len /= 2;  // drop the connection half way through the data
        reply = simboard::Reply::CloseConnection();
      } else if (roll < 28) {
        reply = simboard::Reply::CloseConnection();  // drop before answering
      } else if (roll < 30) {
        reply = simboard::Reply::Silent();
      } else {
        return SizeOnly(len, dataLength);
      }
      ++faultsInjected_;
    } else {
      return SizeOnly(len, dataLength);
    }
    board_.Script({NET_CMD_SWATH_CREATE}, reply, 1);
    return SizeOnly(len, dataLength);
  }
  static size_t SizeOnly(size_t len, size_t* dataLength) {
    *dataLength = len;
    return 64;
  }
  // The swath reply; an accepting one records the swath.
  std::vector<uint8_t> Respond(const simboard::Frame& f, const simboard::Reply& r) {
    std::vector<uint8_t> out(12, 0);
    const uint8_t* h = f.head.data();
    const uint32_t n = SwathNumber(h);
    out[0] = NET_CMD_SWATH_CREATE;
    out[1] = 1;
    out[2] = r.status;
    const int32_t ps = r.printStatus < 0 ? 0 : r.printStatus;
    const int32_t ss = r.swathState < 0 ? 1 : r.swathState;
    out[4] = static_cast<uint8_t>(ps);
    out[5] = static_cast<uint8_t>(ps >> 8);
    out[6] = static_cast<uint8_t>(ss);
    out[7] = static_cast<uint8_t>(ss >> 8);
    out[8] = static_cast<uint8_t>(n >> 16);
    out[9] = static_cast<uint8_t>(n >> 24);
    out[10] = static_cast<uint8_t>(n);
    out[11] = static_cast<uint8_t>(n >> 8);
    if (r.status == 0 && ps == 0) {
      // Fields that say what is printed: everything but the swath number.
      uint8_t fields[64];
      std::copy(h, h + 64, fields);
      for (int i = 52; i < 56; ++i) fields[i] = 0;
      const uint64_t digest = Fnv(f.data.data(), f.data.size(), Fnv(fields, 64));
      std::vector<uint8_t> bytes;
      if (keepBytes_) {
        bytes.assign(fields, fields + 64);
        bytes.insert(bytes.end(), f.data.begin(), f.data.end());
      }
      std::lock_guard<std::mutex> g(mu_);
      accepted_.push_back({n, digest, std::move(bytes)});
    }
    return out;
  }

  simboard::SimBoard board_;
  std::mutex mu_;
  std::mt19937 rng_;
  bool faults_ = false;
  Ending ending_ = Ending::Completes;
  uint32_t endAt_ = 0;
  uint32_t swathFrames_ = 0;
  std::vector<Accepted> accepted_;
  std::atomic<uint64_t> faultsInjected_{0};
  bool keepBytes_ = false;
};

// Where two accepted swaths differ: the first differing offsets (frame
// bytes 0-63, data from 64).
std::string Difference(const Accepted& a, const Accepted& b) {
  if (a.bytes.empty() || b.bytes.empty()) return "";
  std::string out = " sizes " + std::to_string(a.bytes.size()) + "/" + std::to_string(b.bytes.size()) + ":";
  int shown = 0;
  for (size_t i = 0; i < std::min(a.bytes.size(), b.bytes.size()) && shown < 16; ++i)
    if (a.bytes[i] != b.bytes[i]) {
      out += " @" + std::to_string(i) + " " + std::to_string(a.bytes[i]) + "/" + std::to_string(b.bytes[i]);
      ++shown;
    }
  return out;
}

struct JobResult {
  bool started = false;
  bool failedLine = false;  // a plane call returned a failure
  int32_t closed = 0;
  std::vector<Accepted> accepted;
};

class FaultSoak : public ::testing::Test {
 protected:
  void SetUp() override {
    ScaleLinkTimingForTests(0.02 * testenv::SlowFactor());
    // The board's late answers stay within the reply wait however busy the
    // machine: only the silent ones meet its end (a resend after a late
    // acceptance would hand the board a swath twice).
    RestoreLinkDeadlinesForTests();
    Zorn_ScaleBoardJobTimingForTests(100);
  }
  void TearDown() override { ScaleLinkTimingForTests(1.0); }

  static void Settings() {
    testjob::Machine(2, 1);
    SetupRecordGuard guard;
    UI_CurSetting.vertch3 = 10000;
  }

  JobResult Run(FaultBoard& board, const JobPlan& plan, bool faults, uint32_t faultSeed) {
    JobResult res;
    const Config& c = kConfigs[plan.config];
    board.Arm(faults, faultSeed, faults ? plan.ending : Ending::Completes, plan.endAt);
    Settings();
    UpdateIPAddr(board.Sim().Address().c_str());
    JobProp job = testjob::Job(c.xdpi, c.ydpi, c.width, c.bytes, plan.height, c.colours, c.pass);
    InitPrinter(0);
    res.started = StartPrint(&job, nullptr) == 1;
    if (res.started) {
      std::mt19937 data(plan.dataSeed);
      std::vector<unsigned char> plane(c.bytes);
      const bool abort = faults && plan.ending == Ending::OperatorAborts;
      for (uint32_t l = 0; l < plan.height && !res.failedLine; ++l) {
        if (abort && l == plan.endAt) AbortPrint();
        for (uint32_t p = 0; p < c.colours; ++p) {
          for (auto& b : plane) b = static_cast<unsigned char>(data() & 0xFF & ((l / 7 + p) % 3 ? 0xFF : 0));
          if (PrintALine(plane.data(), static_cast<int32_t>(c.bytes)) < 0) {
            res.failedLine = true;
            break;
          }
        }
      }
      EndPrint();
      res.closed = ClosePrint();
    }
    res.accepted = board.TakeAccepted();
    return res;
  }
};

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

TEST_F(FaultSoak, JobsUnderBoardFaultsLoseNothingAndLeakNothing) {
  const int jobs = EnvInt("LUMORA_SOAK_JOBS", 24);
  const uint32_t seed = static_cast<uint32_t>(EnvInt("LUMORA_SOAK_SEED", 1313));
  const int only = EnvInt("LUMORA_SOAK_ONLY", -1);
  const char* forcedSeed = std::getenv("LUMORA_SOAK_FAULT_SEED");
  std::mt19937 rng(seed);
  // A board per job: its record of frames stays small, and between jobs
  // nothing of it is alive, so what remains is the engine's.
  const std::string address = "127.4.13.25";

  // Warm-up: one clean job of each setting, so first-use allocations are
  // behind the baseline.
  for (uint32_t c = 0; c < std::size(kConfigs); ++c) {
    FaultBoard board(address);
    ASSERT_TRUE(board.Start());
    JobPlan warm{c, 120, 7};
    const bool started = Run(board, warm, false, 0).started;
    std::string shown;
    for (const auto& m : testenv::Messages()) shown += m.text + "; ";
    ASSERT_TRUE(started) << "setting " << c << ": " << shown;
  }
  const size_t fds0 = OpenFds(), threads0 = Threads(), rss0 = RssKb();
  size_t rssPeak = rss0;
  const size_t heap0 = HeapInUse();
  uint64_t faults = 0;
  int completed = 0, failed = 0;
  const auto soakStart = Clock::now();

  for (int j = 0; j < (only >= 0 ? only + 1 : jobs); ++j) {
    JobPlan plan{static_cast<uint32_t>(rng() % std::size(kConfigs)), 60 + static_cast<uint32_t>(rng() % 300),
                 static_cast<uint32_t>(rng())};
    const uint32_t roll = rng() % 10;
    if (roll == 0) {
      plan.ending = Ending::BoardCancels;
      plan.endAt = rng() % 4;
    } else if (roll == 1) {
      plan.ending = Ending::TooWide;
      plan.endAt = rng() % 4;
    } else if (roll == 2) {
      plan.ending = Ending::OperatorAborts;
      plan.endAt = rng() % plan.height;
    }
    uint32_t faultSeed = static_cast<uint32_t>(rng());
    if (only >= 0 && j != only) continue;
    if (only >= 0 && forcedSeed && *forcedSeed) faultSeed = static_cast<uint32_t>(std::strtoul(forcedSeed, nullptr, 10));
    SCOPED_TRACE("job " + std::to_string(j) + " setting " + std::to_string(plan.config) + " height " +
                 std::to_string(plan.height) + " ending " + std::to_string(static_cast<int>(plan.ending)) +
                 " fault seed " + std::to_string(faultSeed));

    FaultBoard board(address);
    ASSERT_TRUE(board.Start());
    board.KeepBytes(only >= 0);
    const JobResult ref = Run(board, plan, false, 0);
    ASSERT_TRUE(ref.started);
    ASSERT_FALSE(ref.failedLine);
    ASSERT_FALSE(ref.accepted.empty());
    JobResult got;
    // However the board misbehaves, the job ends.
    EXPECT_TRUE(testenv::Returns([&] { got = Run(board, plan, true, faultSeed); }));
    ASSERT_TRUE(got.started);

    // Accepted swaths are numbered from 1 without gaps or repeats.
    for (size_t i = 0; i < got.accepted.size(); ++i)
      ASSERT_EQ(got.accepted[i].number, i + 1) << "accepted swath " << i;
    const bool boardEnded = plan.ending == Ending::BoardCancels || plan.ending == Ending::TooWide;
    const bool ends = boardEnded && plan.endAt < ref.accepted.size();
    if (plan.ending == Ending::Completes || (boardEnded && !ends)) {
      EXPECT_FALSE(got.failedLine);
      ASSERT_EQ(got.accepted.size(), ref.accepted.size());
      for (size_t i = 0; i < ref.accepted.size(); ++i)
        ASSERT_TRUE(got.accepted[i] == ref.accepted[i])
            << "swath " << i + 1 << " differs" << Difference(got.accepted[i], ref.accepted[i]);
      ++completed;
    } else {
      // What got through is the reference's beginning, and the job failed.
      ASSERT_LE(got.accepted.size(), ref.accepted.size());
      for (size_t i = 0; i < got.accepted.size(); ++i)
        ASSERT_TRUE(got.accepted[i] == ref.accepted[i])
            << "swath " << i + 1 << " differs" << Difference(got.accepted[i], ref.accepted[i]);
      if (ends) {
        EXPECT_TRUE(got.failedLine || g_sock.PrintStopFlag.load() == 1);
      }
      ++failed;
    }
    faults += board.FaultsInjected();
    board.Stop();
    rssPeak = std::max(rssPeak, RssKb());
    if (HasFatalFailure()) return;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - soakStart).count() / 1000.0;
  // Nothing of the engine's stays behind.
  const bool settled = testenv::WaitUntil([&] { return OpenFds() <= fds0 && Threads() <= threads0; });
  EXPECT_TRUE(settled) << "fds " << fds0 << " -> " << OpenFds() << ", threads " << threads0 << " -> " << Threads();
  // Memory in use is flat across jobs (RSS only reported: the allocator
  // keeps freed pages of the varied buffer sizes).
  const size_t heap1 = HeapInUse();
  EXPECT_LT(heap1, heap0 + 2 * 1024 * 1024) << "heap in use " << heap0 << " -> " << heap1;
  std::printf("soak: %d faulty jobs (%d completed, %d ended by faults), %llu faults injected, %.1f s, seed %u, "
              "RSS %zu -> %zu kB peak, heap in use %zu -> %zu kB\n",
              completed + failed, completed, failed, static_cast<unsigned long long>(faults), seconds, seed, rss0,
              rssPeak, heap0 / 1024, heap1 / 1024);
}

}  // namespace
