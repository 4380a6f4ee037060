// Keypad command frames as the simulated board records them, laid out as
// the keypad table has it: the command at byte 0, value 1 (group) at bytes
// 22-23, value 2 (code) at 38-39 and value 3 at 18-19, little-endian.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/support/sim_board.h"
#include "tests/support/test_env.h"

namespace keypadframes {

struct KeyCmd {
  int command, value1, value2, value3;
  bool operator==(const KeyCmd& o) const {
    return command == o.command && value1 == o.value1 && value2 == o.value2 && value3 == o.value3;
  }
};
inline std::ostream& operator<<(std::ostream& os, const KeyCmd& k) {
  return os << "{" << k.command << ", " << k.value1 << ", " << k.value2 << ", " << k.value3 << "}";
}

// The keypad commands: cleaning station 4, carriage and paper 11 to 15.
inline bool IsKeyPadCode(uint8_t code) { return code == 4 || (code >= 11 && code <= 15); }

inline KeyCmd AsKeyCmd(const simboard::Frame& f) {
  auto le16 = [&f](size_t at) { return f.head[at] | f.head[at + 1] << 8; };
  return {f.code(), le16(22), le16(38), le16(18)};
}

// The keypad frames the board has received, in the order it took them.
inline std::vector<KeyCmd> KeyCommands(const simboard::SimBoard& board) {
  std::vector<KeyCmd> out;
  for (const simboard::Frame& f : board.Frames())
    if (IsKeyPadCode(f.code())) out.push_back(AsKeyCmd(f));
  return out;
}

// Waits until the board holds `count` frames that `match` takes. Each
// keypad command goes out on a link of its own, so a command can still be
// on its way when no link happens to be open.
template <typename Match>
bool WaitForFrames(const simboard::SimBoard& board, Match match, size_t count) {
  return board.WaitFor(
      [&](const std::vector<simboard::Frame>& fs) {
        size_t n = 0;
        for (const auto& f : fs) n += match(f.code()) ? 1 : 0;
        return n >= count;
      },
      testenv::kLiveness);
}

}  // namespace keypadframes
