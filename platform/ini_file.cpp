/*
 * Reads and writes INI files line by line. Each call maps the design path, reads the whole file
 * and scans for the section header and the key; a write rewrites every line with CRLF endings
 * through an atomic replace. Names match without regard to case or surrounding blanks, and a
 * missing file reads as one with no lines.
 */
#include "platform/ini_file.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/checked_write.h"
#include "platform/paths.h"

namespace platform {
namespace {

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> ReadLines(const std::string& path, bool* exists) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  *exists = static_cast<bool>(in);
  std::string line;
  while (std::getline(in, line)) {
    // Drops a CR, so files with CRLF endings and files with LF endings read alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "[name]" gives the section name.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string t = Trim(line);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return Trim(t.substr(1, t.size() - 2));
  return std::nullopt;
}

std::optional<std::string> Lookup(const std::string& section, const std::string& key,
                                  const std::string& file) {
  bool exists = false;
  const auto lines = ReadLines(MapPath(file), &exists);
  bool inSection = false;
  for (const auto& line : lines) {
    if (auto s = SectionOf(line)) {
      // Every header resets the flag, so all copies of a section that appears twice are searched,
      // and the first match in the file wins.
      inSection = SameName(*s, section);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (SameName(Trim(line.substr(0, eq)), key)) return Trim(line.substr(eq + 1));
  }
  return std::nullopt;
}

}  // namespace

int GetPrivateProfileInt(const std::string& section, const std::string& key, int defaultValue,
                         const std::string& file) {
  const auto value = Lookup(section, key, file);
  if (!value) return defaultValue;
  const std::string& v = *value;
  size_t i = 0;
  bool negative = false;
  // For example, "-5" gives n = 5 and then -5, which goes through unsigned and back to int as -5.
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  long long n = 0;
  while (i < v.size() && std::isdigit(static_cast<unsigned char>(v[i]))) {
    n = n * 10 + (v[i++] - '0');
    // Clamped to the 32-bit unsigned range so that large inputs cannot overflow; "5000000000" ends
    // as 0xFFFFFFFF, which reads back as -1.
    if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;
  }
  return static_cast<int>(static_cast<unsigned int>(negative ? -n : n));
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file) {
  const auto value = Lookup(section, key, file);
  return value ? *value : defaultValue;
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
  const std::string path = MapPath(file);
  bool exists = false;
  auto lines = ReadLines(path, &exists);
  const std::string entry = key + "=" + value;
  bool inSection = false, sectionSeen = false, done = false;
  size_t sectionEnd = 0;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    if (auto s = SectionOf(lines[i])) {
      // Only the first matching section is searched; the scan stops at the next header after it.
      if (inSection) break;
      inSection = SameName(*s, section);
      if (inSection) {
        sectionSeen = true;
        sectionEnd = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    // sectionEnd follows the last non-blank line of the section, so a new key goes before the
    // blank lines that separate it from the next section.
    if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
    const size_t eq = lines[i].find('=');
    if (eq != std::string::npos && SameName(Trim(lines[i].substr(0, eq)), key)) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    if (sectionSeen) {
      lines.insert(lines.begin() + static_cast<long>(sectionEnd), entry);
    } else {
      // A new section is appended at the end of the file, which also covers a file that did not
      // exist.
      lines.push_back("[" + section + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return WriteFileAtomically(path, text.data(), text.size());
}

}  // namespace platform
