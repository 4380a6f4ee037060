// A small reader over libcjson for the JSON texts the window side reads
// (page files, UI events). Keys are looked up without regard to letter
// case, the first matching member in document order winning; integers are
// read truncated toward zero to their low 32 bits; texts come only from
// JSON strings.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

struct cJSON;

// One value inside a parsed document. Copies share the document, so a
// value stays valid as long as any copy of it lives. A default-made value
// is invalid and reads as nothing.
class JsonValue {
 public:
  JsonValue() = default;

  // Parses a whole text. On failure the result is invalid and `error`, if
  // given, says where the text went wrong.
  static JsonValue parse(const QByteArray& text, std::string* error = nullptr);

  bool isValid() const { return m_node != nullptr; }
  bool isObject() const;
  bool isArray() const;
  bool isString() const;
  bool isBool() const;
  bool isNumber() const;

  // The first member whose key equals `key` without regard to ASCII case;
  // invalid when this is not an object or no member matches.
  JsonValue member(const char* key) const;
  // Element `index` of an array; invalid when out of range or not an array.
  JsonValue at(int index) const;
  // Number of elements of an array or members of an object, else 0.
  int size() const;

  // A JSON boolean's value; false for anything else.
  bool toBool() const;
  // A JSON number truncated toward zero, keeping its low 32 bits; 0 for
  // anything else.
  int32_t toInt() const;
  double toDouble() const;
  // A JSON string's text; empty for anything else.
  QString toString() const;

 private:
  JsonValue(std::shared_ptr<cJSON> root, const cJSON* node) : m_root(std::move(root)), m_node(node) {}
  std::shared_ptr<cJSON> m_root;
  const cJSON* m_node = nullptr;
};
