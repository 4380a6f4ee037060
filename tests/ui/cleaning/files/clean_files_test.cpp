// The *.gcp and *.seq files: real files written and read back, their
// bytes checked against the frame as laid out here (digest, then Base64),
// every kind of damaged file refused, and the *.seq import that changes
// the sequence only once the board took it (simulated board and socket
// library stand-in).
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "engine/link/link.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "tests/support/full_folder.h"
#include "tests/support/test_env.h"
#include "tests/ui/cleaning/board_message_reply.h"
#include "tests/ui/cleaning/clean_seq_fixture.h"
#include "ui/cleaning/clean_files.h"
#include "ui/cleaning/clean_general.h"
#include "ui/cleaning/clean_sequence.h"
#include "ui/cleaning/clean_transfer.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Every test file goes into the test environment's temporary folder, so names such as in.gcp are
// reused and overwritten from case to case.
std::string Path(const char* name) { return testenv::TempDir() + "/" + name; }
QString QPath(const char* name) { return QString::fromStdString(Path(name)); }

// Writes the value low byte first; for example 1000 (0x03E8) becomes E8 03.
void Le16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Splits the value into two Le16 halves, low half first, so 300 becomes 2C 01 00 00.
void Le32(uint8_t* p, uint32_t v) {
  Le16(p, static_cast<uint16_t>(v));
  Le16(p + 2, static_cast<uint16_t>(v >> 16));
}

// A file as the frame lays it out: the digest of `block` (or `digestOf`
// when given), then `text`, or the block's Base64 when no text is given.
std::string FileOf(const QByteArray& block, const std::string* text = nullptr) {
  // The digest is MD5 over the raw block, not over the text. A text that decodes to a different
  // block therefore no longer matches the 16 digest bytes at the head of the file.
  const QByteArray digest = QCryptographicHash::hash(block, QCryptographicHash::Md5);
  // A given text replaces the Base64, but the digest still covers the block. This lets a case
  // damage the text while keeping the good block's digest.
  return digest.toStdString() + (text ? *text : block.toBase64().toStdString());
}

// A record block of 224 bytes with sensible positions (start 300 within
// width 1,000, minimum 100) and distinct bytes elsewhere.
QByteArray ToQ(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size())); }

// The bytes follow i * 5 + 1 so that fields hold varied values. Bytes 1, 14 and 15 are zeroed
// because the import refuses any nonzero value there. Start 300 is at most width 1000, and minimum
// 100 is at most start 300, so the position checks pass.
QByteArray GoodGcpBlock() {
  Bytes b(224);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 5 + 1);
  b[1] = b[14] = b[15] = 0;
  Le16(&b[12], 1000);  // printWidth
  Le16(&b[20], 100);   // minStartPos
  Le32(&b[24], 300);   // startPos
  return ToQ(b);
}

// A 6,916-byte sequence block: signature, payload length, record length.
QByteArray SeqBlockWith(uint16_t payloadLength, uint32_t recordLength) {
  // 6,916 bytes are the 6,912 record bytes followed by a 4-byte record length at offset 6,912.
  // Only the record part gets the pattern.
  Bytes b(6916);
  for (size_t i = 0; i < 6912; ++i) b[i] = static_cast<uint8_t>(i * 11 + 5);
  // The signature overwrites the start of the pattern; the payload length is then written at
  // offset 22.
  std::memcpy(b.data(), kCleanSeqSignature, kCleanSeqSignatureSize);
  Le16(&b[22], payloadLength);
  Le32(&b[6912], recordLength);
  return ToQ(b);
}

TEST(CleanFiles, AllZeroGcpFileIsTheFrameOfTheBlock) {
  // A value-initialized record, so every field is zero.
  const CleanGeneralPara zero{};
  ASSERT_EQ(WriteCleanFile(QPath("zero.gcp"), GcpBlock(zero)), CleanFileWrite::Ok);
  const std::string file = testenv::ReadFile(Path("zero.gcp"));
  // 316 bytes are the 16 digest bytes plus 300 Base64 characters. The 224 bytes are 74 full groups
  // of 3 plus 2 left over, giving 75 groups of 4 characters.
  ASSERT_EQ(file.size(), 316u);
  // The first 16 bytes must equal this fixed digest, so a change in what GcpBlock yields for a
  // zero record is caught.
  const std::string digest = "\x59\x76\x3d\xea\x49\x43\xfa\x0a\x7e\xc5\x12\x96\xd5\xf2\xc7\xb3";
  EXPECT_EQ(file.substr(0, 16), digest);
  // Zero bytes encode as 'A'. The last group holds only two bytes, so it ends in one '=' after 299
  // 'A's.
  EXPECT_EQ(file.substr(16), std::string(299, 'A') + "=");
}

