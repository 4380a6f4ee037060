// The set-up record's instances, the machine-type rows, the start-up
// defaults and the PC-side copies derived after a parameter reply.
#include "engine/settings/setup_record.h"

#include <cstring>

#include "engine/settings/log.h"

UISetupPara UI_CurSetting = {};
UISetupPara UI_BakSetting = {};
struct PcAlignPara PcAlignPara = {};

MachineDefaultsRow gMachineDefaults = {};
MachineDefaultsRow* gCurMachineRow = nullptr;

// Channel-order copies of the record's horizontal and step words; InitUISetupPara fills them from
// the machine row and ApplyBoardPara fills them from UI_CurSetting.
std::atomic<int32_t> gHori1ByChan[8] = {};
std::atomic<int32_t> gHori2ByChan[8] = {};
std::atomic<int32_t> gVertByChan[8] = {};
// ResetSettingsForTest repeats these start values, so a change here needs the same change there.
std::atomic<int32_t> gStepValue{4000};
std::atomic<uint8_t> gPcDir{11};
std::atomic<uint8_t> gPcSpeed{7};
std::atomic<uint8_t> gPcPass{4};
std::atomic<uint8_t> gPcColorLayer{3};
std::atomic<uint8_t> gVoltStband{3};
std::atomic<uint8_t> gVoltLevel{7};
std::atomic<uint8_t> gVoltType{0x45};
std::atomic<int32_t> gMainVersion{0};
std::atomic<int32_t> gCarVersion{0};
std::atomic<int32_t> gFpgaVersion{0};
std::atomic<uint8_t> gCarVersionLetter{0};
std::atomic<uint8_t> gFpgaVersionLetter{0};
std::atomic<uint8_t> gBoardLanguage{0};
char gMainCodeText[5] = {};
char gCarCodeText[5] = {};

// Built on first use, so a guard taken during another file's static initialization still finds a
// constructed lock; it is recursive, so guarded functions can call each other.
std::recursive_mutex& SettingsMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

// The returned copy is made before the guard's destructor runs, so every field comes from one
// locked moment.
UISetupPara SnapshotCurSetting() {
  SetupRecordGuard guard;
  return UI_CurSetting;
}

// ---------------------------------------------------------------------------
// Channel order <-> record order

namespace {

// Byte offset of each channel's value inside UISetupPara.
constexpr size_t kHori1Off[8] = {16, 4, 8, 12, 6, 10, 14, 18};
// Indexed by channel: channel 0 is at byte 16 (hori1ch0) and byte 32 (hori2ch0), channel 1 at
// bytes 4 and 20, matching the record's field order.
constexpr size_t kHori2Off[8] = {32, 20, 24, 28, 22, 26, 30, 34};
// The step words of channels 0 to 5 sit in bytes 36 to 46, and channels 6 and 7 sit apart at 100
// and 102.
constexpr size_t kVertOff[8] = {46, 40, 42, 44, 36, 38, 100, 102};

// Writable view of a 16-bit field; every offset in the three tables is even, like the record's
// uint16_t fields.
uint16_t& WordAt(UISetupPara& s, size_t offset) {
  return *reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(&s) + offset);
}
uint16_t WordAt(const UISetupPara& s, size_t offset) {
  uint16_t v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&s) + offset, 2);
  return v;
}

}  // namespace

// c & 7 keeps any index inside the tables: c = 9 reads channel 1 and c = -1 reads channel 7.
uint16_t& Hori1ByChan(UISetupPara& s, int c) { return WordAt(s, kHori1Off[c & 7]); }
uint16_t& Hori2ByChan(UISetupPara& s, int c) { return WordAt(s, kHori2Off[c & 7]); }
uint16_t& VertByChan(UISetupPara& s, int c) { return WordAt(s, kVertOff[c & 7]); }
uint16_t Hori1ByChan(const UISetupPara& s, int c) { return WordAt(s, kHori1Off[c & 7]); }
uint16_t Hori2ByChan(const UISetupPara& s, int c) { return WordAt(s, kHori2Off[c & 7]); }
uint16_t VertByChan(const UISetupPara& s, int c) { return WordAt(s, kVertOff[c & 7]); }

// ---------------------------------------------------------------------------
// Machine-type rows

