/*
 * Reads and writes the fixed-layout parameter files: the whole-configuration export (PfgFile), the
 * signed new-parameter records in two sizes, the parameter table file and generic checked records.
 * Writers build a byte record from the globals under SetupRecordGuard. They store a FrameSum16 sum
 * seeded with kParamFileSeed and hand the bytes to WriteFile, which logs "create:" with OK or
 * failed. Readers first read into a scratch buffer and check its length, signature words and sum.
 * ReadSigned and Zorn_ReadCheckedFile copy out only after every check. ReadPfgFile copies once the
 * signatures match, so a sum mismatch still fills the record, and ApplyPfgFile is the separate
 * step that moves it into the globals.
 */
#include "engine/settings/parameter_files.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/settings/board_reply.h"
#include "engine/settings/device_para_records.h"
#include "engine/settings/log.h"
#include "engine/settings/settings_file_io.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/sum16.h"
#include "engine/settings/white_func.h"
#include "platform/checked_write.h"
#include "platform/paths.h"

// DPI starts at 360 with its flag at 1, and everything else at zero; ResetParameterFilesForTest
// restores the block by assigning a freshly constructed one.
SettingsBlock::SettingsBlock()
    : itemDelete(0), IP{}, Port(0), DpiFlag(1), DPI(360), Hori_L_R_Flag(0), Hori_Bidi_Double(0),
      Hori_Double(0), UVMode(0), NoStepAndRepeat(0), reserved{} {}

SettingsBlock g_SettingsBlock;
uint8_t CarDefConfig[kCarDefConfigSize] = {};
PfgFile gPfgRecord = {};

namespace {

// A null path becomes an empty string, so the mapping call never receives null.
std::string Mapped(const char* path) { return platform::MapPath(path ? path : ""); }

// Signatures are stored as little-endian 16-bit words at 2-byte steps, so 8 words span 16 bytes.
void PutWords(uint8_t* p, const uint16_t* words, int count) {
  for (int i = 0; i < count; ++i) PutLe16(p + 2 * i, words[i]);
}
bool WordsMatch(const uint8_t* p, const uint16_t* words, int count) {
  for (int i = 0; i < count; ++i)
    if (GetLe16(p + 2 * i) != words[i]) return false;
  return true;
}

// Reads a file of exactly-at-least `size` bytes into `out`: true when the
// file opened and held `size` bytes.
bool ReadWhole(const std::string& path, uint8_t* out, size_t size, const char* what) {
  // A negative count means the file could not be read; this function refuses it without writing a
  // log line of its own.
  const long n = settingsfile::ReadUpTo(path, out, size);
  if (n < 0) return false;
  // Only `size` bytes are asked for, so a longer file passes and its extra bytes are ignored. For
  // example, a 4,000-byte .pfg against 4,328 is logged and refused.
  if (static_cast<size_t>(n) < size) {
    LogPrintf("%s: %s holds %d of %d bytes, refused\n", what, path.c_str(), static_cast<int>(n),
              static_cast<int>(size));
    return false;
  }
  return true;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
  // Both outcomes are logged with a leading newline, and callers turn the bool into 1 or 0.
  if (!platform::WriteFileAtomically(path, data, size)) {
    LogPrintf("\ncreate:%s failed ***", path.c_str());
    return false;
  }
  LogPrintf("\ncreate:%s OK ***", path.c_str());
  return true;
}

}  // namespace

void StoreCarDefConfig(const uint8_t* bytes52) {
  // The copy is made under the settings lock, so readers of CarDefConfig that take the same guard
  // never see half a read-back. The bytes52 argument must hold kCarDefConfigSize bytes.
  SetupRecordGuard guard;
  std::memcpy(CarDefConfig, bytes52, kCarDefConfigSize);
}

// ---------------------------------------------------------------------------
// Parameter file

uint16_t PfgFileSum(const PfgFile& record) {
  // The sum is taken over a copy whose Chksum is zeroed, so the stored sum does not feed into
  // itself. It covers 4,324 bytes, which leaves the last four bytes of signature B outside the
  // sum.
  PfgFile copy = record;
  copy.Chksum = 0;
  return FrameSum16(&copy, 4324, kParamFileSeed);
}

