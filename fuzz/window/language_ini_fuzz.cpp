// .\language.ini as another program or an editor may leave it: the
// language is read at start-up and written back by the language dialog.
// Input: the language to write, a line naming another section and key,
// then the file. The value read is always one the program knows; after
// the write it reads back, and the other key reads as before.
#include <QByteArray>
#include <string>

#include "app/language_setting.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "platform/ini_file.h"

namespace {
bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x | 0x20) != (y | 0x20)) return false;
  }
  return i == a.size() && !b[i];
}
}  // namespace

LUMORA_FUZZ_TARGET(language_ini)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int language = static_cast<int>(in.U8()) - 2;  // -2 .. 253: unknown values are written too
  std::string line;
  for (uint8_t c; in.Left() > 0 && (c = in.U8()) != '\n';) line.push_back(static_cast<char>(c));
  const std::vector<uint8_t> file = in.Rest();
  const size_t tab = line.find('\t');
  const std::string section = line.substr(0, tab);
  const std::string key = tab == std::string::npos ? "Other" : line.substr(tab + 1);

  fuzz::ScratchFolder folder;
  fuzz::WriteWorkFile("language.ini", QByteArray(reinterpret_cast<const char*>(file.data()),
                                                 static_cast<int>(file.size())));
  const int before = GetLanguageSetting();
  fuzz::Check(before >= 0 && before <= 3, "the language read is 0, 1, 2 or unset");
  const std::string otherBefore = platform::GetPrivateProfileString(section, key, "\x01", ".\\language.ini");

  SetLanguageSetting(language);
  const int after = GetLanguageSetting();
  fuzz::Check(after == (language >= 0 && language <= 2 ? language : 3), "the written language reads back");
  const bool sameKey = SameIgnoringCase(section, "Config") && SameIgnoringCase(key, "Language");
  if (!sameKey) {
    fuzz::Check(platform::GetPrivateProfileString(section, key, "\x01", ".\\language.ini") == otherBefore,
                "another key keeps its value");
  }
  return 0;
}
