// The frames every kind of print job puts on the wire, kept byte for byte.
//
// Each case runs one small job the way it reaches the engine (a RIP calling
// the exported functions line by line, a print file, a stream pushed to the
// print-data port, a calibration pattern) against the simulated board, and
// reduces what the board received, in order, to two streams: every command
// frame (the 64 bytes of JOB_CREATE, PRINT_START, each SWATH_CREATE, ...,
// PRINT_END) and every swath's data bytes. Their SHA-256 digests, counts and
// a short digest of each frame are kept in frame_corpus.txt beside this file;
// a change of the engine that keeps the frames leaves every record as it is.
//
// Re-recording (only when a frame is meant to change):
//   LUMORA_RECORD_FRAME_CORPUS=1 ctest --test-dir build -R FrameCorpus -j 4
// rewrites the records of the cases run. With LUMORA_FRAME_CORPUS_DUMP=<dir>
// each case also writes <dir>/<case>.frames and <dir>/<case>.data, the raw
// streams: `cmp` of two such files names the first differing byte (frame
// index = offset / 64).
//
// The same program runs the corpus at each processor level below the
// machine's own (LUMORA_CPU_LEVEL, the FrameCorpus.<level> tests): every
// level must give the recorded bytes. A case that differs is run once more
// in a child process at another level (the machine's own, or the baseline
// for a run at the machine's own), and the failure names this run's level,
// the job and the first byte where the two runs' streams part.
#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <arpa/inet.h>
#include <fcntl.h>
#include <spawn.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "engine/link/reply_parser.h"
#include "engine/passes/strip_buffers.h"
#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_job.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/pipeline/prn_file.h"
#include "engine/pipeline/rip_calls.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/checked_write.h"
#include "platform/cpu_features.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "tests/support/rip_socket.h"
#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"
#include "tests/support/test_job.h"

namespace {

// How the job reaches the engine.
enum class Feed : uint8_t {
  Lines,    // InitPrinter, StartPrint, PrintALine per plane, EndPrint, ClosePrint
  RipData,  // the other names: InitPrinterMul, WriteRipData, EndRipData, ExitPrinter
  File,     // a print file through the print list's file printer
  Pushed,   // header and rows sent to the print-data port
  Pattern,  // a calibration pattern job
};

struct CorpusCase {
  std::string name;
  Feed feed = Feed::Lines;
  int heads = 2;          // 2 both heads print, 1 the first alone
  int32_t config = 0;     // channel configuration
  uint32_t xdpi = 720, ydpi = 720, colors = 6, pass = 4;
  int32_t printMode = 0;  // 1 selects the high-pass print modes
  uint8_t soften = 3;     // 3 no feathering
  uint8_t printDir = 10;  // 11 both directions
  bool strip = false;     // leading and trailing colour bars
  uint32_t width = 800;   // dots
  uint32_t height = 300;  // lines
  uint32_t bits = 2;      // bits a dot of the input
  int32_t repeat = 1;     // file: horizontal copies
  double repeatGapMm = 0;
  uint32_t copiesWord = 0;  // pushed: the header's copies word
  uint8_t pattern = 0;      // pattern: its number
  uint8_t patternHead = 3;  // pattern: the head of the alignment patterns
  uint8_t patternResolution = 1;  // pattern: the resolution index of its table
  bool neverRead = false;   // the process never read the board's set-up record
  void (*settings)() = nullptr;       // further settings, after the machine's
  void (*job)(JobProp*) = nullptr;    // changes of the job header

