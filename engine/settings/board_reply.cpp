// Parameter replies into the set-up record; the wave-information block.
#include "engine/settings/board_reply.h"

#include <cstdio>
#include <cstring>

#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

std::atomic<uint8_t> gWaveType{0};
std::atomic<uint8_t> gWaveTypeBak{0};
std::atomic<uint8_t> gBoardPrintMode{0};
std::atomic<uint8_t> gUserWaveValid{0};

namespace {
// The built-in "G" table: the user table's content until the board sends one.
constexpr uint16_t kWaveTableG[50] = {
    625, 23,  0,  294, 35, 744, 35, 740, 32, 30,  48, 32,  28, 294, 33, 294, 67,
    780, 11,  780, 19, 304, 9,  304, 8,  394, 13, 394, 15, 110, 16, 108, 29, 294,
    28,  294, 61, 712, 8,  712, 31, 28,  51, 30,  27, 294, 21, 294, 0,  0};
}  // namespace

// Starts as a copy of the built-in table. ReadNew replaces it only when a reply past version 341
// carries wave type 85, and ResetBoardReplyForTest copies the built-in table back.
uint16_t gUserWave[50] = {
    625, 23,  0,  294, 35, 744, 35, 740, 32, 30,  48, 32,  28, 294, 33, 294, 67,
    780, 11,  780, 19, 304, 9,  304, 8,  394, 13, 394, 15, 110, 16, 108, 29, 294,
    28,  294, 61, 712, 8,  712, 31, 28,  51, 30,  27, 294, 21, 294, 0,  0};

// Holds the last block StoreWaveInfo accepted, byte for byte as received. gWaveInfoLength is its
// received length, and gWaveInfoValid tells whether its size field matches its entry count.
uint8_t gWaveInfo[kWaveInfoBytes] = {};
std::atomic<uint32_t> gWaveInfoLength{0};
std::atomic<uint8_t> gWaveInfoValid{0};

