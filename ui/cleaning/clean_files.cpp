/*
 * Builds, frames, unframes and checks the two cleaning parameter file formats, and runs the board
 * side of a sequence import. Writing goes GcpBlock or SeqBlock, then WriteCleanFile, which frames
 * the block as MD5 digest plus Base64 and writes it through the checked writer. Reading goes
 * ReadGcpFile or ReadSeqFile: each reads the whole file, then ParseGcpFile or ParseSeqFile
 * unframes it, checks the block's length and fields, and only then writes the caller's record.
 * ImportSeqToBoard sends an already parsed sequence and updates g_CleanSeqData only after the
 * board accepted it.
 */
#include "ui/cleaning/clean_files.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstring>
#include <memory>

#include "app/board_action.h"
#include "engine/settings/le_bytes.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "ui/cleaning/clean_transfer.h"

namespace {

QByteArray Md5(const QByteArray& block) { return QCryptographicHash::hash(block, QCryptographicHash::Md5); }

bool IsBase64Letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The Base64 text without its white space, or false when anything else
// than the alphabet, white space and at most two closing "=" is there, or
// the groups are not whole. A lenient decoder would pass over a stray
// character and decode something else than was written.
bool CleanBase64(const QByteArray& text, QByteArray* out) {
  out->clear();
  out->reserve(text.size());
  int padding = 0;
  for (const char c : text) {
    if (IsAsciiSpace(c)) continue;
    // Once one "=" has been seen, any later alphabet letter fails, so padding can only close the
    // text: "QQ==" passes with padding 2, while "Q=Q=" fails at the second Q.
    if (c == '=') {
      ++padding;
    } else if (!IsBase64Letter(c) || padding > 0) {
      return false;
    }
    out->append(c);
  }
  // Three "=" fail here, and so does an incomplete group, such as "QUJ" with 3 letters once white
  // space is gone.
  return padding <= 2 && out->size() % 4 == 0;
}

CleanFileRead ReadWhole(const QString& path, QByteArray* bytes) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return CleanFileRead::CannotOpen;
  *bytes = file.readAll();
  return CleanFileRead::Ok;
}

}  // namespace

// The digest is taken over the raw block, not over the Base64 text, so unframing must decode
// before it can compare.
QByteArray FrameCleanFile(const QByteArray& block) { return Md5(block) + block.toBase64(); }

bool UnframeCleanFile(const QByteArray& file, QByteArray* block) {
  // A file shorter than 16 bytes cannot even hold the digest.
  if (file.size() < static_cast<int>(kCleanFileDigestSize)) return false;
  QByteArray text;
  // The text is checked strictly here, and the decoder also aborts on errors, so only strict
  // Base64 reaches the digest comparison.
  if (!CleanBase64(file.mid(kCleanFileDigestSize), &text)) return false;
  const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
  if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok) return false;
  if (Md5(decoded.decoded) != file.left(kCleanFileDigestSize)) return false;
  *block = decoded.decoded;
  return true;
}

QByteArray GcpBlock(const CleanGeneralPara& rec) {
  QByteArray block(static_cast<int>(kGcpBlockSize), '\0');
  rec.toRecordBytes(reinterpret_cast<uint8_t*>(block.data()));
  return block;
}

QByteArray SeqBlock(const CleanSeqData& seq) {
  QByteArray block(static_cast<int>(kSeqBlockSize), '\0');
  auto* p = reinterpret_cast<uint8_t*>(block.data());
  std::memcpy(p, seq.record, kCleanSeqRecordSize);
  PutLe32(p + kCleanSeqRecordSize, seq.recordLength);
  return block;
}

bool ParseGcpFile(const QByteArray& file, CleanGeneralPara* rec) {
  QByteArray block;
  // A decoded block of any length other than kGcpBlockSize is rejected, even when its digest
  // matches.
  if (!UnframeCleanFile(file, &block) || block.size() != static_cast<int>(kGcpBlockSize)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(block.constData());
  // The reserved bytes are zero in every record this program writes.
  if (p[1] || p[14] || p[15]) return false;
  CleanGeneralPara r{};
  r.fromRecordBytes(p);
  // The record is built in a local and copied out only after the start-position check passes, so a
  // failing file leaves *rec untouched.
  if (CheckCleanStartPositions(r) != CleanStartCheck::Ok) return false;
  *rec = r;
  return true;
}

bool ParseSeqFile(const QByteArray& file, CleanSeqData* seq) {
  QByteArray block;
  if (!UnframeCleanFile(file, &block) || block.size() != static_cast<int>(kSeqBlockSize)) return false;
  const auto* p = reinterpret_cast<const uint8_t*>(block.constData());
  // The trailing u32 is the used length inside the record and may not exceed the record. The u16
  // inside the record is the payload length and must lie between kCleanSeqFirstModule and
  // kCleanSeqMaxPayload. Every check runs before the first write to *seq.
  const uint32_t recordLength = GetLe32(p + kCleanSeqRecordSize);
  const uint16_t payloadLength = GetLe16(p + kCleanSeqLengthOffset);
  if (recordLength > kCleanSeqRecordSize) return false;
  if (payloadLength < kCleanSeqFirstModule || payloadLength > kCleanSeqMaxPayload) return false;
  if (std::memcmp(p, kCleanSeqSignature, kCleanSeqSignatureSize) != 0) return false;
  std::memcpy(seq->record, p, kCleanSeqRecordSize);
  seq->recordLength = recordLength;
  return true;
}

CleanFileRead ReadGcpFile(const QString& path, CleanGeneralPara* rec) {
  QByteArray bytes;
  // ReadWhole only reports Ok or CannotOpen; BadData therefore always means the bytes were read
  // but failed parsing.
  if (ReadWhole(path, &bytes) != CleanFileRead::Ok) return CleanFileRead::CannotOpen;
  return ParseGcpFile(bytes, rec) ? CleanFileRead::Ok : CleanFileRead::BadData;
}

CleanFileRead ReadSeqFile(const QString& path, CleanSeqData* seq) {
  QByteArray bytes;
  if (ReadWhole(path, &bytes) != CleanFileRead::Ok) return CleanFileRead::CannotOpen;
  return ParseSeqFile(bytes, seq) ? CleanFileRead::Ok : CleanFileRead::BadData;
}

CleanFileWrite WriteCleanFile(const QString& path, const QByteArray& block) {
  if (path.isEmpty()) return CleanFileWrite::CannotOpen;
  platform::CheckedFileWriter file(QFile::encodeName(path).toStdString());
  if (!file.ok()) return CleanFileWrite::CannotOpen;
  const QByteArray framed = FrameCleanFile(block);
  // Commit runs only after the whole write succeeded; a failed write or a failed commit both give
  // WriteFailed.
  if (!file.Write(framed.constData(), static_cast<size_t>(framed.size())) || !file.Commit())
    return CleanFileWrite::WriteFailed;
  return CleanFileWrite::Ok;
}

bool ImportSeqToBoard(const CleanSeqData& fromFile) {
  // The worker sends from its own copy: nothing the GUI thread does
  // meanwhile can change what goes out.
  auto sent = std::make_shared<CleanSeqData>(fromFile);
  // Anything but the lambda's 1 counts as failure, including any other value RunBoardAction hands
  // back.
  const int taken = RunBoardAction("ImportSeq", [sent] { return WriteCleanSeqToBoard(*sent) ? 1 : 0; });
  if (taken != 1) return false;
  // Updated from the same copy that was sent, and only after the board took it.
  g_CleanSeqData = *sent;
  return true;
}
