// The exported job functions as a RIP sees them: liblumora loaded with
// dlopen, the thirteen entry points found by name, and jobs run against the
// simulated mainboard. The library keeps everything else to itself; the
// test reaches its settings and its test-only timing switches through the
// library's own symbol table (file sections, not the dynamic exports).
#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/job_record.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// Address of a symbol of the loaded library by its exact demangled name,
// read from the library file's full symbol table.
class PrivateSymbols {
 public:
  PrivateSymbols(void* handle, const std::string& path) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return;
    base_ = map->l_addr;
    std::ifstream in(path, std::ios::binary);
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void* Find(const std::string& wanted) const {
    if (file_.size() < sizeof(Elf64_Ehdr)) return nullptr;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file_.data(), sizeof eh);
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
      Elf64_Shdr sh;
      if (eh.e_shoff + (i + 1) * sizeof sh > file_.size()) return nullptr;
      std::memcpy(&sh, file_.data() + eh.e_shoff + i * sizeof sh, sizeof sh);
      if (sh.sh_type != SHT_SYMTAB) continue;
      Elf64_Shdr strh;
      std::memcpy(&strh, file_.data() + eh.e_shoff + sh.sh_link * sizeof strh, sizeof strh);
      for (size_t off = 0; off + sizeof(Elf64_Sym) <= sh.sh_size; off += sizeof(Elf64_Sym)) {
        Elf64_Sym sym;
        std::memcpy(&sym, file_.data() + sh.sh_offset + off, sizeof sym);
        if (sym.st_value == 0 || sym.st_name >= strh.sh_size) continue;
        const char* raw = file_.data() + strh.sh_offset + sym.st_name;
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> dem(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
        const std::string name = status == 0 && dem ? dem.get() : raw;
        if (name == wanted) return reinterpret_cast<void*>(base_ + sym.st_value);
      }
    }
    return nullptr;
  }

 private:
  ElfW(Addr) base_ = 0;
  std::vector<char> file_;
};

using InitFn = int32_t (*)(int32_t);
using StartFn = int32_t (*)(JobProp*, void*);
using LineFn = int32_t (*)(const unsigned char*, int32_t);
using VoidFn = int32_t (*)();

struct Engine {
  void* handle = nullptr;
  std::unique_ptr<PrivateSymbols> priv;
  InitFn InitPrinter = nullptr;
  StartFn StartPrint = nullptr;
  LineFn WriteRipData = nullptr;
  VoidFn EndRipData = nullptr;
  VoidFn ExitPrinter = nullptr;
  WhiteFuncSettings* whiteFunc = nullptr;
  uint8_t* setting = nullptr;  // the library's UI_CurSetting
  std::atomic<int32_t>* language = nullptr;
};

Engine& Lib() {
  static Engine e;
  if (!e.handle) {
    e.handle = dlopen(LUMORA_SHARED_ENGINE, RTLD_NOW | RTLD_LOCAL);
    if (!e.handle) return e;
    e.priv = std::make_unique<PrivateSymbols>(e.handle, LUMORA_SHARED_ENGINE);
    e.InitPrinter = reinterpret_cast<InitFn>(dlsym(e.handle, "InitPrinter"));
    e.StartPrint = reinterpret_cast<StartFn>(dlsym(e.handle, "StartPrint"));
    e.WriteRipData = reinterpret_cast<LineFn>(dlsym(e.handle, "WriteRipData"));
    e.EndRipData = reinterpret_cast<VoidFn>(dlsym(e.handle, "EndRipData"));
    e.ExitPrinter = reinterpret_cast<VoidFn>(dlsym(e.handle, "ExitPrinter"));
    e.whiteFunc = static_cast<WhiteFuncSettings*>(e.priv->Find("g_WhiteFunc"));
    e.setting = static_cast<uint8_t*>(e.priv->Find("UI_CurSetting"));
    e.language = static_cast<std::atomic<int32_t>*>(e.priv->Find("g_language"));
    if (e.language) e.language->store(1);  // English
    // Quick waits: the standard waits scaled down for the test.
    if (auto scaleLink = reinterpret_cast<void (*)(double)>(e.priv->Find("ScaleLinkTimingForTests(double)")))
      scaleLink(0.05);
    // The waits for the board as they stand: a loaded machine's late
    // answer brings no resend.
    if (auto restore = reinterpret_cast<void (*)()>(e.priv->Find("RestoreLinkDeadlinesForTests()"))) restore();
    if (auto scaleJob = reinterpret_cast<void (*)(uint32_t)>(e.priv->Find("Zorn_ScaleBoardJobTimingForTests(unsigned int)")))
      scaleJob(100);
  }
  return e;
}