namespace {

uint16_t Le16(const uint8_t* r, uint32_t at) { return GetLe16(r + at); }

// Byte 84 is the low byte and the low six bits of byte 85 are the high bits; the top two bits of
// byte 85 are dropped. Example: bytes 0x4D and 0xC1 give 0x14D, which is 333. Both readers and
// NewFormatBytes use this, so the version that picks the length is the same one that picks the
// fields.
uint16_t ReplyCarVersion(const uint8_t* r) {
  return static_cast<uint16_t>(r[84] | ((r[85] & 0x3F) << 8));
}

// Step parameters and word 128: the same reply bytes in both formats.
void ReadStepWords(UISetupPara& s, const uint8_t* r) {
  s.vertch0 = Le16(r, 66);
  s.vertch1 = Le16(r, 40);
  s.vertch2 = Le16(r, 36);
  s.vertch3 = Le16(r, 123);
  s.vertch4 = Le16(r, 130);
  s.vertch5 = Le16(r, 132);
  s.vertch6 = Le16(r, 134);
  s.vertch7 = Le16(r, 48);
  s.word128 = Le16(r, 38);
}

// In and Out of a head-spacing row scaled from the in- and out-group
// distances; one byte each, the low eight bits kept.
void ScaleRow(HeadSpacingRow& row, uint32_t in, uint32_t out, uint32_t k) {
  // Integer arithmetic, then truncation to a byte. In 53 with k 450 gives 53 * 450 / 600 = 39; in
  // 180 with k 900 gives 270, stored as 14.
  row.In = static_cast<uint8_t>(in * k / 600);
  row.Out = static_cast<uint8_t>(out * k / 600);
}

void LogAlignBlock(const ChanAlignBlock& b, const char* prefix) {
  static const char* const kLines[4][2] = {
      {"x360_lalign[%d]:%d, ", "H2 x360_lalign[%d]:%d, "},
      {"x720_lalign[%d]:%d, ", "H2 x720_lalign[%d]:%d, "},
      {"x360_ralign[%d]:%d, ", "H2 x360_ralign[%d]:%d, "},
      {"x720_ralign[%d]:%d, ", "H2 x720_ralign[%d]:%d, "}};
  const int8_t* arrays[4] = {b.x360_lalign, b.x720_lalign, b.x360_ralign, b.x720_ralign};
  const int h2 = prefix[0] != '\0' ? 1 : 0;
  LogBatch batch;
  for (int a = 0; a < 4; ++a) {
    for (int i = 0; i < 8; ++i) batch.Printf(kLines[a][h2], i, static_cast<int>(arrays[a][i]));
    batch.Printf("\n");
  }
}

// True means refused, and callers return 0 at once, before any field is written.
bool RefuseShort(const char* what, uint32_t length, uint32_t needed) {
  if (length >= needed) return false;
  LogPrintf("%s: reply of %d bytes refused, the format needs %d\n", what, length, needed);
  return true;
}

void ReadOld(UISetupPara& s, const uint8_t* r) {
  gBoardPrintMode = 0;
  gWaveType = 0;
  gWaveTypeBak = 0;

  s.signature[0] = 85;
  s.signature[1] = 73;
  LogPrintf("OLD Driver *****************************\n");

  s.PrintDir = r[7];
  s.PrintSpeed = r[13] == 7 ? 7 : 5;
  s.SpeedIps = 25;

  s.hori1ch1 = Le16(r, 26);
  s.hori1ch2 = Le16(r, 28);
  LogPrintf("\nhwconfig:0x%x\n", (r[0] << 8) | r[10]);
  // Zero distances get defaults before the loop below scales them into every head-spacing row, so
  // a board that sends zero still gets nonzero In and Out.
  if (s.hori1ch1 == 0) s.hori1ch1 = 53;
  if (s.hori1ch2 == 0) s.hori1ch2 = 180;

  s.Value1M_Steps = Le16(r, 50);
  if (s.Value1M_Steps == 0) s.Value1M_Steps = 4800;

  for (int row = 0; row < kHeadSpacingRows; ++row)
    ScaleRow(s.HeadSpacing[row], s.hori1ch1, s.hori1ch2, kHeadSpacingFactor[row]);

  s.hori2ch0 = Le16(r, 34);
  s.hori2ch3 = Le16(r, 125);
  if (s.hori2ch0 == 0) s.hori2ch0 = 22;
  if (s.hori2ch3 == 0) s.hori2ch3 = 26;
  for (int row = 0; row < kHeadSpacingRows; ++row) {
    s.HeadSpacing[row].H = static_cast<uint8_t>(s.hori2ch0);
    s.HeadSpacing[row].L = static_cast<uint8_t>(s.hori2ch3);
  }

  ReadStepWords(s, r);
  s.VoltageSetup = Le16(r, 62);
  LogPrintf("UI_CurSetting.VoltageSetup:%x\n", s.VoltageSetup);

  s.MainVersion = Le16(r, 80);
  s.MainCode = Le16(r, 82);
  const uint16_t version = ReplyCarVersion(r);
  // Capped at 332 so a record filled from the old format never reports a version that the
  // new-format checks (333 and above) would take as new; ReadNew replaces the capped value.
  s.CarVersion = version > 332 ? 332 : version;
  s.CarCode = Le16(r, 88);
  s.FPGAVersion = Le16(r, 90);
  s.VersionLetters = static_cast<uint16_t>(r[92] | (r[86] << 8));
  s.Language = r[73] & 0x0F;

  LogPrintf("Print:%d Dir:%d Spd:%d Acol:0x%x(%d) Bcol:0x%x(%d) Bidi:0x%x(%d) Step:0x%x(%d)",
            gBoardPrintMode.load(), s.PrintDir, s.PrintSpeed, s.hori1ch1, s.hori1ch1, s.hori1ch2,
            s.hori1ch2, s.hori2ch1, s.hori2ch1, s.Value1M_Steps, s.Value1M_Steps);

  s.LinePass = 1;
  s.Resolution = r[17];
  s.ColorLayer = r[169];
  DumpHeadSpacingTable(reinterpret_cast<const uint8_t*>(s.HeadSpacing));
}

// Reply bytes of head 1's channel alignment, array by array.
constexpr uint16_t kHead1Align[4][8] = {
    {16, 17, 148, 149, 150, 151, 22, 23},   // x360_lalign
    {152, 153, 52, 53, 54, 55, 154, 155},   // x360_ralign
    {24, 25, 30, 31, 32, 33, 42, 43},       // x720_lalign
    {60, 61, 64, 65, 68, 69, 70, 71}};      // x720_ralign
// Record bytes of head 2's channel alignment.
constexpr uint16_t kHead2Align[4][8] = {
    {76, 77, 78, 79, 80, 81, 82, 83},
    {158, 159, 196, 198, 197, 199, 200, 201},
    {84, 85, 86, 87, 154, 156, 155, 157},
    {182, 183, 190, 192, 191, 193, 194, 195}};

void FillAlign(ChanAlignBlock& b, const uint8_t* src, const uint16_t (&map)[4][8]) {
  int8_t* arrays[4] = {b.x360_lalign, b.x360_ralign, b.x720_lalign, b.x720_ralign};
  for (int a = 0; a < 4; ++a)
    for (int i = 0; i < 8; ++i) arrays[a][i] = static_cast<int8_t>(src[map[a][i]]);
}

void ReadNew(UISetupPara& s, const uint8_t* r) {
  // ReadOld fills the fields both formats share, and everything below overwrites or adds to them.
  // It also zeroes the print-mode and wave-type values, which stay zero when the version is below
  // 333.
  ReadOld(s, r);

  s.CarVersion = ReplyCarVersion(r);
  LogPrintf("\nVERSION:%d\n", s.CarVersion);
  if (s.CarVersion < 333) return;

  const uint8_t mode = r[93] & 0x0F;
  // A mode of 0 is stored as 1, so gBoardPrintMode is nonzero for every reply that gets this far
  // and is 0 only after the old path.
  gBoardPrintMode = mode == 0 ? 1 : mode;

  ReadStepWords(s, r);
  s.Language = r[73];

  static constexpr uint16_t kHori1Reply[8] = {16, 18, 20, 22, 24, 30, 32, 42};
  static constexpr uint16_t kHori2Reply[8] = {46, 52, 54, 56, 60, 64, 68, 70};
  for (int c = 0; c < 8; ++c) {
    Hori1ByChan(s, c) = Le16(r, kHori1Reply[c]);
    Hori2ByChan(s, c) = Le16(r, kHori2Reply[c]);
  }
  static constexpr uint16_t kWords76Reply[6] = {74, 76, 78, 96, 98, 100};
  for (int i = 0; i < 6; ++i) s.words76[i] = Le16(r, kWords76Reply[i]);
  s.twoheadoffset[0] = static_cast<int16_t>(Le16(r, 102));
  s.twoheadoffset[1] = static_cast<int16_t>(Le16(r, 104));
  s.word60 = Le16(r, 118);
  s.word142 = Le16(r, 116);
  s.word62 = r[120];
  s.headnum = r[120];
  std::memcpy(s.chantable, r + 106, 8);
  s.d4c = r[114];
  s.colors = r[115];
  s.rev0 = r[156];
  s.rev1 = r[157];
  s.b1Rev2 = r[158];
  s.rev3 = r[159];
  std::memcpy(s.vertoffset, r + 160, 8);

  {
    LogBatch batch;
    for (int i = 0; i < 8; ++i) batch.Printf("chantable[%d]:0x%x\n", i, s.chantable[i]);
    for (int i = 0; i < 8; ++i) batch.Printf("vertoffset[%d]:0x%x\n", i, s.vertoffset[i]);
    batch.Printf("headnum:%d d4c:0x%x colors:0x%x rev0:0x%x rev1:0x%x rev2:0x%x rev3:0x%x\n",
                 s.headnum, s.d4c, s.colors, s.rev0, s.rev1, s.b1Rev2, s.rev3);
  }

  uint8_t* record = reinterpret_cast<uint8_t*>(&s);
  // Copies reply bytes 186..235, the last ones of the 236-byte format, over record bytes 154..203,
  // the area later logged as the head-spacing table. Head 2's alignment is then read from record
  // offsets, so that read must come after this copy.
  std::memcpy(record + 154, r + 186, 50);
  LogPrintf("pData->b1Rev2:0x%x \n", s.b1Rev2);

  // Same 160 threshold that Zorn_MechHeadNumOf uses for two heads. Below it, ChanAlign keeps its
  // previous contents.
  if (s.b1Rev2 > 159) {
    FillAlign(s.ChanAlign[0], r, kHead1Align);
    LogAlignBlock(s.ChanAlign[0], "");
    ChanAlignBlock head2;
    FillAlign(head2, record, kHead2Align);
    s.ChanAlign[1] = head2;
    LogAlignBlock(s.ChanAlign[1], "H2 ");
  }

  s.EncoderWord = Le16(r, 44);

  // Row 2 becomes row 3 with In and Out scaled by 450/600, so row 3 In 40 gives 30. row3 is a
  // copy, so the scaling reads row 3's values, not the row 2 just assigned.
  const HeadSpacingRow row3 = s.HeadSpacing[3];
  HeadSpacingRow& row2 = s.HeadSpacing[2];
  row2 = row3;
  row2.In = static_cast<uint8_t>(row3.In * 450 / 600);
  row2.Out = static_cast<uint8_t>(row3.Out * 450 / 600);
  DumpHeadSpacingTable(record + 154);

  // The wave type is reply byte 113 (chantable byte 7), and its backup takes the same value on
  // every new-format read.
  gWaveType = s.chantable[7];
  gWaveTypeBak = gWaveType.load();

  // Fields from here on lie in bytes 236..764, present only in the 765-byte length that
  // ReadUISetupPara demanded for versions above 341.
  if (s.CarVersion > 341) {
    // Only wave type 85 carries a user table, in bytes 236..335. Otherwise gUserWave and
    // gUserWaveValid keep what they held.
    if (gWaveType == 85) {
      gUserWaveValid = 1;
      for (int i = 0; i < 50; ++i) gUserWave[i] = Le16(r, 236 + 2 * i);
      LogPrintf("\n User_wave ok:0x%x 0x%x\n", gUserWave[0], gUserWave[1]);
    }
    s.WaveBase = Le16(r, 336);
    s.stb = Le16(r, 338);
    s.maint = Le16(r, 340);
    s.maint2 = Le16(r, 342);
    s.wave3 = Le16(r, 344);
    s.print = Le16(r, 346);
    s.print2 = Le16(r, 348);

    std::memcpy(s.para, r + 382, 4);
    LogPrintf("para:%x, %x, %x, %x\n", s.para[3], s.para[2], s.para[1], s.para[0]);

    s.tag1 = Le16(r, 386);
    std::memcpy(s.MulParas, r + 388, sizeof s.MulParas);
    s.tag2 = Le16(r, 498);
    {
      LogBatch batch;
      batch.Printf("MulParas\n");
      batch.Printf("tag1:%d, tag2:%d\n", s.tag1, s.tag2);
      for (int i = 0; i < 35; ++i) {
        batch.Printf(" %d ", GetLe16(s.MulParas + 2 * i));
        if (i % 5 == 4) batch.Printf("\n");
      }
      for (int i = 0; i < 8; ++i) {
        batch.Printf(" %d ", s.MulParas[80 + i]);
        if (i % 4 == 3) batch.Printf("\n");
      }
    }

    s.m_headType = r[652];
    s.m_headType2 = r[653];
    // Cleared first so any bytes of flagData past the eight copied read as zero, not an earlier
    // reply's values.
    std::memset(s.flagData, 0, sizeof s.flagData);
    std::memcpy(s.flagData, r + 757, 8);
    LogPrintf("auydfvasud flagData = %x\n", s.flagData[0]);
    LogPrintf("UI_xCurSetting.m_headType:%d, %d\n", s.m_headType, s.m_headType2);
    LogPrintf(
        "\n VWave base:0x%x stb:0x%x maint:0x%x maint2:0x%x wave3:0x%x print:0x%x print2:0x%x\n",
        s.WaveBase, s.stb, s.maint, s.maint2, s.wave3, s.print, s.print2);

    // The spit fields are taken only behind the three marker bytes 746..748. Without them, only
    // SpitPresent changes and the other spit fields keep their old values.
    if (r[746] == 0x53 && r[747] == 0x50 && r[748] == 1) {
      s.SpitPresent = 1;
      s.FlushPoints = Le16(r, 749);
      s.printingSpitSwitch = r[751];
      s.NullFlushSpacing = r[752];
    } else {
      s.SpitPresent = 0;
    }

    s.funcFlg = r[548];
    LogPrintf("UI_CurSetting.funcFlg:%d\n", s.funcFlg);
  }

  LogBatch batch;
  batch.Printf("hori1 --> ch0:%d ch1:%d ch2:%d ch3:%d ch4:%d ch5:%d ch6:%d ch7:%d\n", s.hori1ch0,
               s.hori1ch1, s.hori1ch2, s.hori1ch3, s.hori1ch4, s.hori1ch5, s.hori1ch6, s.hori1ch7);
  batch.Printf("hori2 --> ch0:%x ch1:%x ch2:%x ch3:%x ch4:%x ch5:%x ch6:%x ch7:%x\n", s.hori2ch0,
               s.hori2ch1, s.hori2ch2, s.hori2ch3, s.hori2ch4, s.hori2ch5, s.hori2ch6, s.hori2ch7);
  batch.Printf("vert --> ch0:%d ch1:%d ch2:%d ch3:%d ch4:%d ch5:%d ch6:%d ch7:%d\n", s.vertch0,
               s.vertch1, s.vertch2, s.vertch3, s.vertch4, s.vertch5, s.vertch6, s.vertch7);
  batch.Printf("ingroup:%d outgroup:%d 2headoffset:%d %d\n", s.hori1ch1, s.hori1ch2,
               static_cast<int>(s.twoheadoffset[0]), static_cast<int>(s.twoheadoffset[1]));
}

// Bytes the new format reads for the firmware version it carries.
uint32_t NewFormatBytes(const uint8_t* r) {
  // Example: version 340 needs 236 bytes and 342 needs 765. Version 300 needs only the old 170,
  // because ReadNew stops after ReadOld below 333.
  const uint16_t version = ReplyCarVersion(r);
  if (version < 333) return kOldParaReplyBytes;
  if (version <= 341) return kNewParaReplyBytesV333;
  return kNewParaReplyBytes;
}

}  // namespace

