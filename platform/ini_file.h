// INI access with the semantics of GetPrivateProfileInt and
// WritePrivateProfileString. File names are design paths (".\x.ini").
// Section and key names compare without regard to case.
#pragma once
#include <string>

namespace platform {

// The value's leading decimal digits (after blanks and an optional sign);
// 0 when the value has none; `defaultValue` when the file, section or key
// is missing.
int GetPrivateProfileInt(const std::string& section, const std::string& key,
                         int defaultValue, const std::string& file);

// The value text, or `defaultValue` when missing.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file);

// Sets the key, adding the section and the file as needed; other lines stay
// as they were. The file is replaced whole through WriteFileAtomically.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);

}  // namespace platform
