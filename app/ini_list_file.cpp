#include "app/ini_list_file.h"

#include "platform/checked_write.h"

namespace {

bool IsHexDigit(ushort c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One list element as the store escapes it: control characters and
// everything past ASCII as \x escapes (a hex digit right after one is
// escaped too, so it cannot extend it), quotes and backslashes with a
// backslash, and the whole element quoted when it holds ';', ',' or '=' or
// starts or ends with a blank.
void AppendEscaped(const QString& text, QByteArray& out) {
  const int start = out.size();
  bool quote = false;
  bool escapeHexDigit = false;
  for (const QChar qc : text) {
    const ushort c = qc.unicode();
    if (c == ';' || c == ',' || c == '=') quote = true;
    if (escapeHexDigit && IsHexDigit(c)) {
      out += "\\x" + QByteArray::number(c, 16);
      continue;
    }
    escapeHexDigit = false;
    switch (c) {
      case '\0': out += "\\0"; escapeHexDigit = true; break;
      case '\a': out += "\\a"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\v': out += "\\v"; break;
      case '"':
      case '\\':
        out += '\\';
        out += static_cast<char>(c);
        break;
      default:
        if (c <= 0x1F || c >= 0x7F) {
          out += "\\x" + QByteArray::number(c, 16);
          escapeHexDigit = true;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (quote || (out.size() > start && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
    out.insert(start, '"');
    out += '"';
  }
}

// A string value as the store marks it: one holding NUL is wrapped as
// @String(...), one starting with '@' gets a second '@'.
QString Marked(const QString& value) {
  if (value.contains(QChar(0))) return "@String(" + value + ")";
  if (value.startsWith('@')) return '@' + value;
  return value;
}

}  // namespace

QByteArray IniStringListText(const QString& key, const QStringList& values) {
  QByteArray text = "[General]\n" + key.toLatin1() + '=';
  if (values.isEmpty()) text += "@Invalid()";
  for (int i = 0; i < values.size(); ++i) {
    if (i != 0) text += ", ";
    AppendEscaped(Marked(values.at(i)), text);
  }
  return text + '\n';
}

bool WriteIniStringList(const QString& path, const QString& key, const QStringList& values, std::string* error) {
  return platform::WriteFileAtomically(path, IniStringListText(key, values), error);
}
