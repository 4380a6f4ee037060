// The printer set-up record the mainboard reports (UISetupPara), its two
// process-wide copies, the page-value record (PcAlignPara), the built-in
// machine-type default rows, the start-up defaults and the PC-side copies
// derived from the record after every parameter reply.
//
// Threads. UI_CurSetting, UI_BakSetting and PcAlignPara are plain records:
// the GUI thread edits them, the link's reply parser (transmit thread)
// replaces them after a parameter reply, and the print thread reads them
// while a job prints. Every access from any thread goes under the settings
// lock, which is re-entrant:
//
//   { SetupRecordGuard guard;             // holds the lock for the scope
//     UI_CurSetting.PrintDir = 10; ... }   // read or write fields freely
//
// or, for a consistent read of many fields without holding the lock:
//
//   UISetupPara s = SnapshotCurSetting();
//
// The configuration accessors (config_accessors.h) and the reply readers
// (board_reply.h) take the lock themselves. The scalar PC-side copies below
// are atomics and may be read without the lock; the code texts and the
// wave-information block are read under the guard.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/settings/le_bytes.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the settings records are little-endian images");

// ---------------------------------------------------------------------------
// Records

// One head's channel alignment: one byte per channel and array.
struct ChanAlignBlock {
  int8_t x360_lalign[8];  // 300/360-dpi class, left
  int8_t x360_ralign[8];  // 300/360-dpi class, right
  int8_t x720_lalign[8];  // every other resolution, left
  int8_t x720_ralign[8];  // every other resolution, right
};
static_assert(sizeof(ChanAlignBlock) == 32, "channel alignment block is 32 bytes");

// One row of the head-spacing table (one horizontal resolution class).
struct HeadSpacingRow {
  uint8_t In;    // in-group distance
  uint8_t vsd4;  // bidirectional spacing, dot mode 4
  uint8_t Out;   // out-group distance ("Oout" in the logs)
  uint8_t vsd3;  // spacing, dot mode 3
  uint8_t H;     // bidirectional spacing at high speed (speed code 7)
  uint8_t L;     // bidirectional spacing at the other speeds
};
static_assert(sizeof(HeadSpacingRow) == 6, "head-spacing row is 6 bytes");

constexpr int kHeadSpacingRows = 8;
// Resolution factor k of each head-spacing row.
constexpr uint16_t kHeadSpacingFactor[kHeadSpacingRows] = {225, 300, 450, 600,
                                                           900, 1200, 1800, 2400};

