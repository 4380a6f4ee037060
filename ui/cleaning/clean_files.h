// The cleaning parameter files: *.gcp holds the general cleaning
// parameters (the 224-byte record form), *.seq the cleaning sequence (the
// 6,912-byte record, then its length as u32). Both share one frame: the 16
// raw bytes of the block's MD5 digest, then the block in Base64 (standard
// alphabet, "=" padding, no line breaks).
//
// An import takes a file only when the text after the digest is Base64
// (ASCII white space is skipped, so a line break an editor appended does
// no harm), the digest matches, the block has exactly its format's length
// and the fields make sense: a *.gcp record with zero reserved bytes whose
// print start lies within the print width and above the minimum start; a
// *.seq record with the board's signature, a length within the record and
// a payload length of 4 to 6,892. Anything else is damaged data.
//
// No widgets here: the cleaning page runs the dialogs and the messages.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>

#include "ui/cleaning/clean_general.h"
#include "ui/cleaning/clean_sequence.h"

constexpr size_t kCleanFileDigestSize = 16;
constexpr size_t kGcpBlockSize = kCleanGeneralRecordSize;          // 224
constexpr size_t kSeqBlockSize = kCleanSeqRecordSize + 4;          // 6,916
constexpr size_t kGcpFileSize = 316;
constexpr size_t kSeqFileSize = 9240;

// The frame of `block`: its MD5 digest, then its Base64 text.
QByteArray FrameCleanFile(const QByteArray& block);
// The block inside a framed file: false when the text is not Base64 or the
// digest does not match.
bool UnframeCleanFile(const QByteArray& file, QByteArray* block);

// The data blocks of the two formats.
QByteArray GcpBlock(const CleanGeneralPara& rec);
QByteArray SeqBlock(const CleanSeqData& seq);

// A file's contents into a record: false (record untouched) when the file
// is damaged or its fields fail the checks above.
bool ParseGcpFile(const QByteArray& file, CleanGeneralPara* rec);
bool ParseSeqFile(const QByteArray& file, CleanSeqData* seq);

enum class CleanFileRead { Ok, CannotOpen, BadData };
// Reads and checks the file at `path`; the record is filled only on Ok.
CleanFileRead ReadGcpFile(const QString& path, CleanGeneralPara* rec);
CleanFileRead ReadSeqFile(const QString& path, CleanSeqData* seq);

enum class CleanFileWrite { Ok, CannotOpen, WriteFailed };
// Writes the framed block to `path` through the checked write: the file
// appears whole or not at all. CannotOpen covers an empty name (a cancelled
// dialog) and a folder where no file can be made; WriteFailed a write that
// failed (disk full, file size limit), which leaves any earlier file as it
// was. Either failure is logged with the path and the reason.
CleanFileWrite WriteCleanFile(const QString& path, const QByteArray& block);

// The *.seq import once the operator has confirmed: the file's sequence
// goes to the board first (WriteCleanSeqToBoard on a worker through
// RunBoardAction, so the window does not freeze) and replaces
// g_CleanSeqData only when the board took it. False (g_CleanSeqData
// unchanged) when the board refused it, did not answer or another board
// action was running. GUI thread; the caller rebuilds its list on true.
bool ImportSeqToBoard(const CleanSeqData& fromFile);