  CorpusCase HighPassMode() const { CorpusCase c = *this; c.printMode = 1; return c; }
  CorpusCase Soften(uint8_t s) const { CorpusCase c = *this; c.soften = s; return c; }
  CorpusCase Bidi() const { CorpusCase c = *this; c.printDir = 11; return c; }
  CorpusCase Strip() const { CorpusCase c = *this; c.strip = true; return c; }
  CorpusCase Size(uint32_t w, uint32_t h) const { CorpusCase c = *this; c.width = w; c.height = h; return c; }
  CorpusCase OneBit() const { CorpusCase c = *this; c.bits = 1; c.width *= 2; return c; }
  CorpusCase With(void (*s)()) const { CorpusCase c = *this; c.settings = s; return c; }
  CorpusCase Header(void (*j)(JobProp*)) const { CorpusCase c = *this; c.job = j; return c; }
  CorpusCase Repeat(int32_t n, double mm) const { CorpusCase c = *this; c.repeat = n; c.repeatGapMm = mm; return c; }
  CorpusCase RipDataNames() const { CorpusCase c = *this; c.feed = Feed::RipData; return c; }
  CorpusCase NeverRead() const { CorpusCase c = *this; c.neverRead = true; return c; }
};

CorpusCase Job(const char* name, int heads, int32_t config, uint32_t xdpi, uint32_t ydpi, uint32_t colors,
               uint32_t pass) {
  CorpusCase c;
  c.name = name;
  c.heads = heads;
  c.config = config;
  c.xdpi = xdpi;
  c.ydpi = ydpi;
  c.colors = colors;
  c.pass = pass;
  return c;
}

CorpusCase FileJob(const char* name, int heads, int32_t config, uint32_t xdpi, uint32_t ydpi, uint32_t colors,
                   uint32_t pass) {
  CorpusCase c = Job(name, heads, config, xdpi, ydpi, colors, pass);
  c.feed = Feed::File;
  return c;
}

CorpusCase PushedJob(const char* name, uint32_t copiesWord, uint32_t height) {
  CorpusCase c = Job(name, 2, 0, 720, 720, 4, 4);
  c.feed = Feed::Pushed;
  c.copiesWord = copiesWord;
  c.height = height;
  return c;
}

CorpusCase PatternJob(const char* name, int heads, uint8_t id, uint8_t head = 3, uint8_t resolution = 1) {
  CorpusCase c = Job(name, heads, 0, 0, 0, 0, 0);
  c.feed = Feed::Pattern;
  c.pattern = id;
  c.patternHead = head;
  c.patternResolution = resolution;
  return c;
}

// Settings some cases add.
void OneHeadMachine() { testjob::OneMechanicalHead(); }  // a machine with one head
void SecondHeadAlone() {
  SetupRecordGuard guard;
  UI_CurSetting.d4c = 2;
}
void YHomeNewFirmware() {
  OneHeadMachine();
  g_WhiteFunc.yhome = 1;
  SetupRecordGuard guard;
  UI_CurSetting.CarVersion = 250;
}
void LateFirmware() {  // swaths carry the step value
  SetupRecordGuard guard;
  UI_CurSetting.CarVersion = 700;
}
void PaperReverse() {
  g_WhiteFunc.wcseq = 1;
  g_WhiteFunc.ysame = 1;
}
void WholeFeed() { g_WhiteFunc.ysame = 1; }
void LayerLevels() {
  g_WhiteFunc.whiteper = 5;
  g_WhiteFunc.varnishper = 3;
  g_WhiteFunc.glueper = 7;
  g_WhiteFunc.wmulpass = 1;
  g_WhiteFunc.vmulpass = 1;
  g_WhiteFunc.gmulpass = 1;
}
void CutHalf() { g_WhiteFunc.cutdots = 1; }
void UpConvert() { g_WhiteFunc.HighPass = 1; }
void Origin() {
  g_WhiteFunc.xoffset = 1000;
  g_WhiteFunc.yoffset = 500;
}
void EmptyPasses() { g_WhiteFunc.emptypass = 2; }
void HeadDistance() { g_WhiteFunc.twoheadv = 12; }
void MarginPrint() {
  SetupRecordGuard guard;
  reinterpret_cast<uint8_t*>(&UI_CurSetting)[223] |= 0x80;
}
void Vsd3(JobProp* j) {
  j->Reserved = 0xABCE;
  j->VsdMode = 3;
}

// Every job kind of the engine's test tables (the swath road, the exported
// functions, the print paths, the file printer, the print-data port, the
// job start and the pattern jobs), each small. The names are the records'
// keys in frame_corpus.txt.
std::vector<CorpusCase> Cases() {
  return {
      // White and six colours (configuration 2): the two-pass process, one
      // pass, eight and seven planes, bars, feathering, both directions.
      Job("Cfg2_360x360_6C_P4_HighPass", 2, 2, 360, 360, 6, 4).HighPassMode(),
      Job("Cfg2_360x720_8C_P8_HighPass", 2, 2, 360, 720, 8, 8).HighPassMode(),
      Job("Cfg2_360x720_7C_P8_HighPass_Strip", 2, 2, 360, 720, 7, 8).HighPassMode().Strip(),
      Job("Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4),
      Job("Cfg2_720x720_6C_P8", 2, 2, 720, 720, 6, 8),
      Job("Cfg2_360x720_6C_P8_HighPass_Feather", 2, 2, 360, 720, 6, 8).HighPassMode().Soften(0),
      Job("Cfg2_360x360_6C_P4_HighPass_Bidi", 2, 2, 360, 360, 6, 4).HighPassMode().Bidi(),
      Job("Cfg2_360x360_6C_P1", 2, 2, 360, 360, 6, 1),
      Job("Cfg2_360x360_6C_P1_Soft2_Bidi", 2, 2, 360, 360, 6, 1).Soften(2).Bidi(),
      Job("Cfg2_360x1080_6C_P6", 2, 2, 360, 1080, 6, 6),
      Job("Cfg2_360x1440_6C_P8", 2, 2, 360, 1440, 6, 8),
      // Plain two-head configurations: modes 5, 6 and 9, Y codes 4 to 8,
      // 600 dpi (X code 4).
      Job("Cfg0_360x720_4C_P1", 2, 0, 360, 720, 4, 1),
      Job("Cfg0_720x720_6C_P4_Strip", 2, 0, 720, 720, 6, 4).Strip(),
      Job("Cfg0_720x720_4C_P4", 2, 0, 720, 720, 4, 4).RipDataNames(),
      Job("Cfg0_360x720_4C_P4_HighPass", 2, 0, 360, 720, 4, 4).HighPassMode(),
      Job("Cfg0_360x720_4C_P4_HighPass_Soft2", 2, 0, 360, 720, 4, 4).HighPassMode().Soften(2),
      Job("Cfg0_720x720_6C_P4_Feather", 2, 0, 720, 720, 6, 4).Soften(0),
      Job("Cfg0_720x720_6C_P4_Bidi", 2, 0, 720, 720, 6, 4).Bidi(),
      Job("Cfg0_720x720_4C_P4_Soft1_NeverRead_Bidi", 2, 0, 720, 720, 4, 4).Soften(1).Bidi().NeverRead(),
      Job("Cfg0_360x1440_6C_P8", 2, 0, 360, 1440, 6, 8),
      Job("Cfg0_360x1440_4C_P8_HighPass", 2, 0, 360, 1440, 4, 8).HighPassMode(),
      Job("Cfg0_360x2160_6C_P12", 2, 0, 360, 2160, 6, 12),
      Job("Cfg0_360x2880_6C_P16", 2, 0, 360, 2880, 6, 16),
      Job("Cfg0_600x720_6C_P4", 2, 0, 600, 720, 6, 4),
      Job("Cfg0_720x720_6C_P4_LateFirmware", 2, 0, 720, 720, 6, 4).With(LateFirmware),
      // Side by side (9) and the 180-row pitch (10).
      Job("Cfg9_360x720_6C_P2", 2, 9, 360, 720, 6, 2),
      Job("Cfg10_720x720_4C_P2", 2, 10, 720, 720, 4, 2),
      Job("Cfg10_720x720_4C_P2_Bidi", 2, 10, 720, 720, 4, 2).Bidi(),
      // White and four colours (configuration 1).
      Job("Cfg1_360x720_4C_P4_Bidi", 2, 1, 360, 720, 4, 4).Bidi(),
      Job("Cfg1_360x720_6C_P4_Feather", 2, 1, 360, 720, 6, 4).Soften(0),
      Job("Cfg1_720x720_6C_P8_Soft2_Bidi", 2, 1, 720, 720, 6, 8).Soften(2).Bidi(),
      Job("Cfg1_720x720_5C_P4", 2, 1, 720, 720, 5, 4),
      // The white, varnish and glue layouts.
      Job("OneHead_Cfg3_360x720_6C_P4", 1, 3, 360, 720, 6, 4),
      Job("OneHead_Cfg3_360x720_4C_P4_Cut", 1, 3, 360, 720, 4, 4).With(CutHalf),
      Job("OneHead_Cfg4_360x720_6C_P4", 1, 4, 360, 720, 6, 4),
      Job("OneHead_Cfg5_360x720_6C_P4", 1, 5, 360, 720, 6, 4),
      Job("OneHead_Cfg6_360x720_6C_P4", 1, 6, 360, 720, 6, 4),
      Job("OneHead_Cfg7_360x720_6C_P4_Layers", 1, 7, 360, 720, 6, 4).With(LayerLevels),
      Job("OneHead_Cfg8_360x720_6C_P4", 1, 8, 360, 720, 6, 4),
      Job("Cfg4_360x720_6C_P4", 2, 4, 360, 720, 6, 4),
      Job("Cfg6_360x720_6C_P4_PaperReverse", 2, 6, 360, 720, 6, 4).With(PaperReverse),
      Job("Cfg7_360x720_6C_P4_Layers", 2, 7, 360, 720, 6, 4).With(LayerLevels),
      // One head: high speed (720, mode 1), high resolution, one pass.
      Job("OneHead_Cfg0_360x720_6C_P8_HighPass_Strip", 1, 0, 360, 720, 6, 8).HighPassMode().Strip(),
      Job("OneHead_Cfg0_360x720_6C_P2", 1, 0, 360, 720, 6, 2),
      Job("OneHead_Cfg0_360x720_6C_P2_Bidi", 1, 0, 360, 720, 6, 2).Bidi(),
      Job("OneHead_Cfg0_720x720_6C_P4_Bidi", 1, 0, 720, 720, 6, 4).Bidi(),
      Job("OneHead_Cfg0_720x720_6C_P12", 1, 0, 720, 720, 6, 12),
      Job("OneHead_Cfg0_720x720_6C_P8_Soft2_Bidi", 1, 0, 720, 720, 6, 8).Soften(2).Bidi(),
      Job("OneHead_Cfg0_360x360_6C_P1_Feather", 1, 0, 360, 360, 6, 1).Soften(0),
      Job("OneHead_Cfg10_360x720_4C_P4", 1, 10, 360, 720, 4, 4),
      Job("OneHead_Cfg10_360x720_4C_P4_Bidi", 1, 10, 360, 720, 4, 4).Bidi(),
      Job("OneHead_Cfg10_720x720_4C_P8_Soft1_NeverRead_Bidi", 1, 10, 720, 720, 4, 8)
          .Soften(1)
          .Bidi()
          .NeverRead(),
      Job("SecondHead_Cfg0_360x720_6C_P1_HighPass", 1, 0, 360, 720, 6, 1).HighPassMode().With(SecondHeadAlone),
      // A machine with one head: 540 dpi (X code 3), the VSD of the header,
      // the home position with a newer firmware, 300, 450 and 180 dpi (X
      // code 1).
      Job("OneHeadMachine_540x720_6C_P4", 2, 0, 540, 720, 6, 4).With(OneHeadMachine),
      Job("OneHeadMachine_540x720_6C_P4_Vsd3", 2, 0, 540, 720, 6, 4).With(OneHeadMachine).Header(Vsd3),
      Job("OneHeadMachine_360x720_6C_P4_YHome", 2, 0, 360, 720, 6, 4).With(YHomeNewFirmware),
      Job("OneHeadMachine_300x720_6C_P4", 2, 0, 300, 720, 6, 4).With(OneHeadMachine),
      Job("OneHeadMachine_450x720_6C_P4", 2, 0, 450, 720, 6, 4).With(OneHeadMachine),
      Job("OneHeadMachine_180x360_6C_P2", 2, 0, 180, 360, 6, 2).With(OneHeadMachine),
      // The job start's own paths: Y up-conversion with its carry lines,
      // single-dot input, the paper's whole feed, paper reverse, origin
      // offsets, trailing empty passes, head distance, margin print.
      Job("UpConvert_OneHead_Cfg10_360x720_4C_P2", 1, 10, 360, 720, 4, 2).With(UpConvert),
      Job("UpConvert_OneHead_Cfg10_360x720_4C_P2_OneBit", 1, 10, 360, 720, 4, 2).With(UpConvert).OneBit(),
      Job("UpConvert_Cfg2_720x720_6C_P4", 2, 2, 720, 720, 6, 4).With(UpConvert),
      Job("OneBit_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).OneBit(),
      Job("OneBit_OneHead_Cfg0_360x720_6C_P2", 1, 0, 360, 720, 6, 2).OneBit(),
      Job("WholeFeed_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).With(WholeFeed),
      Job("PaperReverse_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).With(PaperReverse),
      Job("Origin_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).With(Origin),
      Job("EmptyPasses_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).With(EmptyPasses),
      Job("HeadDistance_Cfg0_360x720_6C_P2", 2, 0, 360, 720, 6, 2).With(HeadDistance),
      Job("MarginPrint_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).With(MarginPrint),
      Job("MarginPrint_OneHead_Cfg0_360x720_6C_P2_Bidi", 1, 0, 360, 720, 6, 2).With(MarginPrint).Bidi(),
      // A width that is no multiple of a byte, of a tile or of a column
      // pair; jobs shorter than the heads' span.
      Job("OddWidth_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).Size(1001, 300),
      Job("OddWidth_OneHead_Cfg0_720x720_6C_P8", 1, 0, 720, 720, 6, 8).Size(1003, 300),
      Job("Short_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).Size(800, 40),
      Job("Short_OneHead_Cfg0_360x360_6C_P1", 1, 0, 360, 360, 6, 1).Size(800, 12),
      // Lines as wide as the widest the printers take, 1.6 m at 720 dpi
      // (45,354 dots): every kernel's long-line path, far past its vector
      // tails and the masks' repeats, on two heads plain and on one head
      // feathered in both directions.
      Job("Wide1600mm_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).Size(45354, 64),
      Job("Wide1600mm_OneHead_Cfg0_720x720_6C_P8_Soft2_Bidi", 1, 0, 720, 720, 6, 8).Soften(2).Bidi().Size(45354, 48),
      // Print files: plain, one head, step and repeat, paper reverse.
      FileJob("File_Cfg0_720x720_4C_P4", 2, 0, 720, 720, 4, 4),
      FileJob("File_OneHead_Cfg0_360x720_6C_P2", 1, 0, 360, 720, 6, 2),
      FileJob("File_Repeat3_Cfg0_360x720_4C_P4", 2, 0, 360, 720, 4, 4).Repeat(3, 5.0).Size(400, 300),
      FileJob("File_Repeat2_OneBit_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).Repeat(2, 3.0).OneBit(),
      FileJob("File_PaperReverse_Cfg2_360x720_6C_P4", 2, 2, 360, 720, 6, 4).With(PaperReverse),
      // Streams pushed to the print-data port: one copy, two stacked with a
      // 10 mm gap, two separate jobs.
      PushedJob("Pushed_Cfg0_720x720_4C", 0, 100),
      PushedJob("Pushed_Stacked2_Gap10mm", 0x80640002u, 40),
      PushedJob("Pushed_Separate2", 2, 30),
      // Calibration patterns.
      PatternJob("Pattern1_NozzleCheck", 2, 1),
      PatternJob("Pattern1_NozzleCheck_OneHead", 1, 1),
      PatternJob("Pattern2_Bidirectional", 2, 2),
      PatternJob("Pattern7_OneHead", 1, 7),
      PatternJob("Pattern18_Registration_LeftHead", 2, 18, 1),
      PatternJob("Pattern29", 2, 29),
      PatternJob("Pattern2_Bidirectional_225dpi", 2, 2, 3, 0),
      PatternJob("Pattern30_SpeedFive", 2, 30),
      PatternJob("Pattern32_540dpi", 2, 32, 3, 2),
  };
}

// --- what the board received ------------------------------------------------------

// 64-bit FNV-1a over the bytes: a frame's short digest, only to say which
// frame differs (the streams' SHA-256 decide).
uint32_t ShortDigest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

std::string Hex32(uint32_t v) {
  char s[9];
  std::snprintf(s, sizeof s, "%08x", v);
  return s;
}

std::string HexBytes(const std::vector<uint8_t>& b) {
  std::string s;
  char two[3];
  for (uint8_t x : b) {
    std::snprintf(two, sizeof two, "%02x", x);
    s += two;
  }
  return s;
}

struct Recording {
  uint64_t commands = 0, swaths = 0, bytes = 0;
  std::string framesSha, dataSha;
  std::vector<std::string> each;  // per frame: "code:head" or "9:head/data"
  std::vector<std::vector<uint8_t>> heads;  // the frames, for the report

  std::string SummaryLine(const std::string& name) const {
    std::ostringstream s;
    s << name << " commands " << commands << " swaths " << swaths << " bytes " << bytes << " frames-sha256 "
      << framesSha << " data-sha256 " << dataSha;
    return s.str();
  }
  std::string EachLine(const std::string& name) const {
    std::string s = name + " each";
    for (const std::string& e : each) s += " " + e;
    return s;
  }
};

// The idle sync the transmit thread sends after a pause without traffic
// (DEBUG, sub-command 23): whether and where one falls depends on how fast
// this machine runs the job, not on the job, so it is left out.
bool IsIdleSync(const simboard::Frame& f) { return f.code() == NET_CMD_DEBUG && f.key() == NET_DEBUG_SYNCY; }

Recording Reduce(const std::vector<simboard::Frame>& frames, const std::string& dumpBase) {
  Recording r;
  QCryptographicHash heads(QCryptographicHash::Sha256), data(QCryptographicHash::Sha256);
  std::string headBytes, dataBytes;
  for (const simboard::Frame& f : frames) {
    if (IsIdleSync(f)) continue;
    ++r.commands;
    r.bytes += f.head.size() + f.data.size();
    heads.addData(reinterpret_cast<const char*>(f.head.data()), static_cast<int>(f.head.size()));
    std::string token = std::to_string(f.code()) + ":" + Hex32(ShortDigest(f.head));
    if (f.code() == NET_CMD_SWATH_CREATE) {
      ++r.swaths;
      data.addData(reinterpret_cast<const char*>(f.data.data()), static_cast<int>(f.data.size()));
      token += "/" + Hex32(ShortDigest(f.data));
      if (!dumpBase.empty()) dataBytes.append(f.data.begin(), f.data.end());
    }
    if (!dumpBase.empty()) headBytes.append(f.head.begin(), f.head.end());
    r.each.push_back(token);
    r.heads.push_back(f.head);
  }
  r.framesSha = heads.result().toHex().toStdString();
  r.dataSha = data.result().toHex().toStdString();
  if (!dumpBase.empty()) {
    EXPECT_TRUE(platform::WriteFileAtomically(dumpBase + ".frames", headBytes.data(), headBytes.size()));
    EXPECT_TRUE(platform::WriteFileAtomically(dumpBase + ".data", dataBytes.data(), dataBytes.size()));
  }
  return r;
}

// --- the record file --------------------------------------------------------------

const char* kCorpusPath = LUMORA_FRAME_CORPUS;

const char* kFileHead =
    "# The frames each job kind puts on the wire, as the simulated board received them\n"
    "# (frame_corpus_test.cpp). Two lines a case: the counts (commands: every 64-byte\n"
    "# frame, SWATH_CREATE included) and the SHA-256 of the command-frame stream and of\n"
    "# the swath-data stream; then each frame in order as code:digest (a swath:\n"
    "# code:frame-digest/data-digest).\n"
    "# Re-record only when a frame is meant to change:\n"
    "#   LUMORA_RECORD_FRAME_CORPUS=1 ctest --test-dir build -R FrameCorpus -j 4\n";

struct Stored {
  std::string summary, each;
};

// Records by case name, and the file's order of names.
std::map<std::string, Stored> ReadCorpus(std::vector<std::string>* order = nullptr) {
  std::map<std::string, Stored> m;
  std::istringstream in(testenv::ReadFile(kCorpusPath));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) continue;
    const std::string name = line.substr(0, sp);
    Stored& s = m[name];
    if (line.compare(sp, 6, " each ") == 0 || line.compare(sp, std::string::npos, " each") == 0) {
      s.each = line;
    } else {
      s.summary = line;
      if (order) order->push_back(name);
    }
  }
  return m;
}

// Replaces this case's two lines, keeping the table's order; another case
// recording at the same time waits for the lock on the file's folder.
void WriteRecord(const std::string& name, const Recording& r) {
  const std::string dir = platform::DirName(kCorpusPath);
  const int lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  std::map<std::string, Stored> m = ReadCorpus();
  m[name] = {r.SummaryLine(name), r.EachLine(name)};
  std::string text = kFileHead;
  for (const CorpusCase& c : Cases()) {
    auto it = m.find(c.name);
    if (it == m.end()) continue;
    text += it->second.summary + "\n" + it->second.each + "\n";
  }
  EXPECT_TRUE(platform::WriteFileAtomically(kCorpusPath, text.data(), text.size())) << kCorpusPath;
  ::flock(lock, LOCK_UN);
  ::close(lock);
}

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// What differs between the stored record and this run, in words.
std::string Difference(const Stored& stored, const Recording& r, const std::string& name) {
  std::ostringstream out;
  const std::vector<std::string> was = Words(stored.summary), now = Words(r.SummaryLine(name));
  for (size_t i = 1; i + 1 < was.size() && i + 1 < now.size(); i += 2)
    if (was[i] == now[i] && was[i + 1] != now[i + 1])
      out << "  " << was[i] << ": recorded " << was[i + 1] << ", now " << now[i + 1] << "\n";
  const std::vector<std::string> before = Words(stored.each);
  for (size_t i = 0; i < r.each.size() || i + 2 < before.size(); ++i) {
    const std::string old = i + 2 < before.size() ? before[i + 2] : "(none)";
    const std::string cur = i < r.each.size() ? r.each[i] : "(none)";
    if (old == cur) continue;
    const bool sameHead = old.substr(0, old.find('/')) == cur.substr(0, cur.find('/'));
    out << "  first differing frame: index " << i << ", recorded " << old << ", now " << cur << " ("
        << (sameHead ? "the swath data" : "the command frame") << " differs)\n";
    if (i < r.heads.size()) out << "  the frame now: " << HexBytes(r.heads[i]) << "\n";
    break;
  }
  return out.str();
}

// --- running a case -------------------------------------------------------------------

// The local time the job id is made from, fixed: the id (bytes 4-5 of
// JOB_CREATE, PRINT_START and PRINT_END) is then the same on every run and
// stays part of what is compared.
LinkLocalTime FixedClock(bool) {
  LinkLocalTime t;
  t.year = 2024;
  t.month = 5;
  t.day = 17;
  t.hour = 8;
  t.minute = 3;
  t.second = 20;
  return t;
}

// A small generator with a fixed seed per case: the same bytes on every
// machine and build.
struct Rng {
  uint64_t s;
  explicit Rng(const std::string& seed) : s(1469598103934665603ull) {
    for (char c : seed) s = (s ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  }
  uint32_t Next() {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
  }
};

// One plane row of the input: mostly sparse dots of every value, dense
// runs, a blank band across all planes, planes blank on some lines, and
// dots at the first and the last column; bits beyond the width are 0.
void FillRow(Rng& rng, std::vector<uint8_t>& row, uint32_t width, uint32_t bits, uint32_t line, uint32_t plane,
             uint32_t height) {
  std::fill(row.begin(), row.end(), 0);
  const uint32_t band = height * 2 / 5;
  if (line >= band && line < band + height / 8 + 1) return;
  if ((line / 16 + plane) % 7 == 3) return;
  const uint64_t usedBits = uint64_t{width} * bits;
  const size_t used = static_cast<size_t>((usedBits + 7) / 8);
  for (size_t i = 0; i < used && i < row.size(); ++i) {
    const uint32_t r = rng.Next();
    if (r % 12 == 0) row[i] = 0xFF;
    else if (r % 3 == 0) row[i] = static_cast<uint8_t>(r >> 8);
  }
  if (line % 5 == 0) {
    row[0] |= bits == 2 ? 0xC0 : 0x80;
    const uint64_t last = usedBits - bits;  // the last dot's first bit
    row[last / 8] |= static_cast<uint8_t>((bits == 2 ? 0xC0 : 0x80) >> (last % 8));
  }
  if (usedBits % 8) row[used - 1] &= static_cast<uint8_t>(0xFF << (8 - usedBits % 8));
}

uint32_t RowBytes(const CorpusCase& c) { return (c.width * c.bits + 7) / 8; }

// Every plane row of the job, line by line, plane by plane.
std::string Planes(const CorpusCase& c) {
  Rng rng(c.name);
  const uint32_t bytes = RowBytes(c);
  std::vector<uint8_t> row(bytes);
  std::string all;
  all.reserve(size_t{bytes} * c.colors * c.height);
  for (uint32_t line = 0; line < c.height; ++line)
    for (uint32_t p = 0; p < c.colors; ++p) {
      FillRow(rng, row, c.width, c.bits, line, p, c.height);
      all.append(row.begin(), row.end());
    }
  return all;
}

JobProp HeaderOf(const CorpusCase& c) {
  JobProp job = testjob::Job(c.xdpi, c.ydpi, c.width, RowBytes(c), c.height, c.colors, c.pass);
  job.Bits = c.bits;
  if (c.job) c.job(&job);
  return job;
}

// The 48-byte header of a print file or a pushed stream.
std::string HeaderBytes(const JobProp& j) {
  PrnJobHeader h{};
  h.Signature = kPrnMagicNative;
  h.XDPI = j.XDPI;
  h.YDPI = j.YDPI;
  h.BytesPerLine = j.BytesPerLine;
  h.Height = j.Height;
  h.Width = j.Width;
  h.Colors = static_cast<uint16_t>(j.Colors);
  h.Bits = static_cast<uint16_t>(j.Bits);
  h.Pass = j.Pass;
  h.VsdMode = j.VsdMode;
  h.Reserved = j.Reserved;
  uint8_t b[kPrnHeaderBytes];
  Zorn_PrnHeaderToBytes(h, b);
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

void SetUpMachine(const CorpusCase& c) {
  ScaleLinkTimingForTests(0.05 * testenv::SlowFactor());
  RestoreLinkDeadlinesForTests();  // a late answer on a loaded machine brings no resend
  Zorn_ScaleBoardJobTimingForTests(100);
  Zorn_ScalePrnDataTimingForTests(10);
  SetLinkClockForTests(FixedClock);
  ResetPatternRequestForTest();
  g_isPrinting = 0;
  g_language = 1;
  testjob::Machine(c.config, c.printMode, c.heads);
  g_WhiteFunc.whiteper = 10;
  SetupRecordGuard guard;
  Zorn_SetSoftenMode(&UI_CurSetting, c.soften);
  UI_CurSetting.PrintDir = c.printDir;
  // A step parameter of its own for each pass count, so a job that took
  // another count's would show in its steps.
  UI_CurSetting.vertch0 = 4810;
  UI_CurSetting.vertch1 = 4820;
  UI_CurSetting.vertch2 = 4830;
  UI_CurSetting.vertch3 = 4840;
  UI_CurSetting.vertch4 = 4860;
  UI_CurSetting.vertch5 = 4880;
  UI_CurSetting.vertch6 = 4920;
  UI_CurSetting.vertch7 = 4960;
  if (c.strip) {
    Zorn_SetColorStripMode(&UI_CurSetting, 3);  // leading and trailing bars
    UI_CurSetting.colors = 5 | 2 << 4;           // 5 mm bars, 2 mm gaps
    UI_CurSetting.rev0 = 0;
  }
}

class Entry final : public PrnPrintEntry {
 public:
  Entry(std::string path, int32_t count, double gap) : path_(std::move(path)), count_(count), gap_(gap) {}
  std::string getFilePath() override { return path_; }
  int32_t readHCount() override { return count_; }
  double readHSpacing() override { return gap_; }
  void setProgress(int) override {}

 private:
  std::string path_;
  int32_t count_;
  double gap_;
};

// `strips`, when given, learns where the job's first strip buffer of each
// set lay.
void RunLines(const CorpusCase& c, std::pair<const uint8_t*, const uint8_t*>* strips = nullptr) {
  JobProp job = HeaderOf(c);
  const std::string planes = Planes(c);
  const bool other = c.feed == Feed::RipData;
  auto line = other ? WriteRipData : PrintALine;
  ASSERT_EQ(other ? InitPrinterMul(0) : InitPrinter(0), 1);
  ASSERT_EQ(StartPrint(&job, nullptr), 1) << (testenv::Messages().empty() ? "" : testenv::Messages()[0].text);
  if (strips) *strips = {pSrc[0], pSrc2[0]};
  const int32_t len = static_cast<int32_t>(RowBytes(c));
  for (size_t at = 0; at < planes.size(); at += static_cast<size_t>(len))
    ASSERT_EQ(line(reinterpret_cast<const unsigned char*>(planes.data()) + at, len), len);
  EXPECT_EQ(other ? EndRipData() : EndPrint(), 1);
  EXPECT_EQ(other ? ExitPrinter() : ClosePrint(), 1);
}

void RunFile(const CorpusCase& c) {
  const std::string path = testenv::TempDir() + "/job.prn";
  testenv::WriteFile(path, HeaderBytes(HeaderOf(c)) + Planes(c));
  Entry entry(path, c.repeat, c.repeatGapMm);
  g_taskRowsFed = 0;
  EXPECT_EQ(Zorn_LockPrintPrnFile(&entry), 1);
}

// A RIP's socket: connects to the print-data port, sends and closes.
bool Push(uint16_t port, const std::string& bytes) { return testrip::Push("127.85.0.1", port, bytes); }

// The print-data server on a port of this test's range. The range lies
// among the system's ephemeral ports, where a loopback connection of another
// test may hold a port for a moment: the next port is then tried.
uint16_t StartServer(size_t index, std::thread* server) {
  return testrip::StartPrintDataServer(41500, 100, index, server);
}

void RunPushed(const CorpusCase& c, size_t index, const simboard::SimBoard& board) {
  JobProp job = HeaderOf(c);
  job.Reserved = c.copiesWord;
  const PrnCopies copies = Zorn_DecodeCopiesWord(c.copiesWord);
  const size_t jobs = copies.stacked ? 1 : copies.copies;
  std::thread server;
  struct Stop {
    std::thread& t;
    ~Stop() {
      Zorn_StopPrnDataServer();
      if (t.joinable()) t.join();
    }
  } stop{server};
  const uint16_t port = StartServer(index, &server);
  ASSERT_NE(port, 0) << "no port of 41500-41599 to listen on";
  ASSERT_TRUE(Push(port, HeaderBytes(job) + Planes(c)));
  EXPECT_TRUE(testenv::WaitUntil([&] {
    return board.CountFrames(NET_CMD_PRINT_END) >= jobs && GetReceiveState() == RECV_IDLE &&
           UiStatusFlags[2].load() == 0 && gJobOpen.load() == 0 && !platform::FileExists("tmp.prt");
  }));
}

void RunPattern(const CorpusCase& c) {
  // The time stamp a pattern draws: a fixed clock, in UTC.
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  SetPatternClockForTest(1715933000);
  gPatternHeadSel = c.patternHead;
  gPatternRequest.resolutionIndex = c.patternResolution;
  EXPECT_EQ(StartPatternPrint(c.pattern), 1);
  EXPECT_TRUE(testenv::WaitUntil([] { return gPatternRequest.busy.load() == 0; }));
  StopPatternJob();
  SetPatternClockForTest(0);
  gPatternHeadSel = 3;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// --- where a difference lies ------------------------------------------------------------

std::string LevelName() { return platform::CpuLevelName(platform::ActiveCpuLevel()); }

// The level a failing case is run at once more: the machine's own for a
// capped run, the baseline for a run at the machine's own.
platform::CpuLevel ReferenceLevel() {
  return platform::ActiveCpuLevel() == platform::CpuLevel::Native ? platform::CpuLevel::Sse2
                                                                   : platform::CpuLevel::Native;
}

// Runs one case of this program alone at `level`, its raw streams written
// into `dir`. The child's exit code: 0 when its frames matched the record.
int RunCaseInChild(const std::string& name, platform::CpuLevel level, const std::string& dir) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = 0;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    // Not this run's shard, level, dump or recording.
    if (v.rfind("GTEST_", 0) == 0 || v.rfind("LUMORA_CPU_LEVEL", 0) == 0 || v.rfind("LUMORA_FRAME_CORPUS", 0) == 0 ||
        v.rfind("LUMORA_RECORD_FRAME_CORPUS", 0) == 0)
      continue;
    env.push_back(v);
  }
  env.push_back(std::string("LUMORA_CPU_LEVEL=") + platform::CpuLevelName(level));
  env.push_back("LUMORA_FRAME_CORPUS_DUMP=" + dir);
  env.push_back("LUMORA_FRAME_CORPUS_REFERENCE=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string filter = "--gtest_filter=Jobs/FrameCorpus.FramesAsRecorded/" + name;
  char* argv[] = {self, filter.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string log = dir + "/child.log";
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, self, &files, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where two streams first part: the offset, or SIZE_MAX when they are the
// same.
size_t FirstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return i;
  return a.size() == b.size() ? SIZE_MAX : n;
}

std::string ByteAt(const std::string& s, size_t at) {
  if (at >= s.size()) return "(end)";
  char t[8];
  std::snprintf(t, sizeof t, "0x%02x", static_cast<uint8_t>(s[at]));
  return t;
}

// Names the level, the job and the first byte where this run's streams part
// from a run of the same case at the reference level (nothing in the child
// itself, which is that run).
std::string WhereTheBytesPart(const std::string& name, const std::vector<simboard::Frame>& frames) {
  std::ostringstream out;
  out << "  processor level " << LevelName() << ", job " << name << "\n";
  if (Env("LUMORA_FRAME_CORPUS_REFERENCE") == "1") return out.str();
  const std::string dir = testenv::TempDir() + "/where-" + name;
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/here").c_str(), 0755);
  ::mkdir((dir + "/there").c_str(), 0755);
  Reduce(frames, dir + "/here/" + name);
  const platform::CpuLevel other = ReferenceLevel();
  const std::string otherName = platform::CpuLevelName(other);
  const int code = RunCaseInChild(name, other, dir + "/there");
  const std::string hereFrames = testenv::ReadFile(dir + "/here/" + name + ".frames");
  const std::string hereData = testenv::ReadFile(dir + "/here/" + name + ".data");
  const std::string thereFrames = testenv::ReadFile(dir + "/there/" + name + ".frames");
  const std::string thereData = testenv::ReadFile(dir + "/there/" + name + ".data");
  if (thereFrames.empty()) {
    out << "  (the run at level " << otherName << " to compare with gave no streams; exit code " << code << ")\n";
    return out.str();
  }
  out << "  compared with the same job alone at level " << otherName
      << (code == 0 ? " (which gives the recorded frames)" : " (which differs from the record too)") << ":\n";
  const size_t f = FirstDifference(hereFrames, thereFrames);
  const size_t d = FirstDifference(hereData, thereData);
  if (f == SIZE_MAX && d == SIZE_MAX) out << "  the same bytes at both levels\n";
  if (f != SIZE_MAX)
    out << "  command frames: first differing byte " << f << " (frame " << f / 64 << ", byte " << f % 64
        << "): " << ByteAt(hereFrames, f) << " at " << LevelName() << ", " << ByteAt(thereFrames, f) << " at "
        << otherName << "\n";
  if (d != SIZE_MAX) {
    // Which swath holds the byte, by the swaths' lengths in this run.
    size_t swath = 0, start = 0;
    for (const simboard::Frame& fr : frames) {
      if (fr.code() != NET_CMD_SWATH_CREATE || IsIdleSync(fr)) continue;
      if (d < start + fr.data.size()) break;
      start += fr.data.size();
      ++swath;
    }
    out << "  swath data: first differing byte " << d << " (swath " << swath << ", byte " << d - start
        << "): " << ByteAt(hereData, d) << " at " << LevelName() << ", " << ByteAt(thereData, d) << " at "
        << otherName << "\n";
  }
  return out.str();
}

class FrameCorpus : public ::testing::TestWithParam<size_t> {};

TEST_P(FrameCorpus, FramesAsRecorded) {
  if (Env("LUMORA_RECORD_FRAME_CORPUS") == "1" && platform::ActiveCpuLevel() != platform::CpuLevel::Native)
    GTEST_SKIP() << "frames are recorded at the machine's own processor level only";
  const std::vector<CorpusCase> cases = Cases();
  const CorpusCase& c = cases[GetParam()];
  SetUpMachine(c);
  if (c.settings) c.settings();
  // Each case on a board address of its own, so the cases run side by side.
  simboard::SimBoard board("127.85." + std::to_string(1 + GetParam()) + ".25");
  if (c.neverRead) testjob::SettingsOnlyOnTheBoard(board);
  ASSERT_TRUE(board.Start());
  UpdateIPAddr(board.Address().c_str());

  switch (c.feed) {
    case Feed::Lines:
    case Feed::RipData: RunLines(c); break;
    case Feed::File: RunFile(c); break;
    case Feed::Pushed: RunPushed(c, GetParam(), board); break;
    case Feed::Pattern: RunPattern(c); break;
  }
  SetLinkClockForTests(nullptr);
  board.Stop();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(testenv::Messages().empty()) << testenv::Messages()[0].text;
  EXPECT_EQ(g_sock.ErrorCode.load(), 0);

  const std::string dump = Env("LUMORA_FRAME_CORPUS_DUMP");
  const Recording r = Reduce(board.Frames(), dump.empty() ? "" : dump + "/" + c.name);
  ASSERT_GT(r.swaths, 0u) << "no swath reached the board";
  if (Env("LUMORA_RECORD_FRAME_CORPUS") == "1") {
    WriteRecord(c.name, r);
    return;
  }
  const std::map<std::string, Stored> stored = ReadCorpus();
  const auto it = stored.find(c.name);
  ASSERT_NE(it, stored.end()) << "no record of " << c.name << " in " << kCorpusPath
                              << ": record it with LUMORA_RECORD_FRAME_CORPUS=1";
  const bool same = it->second.summary == r.SummaryLine(c.name) && it->second.each == r.EachLine(c.name);
  EXPECT_TRUE(same) << c.name << ": the frames on the wire differ from the recorded ones\n"
                    << Difference(it->second, r, c.name) << (same ? "" : WhereTheBytesPart(c.name, board.Frames()));
}

INSTANTIATE_TEST_SUITE_P(Jobs, FrameCorpus, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return Cases()[i.param].name; });

// Jobs back to back in one process, as a RIP or the print list sends them:
// a job of the same shape as the one before takes that job's buffers (where
// the allocator keeps freed blocks), a narrow job follows a wide one, and
// each job still puts exactly its recorded frames on the wire, so nothing an
// earlier job left in a buffer reaches a later job's swaths.
TEST(FrameCorpusBackToBack, EachJobKeepsItsFramesWhateverRanBefore) {
  const std::vector<CorpusCase> cases = Cases();
  auto byName = [&](const std::string& name) {
    for (const CorpusCase& c : cases)
      if (c.name == name) return c;
    ADD_FAILURE() << "no case " << name;
    return CorpusCase{};
  };
  const CorpusCase wide = Job("Wide_Cfg0_720x720_6C_P4", 2, 0, 720, 720, 6, 4).Size(6000, 300);
  const std::vector<CorpusCase> runs = {
      byName("Cfg0_720x720_6C_P4_Feather"),     byName("Cfg0_720x720_6C_P4_Bidi"),
      byName("Origin_Cfg0_720x720_6C_P4"),      wide,
      byName("Cfg0_720x720_6C_P4_LateFirmware"), byName("WholeFeed_Cfg0_720x720_6C_P4"),
      byName("Cfg2_360x720_6C_P4"),             byName("PaperReverse_Cfg2_360x720_6C_P4"),
      byName("EmptyPasses_Cfg2_360x720_6C_P4"), wide,
      byName("Cfg0_720x720_6C_P4_Bidi"),
      // This job reads parts of its buffers before writing them: a second
      // run shows anything the first one left there.
      byName("OneHead_Cfg3_360x720_6C_P4"),     byName("OneHead_Cfg3_360x720_6C_P4"),
  };
  const std::map<std::string, Stored> stored = ReadCorpus();
  std::pair<const uint8_t*, const uint8_t*> lastStrips{};
  int reused = 0;
  bool kept = false;
  for (size_t i = 0; i < runs.size(); ++i) {
    const CorpusCase& c = runs[i];
    SCOPED_TRACE(c.name);
    SetUpMachine(c);
    if (c.settings) c.settings();
    simboard::SimBoard board("127.86." + std::to_string(100 + i) + ".25");
    ASSERT_TRUE(board.Start());
    UpdateIPAddr(board.Address().c_str());
    std::pair<const uint8_t*, const uint8_t*> strips{};
    RunLines(c, &strips);
    SetLinkClockForTests(nullptr);
    board.Stop();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(g_sock.ErrorCode.load(), 0);
    // A block of the same size as one the last job freed is that block.
    reused += kept && (strips.first == lastStrips.first || strips.first == lastStrips.second);
    lastStrips = strips;
    kept = platform::KeptBlockBytes() > 0;
    const auto it = stored.find(c.name);
    if (it == stored.end()) continue;  // the wide job has no record
    const Recording r = Reduce(board.Frames(), "");
    const bool same = it->second.summary == r.SummaryLine(c.name) && it->second.each == r.EachLine(c.name);
    EXPECT_TRUE(same) << c.name << " after " << (i ? runs[i - 1].name : "nothing")
                      << ": the frames on the wire differ from the recorded ones\n"
                      << Difference(it->second, r, c.name) << (same ? "" : WhereTheBytesPart(c.name, board.Frames()));
  }
  if (kept) {
    EXPECT_GE(reused, 3) << "jobs of one shape did not take the buffers of the job before";
  }
}

// The file holds one record for each case of the table, and no other.
TEST(FrameCorpusFile, OneRecordPerCase) {
  if (Env("LUMORA_RECORD_FRAME_CORPUS") == "1") GTEST_SKIP() << "recording";
  std::vector<std::string> order;
  const std::map<std::string, Stored> stored = ReadCorpus(&order);
  std::vector<std::string> names;
  for (const CorpusCase& c : Cases()) names.push_back(c.name);
  EXPECT_EQ(order, names);
  for (const auto& [name, s] : stored) {
    EXPECT_FALSE(s.summary.empty()) << name;
    EXPECT_FALSE(s.each.empty()) << name;
  }
}

}  // namespace
