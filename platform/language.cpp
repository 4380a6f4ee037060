/*
 * Derives a Windows language identifier from the system locale. A LUMORA_LCID value that starts
 * with a number takes precedence, and both public queries return the same value.
 */
#include "platform/language.h"

#include <QLocale>
#include <cstdlib>

namespace platform {

int LcidForLocaleName(const std::string& name) {
  // Drops the codeset and modifier, so "zh_CN.UTF-8" compares as "zh_CN".
  const std::string base = name.substr(0, name.find_first_of(".@"));
  if (base == "zh_CN") return 2052;
  if (base == "zh_TW") return 1028;
  if (base == "zh_HK") return 3076;
  if (base == "zh_SG") return 4100;
  return 1033;
}

namespace {
int LocaleLcid() {
  if (const char* forced = std::getenv("LUMORA_LCID"); forced && *forced) {
    char* end = nullptr;
    const long v = std::strtol(forced, &end, 10);
    // Only leading digits are needed: "12abc" gives 12.
    if (end != forced) return static_cast<int>(v);
  }
  return LcidForLocaleName(QLocale::system().name().toStdString());
}
}  // namespace

int UserDefaultUILanguage() { return LocaleLcid(); }
int SystemDefaultLCID() { return LocaleLcid(); }

}  // namespace platform