// The 712-byte printer set-up record; every field sits at the byte offset
// the board and the parameter files use (asserted below). Multi-byte fields
// are little-endian, which is this machine's order. The horizontal and step
// values are stored out of channel order.
struct UISetupPara {
  uint8_t signature[2];      // 0: 85, 73 ("UI") once a parameter reply was read
  uint8_t LinePass;          // 2
  uint8_t rsv3;              // 3
  uint16_t hori1ch1;         // 4: in-group distance ("Acol")
  uint16_t hori1ch4;         // 6
  uint16_t hori1ch2;         // 8: out-group distance ("Bcol")
  uint16_t hori1ch5;         // 10
  uint16_t hori1ch3;         // 12
  uint16_t hori1ch6;         // 14
  uint16_t hori1ch0;         // 16
  uint16_t hori1ch7;         // 18
  uint16_t hori2ch1;         // 20: bidirectional offset ("Bidi")
  uint16_t hori2ch4;         // 22
  uint16_t hori2ch2;         // 24
  uint16_t hori2ch5;         // 26
  uint16_t hori2ch3;         // 28
  uint16_t hori2ch6;         // 30
  uint16_t hori2ch0;         // 32
  uint16_t hori2ch7;         // 34: the full write puts the wave type in its high byte
  uint16_t vertch4;          // 36: step parameter, 6 passes
  uint16_t vertch5;          // 38: 8 passes
  uint16_t vertch1;          // 40: 2 passes
  uint16_t vertch2;          // 42: 3 passes
  uint16_t vertch3;          // 44: 4 passes
  uint16_t vertch0;          // 46: 1 pass
  uint8_t rsv48;             // 48: written back unchanged
  uint8_t PrintSpeed;        // 49: speed code ("Spd"), 7 high speed
  uint8_t PrintDir;          // 50: 11 bidirectional, 10 unidirectional ("Dir")
  uint8_t rsv51[2];          // 51
  uint8_t ColorLayer;        // 53
  uint8_t rsv54[2];          // 54
  uint8_t SpeedIps;          // 56: carriage speed in inches per second
  uint8_t rsv57[3];          // 57
  uint16_t word60;           // 60: kept, read by nothing
  uint16_t word62;           // 62: head-count byte, widened
  uint8_t headnum;           // 64: below 16 means one head
  uint8_t rsv65[2];          // 65
  uint8_t chantable[8];      // 67: soften/soft type, colour order, strip mode, wave type (74)
  uint8_t rsv75;             // 75
  uint16_t words76[6];       // 76: board words (head-2 360/720 left alignment)
  uint16_t Value1M_Steps;    // 88: step parameter for any other pass count ("Step")
  uint8_t Resolution;        // 90: 1 normal, other fine
  uint8_t Language;          // 91: 2 English
  uint16_t FPGAVersion;      // 92
  uint16_t MainVersion;      // 94
  uint32_t CarCode;          // 96: carriage board code (16-bit, zero-extended)
  uint16_t vertch6;          // 100: 12 passes
  uint16_t vertch7;          // 102: 16 passes
  uint8_t colors;            // 104: colour strip, width (bits 0-3), distance (4-7) in mm
  uint8_t d4c;               // 105: head choice, 0 both heads
  uint8_t rsv106[4];         // 106
  uint16_t stb;              // 110: wave words
  uint16_t maint;            // 112
  uint16_t maint2;           // 114
  uint16_t wave3;            // 116
  uint16_t print;            // 118
  uint16_t print2;           // 120
  uint8_t rsv122[4];         // 122
  uint16_t VoltageSetup;     // 126: level (0-3), stand band (4-7), type character (8-15)
  uint16_t word128;          // 128: written back by the full write
  uint8_t rsv130[4];         // 130
  uint16_t CarVersion;       // 134: board firmware version, 14 bits
  uint32_t MainCode;         // 136: main board code (16-bit, zero-extended)
  uint8_t rsv140[2];         // 140
  uint16_t word142;          // 142: kept, read by nothing
  uint8_t rsv144[2];         // 144
  uint16_t EncoderWord;      // 146: bits 12-14 the encoder type
  uint8_t rsv148[2];         // 148
  uint16_t VersionLetters;   // 150: low the FPGA letter, high the carriage letter
  uint8_t rsv152[2];         // 152
  HeadSpacingRow HeadSpacing[kHeadSpacingRows];  // 154
  uint16_t HeadSpacingFlags; // 202 ("flags")
  uint16_t WaveBase;         // 204 ("VWave base")
  int16_t twoheadoffset[2];  // 206: [0] 300/360-dpi class, [1] all others
  uint8_t rsv210[12];        // 210
  uint8_t vertoffset[8];     // 222: merge flag (223 bit 7), channel colour list
  uint8_t rev0;              // 230: step-parameter type (0-3), print set-up flags (4-7)
  uint8_t rev1;              // 231: head parameter byte
  uint8_t b1Rev2;            // 232: above 159 the reply carries head-2 alignment
  uint8_t rev3;              // 233
  ChanAlignBlock ChanAlign[2];  // 234: head 1, 266: head 2
  uint8_t rsv298[78];        // 298
  uint8_t MulParas[110];     // 376: per-type step table and further values
  uint16_t tag1;             // 486
  uint16_t tag2;             // 488
  uint8_t rsv490[2];         // 490
  uint8_t BoardFlags;        // 492: byte 6 of the parameter reply header
  uint8_t para[4];           // 493
  uint8_t funcFlg;           // 497: 1 the board supports white
  uint8_t Item0Block[32];    // 498: item 0 of the multi-head exchange
  uint8_t m_vPara[32];       // 530: item 1 of the multi-head exchange
  uint8_t flagData[8];       // 562: 562 bit 6 board option; 565 (temp) bits 0, 1
  uint8_t rsv570[2];         // 570
  uint8_t m_headType;        // 572
  uint8_t m_headType2;       // 573
  uint8_t rsv574[2];         // 574
  float m_XYZPara[8];        // 576: item 3 of the multi-head exchange
  uint8_t m_CarConfig[52];   // 608: carriage configuration (registers below)
  uint8_t MulHeadBlock[32];  // 660: the board's copy of the white-function settings
  uint8_t SpitPresent;       // 692: 1 when the reply carried the spit block
  uint8_t rsv693;            // 693
  uint16_t FlushPoints;      // 694
  uint8_t printingSpitSwitch;  // 696
  uint8_t NullFlushSpacing;  // 697
  uint8_t MoistMode;         // 698
  uint8_t rsv699;            // 699
  uint16_t MoistInterval;    // 700
  uint8_t MoistTime;         // 702
  uint8_t PrintCleanEnable;  // 703
  uint8_t PrintCleanUnit;    // 704: interval kind
  uint8_t rsv705;            // 705
  uint16_t PrintCleanInterval;  // 706
  uint16_t SoftPercent;      // 708: feather percentage
  uint8_t rsv710[2];         // 710
};