void FillPfgFile(PfgFile* record) {
  // The record is zeroed before any copy, so the reserved bytes are deterministic and the sum over
  // them is reproducible.
  std::memset(record, 0, sizeof *record);
  SetupRecordGuard guard;
  std::memcpy(record->PcAlign, &PcAlignPara, sizeof record->PcAlign);
  std::memcpy(record->Settings, &g_SettingsBlock, sizeof record->Settings);
  std::memcpy(record->WhiteFunc, &g_WhiteFunc, sizeof record->WhiteFunc);
  std::memcpy(record->CarDef, CarDefConfig, sizeof record->CarDef);
  // A 'G' voltage set-up carries the chosen wave type character in the file.
  if ((PcAlignPara.VoltageSetup >> 8) == 'G' && PcAlignPara.waveType != 0)
    record->PcAlign[33] = gWaveType.load();
  // Byte 33 written above is the high byte of the little-endian voltage word at byte 32. The five
  // wave words go in stb-first order, the same order ApplyPfgFile reads them back in.
  const UISetupPara& u = UI_CurSetting;
  const uint16_t waves[5] = {u.stb, u.maint, u.maint2, u.print, u.print2};
  std::memcpy(record->WaveWords, waves, sizeof waves);
  // Format word 0 tells ApplyPfgFile to take the white-function block from the file itself rather
  // than from the page block.
  record->FormatWord = 0;
}

int StorePfgFile(const char* path) {
  PfgFile record;
  FillPfgFile(&record);
  // The signatures are set after FillPfgFile because that call zeroes the whole record.
  std::memcpy(record.SignatureA, kPfgSignatureA, sizeof record.SignatureA);
  std::memcpy(record.SignatureB, kPfgSignatureB, sizeof record.SignatureB);
  // The sum is computed while Chksum is still 0 (PfgFileSum zeroes it again anyway). The 16-bit
  // result leaves the high half of the stored word at 0.
  const uint16_t sum = PfgFileSum(record);
  LogPrintf("StorePfgFile chksum:%d\n", sum);
  record.Chksum = sum;
  return WriteFile(Mapped(path), &record, sizeof record) ? 1 : 0;
}

int ReadPfgFile(const char* path, PfgFile* record) {
  // The file is read into a scratch vector, so a refused file never touches `record`.
  std::vector<uint8_t> bytes(kPfgFileSize);
  if (!ReadWhole(Mapped(path), bytes.data(), kPfgFileSize, "ReadPfgFile")) return PFG_REFUSED;
  // Signature A sits at byte 4 and signature B at byte 4,312, with 8 words each.
  if (!WordsMatch(bytes.data() + 4, kPfgSignatureA, 8) || !WordsMatch(bytes.data() + 4312, kPfgSignatureB, 8)) {
    LogPrintf("ReadPfgFile: %s is not a parameter file\n", path);
    return PFG_REFUSED;
  }
  // The record is copied before the sum test on purpose, so on PFG_SUM_MISMATCH the caller already
  // holds the data to apply once the operator agrees.
  std::memcpy(record, bytes.data(), kPfgFileSize);
  const uint16_t sum = PfgFileSum(*record);
  LogPrintf("ReadPfgFile chksum:%d pfg->Chksum:%d\n", sum, record->Chksum);
  if (record->Chksum != sum) {
    LogPrintf("ReadPfgFile: sum mismatch, asking before import\n");
    return PFG_SUM_MISMATCH;
  }
  return PFG_OK;
}

namespace {

// Older files (format word 1) keep the white-function values in the page
// block; `p` is the file's PcAlignPara copy.
void WhiteFuncFromPage(const uint8_t* p, uint8_t cutdotsByte) {
  // The fields go into g_WhiteFuncTemp, not the live block. Each one is taken from a fixed byte
  // offset of the page copy: 16-bit and 32-bit values little-endian, and flags as single bits of
  // bytes 36 and 384. yhome and uvoffset have no place in that block and become 0.
  WhiteFuncSettings& w = g_WhiteFuncTemp;
  w.twoheadv = static_cast<int16_t>(GetLe16(p + 10));
  w.printmode = (p[36] >> 7) & 1;
  w.HighPass = (p[36] >> 6) & 1;
  w.xoffset = static_cast<int32_t>(GetLe32(p + 352));
  w.yoffset = static_cast<int32_t>(GetLe32(p + 356));
  w.wcseq = (p[384] >> 3) & 1;
  w.ysame = (p[384] >> 1) & 1;
  w.emptypass = p[385];
  w.wmulpass = p[390];
  w.whiteper = p[391];
  w.vmulpass = p[393];
  w.varnishper = p[394];
  w.gmulpass = p[397];
  w.glueper = p[398];
  w.printmode_2 = p[400];
  w.channel = p[402];
  w.Head1InsideVertoffset = static_cast<int8_t>(p[403]);
  w.Head2InsideVertoffset = static_cast<int8_t>(p[404]);
  w.wcset = p[405];
  w.yhome = 0;
  w.uvoffset = 0;
  // cutdots is the high nibble of the passed byte, so 0x35 gives 3.
  w.cutdots = cutdotsByte >> 4;
  for (int& c : w.w_colorarr) c = 1;
  // Live PcAlignPara already holds the file's page copy at this point, so this sets bit 0 of that
  // copy's byte 392.
  reinterpret_cast<uint8_t*>(&PcAlignPara)[392] |= 1;
}

}  // namespace

