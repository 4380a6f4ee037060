// The parameter files and checked files as read from disk: the parameter
// file (*.pfg) and its import, the new-parameter file and its older
// variant, the parameter table file and the checked makeup file. A flag
// byte patches in the signatures and the sum, so inputs reach past the
// checks into what the readers do with an accepted file.
#include <cstring>
#include <vector>

#include "engine/link/frames.h"
#include "engine/link/second_channel.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "fuzz/support/fuzz_support.h"

namespace {

// The readers in the first four cases share this one path and each case rewrites it before
// reading; the checked-file case writes kMakeupFile instead.
constexpr const char* kFile = "c:\\Prnlog\\fuzz.pfg";

// Does nothing when the buffer is shorter than at + 16, so a short input keeps its own bytes and
// is never grown.
void PutWords(std::vector<uint8_t>& b, size_t at, const uint16_t* words) {
  if (b.size() < at + 16) return;
  for (int i = 0; i < 8; ++i) fuzz::Put16(b.data() + at + 2 * i, words[i]);
}

// b is taken by value so the patches stay local to this case. Bit 0 of fix stamps both signatures,
// and bit 1 stores the record's sum in the first four bytes.
void Pfg(std::vector<uint8_t> b, uint8_t fix) {
  if (fix & 1) {
    PutWords(b, 4, kPfgSignatureA);
    PutWords(b, 4312, kPfgSignatureB);
  }
  // The sum is taken after the signatures are stamped, so it covers them. Inputs shorter than
  // kPfgFileSize keep whatever sum bytes they carry.
  if ((fix & 2) && b.size() >= kPfgFileSize) {
    PfgFile r;
    std::memcpy(&r, b.data(), sizeof r);
    fuzz::Put32(b.data(), PfgFileSum(r));
  }
  fuzz::WriteDesignFile(kFile, b);
  PfgFile record{};
  const int result = ReadPfgFile(kFile, &record);
  // Only PFG_REFUSED stops here; any other result is applied to the settings.
  if (result == PFG_REFUSED) return;
  ApplyPfgFile(record);
  {
    // The guard holds the settings lock while g_SettingsBlock is read. After any import, the IP
    // text must hold a NUL inside its array.
    SetupRecordGuard guard;
    fuzz::Check(std::memchr(g_SettingsBlock.IP, 0, sizeof g_SettingsBlock.IP) != nullptr, "address text ends");
  }
  // What was imported exports as a sound file.
  fuzz::Check(StorePfgFile(kFile) == 1, "export written");
  // The export just written must read back as PFG_OK, so StorePfgFile has to write valid
  // signatures and sum.
  PfgFile again{};
  fuzz::Check(ReadPfgFile(kFile, &again) == PFG_OK, "an export reads back");
}

// old selects the shorter record and moves signature D from offset 60 to 44; signature C always
// follows D 16 bytes later.
void NewPara(std::vector<uint8_t> b, uint8_t fix, bool old) {
  const size_t size = old ? kNewParaFileOldSize : kNewParaFileSize;
  const size_t sigD = old ? 44 : 60;
  if (fix & 1) {
    PutWords(b, sigD, kNewParaSignatureD);
    PutWords(b, sigD + 16, kNewParaSignatureC);
  }
  // The sum covers size - 4 bytes starting at byte 4 and goes into bytes 0..3; a shorter input is
  // left unpatched.
  if ((fix & 2) && b.size() >= size)
    fuzz::Put32(b.data(), FrameSum16(b.data() + 4, static_cast<uint16_t>(size - 4), kParamFileSeed));
  fuzz::WriteDesignFile(kFile, b);
  // The record is prefilled with 0xEE and a copy is kept, so a refused read can be shown to have
  // written nothing.
  std::vector<uint8_t> record(size, 0xEE);
  const std::vector<uint8_t> untouched = record;
  const bool ok = old ? ReadNewParaFileOld(kFile, record.data()) : ReadNewParaFile(kFile, record.data());
  if (!ok) {
    fuzz::Check(record == untouched, "a refused file leaves the record");
    return;
  }
  // Only the new format is parsed further, from byte 4 onward.
  if (!old) {
    DevNewParaBlock block;
    ParseDevNewParaBlock(record.data() + 4, &block);
  }
}

// The table carries the pfg signatures at offsets 0 and 200 and a 16-bit sum at 216 over bytes
// 0..215; the reader's result is not checked.
void ParaTable(std::vector<uint8_t> b, uint8_t fix) {
  if (fix & 1) {
    PutWords(b, 0, kPfgSignatureA);
    PutWords(b, 200, kPfgSignatureB);
  }
  if ((fix & 2) && b.size() >= kParaTableFileSize)
    fuzz::Put16(b.data() + 216, FrameSum16(b.data(), 216, kParamFileSeed));
  fuzz::WriteDesignFile(kFile, b);
  uint16_t out[kParaTableEntries][2] = {};
  ReadParaTableFile(kFile, out);
}

// length is the byte count the reader is asked for. With bit 1 of fix, the last two of those bytes
// receive the sum of the rest: length 10 puts the sum of bytes 0..7 into bytes 8..9. The patch
// needs length - 2 to fit the 16-bit count.
void Checked(std::vector<uint8_t> b, uint8_t fix, uint32_t length) {
  if ((fix & 2) && length >= 3 && b.size() >= length && length - 2 <= 0xFFFF)
    fuzz::Put16(b.data() + length - 2, FrameSum16(b.data(), static_cast<uint16_t>(length - 2), kParamFileSeed));
  fuzz::WriteDesignFile(kMakeupFile, b);
  // A zero length still gets a one-byte buffer, so the comparison after a refusal has storage to
  // compare.
  std::vector<uint8_t> buffer(length ? length : 1, 0xEE);
  const std::vector<uint8_t> untouched = buffer;
  if (Zorn_ReadCheckedFile(kMakeupFile, buffer.data(), length) != 1) {
    fuzz::Check(buffer == untouched, "a refused file leaves the buffer");
    return;
  }
  // An accepted buffer is written back and read again; the round trip must succeed with identical
  // bytes.
  fuzz::Check(Zorn_WriteCheckedFile(kMakeupFile, buffer.data(), length) == 1, "checked file written");
  std::vector<uint8_t> again(length);
  fuzz::Check(Zorn_ReadCheckedFile(kMakeupFile, again.data(), length) == 1 && again == buffer,
              "a written checked file reads back");
}

}  // namespace

// Input layout: a kind byte, a patch byte, two length bytes, then the file. The three resets clear
// state left by the previous input.
LUMORA_FUZZ_TARGET(parameter_files)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t kind = in.U8();
  const uint8_t fix = in.U8();
  const uint16_t lengthSel = in.U16();
  const std::vector<uint8_t> file = in.Rest();
  ResetSettingsForTest();
  ResetParameterFilesForTest();
  ResetWhiteFuncForTest();
  switch (kind % 5) {
    case 0: Pfg(file, fix); break;
    case 1: NewPara(file, fix, false); break;
    case 2: NewPara(file, fix, true); break;
    case 3: ParaTable(file, fix); break;
    default: {
      // The makeup record's own length, or any length the reader takes.
      const uint32_t length = (fix & 4) ? kMakeupRecordSize : lengthSel;
      Checked(file, fix, length);
      break;
    }
  }
  return 0;
}