#define LUMORA_AT(T, f, o) static_assert(offsetof(T, f) == (o), #T "." #f " sits at byte " #o)
static_assert(sizeof(UISetupPara) == 712, "UISetupPara is a 712-byte record");
LUMORA_AT(UISetupPara, LinePass, 2);
LUMORA_AT(UISetupPara, hori1ch1, 4);
LUMORA_AT(UISetupPara, hori1ch0, 16);
LUMORA_AT(UISetupPara, hori1ch7, 18);
LUMORA_AT(UISetupPara, hori2ch1, 20);
LUMORA_AT(UISetupPara, hori2ch0, 32);
LUMORA_AT(UISetupPara, hori2ch7, 34);
LUMORA_AT(UISetupPara, vertch4, 36);
LUMORA_AT(UISetupPara, vertch0, 46);
LUMORA_AT(UISetupPara, PrintSpeed, 49);
LUMORA_AT(UISetupPara, PrintDir, 50);
LUMORA_AT(UISetupPara, ColorLayer, 53);
LUMORA_AT(UISetupPara, SpeedIps, 56);
LUMORA_AT(UISetupPara, word60, 60);
LUMORA_AT(UISetupPara, headnum, 64);
LUMORA_AT(UISetupPara, chantable, 67);
LUMORA_AT(UISetupPara, words76, 76);
LUMORA_AT(UISetupPara, Value1M_Steps, 88);
LUMORA_AT(UISetupPara, Resolution, 90);
LUMORA_AT(UISetupPara, Language, 91);
LUMORA_AT(UISetupPara, FPGAVersion, 92);
LUMORA_AT(UISetupPara, MainVersion, 94);
LUMORA_AT(UISetupPara, CarCode, 96);
LUMORA_AT(UISetupPara, vertch6, 100);
LUMORA_AT(UISetupPara, vertch7, 102);
LUMORA_AT(UISetupPara, colors, 104);
LUMORA_AT(UISetupPara, d4c, 105);
LUMORA_AT(UISetupPara, stb, 110);
LUMORA_AT(UISetupPara, wave3, 116);
LUMORA_AT(UISetupPara, print2, 120);
LUMORA_AT(UISetupPara, VoltageSetup, 126);
LUMORA_AT(UISetupPara, word128, 128);
LUMORA_AT(UISetupPara, CarVersion, 134);
LUMORA_AT(UISetupPara, MainCode, 136);
LUMORA_AT(UISetupPara, word142, 142);
LUMORA_AT(UISetupPara, EncoderWord, 146);
LUMORA_AT(UISetupPara, VersionLetters, 150);
LUMORA_AT(UISetupPara, HeadSpacing, 154);
LUMORA_AT(UISetupPara, HeadSpacingFlags, 202);
LUMORA_AT(UISetupPara, WaveBase, 204);
LUMORA_AT(UISetupPara, twoheadoffset, 206);
LUMORA_AT(UISetupPara, vertoffset, 222);
LUMORA_AT(UISetupPara, rev0, 230);
LUMORA_AT(UISetupPara, b1Rev2, 232);
LUMORA_AT(UISetupPara, ChanAlign, 234);
LUMORA_AT(UISetupPara, MulParas, 376);
LUMORA_AT(UISetupPara, tag1, 486);
LUMORA_AT(UISetupPara, tag2, 488);
LUMORA_AT(UISetupPara, BoardFlags, 492);
LUMORA_AT(UISetupPara, para, 493);
LUMORA_AT(UISetupPara, funcFlg, 497);
LUMORA_AT(UISetupPara, Item0Block, 498);
LUMORA_AT(UISetupPara, m_vPara, 530);
LUMORA_AT(UISetupPara, flagData, 562);
LUMORA_AT(UISetupPara, m_headType, 572);
LUMORA_AT(UISetupPara, m_XYZPara, 576);
LUMORA_AT(UISetupPara, m_CarConfig, 608);
LUMORA_AT(UISetupPara, MulHeadBlock, 660);
LUMORA_AT(UISetupPara, SpitPresent, 692);
LUMORA_AT(UISetupPara, FlushPoints, 694);
LUMORA_AT(UISetupPara, printingSpitSwitch, 696);
LUMORA_AT(UISetupPara, MoistMode, 698);
LUMORA_AT(UISetupPara, MoistInterval, 700);
LUMORA_AT(UISetupPara, PrintCleanInterval, 706);
LUMORA_AT(UISetupPara, SoftPercent, 708);

