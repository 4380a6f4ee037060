// Runs the simulated mainboard on its own, for trying the program by hand:
//   lumora_sim_board [address [port]]     (default 127.0.0.25 4000)
// Every received frame is printed; Ctrl-C ends it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  const char* address = argc > 1 ? argv[1] : "127.0.0.25";
  int port = argc > 2 ? std::atoi(argv[2]) : 4000;
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "bad port %s\n", argv[2]);
    return 2;
  }
  simboard::SimBoard board(address, static_cast<uint16_t>(port));
  InitUISetupPara();
  board.SetSetting(UI_CurSetting);
  if (!board.Start()) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", address, port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("simulated mainboard on %s:%d\n", address, port);
  size_t shown = 0;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto frames = board.Frames();
    for (; shown < frames.size(); ++shown) {
      const auto& f = frames[shown];
      std::printf("conn %d: code %u key %u, %zu bytes + %zu data\n", f.connection, f.code(), f.key(),
                  f.head.size(), f.data.size());
    }
    std::fflush(stdout);
  }
  board.Stop();
  return 0;
}