TEST(CleanFiles, WrittenFilesReadBackWhole) {
  CleanGeneralPara rec;
  const QByteArray good = GoodGcpBlock();
  // The record is loaded from the hand-made bytes, so the write below starts from known field
  // values.
  rec.fromRecordBytes(reinterpret_cast<const uint8_t*>(good.constData()));
  ASSERT_EQ(WriteCleanFile(QPath("a.gcp"), GcpBlock(rec)), CleanFileWrite::Ok);
  // The file must equal the hand-built frame exactly, so the writer adds nothing such as a
  // trailing newline.
  EXPECT_EQ(testenv::ReadFile(Path("a.gcp")), FileOf(good));
  CleanGeneralPara back{};
  ASSERT_EQ(ReadGcpFile(QPath("a.gcp"), &back), CleanFileRead::Ok);
  // The byte comparison covers the whole record, so every field must survive the write and read.
  EXPECT_EQ(0, std::memcmp(&back, &rec, sizeof rec));

  // The sequence data is over 6,900 bytes, so it is kept on the heap rather than the stack.
  auto seq = std::make_unique<CleanSeqData>();
  const QByteArray block = SeqBlockWith(200, 6912);
  std::memcpy(seq->record, block.constData(), 6912);
  seq->recordLength = 6912;
  ASSERT_EQ(WriteCleanFile(QPath("a.seq"), SeqBlock(*seq)), CleanFileWrite::Ok);
  const std::string file = testenv::ReadFile(Path("a.seq"));
  // 9,240 bytes are 16 digest bytes plus Base64 of 6,916 bytes. That is 2,305 full groups of 3 and
  // one byte left over, giving 2,306 groups of 4, or 9,224 characters.
  EXPECT_EQ(file.size(), 9240u);
  EXPECT_EQ(file, FileOf(block));
  auto readBack = std::make_unique<CleanSeqData>();
  ASSERT_EQ(ReadSeqFile(QPath("a.seq"), readBack.get()), CleanFileRead::Ok);
  // Record and record length must both come back as written.
  EXPECT_EQ(0, std::memcmp(readBack.get(), seq.get(), sizeof(CleanSeqData)));
}

// A file's bytes after `change`, parsed as *.gcp or *.seq.
struct FileCase {
  // Shown with failing expectations so the failing case can be told apart.
  const char* name;
  // Builds the file's content when the case runs.
  std::function<std::string()> file;
  // Whether the import must accept the file.
  bool ok;
};

// Edits only the Base64 text; the digest stays that of the unedited block.
std::string WithText(const QByteArray& block, const std::function<void(std::string&)>& edit) {
  std::string text = block.toBase64().toStdString();
  edit(text);
  return FileOf(block, &text);
}

