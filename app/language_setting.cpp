/*
 * Reads and writes the Language key of language.ini through the platform INI helpers, mapping any
 * stored value outside 0 to 2 to 3.
 */
#include "app/language_setting.h"

#include <cstdio>
#include <string>

#include "platform/ini_file.h"
#include "platform/paths.h"

namespace {
const char kLanguageIni[] = ".\\language.ini";
}

int GetLanguageSetting() {
  // 3 is the default when the key or file is missing, so an unset language also reads as 3.
  const int value = platform::GetPrivateProfileInt("Config", "Language", 3, kLanguageIni);
  return (value == 0 || value == 1 || value == 2) ? value : 3;
}

void SetLanguageSetting(int language) {
  MakeFolderHidden(".\\");
  char text[20];
  std::snprintf(text, sizeof text, "%d", language);
  platform::WritePrivateProfileString("Config", "Language", text, kLanguageIni);
}

// Linux has no hidden attribute to give; what remains is that the folder exists.
void MakeFolderHidden(const char* path) {
  const std::string folder = platform::MapPath(path);
  if (!platform::FileExists(folder)) platform::EnsureDir(folder);
}
