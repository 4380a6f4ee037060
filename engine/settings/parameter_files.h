// Parameter files: the export and import of the whole PC-side
// configuration (*.pfg, PfgFile), the new-parameter file with the board's
// device parameter records (NewParaFile), an older variant of it, the
// parameter table file, and checked files (any fixed-size record ending in
// its own sum, such as the nozzle makeup record).
//
// Every file carries signature words that tell its kind and a FrameSum16
// sum started from the parameter-file seed. Files are written whole through
// a temporary file; a reader refuses a file shorter than its layout and
// leaves the caller's record untouched when it refuses.
//
// Threads: the GUI thread. The records the files copy from and into
// (PcAlignPara, UI_CurSetting, the white-function blocks, the settings
// block, CarDefConfig) are taken under the settings lock.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint16_t kParamFileSeed = 0xABCC;

// ---------------------------------------------------------------------------
// The in-memory form of the settings file ./LumoraSetting.json, stored whole
// in parameter files. Start-up fills the process-wide block.
struct SettingsBlock {
  uint32_t itemDelete;        // 0
  char IP[20];                // 4: NUL-terminated
  uint32_t Port;              // 24
  uint32_t DpiFlag;           // 28: 1 unless start-up read a DPI of 300
  int32_t DPI;                // 32: 300 or 360
  uint32_t Hori_L_R_Flag;     // 36
  uint32_t Hori_Bidi_Double;  // 40
  uint32_t Hori_Double;       // 44
  uint32_t UVMode;            // 48
  uint32_t NoStepAndRepeat;   // 52
  uint8_t reserved[968];      // 56
  SettingsBlock();
};
static_assert(sizeof(SettingsBlock) == 1024, "SettingsBlock is 1024 bytes");
static_assert(offsetof(SettingsBlock, Port) == 24, "Port sits at byte 24");
static_assert(offsetof(SettingsBlock, NoStepAndRepeat) == 52, "NoStepAndRepeat sits at byte 52");

extern SettingsBlock g_SettingsBlock;

// The same block and its fields under the names the settings pages use.
inline SettingsBlock& SettingsValues = g_SettingsBlock;
inline char (&gSettingsIp)[20] = g_SettingsBlock.IP;
inline uint32_t& gSettingsPort = g_SettingsBlock.Port;
inline uint32_t& gDpiIs360 = g_SettingsBlock.DpiFlag;
inline int32_t& gDpi = g_SettingsBlock.DPI;
inline uint32_t& gHoriLRFlag = g_SettingsBlock.Hori_L_R_Flag;
inline uint32_t& gHoriBidiDouble = g_SettingsBlock.Hori_Bidi_Double;
inline uint32_t& gHoriDouble = g_SettingsBlock.Hori_Double;
inline uint32_t& gUVMode = g_SettingsBlock.UVMode;

// The carriage default configuration (the layout of m_CarConfig), filled by
// the board's carriage read-back and by a parameter-file import.
constexpr size_t kCarDefConfigSize = 52;
extern uint8_t CarDefConfig[kCarDefConfigSize];
// Its UV lamp words (signed 16-bit, little-endian) by byte offset.
constexpr size_t kCarDefUvL2ROpenDelay = 32;
constexpr size_t kCarDefUvL2RCloseDelay = 34;
constexpr size_t kCarDefUvR2LOpenDelay = 36;
constexpr size_t kCarDefUvR2LCloseDelay = 38;
constexpr size_t kCarDefUvLampDistance = 40;
// Stores the 52 bytes a carriage read-back carries.
void StoreCarDefConfig(const uint8_t* bytes52);

// ---------------------------------------------------------------------------
// The parameter file, 4,328 bytes, little-endian.
constexpr size_t kPfgFileSize = 4328;
constexpr uint16_t kPfgSignatureA[8] = {988, 8721, 766, 1, 4562, 47, 758, 8765};
constexpr uint16_t kPfgSignatureB[8] = {34565, 56, 563, 8765, 3536, 34, 356, 289};