// Takes the block by value and changes its bytes. FileOf then digests the changed block, so these
// cases reach the content rules rather than the digest check.
QByteArray Edited(QByteArray b, const std::function<void(uint8_t*)>& edit) {
  edit(reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

TEST(CleanFiles, GcpImportTakesOnlySoundFiles) {
  const QByteArray good = GoodGcpBlock();
  // The accepted cases show that a trailing line break and whitespace inside the text are ignored,
  // and that start equal to width and minimum equal to start both pass. Any other stray character,
  // an inner '=', a cut text, a wrong block size, a nonzero reserved byte or out-of-order
  // positions must be refused.
  const std::vector<FileCase> cases = {
      {"as written", [&] { return FileOf(good); }, true},
      {"line break appended", [&] { return FileOf(good) + "\n"; }, true},
      {"CR LF and spaces inside", [&] { return WithText(good, [](std::string& t) { t.insert(40, " \r\n\t"); }); }, true},
      {"start equal to width, minimum equal to start",
       [&] { return FileOf(Edited(good, [](uint8_t* p) { Le16(p + 12, 300), Le16(p + 20, 300); })); }, true},
      {"one character changed", [&] { return WithText(good, [](std::string& t) { t[10] = t[10] == 'Q' ? 'R' : 'Q'; }); }, false},
      {"stranger inside the text", [&] { return WithText(good, [](std::string& t) { t.insert(8, "*"); }); }, false},
      {"padding inside the text", [&] { return WithText(good, [](std::string& t) { t.insert(8, "="); }); }, false},
      {"text cut short", [&] { return WithText(good, [](std::string& t) { t.resize(t.size() - 1); }); }, false},
      {"block of 223 bytes", [&] { return FileOf(good.left(223)); }, false},
      {"block of 225 bytes", [&] { return FileOf(good + '\0'); }, false},
      {"reserved byte 1", [&] { return FileOf(Edited(good, [](uint8_t* p) { p[1] = 1; })); }, false},
      {"reserved byte 14", [&] { return FileOf(Edited(good, [](uint8_t* p) { p[14] = 1; })); }, false},
      {"reserved byte 15", [&] { return FileOf(Edited(good, [](uint8_t* p) { p[15] = 0x80; })); }, false},
      {"start above width", [&] { return FileOf(Edited(good, [](uint8_t* p) { Le32(p + 24, 1001); })); }, false},
      {"minimum above start", [&] { return FileOf(Edited(good, [](uint8_t* p) { Le16(p + 20, 301); })); }, false},
      {"digest only", [&] { return FileOf(good).substr(0, 16); }, false},
      {"empty file", [] { return std::string(); }, false},
  };
  for (const FileCase& c : cases) {
    testenv::WriteFile(Path("in.gcp"), c.file());
    CleanGeneralPara rec;
    // The record is filled with 0x3C so that any partial write by a refused import would show.
    std::memset(&rec, 0x3C, sizeof rec);
    const CleanGeneralPara before = rec;
    // The file exists in every case, so a refusal must be BadData, never CannotOpen.
    EXPECT_EQ(ReadGcpFile(QPath("in.gcp"), &rec), c.ok ? CleanFileRead::Ok : CleanFileRead::BadData) << c.name;
    if (!c.ok) {
      // A refused import must leave every byte of the caller's record as it was.
      EXPECT_EQ(0, std::memcmp(&rec, &before, sizeof rec)) << c.name;
    }
  }
}

TEST(CleanFiles, SeqImportTakesOnlySoundFiles) {
  // Payload lengths 4 and 6,892 are accepted, and 3 and 6,893 are refused. The import test below
  // shows the payload starting at record offset 20, and 20 plus 6,892 is exactly 6,912. The record
  // length may be 0 but not above 6,912. Flipping bit 0x20 of signature byte 3 is enough to refuse
  // the file.
  const std::vector<FileCase> cases = {
      {"as written", [] { return FileOf(SeqBlockWith(200, 6912)); }, true},
      {"line break appended", [] { return FileOf(SeqBlockWith(200, 6912)) + "\r\n"; }, true},
      {"smallest and largest payload", [] { return FileOf(SeqBlockWith(4, 0)); }, true},
      {"largest payload", [] { return FileOf(SeqBlockWith(6892, 24)); }, true},
      {"one character changed",
       [] { return WithText(SeqBlockWith(200, 6912), [](std::string& t) { t[500] = t[500] == 'x' ? 'y' : 'x'; }); },
       false},
      {"record length 6,913", [] { return FileOf(SeqBlockWith(200, 6913)); }, false},
      {"payload 3", [] { return FileOf(SeqBlockWith(3, 6912)); }, false},
      {"payload 6,893", [] { return FileOf(SeqBlockWith(6893, 6912)); }, false},
      {"wrong signature", [] { return FileOf(Edited(SeqBlockWith(200, 6912), [](uint8_t* p) { p[3] ^= 0x20; })); }, false},
      {"block of 6,915 bytes", [] { return FileOf(SeqBlockWith(200, 6912).left(6915)); }, false},
      {"block of 6,917 bytes", [] { return FileOf(SeqBlockWith(200, 6912) + '\0'); }, false},
      {"empty file", [] { return std::string(); }, false},
  };
  // One heap record is reused and refilled with 0x3C before each case.
  auto seq = std::make_unique<CleanSeqData>();
  for (const FileCase& c : cases) {
    testenv::WriteFile(Path("in.seq"), c.file());
    std::memset(seq.get(), 0x3C, sizeof(CleanSeqData));
    // The copy to compare against is also kept on the heap because of its size.
    const auto before = std::make_unique<CleanSeqData>(*seq);
    EXPECT_EQ(ReadSeqFile(QPath("in.seq"), seq.get()), c.ok ? CleanFileRead::Ok : CleanFileRead::BadData) << c.name;
    if (!c.ok) {
      EXPECT_EQ(0, std::memcmp(seq.get(), before.get(), sizeof(CleanSeqData))) << c.name;
    }
  }
}

TEST(CleanFiles, MissingFilesCannotBeOpened) {
  CleanGeneralPara rec{};
  auto seq = std::make_unique<CleanSeqData>();
  // An empty path, a missing file and a folder must all give CannotOpen from both readers.
  for (const QString& path : {QString(), QPath("none.gcp"), QPath(".")}) {
    EXPECT_EQ(ReadGcpFile(path, &rec), CleanFileRead::CannotOpen) << path.toStdString();
    EXPECT_EQ(ReadSeqFile(path, seq.get()), CleanFileRead::CannotOpen) << path.toStdString();
  }
}

TEST(CleanFiles, ExportsThatCannotBeWrittenSaySo) {
  // The block is built once and reused for every failing write.
  const QByteArray block = GcpBlock(CleanGeneralPara{});
  // No name (a cancelled dialog), a folder that is a file, a folder that is not there.
  testenv::WriteFile(Path("plain"), "x");
  // A path under plain cannot be created because plain is a file; under none, the folder does not
  // exist.
  for (const QString& path : {QString(), QPath("plain/x.gcp"), QPath("none/x.gcp")})
    EXPECT_EQ(WriteCleanFile(path, block), CleanFileWrite::CannotOpen) << path.toStdString();

  // A write that runs out of room (here the file size limit): reported,
  // and the file written before stays as it was.
  ASSERT_EQ(WriteCleanFile(QPath("kept.gcp"), block), CleanFileWrite::Ok);
  // These bytes must survive the failed overwrite below.
  const std::string before = testenv::ReadFile(Path("kept.gcp"));
  rlimit old{};
  // The old limit is saved so it can be put back.
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  // Exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignoring it makes
  // the write fail with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 100 bytes is below the 316-byte *.gcp file, so both writes below must fail.
  small.rlim_cur = 100;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  CleanGeneralPara other{};
  // A different record, so a partly replaced file would differ from the saved bytes.
  other.spitType = 1;
  const CleanFileWrite kept = WriteCleanFile(QPath("kept.gcp"), GcpBlock(other));
  const CleanFileWrite fresh = WriteCleanFile(QPath("fresh.gcp"), block);
  // The limit and handler are restored before any expectation, so nothing after the two writes
  // runs under the small limit.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(kept, CleanFileWrite::WriteFailed);
  EXPECT_EQ(fresh, CleanFileWrite::WriteFailed);
  // The earlier file is kept whole, so the writer does not truncate it before the new bytes are
  // safely written.
  EXPECT_EQ(testenv::ReadFile(Path("kept.gcp")), before);
  // A failed write leaves no fresh file behind, not even an empty one.
  EXPECT_FALSE(std::filesystem::exists(Path("fresh.gcp")));
}

// A full disk, and a device that fails part-way: the earlier file stays
// byte for byte, nothing else appears, and the log names file and reason.
TEST(CleanFiles, AFullDiskOrAFailingWriteKeepsTheEarlierFile) {
  const QByteArray block = GoodGcpBlock();
  {
    testenv::FullFolder full(testenv::TempDir() + "/full");
    // The full folder needs a mount the environment may refuse; then the test is skipped, not
    // failed.
    if (!full.mounted()) GTEST_SKIP() << full.skipReason();
    const QString path = QString::fromStdString(full.path() + "/kept.gcp");
    ASSERT_EQ(WriteCleanFile(path, block), CleanFileWrite::Ok);
    const std::string before = testenv::ReadFile(path.toStdString());
    // Uses up the folder's remaining room, so the next write runs out of space.
    ASSERT_TRUE(full.Fill());
    CleanGeneralPara other{};
    other.spitType = 1;
    EXPECT_EQ(WriteCleanFile(path, GcpBlock(other)), CleanFileWrite::WriteFailed);
    EXPECT_EQ(testenv::ReadFile(path.toStdString()), before);
    full.Unfill();
    // Exactly one entry, kept.gcp, so no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(full.path()), {}), 1);
  }
  // The log is started so the write failure below is recorded in LogFilePath().
  InitLog();
  // The earlier content of seq.seq is a *.gcp frame; only whether it stays unchanged matters.
  ASSERT_EQ(WriteCleanFile(QPath("seq.seq"), block), CleanFileWrite::Ok);
  const std::string before = testenv::ReadFile(Path("seq.seq"));
  // Injects an ENOSPC failure into the write step for the .seq path; it is cleared right after the
  // write.
  platform::SetWriteFaultForTests({platform::WriteFaultForTests::Step::Write, 4000, ENOSPC, ".seq"});
  auto seq = std::make_unique<CleanSeqData>();
  const QByteArray seqBlock = SeqBlockWith(200, 6912);
  std::memcpy(seq->record, seqBlock.constData(), 6912);
  seq->recordLength = 6912;
  const CleanFileWrite result = WriteCleanFile(QPath("seq.seq"), SeqBlock(*seq));
  platform::ClearWriteFaultForTests();
  EXPECT_EQ(result, CleanFileWrite::WriteFailed);
  EXPECT_EQ(testenv::ReadFile(Path("seq.seq")), before);
  // The log line names the full path, the system's text for ENOSPC and the step that failed.
  EXPECT_NE(testenv::ReadFile(LogFilePath()).find(Path("seq.seq") + ": No space left on device (write)"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// The *.seq import against the board

class SeqImport : public CleanSeqBoardFixture {
 protected:
  // Each test's file sequence carries a 300-byte payload and the full 6,912-byte record length.
  void SetUp() override {
    CleanSeqBoardFixture::SetUp();
    const QByteArray block = SeqBlockWith(300, 6912);
    std::memcpy(file_->record, block.constData(), 6912);
    file_->recordLength = 6912;
  }
  // A board on 127.35.k.25 that takes the message headers without a word:
  // the replies come through the socket library.
  void QuietBoard(int k) {
    // Each k gives its own loopback address, so boards from successive cases never share one.
    const std::string addr = "127.35." + std::to_string(k) + ".25";
    board_ = std::make_unique<simboard::SimBoard>(addr);
    ASSERT_TRUE(board_->Start()) << addr;
    board_->Script({kBoardMsgFrameCommand}, simboard::Reply::Silent(), -1);
    // Points the link at this board, with the local side on loopback.
    UpdateIPAddr(addr.c_str());
    UpdateLocalIPAddr("127.0.0.1");
  }

  // The sequence as an import would read it from a *.seq file.
  std::unique_ptr<CleanSeqData> file_ = std::make_unique<CleanSeqData>();
};

TEST_F(SeqImport, TakenByTheBoardReplacesTheSequence) {
  QuietBoard(40);
  fake_.LoadIntoBinding();
  // Two confirmations are queued; one alone counts as a failure, as the payload-not-confirmed case
  // below shows.
  fake_.QueueReply(cleantest::MessageReply(true));
  fake_.QueueReply(cleantest::MessageReply(true));
  EXPECT_TRUE(ImportSeqToBoard(*file_));
  // Only a taken import replaces the held sequence, byte for byte.
  EXPECT_EQ(0, std::memcmp(&g_CleanSeqData, file_.get(), sizeof(CleanSeqData)));
  // What went out is the file's payload, not the sequence held before.
  const Bytes sent = fake_.LastSent();
  // At least 4 leading bytes plus the 300 payload bytes.
  ASSERT_GE(sent.size(), 304u);
  // The payload is record bytes 20 up to 320, the 300 bytes after the first 20.
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 304), Bytes(file_->record + 20, file_->record + 320));
}

TEST_F(SeqImport, RefusedOrUnansweredLeavesTheSequence) {
  struct Case {
    const char* name;
    bool loaded;
    std::vector<Bytes> replies;
  };
  const Case cases[] = {
      {"refused", true, {cleantest::MessageReply(false)}},
      {"payload not confirmed", true, {cleantest::MessageReply(true)}},
      {"no library, no reply", false, {}},
  };
  // Starts at 41 so each case's board address differs from the one used at 40.
  int k = 41;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietBoard(k++);
    // In the no-library case the binding is never loaded, so the import must fail without any
    // reply.
    if (c.loaded) {
      fake_.LoadIntoBinding();
      for (const Bytes& r : c.replies) fake_.QueueReply(r);
    }
    EXPECT_FALSE(ImportSeqToBoard(*file_));
    // The held sequence must stay as the fixture set it.
    EXPECT_TRUE(Unchanged());
    // Unloaded so the next case starts without the library unless it loads it.
    g_PrinterSocket.UnloadForTests();
    // Stopped before the next case starts a board on a new address.
    board_->Stop();
  }
}

}  // namespace