// Row r starts at byte 6r, and its bytes are logged in the order 0, 2, 4, 5, 3, 1. The flags word
// follows the rows at bytes 48..49.
void DumpHeadSpacingTable(const uint8_t* t) {
  if (t == nullptr) return;
  LogBatch batch;
  for (int row = 0; row < kHeadSpacingRows; ++row) {
    const uint8_t* p = t + 6 * row;
    batch.Printf("<<%d>> In:%d Oout:%d H:%d L:%d vsd3:%d vsd4:%d\n", row, p[0], p[2], p[4], p[5],
                 p[3], p[1]);
  }
  batch.Printf("flags:0x%x", GetLe16(t + 48));
}

int ReadUISetupParaOld(UISetupPara* record, const uint8_t* reply, uint32_t length) {
  if (record == nullptr || reply == nullptr) return 0;
  if (RefuseShort("ReadUISetupParaOld", length, kOldParaReplyBytes)) return 0;
  SetupRecordGuard guard;
  ReadOld(*record, reply);
  return 1;
}

int ReadUISetupPara(UISetupPara* record, const uint8_t* reply, uint32_t length) {
  if (record == nullptr || reply == nullptr) return 0;
  // The old length is checked first because NewFormatBytes reads bytes 84 and 85.
  if (RefuseShort("ReadUISetupPara", length, kOldParaReplyBytes)) return 0;
  if (RefuseShort("ReadUISetupPara", length, NewFormatBytes(reply))) return 0;
  SetupRecordGuard guard;
  ReadNew(*record, reply);
  return 1;
}

