// Prepares a system root and a working folder for trying the program
// against the simulated mainboard:
//   lumora_demo_setup ROOT WORKDIR ADDRESS
// ROOT gets Prnlog/printcfg.cfg with the board at ADDRESS (a loopback
// address whose last number is one a board may have, such as 127.57.0.25)
// and the PC at .188 of the same range, so the connect button finds the
// board without any change to the network. WORKDIR gets two small
// six-colour job files under samples/ and a print list (printHistory2H.ini)
// that shows them when the window opens, and a LumoraSetting.json whose
// print-data port is one free at that moment (the standard 9100 may be
// another program's, and the window would say the port is in use). Exit
// status: 0 done, 2 wrong arguments, 1 a file could not be written.
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/link/network_repair.h"
#include "engine/settings/print_cfg_file.h"
#include "platform/net_query.h"
#include "tests/support/free_port.h"
#include "tests/support/prn_header_bytes.h"

namespace {

// Planes of a six-colour job, in file order. Six, not four: the board's
// standard set-up prints with one head, which refuses four-colour jobs.
enum Plane : uint8_t { kYellow = 1, kMagenta = 2, kCyan = 4, kBlack = 8, kLightCyan = 16, kLightMagenta = 32 };
constexpr int kPlanes = 6;
// 360 dots an inch: a picture of a few inches (the list draws no preview
// of a job under an inch) stays a file of one or two megabytes.
constexpr uint32_t kDpi = 360;

// One job file: `inkAt(x, y)` gives the planes inked at a dot (full dots).
template <typename InkAt>
bool WriteJob(const std::filesystem::path& path, uint32_t width, uint32_t height, InkAt inkAt) {
  const uint32_t bpl = (width + 3) / 4;
  std::string bytes = testprn::HeaderBytes(kDpi, kDpi, bpl, height, width, kPlanes, 1);
  std::string row(static_cast<size_t>(bpl) * kPlanes, '\0');
  for (uint32_t y = 0; y < height; ++y) {
    row.assign(row.size(), '\0');
    for (uint32_t x = 0; x < width; ++x) {
      const uint8_t ink = inkAt(x, y);
      for (int p = 0; p < kPlanes; ++p)
        if (ink & (1u << p)) row[static_cast<size_t>(p) * bpl + x / 4] |= static_cast<char>(3u << (6 - 2 * (x % 4)));
    }
    bytes += row;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "lumora_demo_setup: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: lumora_demo_setup ROOT WORKDIR ADDRESS\n");
    return 2;
  }
  const std::filesystem::path root = std::filesystem::absolute(argv[1]);
  const std::filesystem::path work = std::filesystem::absolute(argv[2]);
  const std::string address = argv[3];

  // Loopback only: the demo's board must never be looked for on a real
  // network, where the program would try to repair the adapters.
  uint32_t board = 0;  // first number in the low byte
  if (!platform::ParseIpv4(address, &board) || (board & 0xFFu) != 127 || !IsBoardLastOctet(board >> 24)) {
    std::fprintf(stderr,
                 "lumora_demo_setup: %s is not a loopback address (127.x.y.z) ending in a board's number "
                 "(25, 201-204, 206, 208, 212, 216)\n",
                 address.c_str());
    return 2;
  }
  const uint32_t pc = (board & 0x00FFFFFFu) | (188u << 24);

  std::error_code ec;
  std::filesystem::create_directories(root, ec);
  std::filesystem::create_directories(work / "samples", ec);
  if (ec) return Fail("cannot create " + (work / "samples").string() + ": " + ec.message());

  // printcfg.cfg lives under the system root; its record keeps the first
  // number of an address in the high byte.
  ::setenv("LUMORA_SYSTEM_ROOT", root.c_str(), 1);
  const uint32_t cfgPc = __builtin_bswap32(pc), cfgBoard = __builtin_bswap32(board);
  if (writePrintCfgIp(&cfgPc, &cfgBoard) != 1) return Fail("cannot write printcfg.cfg under " + root.string());

  // Nine bars, 4 x 3 inches: the six inks, red, green and blue.
  const std::filesystem::path bars = work / "samples" / "colour_bars.prn";
  const uint8_t barInk[9] = {kYellow,       kMagenta,           kCyan,           kBlack,          kLightCyan,
                             kLightMagenta, kYellow | kMagenta, kYellow | kCyan, kMagenta | kCyan};
  if (!WriteJob(bars, 1440, 1080, [&](uint32_t x, uint32_t) { return barInk[x / 160]; }))
    return Fail("cannot write " + bars.string());

  // Rings of one colour each, 3 x 3 inches.
  const std::filesystem::path rings = work / "samples" / "colour_rings.prn";
  const uint8_t ringInk[7] = {kCyan, kMagenta, kYellow, kYellow | kMagenta, kYellow | kCyan, kLightCyan | kLightMagenta,
                              kBlack};
  if (!WriteJob(rings, 1080, 1080, [&](uint32_t x, uint32_t y) {
        const double r = std::hypot(static_cast<double>(x) - 539.5, static_cast<double>(y) - 539.5);
        return r >= 540 ? uint8_t{0} : ringInk[static_cast<int>(r / 77.2) % 7];
      }))
    return Fail("cannot write " + rings.string());

  // The window fills its print list from this file when it opens.
  const QString list = QString::fromStdString((work / "printHistory2H.ini").string());
  {
    QSettings store(list, QSettings::IniFormat);
    store.setValue("printList", QStringList{QString::fromStdString(bars.string()), QString::fromStdString(rings.string())});
    store.sync();
    if (store.status() != QSettings::NoError) return Fail("cannot write " + list.toStdString());
  }

  // The print-data port: the program completes the file with its defaults.
  const uint16_t port = testnet::FreeTcpPort(INADDR_LOOPBACK);
  if (port == 0) return Fail("no free port on 127.0.0.1");
  const std::filesystem::path settings = work / "LumoraSetting.json";
  {
    std::ofstream out(settings, std::ios::binary | std::ios::trunc);
    out << "{\"ipconfig\": {\"IP\": \"127.0.0.1\", \"Port\": " << port << "}}\n";
    if (!out.flush()) return Fail("cannot write " + settings.string());
  }

  std::printf("board %s, PC %s\nsystem root %s\nworking folder %s\nprint-data port 127.0.0.1:%u\n",
              address.c_str(), platform::FormatIpv4(pc).c_str(), root.c_str(), work.c_str(),
              static_cast<unsigned>(port));
  return 0;
}
