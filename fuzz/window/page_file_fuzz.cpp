// The page files (json/main_page.json, json/align_advanced.json) an
// integrator edits to hide widgets, and the JSON reader under them.
//  - a file that is not JSON leaves the list of hidden keys as it was;
//  - every value of any document can be walked with every accessor: an
//    array's elements are exactly at(0) .. at(size() - 1), every member
//    the page file's keys are looked up in every object, in any case,
//    and a whole number in the 32-bit range reads as itself.
#include <QByteArray>
#include <cjson/cJSON.h>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/window_support.h"
#include "ui/pages/json_reader.h"
#include "ui/pages/page_file.h"

namespace {

void Walk(const JsonValue& value, int depth, int* budget) {
  if (--*budget < 0) return;
  (void)value.toBool();
  (void)value.toString();
  const double d = value.toDouble();
  if (value.isNumber() && std::trunc(d) == d && d >= -2147483648.0 && d <= 2147483647.0)
    fuzz::Check(value.toInt() == static_cast<int32_t>(d), "a 32-bit whole number reads as itself");
  if (!value.isNumber()) fuzz::Check(value.toInt() == 0 && d == 0.0, "only numbers have a number");
  const int n = value.size();
  fuzz::Check(n >= 0, "a size is never negative");
  fuzz::Check(!value.at(n).isValid() && !value.at(-1).isValid(), "nothing past the ends");
  if (value.isArray()) {
    for (int i = 0; i < n && *budget > 0; ++i) {
      const JsonValue element = value.at(i);
      fuzz::Check(element.isValid(), "every element up to the size is there");
      if (depth < 64) Walk(element, depth + 1, budget);
    }
  }
  if (value.isObject()) {
    // A member is found by its own key, and its key in other letter cases.
    static const char* const kKeys[] = {"Params", "Uid", "Visiable", "params", "UID", ""};
    for (const char* key : kKeys) {
      const JsonValue member = value.member(key);
      if (member.isValid() && depth < 64) Walk(member, depth + 1, budget);
    }
  }
}

}  // namespace

LUMORA_FUZZ_TARGET(page_file)(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
  fuzz::ScratchFolder folder;
  fuzz::WriteWorkFile(kMainPageFile, text);

  std::vector<std::string> hidden = {"kept"};
  const bool read = LoadHiddenParams(kMainPageFile, hidden);
  const JsonValue root = JsonValue::parse(text);
  fuzz::Check(read == root.isValid(), "the page file is taken when it is JSON");
  if (!read) fuzz::Check(hidden.size() == 1 && hidden[0] == "kept", "a refused file leaves the list");
  if (read) {
    size_t expected = 0;
    const JsonValue params = root.member("Params");
    for (int i = 0; i < params.size() && params.isArray(); ++i) {
      const JsonValue element = params.at(i);
      if (element.member("Uid").isString() && element.member("Visiable").isBool() &&
          !element.member("Visiable").toBool())
        ++expected;
    }
    fuzz::Check(hidden.size() == expected, "each hidden element gives one key");
  }
  int budget = 4096;
  Walk(root, 0, &budget);
  return 0;
}