// Registers of m_CarConfig: byte offsets inside UISetupPara.
constexpr size_t kCarCfgReg2000 = 640;   // group 512, register 0x2000
constexpr size_t kCarCfgReg4000 = 642;   // group 512, register 0x4000
constexpr size_t kCarCfgReg6000 = 644;   // group 512, register 0x6000
constexpr size_t kCarCfgReg8000 = 646;   // group 512, register 0x8000
constexpr size_t kCarCfgRegA000 = 648;   // group 512, register 0xA000
constexpr size_t kCarCfgUVLampLeftStartOffset = 650;  // group 4096, register 1
constexpr size_t kCarCfgReg4096_2 = 652;  // group 4096, register 2
constexpr size_t kCarCfgReg4096_3 = 654;  // group 4096, register 3
constexpr size_t kCarCfgReg4096_4 = 656;  // group 4096, register 4
constexpr size_t kCarCfgRegF000 = 658;   // group 2048, register 0xF000

// The 2048-byte record of page values the operator edited but has not
// applied yet. Named fields are the ones the engine moves to and from
// UISetupPara; the page* ranges are page values only the pages use.
struct PcAlignPara {
  uint8_t res1Bidi[4];         // 0: head-spacing row 1 H, L, vsd3, vsd4
  int16_t twoheadoffset0;      // 4: twoheadoffset[0]
  uint8_t res3Bidi[4];         // 6: head-spacing row 3 H, L, vsd3, vsd4
  int16_t twoheadoffset1;      // 10: twoheadoffset[1]
  uint8_t PrintDir;            // 12
  uint8_t PrintSpeed;          // 13
  uint8_t LinePass;            // 14
  uint8_t Resolution;          // 15
  uint8_t d4cmode;             // 16: d4c
  uint8_t headnum;             // 17
  uint8_t colors;              // 18
  uint8_t chantable[8];        // 19
  uint8_t page27;              // 27
  uint16_t voltageBase;        // 28: WaveBase
  uint16_t voltageWave;        // 30: wave3
  uint16_t VoltageSetup;       // 32
  uint8_t waveType;            // 34: the wave type character
  uint8_t rev0;                // 35
  uint8_t rev1;                // 36
  uint8_t page37[19];          // 37
  ChanAlignBlock ChanAlign[2]; // 56: head 1, 88: head 2
  uint8_t hori1ch1;            // 120: in-group distance
  uint8_t hori1ch2;            // 121: out-group distance
  uint16_t vertch[8];          // 122: vertch0 .. vertch7 in channel order
  uint8_t vertoffset[8];       // 138
  uint8_t page146[72];         // 146
  uint8_t Item0Block[32];      // 218
  uint8_t m_vPara[32];         // 250
  uint8_t m_CarConfig[52];     // 282
  uint8_t page334[18];         // 334
  float m_XYZPara[8];          // 352
  uint8_t mulHeadPara[32];     // 384
  uint16_t printingSpitPoints; // 416: flush points
  uint8_t printingSpitSwitch;  // 418
  uint8_t emptySpitSpacing;    // 419: null-flush spacing
  uint8_t page420[1628];       // 420
};
static_assert(sizeof(PcAlignPara) == 2048, "PcAlignPara is a 2048-byte record");
LUMORA_AT(PcAlignPara, twoheadoffset0, 4);
LUMORA_AT(PcAlignPara, res3Bidi, 6);
LUMORA_AT(PcAlignPara, twoheadoffset1, 10);
LUMORA_AT(PcAlignPara, PrintDir, 12);
LUMORA_AT(PcAlignPara, d4cmode, 16);
LUMORA_AT(PcAlignPara, chantable, 19);
LUMORA_AT(PcAlignPara, voltageBase, 28);
LUMORA_AT(PcAlignPara, voltageWave, 30);
LUMORA_AT(PcAlignPara, VoltageSetup, 32);
LUMORA_AT(PcAlignPara, waveType, 34);
LUMORA_AT(PcAlignPara, rev1, 36);
LUMORA_AT(PcAlignPara, ChanAlign, 56);
LUMORA_AT(PcAlignPara, hori1ch1, 120);
LUMORA_AT(PcAlignPara, vertch, 122);
LUMORA_AT(PcAlignPara, vertoffset, 138);
LUMORA_AT(PcAlignPara, Item0Block, 218);
LUMORA_AT(PcAlignPara, m_vPara, 250);
LUMORA_AT(PcAlignPara, m_CarConfig, 282);
LUMORA_AT(PcAlignPara, m_XYZPara, 352);
LUMORA_AT(PcAlignPara, mulHeadPara, 384);
LUMORA_AT(PcAlignPara, printingSpitPoints, 416);
LUMORA_AT(PcAlignPara, emptySpitSpacing, 419);

