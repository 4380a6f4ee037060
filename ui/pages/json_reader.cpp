/*
 * Wraps a cJSON tree in copyable values that share ownership of the parsed document. Typed reads
 * fall back to invalid, false, 0 or empty when the kind does not match. Lookups walk the child
 * list in order, so member, at and size take time linear in the number of children.
 */
#include "ui/pages/json_reader.h"

#include <cjson/cJSON.h>

#include <cmath>

namespace {

// Folds only ASCII A to Z, so all other bytes must match exactly. The result is true only when
// both strings reach their NUL at the same step.
bool SameKeyIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a);
    unsigned char cb = static_cast<unsigned char>(*b);
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

}  // namespace

JsonValue JsonValue::parse(const QByteArray& text, std::string* error) {
  // cJSON wants a terminated text; QByteArray keeps one after its data.
  const char* begin = text.constData();
  const char* end = nullptr;
  // The last argument 0 lets text follow the first value. end reports where parsing stopped, which
  // gives the error offset.
  cJSON* root = cJSON_ParseWithLengthOpts(begin, static_cast<size_t>(text.size()), &end, 0);
  if (!root) {
    if (error) {
      const long at = end && end >= begin ? static_cast<long>(end - begin) : 0;
      *error = "invalid JSON at byte " + std::to_string(at);
    }
    return {};
  }
  // Every value taken from this parse copies this owner, so cJSON_Delete frees the tree when the
  // last copy goes.
  std::shared_ptr<cJSON> owner(root, cJSON_Delete);
  return JsonValue(owner, root);
}

bool JsonValue::isObject() const { return m_node && cJSON_IsObject(m_node); }
bool JsonValue::isArray() const { return m_node && cJSON_IsArray(m_node); }
bool JsonValue::isString() const { return m_node && cJSON_IsString(m_node) && m_node->valuestring; }
bool JsonValue::isBool() const { return m_node && cJSON_IsBool(m_node); }
bool JsonValue::isNumber() const { return m_node && cJSON_IsNumber(m_node); }

JsonValue JsonValue::member(const char* key) const {
  if (!isObject() || !key) return {};
  for (const cJSON* child = m_node->child; child; child = child->next) {
    if (child->string && SameKeyIgnoringCase(child->string, key)) return JsonValue(m_root, child);
  }
  return {};
}

JsonValue JsonValue::at(int index) const {
  if (!isArray() || index < 0) return {};
  int i = 0;
  for (const cJSON* child = m_node->child; child; child = child->next, ++i) {
    if (i == index) return JsonValue(m_root, child);
  }
  return {};
}

int JsonValue::size() const {
  if (!isArray() && !isObject()) return 0;
  int n = 0;
  for (const cJSON* child = m_node->child; child; child = child->next) ++n;
  return n;
}

bool JsonValue::toBool() const { return isBool() && cJSON_IsTrue(m_node); }

int32_t JsonValue::toInt() const {
  if (!isNumber()) return 0;
  const double v = m_node->valuedouble;
  if (!std::isfinite(v)) return 0;
  // The low 32 bits of the whole part, also for values beyond 64 bits.
  const double low = std::fmod(std::trunc(v), 4294967296.0);
  const int64_t wrapped = static_cast<int64_t>(low < 0 ? low + 4294967296.0 : low);
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

double JsonValue::toDouble() const { return isNumber() ? m_node->valuedouble : 0.0; }

QString JsonValue::toString() const { return isString() ? QString::fromUtf8(m_node->valuestring) : QString(); }
