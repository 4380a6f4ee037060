// The simulated printer mainboard: a TCP server inside the test process that
// speaks the board's side of the link. It listens on port 4000 of its own
// loopback address (127.0.k.25), serves any number of connections (one
// thread each), records every frame it receives with a time stamp, answers
// command frames as the board does and can be scripted per command.
//
// Framing: a connection carries 64-byte frames; a SWATH_CREATE frame is
// followed by its swath data (bytes 4-7 give the length); a second-channel
// frame (first byte 198, 161 or 100) is 1,408 bytes. Frame kinds that other
// parts add (swath, second channel, keypad) plug in through SetSizer and
// SetResponder, so they can live in files of their own.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/settings/setup_record.h"

namespace simboard {

struct Frame {
  int connection = 0;              // 1 for the first accepted connection
  std::chrono::steady_clock::time_point time;
  std::chrono::nanoseconds processCpu{0};  // CPU time of this process when the frame arrived
  std::vector<uint8_t> head;       // the frame (64 bytes, or 1,408)
  std::vector<uint8_t> data;       // data that followed it (swath data)
  uint8_t code() const { return head.empty() ? 0 : head[0]; }
  uint16_t key() const { return head.size() >= 6 ? static_cast<uint16_t>(head[4] | head[5] << 8) : 0; }
};

// What the board does with one frame.
struct Reply {
  enum class Kind { Answer, Silent, Close, Short, Garbage };
  Kind kind = Kind::Answer;
  uint8_t status = 0;              // reply byte 2
  std::chrono::milliseconds delay{0};
  int32_t printStatus = -1;        // bytes 4-5 of DEBUG / swath replies (1 = cancelled), -1 default
  int32_t swathState = -1;         // bytes 6-7 of a swath reply, -1 = 1 (OK)

  static Reply Ok() { return {}; }
  static Reply Refuse(uint8_t s = 1) { Reply r; r.status = s; return r; }
  static Reply Late(std::chrono::milliseconds d) { Reply r; r.delay = d; return r; }
  static Reply Silent() { Reply r; r.kind = Kind::Silent; return r; }
  static Reply CloseConnection() { Reply r; r.kind = Kind::Close; return r; }
  static Reply ShortReply() { Reply r; r.kind = Kind::Short; return r; }
  static Reply Cancelled() { Reply r; r.printStatus = 1; return r; }          // job cancelled on the board
  static Reply TooWide() { Reply r; r.status = 6; return r; }                  // swath too wide
  static Reply Sequence() { Reply r; r.status = 2; r.swathState = 3; return r; }  // swath sequence error
};

// Key of a script: the wire code (byte 0), and for DEBUG frames optionally
// the sub-command (bytes 4-5; -1 matches any).
struct ScriptKey {
  uint8_t code;
  int32_t sub = -1;
  bool operator<(const ScriptKey& o) const { return code != o.code ? code < o.code : sub < o.sub; }
};

// The board's answer to a job command (JOB_CREATE, PRINT_START, PRINT_END):
// the command, job value 1, `status`, the sum over bytes 0-11 behind them.
// For a responder that does something first and then answers as the board.
std::vector<uint8_t> JobCommandReply(uint8_t code, uint8_t status = 0);

class SimBoard final {
 public:
  // `address` like "127.0.7.25".
  explicit SimBoard(std::string address, uint16_t port = 4000);
  ~SimBoard();
  SimBoard(const SimBoard&) = delete;
  SimBoard& operator=(const SimBoard&) = delete;

  bool Start();  // false when the address cannot be bound
  void Stop();   // closes every connection and joins every thread
  const std::string& Address() const { return address_; }

  // Scripting: the next `times` frames with this key get `reply` (times -1:
  // every frame from now on). One-shot scripts are used up before the
  // standing one. Unscripted command frames are accepted (status 0).
  void Script(ScriptKey key, Reply reply, int times = 1);
  void ClearScripts();
  // A stop (DEBUG 22) that arrives while a job is on the board (from its
  // JOB_CREATE to its PRINT_END) is answered with the job cancelled, as a
  // working board confirms it, unless a script answers it or this is
  // turned off: a board that never confirms a stop.
  void SetConfirmsStops(bool on);