uint32_t ParaReplyBytesNeeded(const uint8_t* reply, uint32_t have) {
  // Until 170 bytes have arrived, neither the job bytes nor the version bytes are relied on, so
  // the old length is asked for. The caller then asks again with more bytes.
  if (reply == nullptr || have < kOldParaReplyBytes) return kOldParaReplyBytes;
  // Byte 3 is high and byte 1 is low; zero selects the old format, as in StoreParaReply.
  const uint32_t job = static_cast<uint32_t>((reply[3] << 8) | reply[1]);
  return job != 0 ? NewFormatBytes(reply) : kOldParaReplyBytes;
}

int StoreParaReply(const uint8_t* reply, uint32_t length) {
  // Seven bytes cover job bytes 1 and 3 and flags byte 6; the reader then checks the full length
  // its format needs.
  if (reply == nullptr || length < 7) {
    LogPrintf("StoreParaReply: reply of %d bytes refused\n", length);
    return 0;
  }
  SetupRecordGuard guard;
  const uint32_t job = static_cast<uint32_t>((reply[3] << 8) | reply[1]);
  const int ok = job != 0 ? ReadUISetupPara(&UI_CurSetting, reply, length)
                          : ReadUISetupParaOld(&UI_CurSetting, reply, length);
  if (!ok) return 0;
  // The flags go in before UI_CurSetting is copied to UI_BakSetting so the backup includes them,
  // and gSetupRecordRead is set only after ApplyBoardPara has run. A refused reply returns before
  // any of this.
  UI_CurSetting.BoardFlags = reply[6];
  UI_BakSetting = UI_CurSetting;
  ApplyBoardPara();
  gSetupRecordRead.store(true);
  return 1;
}

