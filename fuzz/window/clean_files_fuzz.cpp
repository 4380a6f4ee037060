// The cleaning files an operator imports: *.gcp (general cleaning
// parameters) and *.seq (the cleaning sequence). Input: a mode byte, then
// either the file itself or a data block the target frames as such files
// are framed (MD5 digest, then Base64), so that inputs get past the digest
// and reach the checks of the fields.
//  - a file is taken whole or not at all: a refused file leaves the record
//    untouched;
//  - a taken *.gcp record passes the start checks, keeps zero reserved
//    bytes and gives the same block back when written out;
//  - a taken *.seq block gives the same block back, and every module and
//    step the sequence page lists can be read and written back in place
//    without changing a byte.
#include <QByteArray>
#include <QCryptographicHash>
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "ui/cleaning/clean_files.h"

namespace {

QByteArray Framed(const QByteArray& block) {
  return QCryptographicHash::hash(block, QCryptographicHash::Md5) + block.toBase64();
}

void GcpCase(const QByteArray& block, bool framed) {
  CleanGeneralPara rec;
  std::memset(&rec, 0xA5, sizeof rec);
  const CleanGeneralPara untouched = rec;
  const CleanFileRead read = ReadGcpFile("in.gcp", &rec);
  fuzz::Check(read != CleanFileRead::CannotOpen, "the file opens");
  if (read != CleanFileRead::Ok) {
    fuzz::Check(std::memcmp(&rec, &untouched, sizeof rec) == 0, "a refused file leaves the record");
    return;
  }
  fuzz::Check(rec.reserved1 == 0 && rec.reserved14[0] == 0 && rec.reserved14[1] == 0, "reserved bytes are zero");
  fuzz::Check(CheckCleanStartPositions(rec) == CleanStartCheck::Ok, "a taken record passes the start checks");
  const QByteArray again = GcpBlock(rec);
  if (framed) fuzz::Check(again == block, "the record gives its block back");
  CleanGeneralPara back{};
  fuzz::Check(ParseGcpFile(FrameCleanFile(again), &back), "a written record reads back");
  fuzz::Check(std::memcmp(&back, &rec, sizeof rec) == 0, "the same record reads back");
}

void SeqCase(const QByteArray& block, bool framed) {
  static CleanSeqData seq;
  std::memset(&seq, 0xA5, sizeof seq);
  static CleanSeqData untouched;
  untouched = seq;
  const CleanFileRead read = ReadSeqFile("in.seq", &seq);
  fuzz::Check(read != CleanFileRead::CannotOpen, "the file opens");
  if (read != CleanFileRead::Ok) {
    fuzz::Check(std::memcmp(&seq, &untouched, sizeof seq) == 0, "a refused file leaves the sequence");
    return;
  }
  fuzz::Check(seq.recordLength <= kCleanSeqRecordSize, "the length lies within the record");
  if (framed) fuzz::Check(SeqBlock(seq) == block, "the sequence gives its block back");

  static CleanSeqData edited;
  edited = seq;
  const uint16_t modules = GetCleanFuncCount(seq);
  for (int f = 0; f <= modules; ++f) {
    const CleanFuncInfo info = GetCleanFuncInfo(f, seq);
    if (f == modules) {
      fuzz::Check(info.id == 0 && info.stepCount == 0, "no module past the last");
      break;
    }
    for (uint32_t s = 0; s <= info.stepCount; ++s) {
      const CleanStep step = GetCleanStep(f, static_cast<int>(s), seq);
      const bool stored = SetCleanStep(edited, f, static_cast<int>(s), step);
      fuzz::Check(stored == (s < info.stepCount), "exactly the listed steps can be written");
    }
  }
  fuzz::Check(std::memcmp(edited.record, seq.record, sizeof seq.record) == 0,
              "steps written back unchanged leave the record as it was");
}

}  // namespace

LUMORA_FUZZ_TARGET(clean_files)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const bool seq = mode & 1;
  const bool framed = mode & 2;
  const std::vector<uint8_t> rest = in.Rest();
  QByteArray block(reinterpret_cast<const char*>(rest.data()), static_cast<int>(rest.size()));
  if (framed && (mode & 4)) {
    // Fit the block to its format's length, so inputs reach the fields.
    block.resize(static_cast<int>(seq ? kSeqBlockSize : kGcpBlockSize));
    if (rest.size() < static_cast<size_t>(block.size()))
      std::memset(block.data() + rest.size(), 0, static_cast<size_t>(block.size()) - rest.size());
    if (seq && (mode & 8)) std::memcpy(block.data(), kCleanSeqSignature, kCleanSeqSignatureSize);
  }
  const QByteArray file = framed ? Framed(block) : block;

  fuzz::ScratchFolder folder;
  fuzz::WriteWorkFile(seq ? "in.seq" : "in.gcp", file);
  if (seq)
    SeqCase(block, framed);
  else
    GcpCase(block, framed);
  return 0;
}
