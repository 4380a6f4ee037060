// The log's formatter: any format text against any list of values (the
// templates fix the list at compile time, but formats come from everywhere,
// texts from files and the board).
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/settings/log.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(log_format)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const size_t count = in.U8() % 17;
  std::vector<std::string> texts;
  std::vector<LogArg> args;
  texts.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t kind = in.U8();
    if (kind & 1) {
      const std::vector<uint8_t> t = in.Bytes(kind >> 1);
      texts.emplace_back(t.begin(), t.end());
      args.emplace_back(texts.back().c_str());
    } else if (kind & 2) {
      args.emplace_back(static_cast<const char*>(nullptr));
    } else {
      args.emplace_back(in.U32());
    }
  }
  const std::vector<uint8_t> rest = in.Rest();
  const std::string format(rest.begin(), rest.end());  // NUL inside ends the format early
  // Exactly the room the formatter is promised.
  auto line = std::make_unique<char[]>(kLogLineMax + 1);
  const size_t n = LogFormat(line.get(), format.c_str(), args.empty() ? nullptr : args.data(), args.size());
  fuzz::Check(n <= kLogLineMax, "a line keeps at most 511 characters");
  fuzz::Check(std::strlen(line.get()) == n, "the length is up to the first NUL");
  return 0;
}