void ApplyPfgFile(const PfgFile& record) {
  SetupRecordGuard guard;
  // Only format words 0 and 1 load the blocks. Any other value skips them, yet the voltage word
  // and wave words below are still applied.
  if (record.FormatWord == 0 || record.FormatWord == 1) {
    std::memcpy(&PcAlignPara, record.PcAlign, sizeof record.PcAlign);
    std::memcpy(&g_SettingsBlock, record.Settings, sizeof record.Settings);
    g_SettingsBlock.IP[sizeof g_SettingsBlock.IP - 1] = '\0';  // a file's text may lack its end
    std::memcpy(CarDefConfig, record.CarDef, sizeof record.CarDef);
    if (record.FormatWord == 0)
      std::memcpy(&g_WhiteFuncTemp, record.WhiteFunc, sizeof record.WhiteFunc);
    else
      WhiteFuncFromPage(record.PcAlign, reinterpret_cast<const uint8_t*>(&UI_CurSetting)[660]);
  }
  // The wave type travels in the high byte of the voltage set-up word.
  uint16_t setup = GetLe16(record.PcAlign + 32);
  // An 'E' high byte is kept as it is. 'G' sets gWaveType to 0, and any other character becomes
  // the wave type while the word's high byte is set back to 'G'. For example, 0x4633 ('F') gives
  // gWaveType 'F' and setup 0x4733.
  const uint8_t h = static_cast<uint8_t>(setup >> 8);
  if (h != 'E') {
    gWaveType = h == 'G' ? 0 : h;
    setup = static_cast<uint16_t>((setup & 0xFF) | ('G' << 8));
  }
  // The word comes from the record, not from PcAlignPara, so this runs even when the blocks were
  // skipped.
  PcAlignPara.VoltageSetup = setup;
  UISetupPara& u = UI_CurSetting;
  u.stb = record.WaveWords[0];
  u.maint = record.WaveWords[1];
  u.maint2 = record.WaveWords[2];
  u.print = record.WaveWords[3];
  u.print2 = record.WaveWords[4];
}

// ---------------------------------------------------------------------------
// New-parameter files

namespace {

// The sum covers bytes 4 to size-1 and is stored as a little-endian 32-bit word at 0 with the high
// half 0. The counts here (1,044 and 1,028) fit the 16-bit length.
int StoreSigned(const std::string& path, uint8_t* rec, size_t size) {
  const uint16_t sum = FrameSum16(rec + 4, static_cast<uint16_t>(size - 4), kParamFileSeed);
  PutLe32(rec, sum);
  return WriteFile(path, rec, size) ? 1 : 0;
}

// sigD is the offset of signature D; signature C always follows 16 bytes later.
bool ReadSigned(const char* path, uint8_t* record, size_t size, size_t sigD, const char* what) {
  std::vector<uint8_t> bytes(size);
  if (!ReadWhole(Mapped(path), bytes.data(), size, what)) return false;
  if (!WordsMatch(bytes.data() + sigD, kNewParaSignatureD, 8) ||
      !WordsMatch(bytes.data() + sigD + 16, kNewParaSignatureC, 8)) {
    LogPrintf("%s: %s is not a new-parameter file\n", what, path);
    return false;
  }
  const uint16_t sum = FrameSum16(bytes.data() + 4, static_cast<uint16_t>(size - 4), kParamFileSeed);
  // The stored 32-bit word is compared whole, so a file with nonzero high bits fails even when its
  // low 16 bits match.
  if (GetLe32(bytes.data()) != sum) {
    LogPrintf("%s: sum %d, file %d\n", what, sum, static_cast<int>(GetLe32(bytes.data())));
    return false;
  }
  std::memcpy(record, bytes.data(), size);
  return true;
}

}  // namespace

int StoreNewParaFile(const char* path) {
  // The record starts zeroed, so bytes 92 to 1,047, past signature C, are 0 and the sum is
  // reproducible.
  uint8_t rec[kNewParaFileSize] = {};
  PutWords(rec + 60, kNewParaSignatureD, 8);
  PutWords(rec + 76, kNewParaSignatureC, 8);
  SerializeDevNewParaBlock(g_DevNewPara, rec + 4);
  return StoreSigned(Mapped(path), rec, sizeof rec);
}

bool ReadNewParaFile(const char* path, uint8_t record[kNewParaFileSize]) {
  // In this layout signature D sits at 60, right after the 56-byte block at 4-59.
  return ReadSigned(path, record, kNewParaFileSize, 60, "ReadNewParaFile");
}

int StoreNewParaFileOld(const char* path, const uint8_t block[kLegacySpitParaSize]) {
  uint8_t rec[kNewParaFileOldSize] = {};
  // The 40-byte block fills bytes 4-43, so signature D starts at 44 and C at 60.
  std::memcpy(rec + 4, block, kLegacySpitParaSize);
  PutWords(rec + 44, kNewParaSignatureD, 8);
  PutWords(rec + 60, kNewParaSignatureC, 8);
  return StoreSigned(Mapped(path), rec, sizeof rec);
}

