// Windows language identifiers derived from the locale.
#pragma once
#include <string>

namespace platform {

// zh_CN 2052, zh_TW 1028, zh_HK 3076, zh_SG 4100, anything else 1033.
// LUMORA_LCID, when set to a number, overrides the locale.
int UserDefaultUILanguage();
int SystemDefaultLCID();

// The mapping itself, for a locale name such as "zh_CN" or "en_US.UTF-8".
int LcidForLocaleName(const std::string& name);

}  // namespace platform
