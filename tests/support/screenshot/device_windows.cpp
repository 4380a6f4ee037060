#include "tests/support/screenshot/device_windows.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <vector>

#include "engine/link/link.h"
#include "engine/link/printer_socket.h"
#include "engine/settings/board_reply.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "tests/support/sim_board.h"
#include "tests/support/sim_second_channel.h"
#include "ui/device/equipment_details_widget.h"
#include "ui/device/search_printer_dlg.h"

namespace DeviceScreenshots {
namespace {
// Writes the bytes in order starting `at` bytes into the record; the caller keeps `at` plus the
// count within the record.
void Put(void* record, size_t at, std::initializer_list<uint8_t> bytes) {
  std::memcpy(static_cast<uint8_t*>(record) + at, bytes.begin(), bytes.size());
}
}  // namespace

std::unique_ptr<QWidget> EquipmentDetailsRefreshed() {
  {
    SetupRecordGuard guard;
    Put(&PcAlignPara, 0, {12});                          // bidirectional
    Put(&PcAlignPara, 12, {10});                         // right to left
    Put(&PcAlignPara, 13, {7});                          // high speed
    Put(&PcAlignPara, 19, {0x41, 0, 0x21, 0x43, 0x34, 0x12, 0, 0});  // feather, ink order
    Put(&PcAlignPara, 28, {0x05, 0x00});                 // voltage adjustment
    Put(&PcAlignPara, 32, {0x00, 'U'});                  // voltage type U
    Put(&PcAlignPara, 35, {0x02});                       // photo paper
    Put(&PcAlignPara, 36, {0x80});                       // uniform mode
    Put(&PcAlignPara, 122, {0, 0, 100, 0, 200, 0, 0x2C, 0x01, 0x90, 0x01});
    Put(&PcAlignPara, 218, {10, 0, 20, 0, 30, 0});
    Put(&PcAlignPara, 250, {4, 0, 0xFB, 0xFF, 6, 0});
    Put(&PcAlignPara, 334, {1, 0xFF, 2});
    Put(&UI_CurSetting, 134, {0x53, 0x01});              // parameter version 339
    Put(&UI_CurSetting, 492, {0x20});
    // Five bytes: the four characters and their terminating null.
    std::memcpy(gCarCodeText, "P123", 5);
    std::memcpy(gMainCodeText, "O456", 5);
  }
  gBoardPrintMode = 1;
  LoadMachineTypeDefaults(&gMachineDefaults, 2);
  Zorn_SetBoardIdentity('H', 'S');
  std::vector<uint8_t> makeup(kMakeupRecordSize, 0);
  makeup[300] = 1;
  Zorn_WriteCheckedFile(kMakeupFile, makeup.data(), static_cast<uint32_t>(makeup.size()));

  // A board that answers the page's three questions.
  static simboard::SimBoard board("127.61.0.25");
  static simboard::SecondChannelSim sim(board);
  // A failed start is only reported; the page is still built.
  if (!board.Start()) std::fprintf(stderr, "screenshot: no simulated board, the board values stay empty\n");
  // 66 bytes hold 33 little-endian 16-bit words; each pair is (word index, value) written at byte
  // 2 * index, so {3, 1800} puts 0x08, 0x07 at bytes 6 and 7, and index 32 fills the last two
  // bytes.
  std::vector<uint8_t> info(66, 0);
  const std::pair<int, uint16_t> words[] = {{0, 3}, {1, 2}, {3, 1800}, {6, 1},   {9, 2},    {10, 'B'},
                                            {11, 5}, {12, 3}, {13, 'C'}, {14, 9}, {17, 4},   {18, 'D'},
                                            {19, 1}, {20, 1}, {21, 'A'}, {32, 7}, {24, 192}, {25, 168},
                                            {26, 1}, {27, 10}, {29, 338}};
  for (const auto& [index, value] : words) PutLe16(info.data() + 2 * index, value);
  sim.SetSubData(46, info);
  sim.SetSubData(0, {0, 0, 0, 0, 0x08, 0xB0});
  sim.SetParaItem(109, {1, 0, 0, 0});
  // Replaces the address main set, where nothing listens, with the simulated board's.
  UpdateIPAddr("127.61.0.25");
  UpdateLocalIPAddr("127.0.0.1");

  auto page = std::make_unique<equipmentDetailsWidget>();
  // Refreshed here, before main shows the page, so the board values are on it when it is drawn.
  page->refresh();
  return page;
}

std::unique_ptr<QWidget> SearchPrinterChoosing() {
  std::filesystem::create_directories("PrinterSocketDLL/x64");
  // Overwritten so a rerun in the same folder replaces an earlier copy.
  std::filesystem::copy_file(LUMORA_FAKE_PSOCKET, "PrinterSocketDLL/x64/libPrinterSocket.so",
                             std::filesystem::copy_options::overwrite_existing);
  g_PrinterSocket.Load();
  g_PrinterSocket2.Load();
  // RTLD_NOLOAD only finds the library when Load has already mapped it; otherwise `set` stays null
  // and no entries are handed over.
  void* library = ::dlopen("./PrinterSocketDLL/x64/libPrinterSocket.so", RTLD_NOW | RTLD_NOLOAD);
  auto set = library ? reinterpret_cast<void (*)(const uint8_t*, int32_t, int32_t, int32_t)>(
                           ::dlsym(library, "FakePSocket_SetPrinterList"))
                     : nullptr;
  // Each entry is 312 bytes; the name field is four bytes with no terminator, the rest of the
  // entry staying zero.
  constexpr int kEntry = 312;
  std::vector<uint8_t> entries(2 * kEntry, 0);
  const uint8_t shown[2][4] = {{0xC0, 0xA8, 0x01, 0x64}, {0xC0, 0xA8, 0x01, 0x65}};
  const uint64_t macs[2] = {0x5E4D3C2B1A00ull, 0x5F4D3C2B1A00ull};
  for (int i = 0; i < 2; ++i) {
    uint8_t* e = entries.data() + i * kEntry;
    std::memcpy(e + 8, "eth0", 4);
    PutLe32(e + 268, 1000);
    std::memcpy(e + 280, &macs[i], 8);
    PutLe32(e + 296, i == 0 ? 1 : 2);
    std::memcpy(e + 301, shown[i], 4);
  }
  if (set) set(entries.data(), 2, kEntry, 0);
  auto dlg = std::make_unique<SearchPrinterDlg>();
  auto* list = dlg->findChild<QComboBox*>("PrinterListComboBox");
  QElapsedTimer waited;
  waited.start();
  while (list->count() == 0 && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return dlg;
}

}  // namespace DeviceScreenshots
