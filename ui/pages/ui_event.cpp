#include "ui/pages/ui_event.h"

#include <charconv>
#include <cstdio>

namespace {
bool SameKeyIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
}  // namespace

std::string QuoteJsonString(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 32) {
          char code[8];
          std::snprintf(code, sizeof code, "\\u%04x", c);
          out += code;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

std::string FormatEventDouble(double value) {
  // to_chars ignores the locale: a decimal comma can never appear, even
  // though the application object takes LC_NUMERIC from the environment.
  char text[400];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 15);
  if (result.ec != std::errc()) return "0.000000000000000";
  return std::string(text, result.ptr);
}

bool UiEventWriter::add(const std::string& key, std::string valueText) {
  for (const auto& member : m_members) {
    if (SameKeyIgnoringCase(member.first, key)) {
      m_error = "key exists!";
      return false;
    }
  }
  m_members.emplace_back(key, std::move(valueText));
  return true;
}

bool UiEventWriter::addString(const std::string& key, const std::string& text) {
  return add(key, QuoteJsonString(text));
}

bool UiEventWriter::addInt(const std::string& key, int32_t value) {
  return add(key, std::to_string(value));
}

bool UiEventWriter::addDouble(const std::string& key, double value) {
  return add(key, FormatEventDouble(value));
}

std::string UiEventWriter::print() const {
  std::string out = "{";
  for (size_t i = 0; i < m_members.size(); ++i) {
    if (i) out += ',';
    out += QuoteJsonString(m_members[i].first);
    out += ':';
    out += m_members[i].second;
  }
  out += '}';
  return out;
}
