// The simulated board's second channel (sub-command frames 198, item-list
// frames 161 and 100) and its keypad frames (taken without a reply), added
// to a SimBoard through its responders. The board checks every CRC, keeps
// the items written to it, and can be told to answer wrongly.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tests/support/sim_board.h"

namespace simboard {

class SecondChannelSim final {
 public:
  enum class Fault {
    None,
    WrongMagic,    // sub-command reply without the magic
    OtherEcho,     // sub-command reply echoing another sub-command
    NotAnswered,   // payload word 1 is 0
    WrongKind,     // item reply of another kind
    ItemRefused,   // item reply with status byte 1
    LyingLength,   // item reply declaring more data than it carries
    OtherItem,     // kind-161 reply naming another item
  };

  // Installs the responders on `board` (which must outlive this object's use).
  explicit SecondChannelSim(SimBoard& board);

  // Status word of a sub-command's reply (default 1, done) and the reply
  // data from payload byte 6 on.
  void SetSubStatus(uint16_t subCmd, uint16_t status);
  void SetSubData(uint16_t subCmd, std::vector<uint8_t> fromPayload6);
  // The next `times` replies carry `fault` (-1: until changed).
  void SetFault(Fault fault, int times = -1);

  // Items as the board keeps them.
  void SetParaItem(uint32_t item, std::vector<uint8_t> data);
  std::vector<uint8_t> ParaItem(uint32_t item) const;
  void SetDevItem(uint16_t item, std::vector<uint8_t> data);  // the record's fields (reply data)
  std::vector<uint8_t> DevItem(uint16_t item) const;
  struct PrintClean {
    uint8_t enable = 0, unit = 0;
    uint16_t interval = 0;
  };
  void SetPrintClean(PrintClean p);
  PrintClean GetPrintClean() const;

  // Frames whose CRC did not match (refused).
  int BadCrcFrames() const;
  // When each second-channel frame arrived and when its reply left, in
  // order of arrival.
  struct Span {
    std::chrono::steady_clock::time_point arrived, answered;
  };
  std::vector<Span> Spans() const;

 private:
  std::vector<uint8_t> SubCommand(const Frame& f);
  std::vector<uint8_t> ParaList(const Frame& f);
  std::vector<uint8_t> DevItemFrame(const Frame& f);
  Fault TakeFault();
  void Note(const Frame& f);

  mutable std::mutex mu_;
  std::map<uint16_t, uint16_t> subStatus_;
  std::map<uint16_t, std::vector<uint8_t>> subData_;
  Fault fault_ = Fault::None;
  int faultTimes_ = 0;
  std::map<uint32_t, std::vector<uint8_t>> para_;
  std::map<uint16_t, std::vector<uint8_t>> dev_;
  PrintClean printClean_;
  int badCrc_ = 0;
  std::vector<Span> spans_;
};

}  // namespace simboard
