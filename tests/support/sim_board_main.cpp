// Runs the simulated mainboard on its own, for trying the program by hand:
//   lumora_sim_board [--garbage] [address [port]]   (default 127.0.0.25 4000)
// Every received frame is printed with the time since the start; Ctrl-C
// ends it. With --garbage the board answers every frame with random bytes
// (a board gone wrong: each read of a connect waits to its limit).
//
// The board answers a connect of the program as a working board would, so
// the connect goes through without a failed read or a warning: carriage
// parameters stored, a carriage configuration, moisturising and relay
// replies of full length, one wave entry, the second channel, and firmware
// versions for the status banner.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// UPDATE_PARA read-back keys (frame bytes 4-5) and what the board returns
// for them from reply byte 4 on.
constexpr uint16_t kCarConfigKey = 0xABED;  // 237, 171
constexpr uint16_t kMoistureKey = 0x80EC;   // 236, 128
constexpr uint16_t kRelayKey = 0x81EC;      // 236, 129

void PutLe16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
  v[at] = static_cast<uint8_t>(x);
  v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void SetUpBoard(simboard::SimBoard& board) {
  InitUISetupPara();
  UISetupPara s = UI_CurSetting;
  s.BoardFlags = 0x20;  // carriage parameters stored, release wave table
  s.CarVersion = 342;   // new parameter format with wave words
  s.VersionLetters = static_cast<uint16_t>('B' << 8 | 'C');
  s.FPGAVersion = 21;
  s.MainVersion = 7;
  s.CarCode = 1456;
  s.MainCode = 1123;
  board.SetSetting(s);

  // Carriage configuration: the 52-byte block at bytes 6-57, then the Z
  // position (reply 60 bytes long).
  std::vector<uint8_t> car(56, 0);
  PutLe16(car, 0, kCarConfigKey);
  std::memcpy(car.data() + 2, s.m_CarConfig, sizeof s.m_CarConfig);
  PutLe16(car, 54, 300);  // Z at 3.00
  board.SetUpdateParaReply(kCarConfigKey, car);

  // Moisturising: bytes 4-5 236, 6-7 128, mode at 10, interval 12-13, time
  // 14, availability 16-17 (0: the board has no moisturising line). Reply
  // 18 bytes long.
  std::vector<uint8_t> moist(14, 0);
  moist[0] = 236;
  moist[2] = 128;
  board.SetUpdateParaReply(kMoistureKey, moist);

  // External relay: bytes 4-5 236, 6-7 129, the setting byte at 10 (reply
  // 11 bytes long).
  std::vector<uint8_t> relay(7, 0);
  relay[0] = 236;
  relay[2] = 129;
  board.SetUpdateParaReply(kRelayKey, relay);

  // Wave information: size at bytes 2-3, entry count at 4, then 12-byte
  // entries from byte 6; one entry of the board's voltage type "G".
  std::vector<uint8_t> wave(18, 0);
  PutLe16(wave, 2, 18);
  wave[4] = 1;
  wave[6] = 'G';
  wave[7] = 25;  // temperature
  wave[8] = 1;   // version 00000001
  board.SetWaveInfo(wave);
}
}  // namespace

int main(int argc, char** argv) {
  const bool garbage = argc > 1 && std::strcmp(argv[1], "--garbage") == 0;
  if (garbage) {
    --argc;
    ++argv;
  }
  const char* address = argc > 1 ? argv[1] : "127.0.0.25";
  int port = argc > 2 ? std::atoi(argv[2]) : 4000;
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "bad port %s\n", argv[2]);
    return 2;
  }
  simboard::SimBoard board(address, static_cast<uint16_t>(port));
  SetUpBoard(board);
  board.AnswerWithGarbage(garbage);
  simboard::SecondChannelSim secondChannel(board);
  if (!board.Start()) {
    std::fprintf(stderr, "cannot listen on %s:%d\n", address, port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("simulated mainboard on %s:%d%s\n", address, port, garbage ? ", answering garbage" : "");
  const auto start = std::chrono::steady_clock::now();
  size_t shown = 0;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto frames = board.Frames();
    for (; shown < frames.size(); ++shown) {
      const auto& f = frames[shown];
      const long ms = static_cast<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(f.time - start).count());
      std::printf("%ld.%03ld conn %d: code %u key %u, %zu bytes + %zu data\n", ms / 1000, ms % 1000, f.connection,
                  f.code(), f.key(), f.head.size(), f.data.size());
    }
    std::fflush(stdout);
  }
  board.Stop();
  return 0;
}