int StoreWaveInfo(const uint8_t* data, int32_t length) {
  if (data == nullptr || length < 6 || static_cast<uint32_t>(length) > kWaveInfoBytes) {
    LogPrintf("StoreWaveInfo: block of %d bytes refused\n", length);
    return 0;
  }
  const uint32_t size = GetLe16(data + 2);
  const uint32_t count = data[4];
  // A size field smaller than the received length is accepted; only a larger one is refused.
  if (size > static_cast<uint32_t>(length)) {
    LogPrintf("StoreWaveInfo: size %d exceeds the %d bytes received, refused\n", size, length);
    return 0;
  }
  SetupRecordGuard guard;
  std::memcpy(gWaveInfo, data, static_cast<size_t>(length));
  gWaveInfoLength = static_cast<uint32_t>(length);
  // A stored block may still be invalid: it counts only with a nonzero count and size == count *
  // 12 + 6. Example: count 3 needs size 42.
  gWaveInfoValid = (count != 0 && size == count * kWaveInfoEntryBytes + 6) ? 1 : 0;
  return 1;
}

int ListWaveInfo(char (*slots)[kWaveSlotBytes], int slotCount) {
  if (gWaveInfoValid.load() != 1 || slots == nullptr) return 0;
  SetupRecordGuard guard;
  const int count = gWaveInfo[4];
  int printable = 0;
  // A first pass counts the entries that will take a slot, so a list that would not fit is refused
  // whole rather than written in part.
  for (int i = 0; i < count; ++i) {
    const uint8_t type = gWaveInfo[6 + kWaveInfoEntryBytes * i];
    if (type >= 0x20 && type <= 0x7F) ++printable;
  }
  if (printable > slotCount) {
    LogPrintf("ListWaveInfo: %d wave entries do not fit %d slots, nothing listed\n", printable,
              slotCount);
    return 0;
  }
  LogPrintf("wavenum:%d\n", count);
  int written = 0;
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = gWaveInfo + 6 + kWaveInfoEntryBytes * i;
    LogPrintf("vtype:%d, %x ,%c,temp:%d\n", e[0], e[0], e[0], e[1]);
    if (e[0] < 0x20 || e[0] > 0x7F) continue;
    // Bytes 2..5 are printed from byte 5 down as one hex value. Type 'A' with bytes 01 02 03 04
    // gives "A 04030201".
    std::snprintf(slots[written], kWaveSlotBytes, "%c %02x%02x%02x%02x", e[0], e[5], e[4], e[3],
                  e[2]);
    ++written;
  }
  LogPrintf("print_wavenum:%d\n", written);
  return written;
}