struct PfgFile {
  uint32_t Chksum;             // 0: low 16 bits the sum, high 16 bits 0
  uint16_t SignatureA[8];      // 4
  uint8_t PcAlign[2048];       // 20: PcAlignPara
  uint8_t Settings[1024];      // 2068: SettingsBlock
  uint8_t WhiteFunc[1104];     // 3092: WhiteFuncSettings
  uint8_t CarDef[52];          // 4196: CarDefConfig
  uint16_t WaveWords[5];       // 4248: stb, maint, maint2, print, print2
  uint16_t FormatWord;         // 4258: 0 now; 1 white values in the page block
  uint8_t reserved[52];        // 4260
  uint16_t SignatureB[8];      // 4312
};
static_assert(sizeof(PfgFile) == kPfgFileSize, "PfgFile is 4328 bytes");
static_assert(offsetof(PfgFile, Settings) == 2068, "settings block sits at byte 2068");
static_assert(offsetof(PfgFile, WhiteFunc) == 3092, "white-function block sits at byte 3092");
static_assert(offsetof(PfgFile, CarDef) == 4196, "CarDefConfig sits at byte 4196");
static_assert(offsetof(PfgFile, WaveWords) == 4248, "wave words sit at byte 4248");
static_assert(offsetof(PfgFile, FormatWord) == 4258, "format word sits at byte 4258");
static_assert(offsetof(PfgFile, SignatureB) == 4312, "signature B sits at byte 4312");

// The import record the settings dialog reads into and applies.
extern PfgFile gPfgRecord;

// The sum of a parameter file: over bytes 0-4323 with bytes 0-3 taken as 0.
uint16_t PfgFileSum(const PfgFile& record);

// Export: 1 written, 0 the file could not be written.
int StorePfgFile(const char* path);
void FillPfgFile(PfgFile* record);

// Import results.
enum : int {
  PFG_REFUSED = 0,        // missing, short or foreign (signature) file
  PFG_OK = 1,             // signatures and sum match
  PFG_SUM_MISMATCH = 2,   // signatures match, the sum does not (an older
                          // writer's seed, or damage): the record is filled,
                          // the caller asks the operator before applying it
};
int ReadPfgFile(const char* path, PfgFile* record);
// Applies an accepted record to the page values, the settings block, the
// live white-function block, CarDefConfig and the wave words.
void ApplyPfgFile(const PfgFile& record);

// ---------------------------------------------------------------------------
// The new-parameter file, 1,048 bytes: sum (32-bit) over bytes 4-1047, the
// 56-byte device parameter block at 4-59, signature D at 60, C at 76.
constexpr size_t kNewParaFileSize = 1048;
constexpr uint16_t kNewParaSignatureD[8] = {34565, 56, 563, 8765, 3536, 34, 356, 999};
constexpr uint16_t kNewParaSignatureC[8] = {111, 8721, 766, 1, 4562, 47, 758, 8765};

// Writes g_DevNewPara: 1 written, 0 not.
int StoreNewParaFile(const char* path);
// True when the file is whole and its signatures and sum match; only then is
// `record` filled (the caller copies bytes 4-59 into its block).
bool ReadNewParaFile(const char* path, uint8_t record[kNewParaFileSize]);

// The older variant, 1,032 bytes: sum over 4-1031, the 40-byte block of the
// older values at 4-43, signature D at 44, C at 60.
constexpr size_t kNewParaFileOldSize = 1032;
constexpr size_t kLegacySpitParaSize = 40;
int StoreNewParaFileOld(const char* path, const uint8_t block[kLegacySpitParaSize]);
bool ReadNewParaFileOld(const char* path, uint8_t record[kNewParaFileOldSize]);

// ---------------------------------------------------------------------------
// The parameter table file, 220 bytes: signature A, 23 entries of 8 bytes
// (two 16-bit values at entry bytes 0 and 4), signature B at 200, the sum
// over 0-215 at 216. 1 accepted (pairs copied out), 0 refused.
constexpr size_t kParaTableFileSize = 220;
constexpr int kParaTableEntries = 23;
int ReadParaTableFile(const char* path, uint16_t out[kParaTableEntries][2]);

// ---------------------------------------------------------------------------
// Checked files: `length` bytes, the last two the sum over the others.
// Lengths from 3 to 65,537 bytes.
constexpr const char* kMakeupFile = "c:\\Prnlog\\MakeupFileDual_Four.cfg";
constexpr size_t kMakeupRecordSize = 16409;

// Stores the sum into the record's last two bytes and writes it: 1, or 0
// when the length is out of range or the file could not be written.
int Zorn_WriteCheckedFile(const char* path, uint8_t* record, uint32_t length);
// 1 when the file holds at least `length` bytes whose sum matches (the buffer
// is then filled), 0 otherwise (the buffer is left as it was).
int Zorn_ReadCheckedFile(const char* path, uint8_t* buffer, uint32_t length);

// Tests only: the settings block, CarDefConfig and the import record back
// to their start.
void ResetParameterFilesForTest();