namespace {

// Compact source of one machine type; its per-channel arrays are in channel order, while
// MachineDefaultsRow wants record order.
struct RowSource {
  uint16_t pid;
  uint16_t modelWord;
  uint8_t chanCount;
  uint8_t model6, model7;
  uint8_t colors[8];
  uint8_t model16, model17;
  uint16_t hori1[8];  // by channel
  uint16_t hori2[8];  // by channel
  uint16_t vert[8];   // by channel
};

constexpr uint16_t kHori1Wide[8] = {3148, 3903, 4658, 5413, 2393, 1638, 883, 128};
constexpr uint16_t kVertWide[8] = {384, 64, 384, 64, 64, 384, 64, 384};

#define ROW8(a) {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]}
constexpr RowSource kRowSource[kMachineTypeCount] = {
    {1003, 2649, 4, 6, 8, {1, 2, 3, 4, 0, 0, 0, 0}, 8, 4,
     {128, 883, 1638, 2393, 0, 0, 0, 0}, {48, 48, 48, 48, 0, 0, 0, 0},
     {384, 64, 384, 64, 0, 0, 0, 0}},
    {1101, 3147, 4, 16, 8, {1, 2, 3, 4, 0, 0, 0, 0}, 8, 4,
     {128, 1049, 1970, 2891, 0, 0, 0, 0}, {48, 48, 48, 48, 0, 0, 0, 0},
     {388, 280, 172, 64, 0, 0, 0, 0}},
    {2111, 4159, 6, 6, 16, {1, 2, 3, 4, 5, 6, 0, 0}, 16, 6,
     {1638, 2393, 3148, 3903, 883, 128, 0, 0}, {48, 48, 48, 48, 48, 48, 0, 0},
     {384, 64, 384, 64, 64, 384, 0, 0}},
    {2120, 5669, 8, 6, 16, {1, 2, 10, 5, 4, 3, 9, 6}, 16, 8, ROW8(kHori1Wide),
     {48, 48, 48, 48, 48, 48, 48, 48}, ROW8(kVertWide)},
    {2121, 5669, 8, 6, 16, {1, 2, 3, 4, 5, 6, 0, 0}, 16, 6, ROW8(kHori1Wide),
     {48, 48, 48, 48, 48, 48, 48, 48}, ROW8(kVertWide)},
    {2122, 5669, 8, 6, 16, {0, 0, 0, 0, 4, 3, 2, 1}, 16, 4, ROW8(kHori1Wide),
     {48, 48, 48, 48, 48, 48, 48, 48}, ROW8(kVertWide)},
    {2123, 5669, 8, 6, 16, {1, 2, 3, 4, 0, 0, 0, 0}, 16, 4, ROW8(kHori1Wide),
     {48, 48, 48, 48, 48, 48, 48, 48}, ROW8(kVertWide)},
};
#undef ROW8

// Record position i of the row's arrays holds the value of this channel.
constexpr int kHori1PosChan[8] = {1, 4, 2, 5, 3, 6, 0, 7};  // bytes 4..18
// As in kHori1PosChan above, position 0 (byte 20) takes channel 1 and position 6 (byte 32) takes
// channel 0, matching kHori2Off.
constexpr int kHori2PosChan[8] = {1, 4, 2, 5, 3, 6, 0, 7};  // bytes 20..34
// kVertPosChan[0] = 4 means row.vert[0], bound for byte 36, holds channel 4's value, since vertch4
// sits at byte 36.
constexpr int kVertPosChan[8] = {4, 5, 1, 2, 3, 0, 6, 7};   // 36,38,40,42,44,46,100,102

struct BuiltinRows {
  MachineDefaultsRow rows[kMachineTypeCount];
  // rows{} zeroes each row first, so rsv18 and rsv78, which are never assigned below, stay 0.
  BuiltinRows() : rows{} {
    for (int t = 0; t < kMachineTypeCount; ++t) {
      const RowSource& s = kRowSource[t];
      MachineDefaultsRow& r = rows[t];
      r.pid = s.pid;
      r.modelWord = s.modelWord;
      r.machineType = static_cast<uint8_t>(t);
      r.chanCount = s.chanCount;
      r.model6 = s.model6;
      r.model7 = s.model7;
      std::memcpy(r.colorCode, s.colors, 8);
      r.model16 = s.model16;
      r.model17 = s.model17;
      for (int i = 0; i < 8; ++i) {
        r.hori1[i] = s.hori1[kHori1PosChan[i]];
        r.hori2[i] = s.hori2[kHori2PosChan[i]];
        r.vert[i] = s.vert[kVertPosChan[i]];
      }
      r.value1MSteps = 4000;
      r.devHori1 = 256;
      r.devHori2 = 48;
      r.devVert = 256;
      r.devValue1M = 800;
    }
  }
};

const BuiltinRows& Builtins() {
  static const BuiltinRows rows;
  return rows;
}

// The row's default of a channel, taken from its record-ordered arrays.
uint16_t RowHori1(const MachineDefaultsRow& r, int c) {
  // Inverse of kHori1PosChan: for c = 0 the loop stops at i = 6 and returns hori1[6]; a c outside
  // 0..7 matches no position and gives 0.
  for (int i = 0; i < 8; ++i)
    if (kHori1PosChan[i] == c) return r.hori1[i];
  return 0;
}
uint16_t RowHori2(const MachineDefaultsRow& r, int c) {
  for (int i = 0; i < 8; ++i)
    if (kHori2PosChan[i] == c) return r.hori2[i];
  return 0;
}
uint16_t RowVert(const MachineDefaultsRow& r, int c) {
  for (int i = 0; i < 8; ++i)
    if (kVertPosChan[i] == c) return r.vert[i];
  return 0;
}

}  // namespace

