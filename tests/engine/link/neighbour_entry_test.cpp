// The static neighbour entry of the board is set once while it stays: the
// connects of a job start and of the jobs after it run no command while the
// neighbour table holds the entry. A table that lost it, another address,
// hardware address or adapter runs the command again; an entry the system
// refused is not asked for at every connect. (A recording runner stands for
// the system and fills a made-up neighbour table as `ip` would.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/link/link.h"
#include "platform/command_runner.h"
#include "platform/net_query.h"
#include "tests/support/net_seams.h"

namespace {

using Argv = std::vector<std::string>;

class NeighbourEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    net_.adapters = {testenv::OneAdapter("eth1", "196.12.0.188"), testenv::OneAdapter("eth2", "10.20.0.188")};
    // What `ip neigh replace A lladdr M dev D nud permanent` does to the
    // table, unless the system refuses.
    runner_.reply = [this](const Argv& argv, std::string*) {
      if (refuse_) return 2;
      platform::NeighbourEntry e;
      platform::ParseIpv4(argv.at(3), &e.address);
      platform::ParseMac(argv.at(5), &e.mac);
      e.adapter = argv.at(7);
      e.permanent = argv.at(9) == "permanent";
      for (auto& old : net_.neighbours)
        if (old.address == e.address && old.adapter == e.adapter) {
          old = e;
          return 0;
        }
      net_.neighbours.push_back(e);
      return 0;
    };
    platform::SetRunnerForTests(&runner_);
    platform::SetNetQueryForTests(&net_);
  }
  void TearDown() override { testenv::RestoreNetSeams(); }

  // One connect's entry; returns the commands it ran.
  size_t Pin(const char* printer, const char* mac, const char* pc, int expected = 1) {
    const size_t before = runner_.calls.size();
    EXPECT_EQ(Kq_PinPrinterNeighbour(printer, mac, pc), expected) << printer << " " << mac;
    return runner_.calls.size() - before;
  }

  platform::RecordingRunner runner_;
  platform::FakeNetQuery net_;
  bool refuse_ = false;
};

constexpr const char* kMac25 = "00-60-03-6e-21-04";
constexpr const char* kMac1 = "00-60-03-6e-21-0b";

TEST_F(NeighbourEntry, SetOnceWhileTheBoardStaysAndAgainWhenSomethingChanged) {
  struct Step {
    const char* what;
    const char* printer;
    const char* mac;
    const char* pc;
    size_t commands;
  };
  const Step steps[] = {
      {"the first connect (the set-up record's read)", "196.12.0.25", kMac25, "196.12.0.188", 1},
      {"the job's connect", "196.12.0.25", kMac25, "196.12.0.188", 0},
      {"the next job's two connects", "196.12.0.25", kMac25, "196.12.0.188", 0},
      {"", "196.12.0.25", kMac25, "196.12.0.188", 0},
      {"another board address", "196.12.0.1", kMac1, "196.12.0.188", 1},
      {"that board again", "196.12.0.1", kMac1, "196.12.0.188", 0},
      {"back to the first board: its entry is still there", "196.12.0.25", kMac25, "196.12.0.188", 0},
      {"another hardware address for it", "196.12.0.25", kMac1, "196.12.0.188", 1},
      {"the same board on another adapter", "10.20.0.25", kMac25, "10.20.0.188", 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(Pin(s.printer, s.mac, s.pc), s.commands);
  }
  const Argv last = {"ip", "neigh", "replace", "10.20.0.25", "lladdr",
                     platform::FormatMac({0x00, 0x60, 0x03, 0x6e, 0x21, 0x04}), "dev", "eth2", "nud", "permanent"};
  EXPECT_EQ(runner_.calls.back(), last);
}

// The network repair deletes static entries; an entry that is no longer
// permanent (or no longer there) is set again at the next connect.
TEST_F(NeighbourEntry, ATableThatLostTheEntryGetsItAgain) {
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 1u);
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 0u);
  net_.neighbours.at(0).permanent = false;
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 1u);
  net_.neighbours.clear();
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 1u);
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 0u);
}

// Without the rights for it the command fails: it is not run again before
// every connect, only when another entry is wanted.
TEST_F(NeighbourEntry, ARefusedEntryIsNotAskedForAtEveryConnect) {
  refuse_ = true;
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188", 0), 1u);
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188", 0), 0u);
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188", 0), 0u);
  EXPECT_EQ(Pin("196.12.0.1", kMac1, "196.12.0.188", 0), 1u);
  refuse_ = false;
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 1u);
  EXPECT_EQ(Pin("196.12.0.25", kMac25, "196.12.0.188"), 0u);
}

}  // namespace