// Default alignment values of one machine type (80 bytes).
struct MachineDefaultsRow {
  uint16_t pid;              // 0: product id ("PID" in the status banner)
  uint16_t modelWord;        // 2
  uint8_t machineType;       // 4
  uint8_t chanCount;         // 5
  uint8_t model6;            // 6
  uint8_t model7;            // 7
  uint8_t colorCode[8];      // 8: colour code per channel
  uint8_t model16;           // 16
  uint8_t model17;           // 17
  uint8_t rsv18[2];          // 18
  uint16_t hori1[8];         // 20: for UISetupPara bytes 4..19, in record order
  uint16_t hori2[8];         // 36: for UISetupPara bytes 20..35, in record order
  uint16_t vert[8];          // 52: for bytes 36, 38, 40, 42, 44, 46, 100, 102
  uint16_t value1MSteps;     // 68
  uint16_t devHori1;         // 70: allowed deviations
  uint16_t devHori2;         // 72
  uint16_t devVert;          // 74
  uint16_t devValue1M;       // 76
  uint8_t rsv78[2];          // 78: never copied from the built-in row
};
static_assert(sizeof(MachineDefaultsRow) == 80, "MachineDefaultsRow is 80 bytes");
LUMORA_AT(MachineDefaultsRow, hori1, 20);
LUMORA_AT(MachineDefaultsRow, hori2, 36);
LUMORA_AT(MachineDefaultsRow, vert, 52);
LUMORA_AT(MachineDefaultsRow, value1MSteps, 68);
LUMORA_AT(MachineDefaultsRow, devValue1M, 76);

constexpr int kMachineTypeCount = 7;

// ---------------------------------------------------------------------------
// Channel-order views of the out-of-order fields (c = 0..7).

uint16_t& Hori1ByChan(UISetupPara& s, int c);
uint16_t& Hori2ByChan(UISetupPara& s, int c);
uint16_t& VertByChan(UISetupPara& s, int c);
uint16_t Hori1ByChan(const UISetupPara& s, int c);
uint16_t Hori2ByChan(const UISetupPara& s, int c);
uint16_t VertByChan(const UISetupPara& s, int c);

// ---------------------------------------------------------------------------
// Process-wide records (zero until InitUISetupPara; guard them, see above)