bool ParseIdAndNumber(const char* text, char* outChar, uint8_t* outNumber) {
  if (text == nullptr || outChar == nullptr || outNumber == nullptr) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  if (first < 0x21 || first > 0x7E) return false;
  *outChar = static_cast<char>(first);
  *outNumber = 0;
  // The '$' may appear anywhere after the first character; without one the number is 0. Examples:
  // "A$12" gives 'A' and 12, "A$" gives 0, and "A$999" gives 231. "A$1234" fails at the fourth
  // digit with *outChar already written and *outNumber left at 0.
  const char* p = std::strchr(text + 1, '$');
  if (p == nullptr) return true;
  ++p;
  unsigned value = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    if (digits == 3) return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
    ++digits;
    ++p;
  }
  if (digits > 0) *outNumber = static_cast<uint8_t>(value);
  return true;
}

void ResetBoardReplyForTest() {
  SetupRecordGuard guard;
  gWaveType = 0;
  gWaveTypeBak = 0;
  gBoardPrintMode = 0;
  gUserWaveValid = 0;
  std::memcpy(gUserWave, kWaveTableG, sizeof gUserWave);
  std::memset(gWaveInfo, 0, sizeof gWaveInfo);
  gWaveInfoLength = 0;
  gWaveInfoValid = 0;
}