void PointAt(const std::string& address) {
  auto update = reinterpret_cast<void (*)(const char*)>(Lib().priv->Find("UpdateIPAddr(char const*)"));
  ASSERT_NE(update, nullptr);
  update(address.c_str());
}

uint16_t Word(const std::vector<uint8_t>& f, size_t at) { return static_cast<uint16_t>(f[at] | f[at + 1] << 8); }
uint32_t Dword(const std::vector<uint8_t>& f, size_t at) {
  return static_cast<uint32_t>(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | uint32_t{f[at + 3]} << 24);
}

// Machine and settings of one case in the library's records.
void Configure(uint8_t chan, bool twoHeadMachine, uint8_t d4c, int32_t printmode, int32_t yhome,
               uint16_t carVersion) {
  Engine& e = Lib();
  std::memset(e.whiteFunc, 0, sizeof(WhiteFuncSettings));
  e.whiteFunc->channel = chan;
  e.whiteFunc->printmode = printmode;
  e.whiteFunc->yhome = yhome;
  std::memset(e.setting, 0, sizeof(UISetupPara));
  e.setting[64] = twoHeadMachine ? 32 : 1;   // headnum
  e.setting[232] = twoHeadMachine ? 200 : 0; // b1Rev2
  e.setting[105] = d4c;                      // head choice
  e.setting[134] = static_cast<uint8_t>(carVersion);
  e.setting[135] = static_cast<uint8_t>(carVersion >> 8);
  e.setting[497] = 1;                        // the board supports white
  // This record stands for the board's: the job start does not read it.
  if (auto* read = static_cast<std::atomic<bool>*>(e.priv->Find("gSetupRecordRead"))) read->store(true);
  // The step parameters at their default 4,800 (vertch0 to vertch7).
  for (int at : {46, 40, 42, 44, 36, 38, 100, 102}) {
    e.setting[at] = 4800 & 0xFF;
    e.setting[at + 1] = 4800 >> 8;
  }
}

JobProp DlopenJob(uint32_t xdpi, uint32_t ydpi, uint32_t colors, uint32_t pass, uint32_t width = 2000) {
  return testjob::Job(xdpi, ydpi, width, width / 4, 100, colors, pass);
}

TEST(Exports, OnlyTheThirteenEntryPointsAreExported) {
  Engine& e = Lib();
  ASSERT_NE(e.handle, nullptr) << dlerror();
  for (const char* name : {"InitPrinter", "InitPrinterMul", "StartPrint", "PrintALine", "WriteRipData",
                           "EndPrint", "EndRipData", "ClosePrint", "ExitPrinter", "AbortPrint",
                           "PausePrint", "ContinuePrint", "GetIPList"}) {
    EXPECT_NE(dlsym(e.handle, name), nullptr) << name;
  }
  for (const char* name : {"API_StartPrint", "_Z14API_StartPrintP7JobProp", "gJobProp", "g_sock",
                           "_Z12UpdateIPAddrPKc", "LogPrintf"}) {
    EXPECT_EQ(dlsym(e.handle, name), nullptr) << name;
  }
  auto getIpList = reinterpret_cast<int32_t (*)(void*, void*)>(dlsym(e.handle, "GetIPList"));
  EXPECT_EQ(getIpList(nullptr, nullptr), 1);
}

// Bad job records are refused before the board is contacted, each with its
// message.
struct BadRecord {
  const char* name;
  JobProp job;
  const char* message;
};