bool ReadNewParaFileOld(const char* path, uint8_t record[kNewParaFileOldSize]) {
  return ReadSigned(path, record, kNewParaFileOldSize, 44, "ReadNewParaFileOld");
}

// ---------------------------------------------------------------------------
// Parameter table file

int ReadParaTableFile(const char* path, uint16_t out[kParaTableEntries][2]) {
  uint8_t b[kParaTableFileSize] = {};
  const long n = settingsfile::ReadUpTo(Mapped(path), b, sizeof b);
  if (n < 0) return 0;
  // The bytes actually read are logged against the expected 220 before the length test.
  LogPrintf("%s %d-%d\n", path, static_cast<int>(n), static_cast<int>(kParaTableFileSize));
  if (n < static_cast<long>(kParaTableFileSize)) return 0;
  bool same = true;
  // All 8 word pairs are logged and compared before refusing, and any single mismatch clears
  // `same`.
  for (int i = 0; i < 8; ++i) {
    const uint16_t a = GetLe16(b + 2 * i), bb = GetLe16(b + 200 + 2 * i);
    LogPrintf("%d %d-%d %d-%d\n", i, a, kPfgSignatureA[i], bb, kPfgSignatureB[i]);
    if (a != kPfgSignatureA[i] || bb != kPfgSignatureB[i]) same = false;
  }
  if (!same) {
    LogPrintf("AAAAAAAAAA\n");
    return 0;
  }
  // This file keeps a 16-bit sum at 216 over bytes 0-215, unlike the 32-bit sum word of the
  // new-parameter files.
  const uint16_t sum = FrameSum16(b, 216, kParamFileSeed);
  LogPrintf("ChkeSum:%d %d \n", sum, GetLe16(b + 216));
  if (sum != GetLe16(b + 216)) {
    LogPrintf("VVVVVVVVVVVVVVV\n");
    return 0;
  }
  // Entry i starts at 16 + 8i, with its values at entry bytes 0 and 4. The 23 entries end at 16 +
  // 8·23 = 200, where signature B begins, and entry bytes 2-3 and 6-7 are not read.
  for (int i = 0; i < kParaTableEntries; ++i) {
    out[i][0] = GetLe16(b + 16 + 8 * i);
    out[i][1] = GetLe16(b + 16 + 8 * i + 4);
    LogPrintf("P%d 0x%x,0x%x\n", i + 1, out[i][0], out[i][1]);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Checked files

namespace {
// At least 3 bytes leaves one data byte beside the 2-byte sum. The data count must fit
// FrameSum16's 16-bit length: 65,537 gives 65,535 and passes, while 65,538 is refused. The makeup
// record, 16,409 bytes, sums 16,407.
bool CheckedLengthOk(uint32_t length) { return length >= 3 && length - 2 <= 0xFFFFu; }
}  // namespace

int Zorn_WriteCheckedFile(const char* path, uint8_t* record, uint32_t length) {
  if (!record || !CheckedLengthOk(length)) return 0;
  const std::string p = Mapped(path);
  // The parent directory is created first, so a write into a missing folder can still succeed.
  platform::EnsureDir(platform::DirName(p));
  // The sum is written into the caller's buffer, so the record is changed even if the write then
  // fails.
  PutLe16(record + length - 2, FrameSum16(record, static_cast<uint16_t>(length - 2), kParamFileSeed));
  return WriteFile(p, record, length) ? 1 : 0;
}

int Zorn_ReadCheckedFile(const char* path, uint8_t* buffer, uint32_t length) {
  if (!buffer || !CheckedLengthOk(length)) return 0;
  std::vector<uint8_t> bytes(length);
  // The file is read into a scratch vector, which keeps `buffer` unchanged on every refusal.
  if (!ReadWhole(Mapped(path), bytes.data(), length, "Zorn_ReadCheckedFile")) return 0;
  const uint16_t sum = FrameSum16(bytes.data(), static_cast<uint16_t>(length - 2), kParamFileSeed);
  if (sum != GetLe16(bytes.data() + length - 2)) {
    LogPrintf("Zorn_ReadCheckedFile: %s sum %d, file %d\n", path, sum, GetLe16(bytes.data() + length - 2));
    return 0;
  }
  std::memcpy(buffer, bytes.data(), length);
  return 1;
}

// Tests call this to put the three globals back to their start values.
void ResetParameterFilesForTest() {
  g_SettingsBlock = SettingsBlock();
  std::memset(CarDefConfig, 0, sizeof CarDefConfig);
  std::memset(&gPfgRecord, 0, sizeof gPfgRecord);
}