extern UISetupPara UI_CurSetting;
extern UISetupPara UI_BakSetting;
// Set once a board's parameter reply has filled UI_CurSetting in this
// process (a job start reads the record when it never was).
extern std::atomic<bool> gSetupRecordRead;
// The page-value record: the instance carries the record's own name, as in
// the pages (PcAlignPara.PrintDir); declare copies as PcAlignParaRecord.
using PcAlignParaRecord = struct PcAlignPara;
extern struct PcAlignPara PcAlignPara;

// The loaded machine row and the pointer to the current row.
extern MachineDefaultsRow gMachineDefaults;
extern MachineDefaultsRow* gCurMachineRow;

// The settings lock: one re-entrant lock for the set-up records, the page
// values, the white-function blocks and the texts kept beside them.
std::recursive_mutex& SettingsMutex();

class SetupRecordGuard final {
 public:
  SetupRecordGuard() : lock_(SettingsMutex()) {}
  SetupRecordGuard(const SetupRecordGuard&) = delete;
  SetupRecordGuard& operator=(const SetupRecordGuard&) = delete;

 private:
  std::lock_guard<std::recursive_mutex> lock_;
};

// A consistent copy of UI_CurSetting taken under the lock.
UISetupPara SnapshotCurSetting();

// ---------------------------------------------------------------------------
// PC-side copies of the board values (written by InitUISetupPara and
// ApplyBoardPara; atomics, readable from any thread)

extern std::atomic<int32_t> gHori1ByChan[8];
extern std::atomic<int32_t> gHori2ByChan[8];
extern std::atomic<int32_t> gVertByChan[8];
extern std::atomic<int32_t> gStepValue;       // Value1M_Steps; 4000 at start
extern std::atomic<uint8_t> gPcDir;           // 11 at start
extern std::atomic<uint8_t> gPcSpeed;         // 7 at start
extern std::atomic<uint8_t> gPcPass;          // 4 at start
extern std::atomic<uint8_t> gPcColorLayer;    // 3 at start
extern std::atomic<uint8_t> gVoltStband;      // 3 at start
extern std::atomic<uint8_t> gVoltLevel;       // 7 at start
extern std::atomic<uint8_t> gVoltType;        // 'E' at start
extern std::atomic<int32_t> gMainVersion;
extern std::atomic<int32_t> gCarVersion;
extern std::atomic<int32_t> gFpgaVersion;
extern std::atomic<uint8_t> gCarVersionLetter;
extern std::atomic<uint8_t> gFpgaVersionLetter;
extern std::atomic<uint8_t> gBoardLanguage;   // 2 English, else 0
// Four-character code texts of the status banner (read under the guard).
extern char gMainCodeText[5];
extern char gCarCodeText[5];

// The same voltage type byte under the name the pages use.
inline std::atomic<uint8_t>& gVoltageTypeByte = gVoltType;

// ---------------------------------------------------------------------------
// Operations

// Makes `row` the current machine row and copies the first 78 bytes of the
// built-in row of `type` into it (a type above 6 is taken as 0).
void LoadMachineTypeDefaults(MachineDefaultsRow* row, uint8_t type);
// The built-in row of a type (0..6), for tests and the record dump.
const MachineDefaultsRow& BuiltinMachineRow(uint8_t type);

// Gives UI_CurSetting its defaults from the current machine row, copies it
// into UI_BakSetting and logs "\nPC UI init...\n".
void InitUISetupPara();

// After a parameter reply: derives the PC-side copies from UI_CurSetting.
void ApplyBoardPara();

// Four-character code texts: thousands digit as a letter (79 + d for the
// main code, 80 - d for the carriage code), then hundreds, tens and units.
void FormatMainCode(char out[5], uint16_t value);
void FormatCarCode(char out[5], uint16_t value);

// The page speed code for a board speed code (0-15 unchanged, 16-38 5,
// 39-41 6, 42-44 7, 45-48 14, 49 and above 15).
uint8_t PcSpeedFromBoard(uint8_t speed);

// Tests only: every record, copy and value kept beside them back to its
// process-start state, except that the test's record stands for the board's
// (gSetupRecordRead is set).
void ResetSettingsForTest();