  // The record GET_PARA is answered with, in the new format (job value
  // non-zero) or the old one.
  void SetSetting(const UISetupPara& s);
  UISetupPara Setting() const;
  void SetNewReplyFormat(bool on);
  // The wave-information block READ_WAVETABLE is answered with.
  void SetWaveInfo(std::vector<uint8_t> block);
  // Raw payload for UPDATE_PARA replies by sub-key (bytes 4-5): the bytes
  // from reply byte 4 on (so the reply carries its own sub-keys).
  void SetUpdateParaReply(uint16_t subKey, std::vector<uint8_t> fromByte4);

  // Every reply from now on goes out in pieces of `chunk` bytes with
  // `pause` between them, so the link reads it in several reads (0: whole).
  void SplitReplies(size_t chunk, std::chrono::milliseconds pause);

  // A board gone wrong: from now on every frame, of whatever kind, is
  // answered with 64 random bytes (scripts and responders are passed by).
  // The first byte is never the frame's own code, so no answer is ever
  // taken for the command's; the bytes come from a fixed seed, the same
  // ones in every run.
  void AnswerWithGarbage(bool on);

  // Frame kinds added elsewhere: total frame length from the first 64
  // bytes (0 = use the default rule), and a responder that returns the
  // reply bytes (empty = no reply).
  using Sizer = std::function<size_t(const uint8_t* head64, size_t* dataLength)>;
  using Responder = std::function<std::vector<uint8_t>(const Frame&, const Reply&)>;
  void SetSizer(Sizer sizer);
  void SetResponder(uint8_t code, Responder responder);

  // What arrived.
  std::vector<Frame> Frames() const;
  std::vector<Frame> FramesWithCode(uint8_t code) const;
  size_t CountFrames(uint8_t code, int32_t sub = -1) const;
  // Commands of `code`, a resend counted once: a link whose reply wait is
  // scaled down can miss a prompt reply on a loaded machine and send the
  // same frame again on the same connection.
  size_t CountCommandsIgnoringResends(uint8_t code) const;
  // Waits until `pred` holds over the recorded frames, or the timeout.
  bool WaitFor(const std::function<bool(const std::vector<Frame>&)>& pred,
               std::chrono::milliseconds timeout) const;
  int ConnectionsAccepted() const { return accepted_.load(); }
  int ConnectionsOpen() const { return open_.load(); }

  // Builds the GET_PARA reply for the current record (exposed for tests).
  std::vector<uint8_t> ParameterReply(uint8_t command) const;

 private:
  struct Conn;
  void AcceptLoop();
  void Serve(std::shared_ptr<Conn> c);
  Reply Take(const Frame& f);
  std::vector<uint8_t> Answer(const Frame& f, const Reply& r) const;
  std::vector<uint8_t> Garbage(uint8_t code);

  std::string address_;
  uint16_t port_;
  int listenFd_ = -1;
  int wakeFd_[2] = {-1, -1};
  std::atomic<bool> running_{false};
  std::thread acceptThread_;
  std::atomic<int> accepted_{0};
  std::atomic<int> open_{0};

  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::vector<Frame> frames_;
  std::vector<std::shared_ptr<Conn>> conns_;
  std::map<ScriptKey, std::vector<Reply>> oneShot_;
  std::map<ScriptKey, Reply> standing_;
  UISetupPara setting_{};
  bool newFormat_ = true;
  bool confirmsStops_ = true;
  bool jobOnBoard_ = false;
  std::vector<uint8_t> waveInfo_;
  std::map<uint16_t, std::vector<uint8_t>> updateReplies_;
  bool garbage_ = false;
  uint32_t garbageSeed_ = 1;
  size_t splitChunk_ = 0;
  std::chrono::milliseconds splitPause_{0};
  Sizer sizer_;
  std::map<uint8_t, Responder> responders_;
};

}  // namespace simboard