TEST(Exports, BadJobRecordsAreRefusedBeforeTheBoard) {
  Engine& e = Lib();
  ASSERT_NE(e.handle, nullptr);
  simboard::SimBoard board("127.1.151.25");
  ASSERT_TRUE(board.Start());
  PointAt(board.Address());
  Configure(0, true, 0, 0, 0, 0);
  auto with = [](auto change) {
    JobProp j = DlopenJob(720, 720, 4, 4);
    change(j);
    return j;
  };
  const BadRecord cases[] = {
      {"no colours", with([](JobProp& j) { j.Colors = 0; }), "[Error Tip] unsupport channel !"},
      {"nine colours", with([](JobProp& j) { j.Colors = 9; }), "[Error Tip] unsupport channel !"},
      {"width 7", with([](JobProp& j) { j.Width = 7; j.BytesPerLine = 2; }), "[Error] Memory Fail"},
      {"height 0", with([](JobProp& j) { j.Height = 0; }), "[Error] Memory Fail"},
      {"xdpi 0", with([](JobProp& j) { j.XDPI = 0; }), "[Error Tip] unsupport resolution !"},
      {"xdpi 1440", with([](JobProp& j) { j.XDPI = 1440; }), "[Error Tip] unsupport resolution !"},
      {"ydpi 0", with([](JobProp& j) { j.YDPI = 0; }), "[Error Tip] Please choose the correct resolution !"},
      {"ydpi 5760", with([](JobProp& j) { j.YDPI = 5760; }), "[Error Tip] Please choose the correct resolution !"},
      {"short line", with([](JobProp& j) { j.BytesPerLine = j.Width / 8 - 1; }), "[Error] Memory Fail"},
      {"line beyond the line buffer", with([](JobProp& j) { j.Width = 240000; j.BytesPerLine = 60000; }),
       "[Error] Memory Fail"},
      {"buffers beyond 32 bits", with([](JobProp& j) { j.Width = 1000000; j.BytesPerLine = 125000; j.Colors = 1; }),
       "[Error] Memory Fail"},
      {"height beyond 32 bits", with([](JobProp& j) { j.Height = 0xFFFFFFF0u; }), "[Error] Memory Fail"},
  };
  for (const BadRecord& c : cases) {
    JobProp job = c.job;
    ASSERT_EQ(e.InitPrinter(0), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(e.StartPrint(&job, nullptr), 0) << c.name;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << c.name << ": " << err;
    EXPECT_EQ(e.ExitPrinter(), 0) << c.name;
  }
  // Chinese texts for the interface language 0.
  ASSERT_NE(e.language, nullptr);
  e.language->store(0);
  JobProp job = with([](JobProp& j) { j.Colors = 0; });
  ASSERT_EQ(e.InitPrinter(0), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(e.StartPrint(&job, nullptr), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  e.language->store(1);
  EXPECT_NE(err.find("[Error Tip] 颜色通道数不正确!"), std::string::npos) << err;
  EXPECT_EQ(board.ConnectionsAccepted(), 0);
  EXPECT_TRUE(board.Frames().empty());
}

// A good job: JOB_CREATE and PRINT_START carry what the job start decided.
struct GoodJob {
  const char* name;
  uint8_t chan;
  bool twoHeadMachine;
  uint8_t d4c;
  int32_t printmode;
  int32_t yhome;
  uint16_t carVersion;
  JobProp job;
  // expected
  uint8_t head, xres, yres, passCreate, passStart, colors;
  uint16_t vsd;
  uint32_t allSteps;
};

JobProp Abce() {
  JobProp abce = DlopenJob(540, 720, 6, 4);
  abce.Reserved = 0xABCE;
  abce.VsdMode = 3;
  return abce;
}

const GoodJob kGoodJobs[] = {
    // 720 dpi, both heads, plain: mode 5, pass = 720 / 180 (four colours
    // print at the 180-row pitch); X code 2.
    {"720 both heads", 0, true, 0, 0, 0, 0, DlopenJob(720, 720, 4, 4), 0, 2, 4, 4, 4, 4, 0x8541, 0},
    // 720 dpi, one head (six colours: one head prints four at the 180-row
    // pitch of configuration 10 only): mode 1, two passes per row phase, 8.
    {"720 one head", 0, true, 1, 0, 0, 0, DlopenJob(720, 720, 6, 2), 1, 2, 4, 2, 8, 6, 0x8541, 0},
    // 360 x 1440, both heads: mode 6, ratio 8 halved; with the flag mode 9.
    {"360 mode 6", 0, true, 0, 0, 0, 0, DlopenJob(360, 1440, 6, 8), 0, 2, 6, 8, 4, 6, 0x8541, 0},
    // Mode 9 prints at most four colours: 1440 / 180, 8 passes.
    {"360 mode 9", 0, true, 0, 1, 0, 0, DlopenJob(360, 1440, 4, 8), 0, 2, 6, 8, 8, 4, 0x8541, 0},
    // 360 x 720, one head, flag 1: mode 2, twice the ratio 4.
    {"360 mode 2", 0, true, 2, 1, 0, 0, DlopenJob(360, 720, 6, 1), 2, 2, 4, 1, 8, 6, 0x8731, 0},
    // 540 dpi: mode 0, X code 3, VSD for other resolutions.
    {"540", 0, false, 0, 0, 0, 0, DlopenJob(540, 720, 6, 4), 2, 3, 4, 4, 4, 6, 0x8741, 0},
    {"540 vsd 3", 0, false, 0, 0, 0, 0, Abce(), 2, 3, 4, 4, 4, 6, 0x8421, 0},
    // White configurations; W_4C keeps five planes on the wire and prints
    // at the 180-row pitch: mode 1, twice the ratio 4.
    {"W_4C", 1, true, 0, 0, 0, 0, DlopenJob(720, 720, 5, 4), 0, 2, 4, 4, 8, 5, 0x8541, 0},
    {"W_6C", 2, true, 0, 0, 0, 0, DlopenJob(360, 720, 7, 4), 0, 2, 4, 4, 4, 7, 0x8731, 0},
    {"OneHeadW_4C", 3, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"2W_4C_1V", 4, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"1W_4C_2V", 5, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"G_W_C_V", 6, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"2G_1W_4C", 7, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"W_C_C_V", 8, true, 1, 0, 0, 0, DlopenJob(360, 720, 6, 4), 1, 2, 4, 4, 4, 6, 0x8731, 0},
    {"SIXC_CS", 9, true, 0, 0, 0, 0, DlopenJob(360, 720, 6, 4), 0, 2, 4, 4, 2, 6, 0x8731, 0},
    {"Double C-180YDPI", 10, true, 0, 0, 0, 0, DlopenJob(360, 720, 4, 4), 0, 2, 4, 4, 2, 4, 0x8731, 0},
    // yhome sets bit 30 of allSteps; a firmware of 250 or more gets 6.
    {"yhome", 0, false, 0, 0, 1, 250, DlopenJob(360, 720, 6, 4), 2, 2, 4, 4, 4, 6, 0x8731, 0x40000000},
};

class GoodJobs : public testing::TestWithParam<size_t> {};

// Each job on its own simulated board, so the cases run apart.
TEST_P(GoodJobs, CreateAndEndTheBoardJob) {
  Engine& e = Lib();
  ASSERT_NE(e.handle, nullptr);
  const GoodJob& c = kGoodJobs[GetParam()];
  simboard::SimBoard board("127.1.152." + std::to_string(25 + GetParam()));
  ASSERT_TRUE(board.Start());
  PointAt(board.Address());
  Configure(c.chan, c.twoHeadMachine, c.d4c, c.printmode, c.yhome, c.carVersion);
  JobProp job = c.job;
  ASSERT_EQ(e.InitPrinter(0), 1);
  ASSERT_EQ(e.StartPrint(&job, nullptr), 1);
  std::vector<unsigned char> plane(job.BytesPerLine, 0x55);
  for (uint32_t p = 0; p < job.Colors; ++p) EXPECT_EQ(e.WriteRipData(plane.data(), job.BytesPerLine), int32_t(job.BytesPerLine));
  EXPECT_EQ(e.EndRipData(), 1);
  EXPECT_EQ(e.ExitPrinter(), 1);

  const auto create = board.FramesWithCode(2);
  const auto start = board.FramesWithCode(8);
  const auto end = board.FramesWithCode(18);
  ASSERT_EQ(create.size(), 1u);
  ASSERT_EQ(start.size(), 1u);
  ASSERT_EQ(end.size(), 1u);
  const auto& jc = create[0].head;
  const auto& ps = start[0].head;
  const auto& pe = end[0].head;
  const uint16_t id = Word(jc, 4);
  EXPECT_NE(id, 0);
  // JOB_CREATE
  EXPECT_EQ(jc[1], 'G');
  EXPECT_EQ(jc[6], 3);
  EXPECT_EQ(jc[7], c.head);
  EXPECT_EQ(Word(jc, 8), 0x0080);
  EXPECT_EQ(Word(jc, 10), 11068);
  EXPECT_EQ(Word(jc, 12), c.xres | c.yres << 4 | c.passCreate << 8);
  EXPECT_EQ(Word(jc, 14), c.vsd);
  EXPECT_EQ(Word(jc, 26), 0);
  EXPECT_EQ(Word(jc, 28), 162);
  EXPECT_EQ(jc[30], 102);
  EXPECT_EQ(Word(jc, 38), 0);
  // PRINT_START
  EXPECT_EQ(Word(ps, 4), id);
  EXPECT_EQ(ps[6], 3);
  EXPECT_EQ(ps[7], c.head);
  EXPECT_EQ(Word(ps, 8), 0x0080);
  EXPECT_EQ(Word(ps, 10), 11068);
  EXPECT_EQ(Word(ps, 12), c.xres | c.yres << 4 | c.passStart << 8);
  EXPECT_EQ(Word(ps, 14), c.vsd);
  EXPECT_EQ(Dword(ps, 16), c.allSteps);
  EXPECT_EQ(Dword(ps, 20), 35860u);
  EXPECT_EQ(Word(ps, 28), 162);
  EXPECT_EQ(ps[30], 104);
  EXPECT_EQ(ps[31], c.colors);
  EXPECT_EQ(ps[32], c.carVersion >= 250 ? 6 : 4);
  EXPECT_EQ(ps[33], 0x32);
  // PRINT_END
  EXPECT_EQ(pe[0], 18);
  EXPECT_EQ(Word(pe, 4), id);
  EXPECT_EQ(pe[6], 3);
  EXPECT_EQ(pe[7], c.head);
  EXPECT_EQ(pe[30], 101);
}

INSTANTIATE_TEST_SUITE_P(Exports, GoodJobs, testing::Range<size_t>(0, std::size(kGoodJobs)),
                         [](const testing::TestParamInfo<size_t>& info) {
                           std::string name;
                           for (const char* p = kGoodJobs[info.param].name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST(Exports, ResolutionRefusedAfterTheBoardJobEndsIt) {
  Engine& e = Lib();
  ASSERT_NE(e.handle, nullptr);
  simboard::SimBoard board("127.1.153.25");
  ASSERT_TRUE(board.Start());
  PointAt(board.Address());
  Configure(0, true, 0, 0, 0, 0);
  // Both heads need a YDPI that is a multiple of 720.
  JobProp job = DlopenJob(360, 1080, 4, 4);
  ASSERT_EQ(e.InitPrinter(0), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(e.StartPrint(&job, nullptr), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[Error Tip] Please choose the correct resolution !"), std::string::npos) << err;
  EXPECT_EQ(board.CountFrames(2), 1u);
  EXPECT_EQ(board.CountFrames(8), 1u);
  EXPECT_EQ(board.CountFrames(18), 1u);
  // The engine has closed its socket when StartPrint returns; the board's
  // reader sees the end of the stream a moment later.
  EXPECT_TRUE(testenv::WaitUntil([&] { return board.ConnectionsOpen() == 0; }));
}

}  // namespace