const MachineDefaultsRow& BuiltinMachineRow(uint8_t type) {
  return Builtins().rows[type < kMachineTypeCount ? type : 0];
}

void LoadMachineTypeDefaults(MachineDefaultsRow* row, uint8_t type) {
  if (row == nullptr) return;
  if (type >= kMachineTypeCount) type = 0;
  SetupRecordGuard guard;
  // Only the pointer is kept, so the caller's row must outlive its use as gCurMachineRow, which
  // InitUISetupPara reads.
  gCurMachineRow = row;
  std::memcpy(row, &Builtins().rows[type], 78);
}

// ---------------------------------------------------------------------------
// Start-up defaults

void InitUISetupPara() {
  SetupRecordGuard guard;
  const MachineDefaultsRow& row = gCurMachineRow ? *gCurMachineRow : BuiltinMachineRow(0);
  UISetupPara& s = UI_CurSetting;
  std::memset(&s, 0, sizeof s);

  // The PC-side copies get the machine row's values, while the record's step words below all get
  // 4800.
  for (int c = 0; c < 8; ++c) {
    gHori1ByChan[c] = RowHori1(row, c);
    gHori2ByChan[c] = RowHori2(row, c);
    gVertByChan[c] = RowVert(row, c);
  }
  gStepValue = row.value1MSteps;

  for (int c = 0; c < 8; ++c) {
    // These four slots are skipped because they get fixed values after the loop: in-group 53,
    // out-group 180, and 22 and 26 for hori2 channels 0 and 3.
    if (c != 1 && c != 2) Hori1ByChan(s, c) = RowHori1(row, c);
    if (c != 0 && c != 3) Hori2ByChan(s, c) = RowHori2(row, c);
    VertByChan(s, c) = 4800;
  }
  s.hori1ch1 = 53;
  s.hori1ch2 = 180;
  s.hori2ch0 = 22;
  s.hori2ch3 = 26;
  s.Value1M_Steps = 4800;

  // Each head-spacing row scales 53 and 180 by k / 600: k = 600 gives 53 and 180, and k = 225
  // gives 19 and 67 after integer division.
  for (int r = 0; r < kHeadSpacingRows; ++r) {
    const uint32_t k = kHeadSpacingFactor[r];
    s.HeadSpacing[r].In = static_cast<uint8_t>(53 * k / 600);
    s.HeadSpacing[r].Out = static_cast<uint8_t>(180 * k / 600);
    // H and L take the bidirectional values 22 and 26 just set for channels 0 and 3.
    s.HeadSpacing[r].H = static_cast<uint8_t>(s.hori2ch0);
    s.HeadSpacing[r].L = static_cast<uint8_t>(s.hori2ch3);
  }
  s.PrintDir = 11;
  s.PrintSpeed = 7;
  // By the header's layout, 0x4737 is type byte 0x47, stand band 3 and level 7.
  s.VoltageSetup = 0x4737;

  // With the backup equal to the record, no group differs between record and backup right after
  // start-up.
  UI_BakSetting = s;
  LogPrintf("\nPC UI init...\n");
}

// ---------------------------------------------------------------------------
// PC-side copies

uint8_t PcSpeedFromBoard(uint8_t speed) {
  // Board codes up to 15 pass unchanged; higher ones fall into bands, for example 40 gives 6 and
  // 46 gives 14.
  if (speed <= 15) return speed;
  if (speed <= 38) return 5;
  if (speed <= 41) return 6;
  if (speed <= 44) return 7;
  if (speed <= 48) return 14;
  return 15;
}

