// What a window test of the connect needs around the main window: the
// link's, second channel's, network repair's and status tick's waits
// scaled for tests, a made-up adapter set, the recording command runner,
// and an ARP probe and administrator check that always succeed; Restore()
// puts the standard ones back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/link/link_timing.h"
#include "engine/link/network_repair.h"
#include "engine/link/second_channel.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/status_tick.h"
#include "engine/settings/white_func.h"
#include "platform/command_runner.h"
#include "platform/net_probe.h"
#include "platform/net_query.h"
#include "tests/support/net_seams.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace connectenv {

class ConnectEnv {
 public:
  void Install() {
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
    ResetNetRepairForTests();
    g_isPrinting.store(0);
    gPatternRequest.busy.store(0);
    gPrnDataPort.store(0);  // the system chooses a free port
    ScaleLinkTimingForTests(0.1 * testenv::SlowFactor());
    ScaleSecondChannelTimingForTests(0.1 * testenv::SlowFactor());
    ScaleNetRepairTimingForTests(0.01);
    ScaleStatusTickTimingForTests(0.02);
    platform::SetNetQueryForTests(&net);
    platform::SetRunnerForTests(&runner);
    platform::SetArpProbeForTests([](uint32_t, uint32_t) { return 1; });
    platform::SetNetAdminCheckForTests([] { return 1; });
  }
  void Restore() {
    testenv::RestoreNetSeams();
    ScaleLinkTimingForTests(1.0);
    ScaleSecondChannelTimingForTests(1.0);
    ScaleStatusTickTimingForTests(1.0);
  }

  // A board listening at `net3`.25 ("127.N.k") and the PC at `net3`.188 on
  // the made-up adapter eth0, both addresses in printcfg.cfg; a printer
  // number other than 25 in the file makes the connect's address check
  // fail.
  std::unique_ptr<simboard::SimBoard> StartBoard(const std::string& net3, int printerLast = 25, int mtu = 1400) {
    auto board = std::make_unique<simboard::SimBoard>(net3 + ".25");
    EXPECT_TRUE(board->Start()) << net3;
    uint32_t pc = 0, printer = 0, mask = 0;  // first octet in the low byte
    platform::ParseIpv4(net3 + ".188", &pc);
    platform::ParseIpv4(net3 + "." + std::to_string(printerLast), &printer);
    platform::ParseIpv4("255.255.255.0", &mask);
    // printcfg.cfg keeps the first octet in the high byte.
    const uint32_t cfgPc = __builtin_bswap32(pc), cfgPrinter = __builtin_bswap32(printer);
    EXPECT_EQ(writePrintCfgIp(&cfgPc, &cfgPrinter), 1);
    platform::NetAdapter eth;
    eth.name = "eth0";
    eth.up = true;
    eth.mtu = mtu;
    eth.addresses.push_back({pc, mask});
    net.adapters = {eth};
    return board;
  }

  platform::FakeNetQuery net;
  platform::RecordingRunner runner;
};

}  // namespace connectenv
