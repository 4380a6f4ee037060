// The help-text files an integrator edits
// (./FunctionDescription/功能说明.json for Chinese,
// ./FunctionDescription/FunctionDescription.json for English). Input: the
// language of the run, which file the bytes go to, then the file.
//  - an existing file is only read, never rewritten;
//  - the file that is missing is made (its folder exists), and reading
//    both again gives the same texts.
#include <QByteArray>
#include <QFile>
#include <QString>

#include "app/help_texts.h"
#include "engine/link/reply_parser.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"

namespace {
const QString kChinese = QString::fromUtf8("./FunctionDescription/功能说明.json");
const QString kEnglish = QStringLiteral("./FunctionDescription/FunctionDescription.json");
}  // namespace

LUMORA_FUZZ_TARGET(help_texts)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  fuzz::Input in(data, size);
  const uint8_t mode = in.U8();
  const std::vector<uint8_t> rest = in.Rest();
  const QByteArray text(reinterpret_cast<const char*>(rest.data()), static_cast<int>(rest.size()));
  const QString& given = (mode & 2) ? kEnglish : kChinese;
  const QString& other = (mode & 2) ? kChinese : kEnglish;

  fuzz::ScratchFolder folder;
  fuzz::WriteWorkFile(given, text);
  g_language.store(mode & 1);
  for (QString& entry : HelpTextTable) entry.clear();  // as at start-up
  LoadHelpTexts();
  fuzz::Check(fuzz::ReadWorkFile(given) == text, "an existing file is only read");
  fuzz::Check(QFile::exists(other), "the missing file is made");

  QString first[kHelpTextCount];
  for (int i = 0; i < kHelpTextCount; ++i) first[i] = HelpTextTable[i];
  const QByteArray made = fuzz::ReadWorkFile(other);
  LoadHelpTexts();
  for (int i = 0; i < kHelpTextCount; ++i) fuzz::Check(HelpTextTable[i] == first[i], "the texts read the same again");
  fuzz::Check(fuzz::ReadWorkFile(given) == text && fuzz::ReadWorkFile(other) == made, "no file changes");
  return 0;
}