void FormatMainCode(char out[5], uint16_t value) {
  // Only the low four decimal digits count: 12649 formats like 2649, giving 79 + 2 = 'Q', then
  // '6', '4', '9'.
  const unsigned v = value % 10000u;
  out[0] = static_cast<char>(79 + v / 1000);
  out[1] = static_cast<char>('0' + v / 100 % 10);
  out[2] = static_cast<char>('0' + v / 10 % 10);
  out[3] = static_cast<char>('0' + v % 10);
  out[4] = '\0';
}

void FormatCarCode(char out[5], uint16_t value) {
  const unsigned v = value % 10000u;
  out[0] = static_cast<char>(80 - static_cast<int>(v / 1000));
  out[1] = static_cast<char>('0' + v / 100 % 10);
  out[2] = static_cast<char>('0' + v / 10 % 10);
  out[3] = static_cast<char>('0' + v % 10);
  out[4] = '\0';
}

void ApplyBoardPara() {
  // Reads the record under the guard; the atomics it writes may be read elsewhere without it.
  SetupRecordGuard guard;
  const UISetupPara& s = UI_CurSetting;
  for (int c = 0; c < 8; ++c) {
    gHori1ByChan[c] = Hori1ByChan(s, c);
    gHori2ByChan[c] = Hori2ByChan(s, c);
    gVertByChan[c] = VertByChan(s, c);
  }
  gStepValue = s.Value1M_Steps;
  gPcDir = s.PrintDir;
  gPcSpeed = PcSpeedFromBoard(s.PrintSpeed);
  gPcPass = s.LinePass;
  gPcColorLayer = s.ColorLayer;

  // VoltageSetup splits as the header describes: bits 4-7 are the stand band, bits 0-3 the level,
  // and the high byte the type character.
  gVoltStband = static_cast<uint8_t>((s.VoltageSetup >> 4) & 0x0F);
  gVoltLevel = static_cast<uint8_t>(s.VoltageSetup & 0x0F);
  gVoltType = static_cast<uint8_t>(s.VoltageSetup >> 8);
  LogPrintf("\n stband:%d level:%d type:%c dir:%d-%d\n", gVoltStband.load(), gVoltLevel.load(),
            gVoltType.load(), gPcDir.load(), s.PrintDir);

  gMainVersion = s.MainVersion;
  gCarVersion = s.CarVersion;
  gFpgaVersion = s.FPGAVersion;
  gCarVersionLetter = static_cast<uint8_t>(s.VersionLetters >> 8);
  gFpgaVersionLetter = static_cast<uint8_t>(s.VersionLetters & 0xFF);
  gBoardLanguage = s.Language == 2 ? 2 : 0;

  FormatMainCode(gMainCodeText, static_cast<uint16_t>(s.MainCode));
  FormatCarCode(gCarCodeText, static_cast<uint16_t>(s.CarCode));
  LogPrintf("\n get para\n!!!!!");
}

// Stays false until a parameter reply is read; ResetSettingsForTest sets it so that a test's
// record counts as the board's.
std::atomic<bool> gSetupRecordRead{false};

void ResetSettingsForTest() {
  gSetupRecordRead.store(true);
  SetupRecordGuard guard;
  std::memset(&UI_CurSetting, 0, sizeof UI_CurSetting);
  std::memset(&UI_BakSetting, 0, sizeof UI_BakSetting);
  std::memset(&PcAlignPara, 0, sizeof(PcAlignParaRecord));
  std::memset(&gMachineDefaults, 0, sizeof gMachineDefaults);
  gCurMachineRow = nullptr;
  for (int c = 0; c < 8; ++c) {
    gHori1ByChan[c] = 0;
    gHori2ByChan[c] = 0;
    gVertByChan[c] = 0;
  }
  gStepValue = 4000;
  gPcDir = 11;
  gPcSpeed = 7;
  gPcPass = 4;
  gPcColorLayer = 3;
  gVoltStband = 3;
  gVoltLevel = 7;
  gVoltType = 0x45;
  gMainVersion = 0;
  gCarVersion = 0;
  gFpgaVersion = 0;
  gCarVersionLetter = 0;
  gFpgaVersionLetter = 0;
  gBoardLanguage = 0;
  std::memset(gMainCodeText, 0, sizeof gMainCodeText);
  std::memset(gCarCodeText, 0, sizeof gCarCodeText);
}
