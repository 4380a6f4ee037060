// The TCP link to the printer mainboard and its transmit thread.
//
// One process-wide link record, `g_sock`, is opened per operation (a print
// job or one command job), never held open. Fields shared with the transmit
// thread are atomics polled by the other side, as the hand-over was designed.
#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

constexpr int kNoSocket = -1;
constexpr uint16_t kBoardPort = 4000;
constexpr size_t kReplyBufferSize = 1500;
// The link's reply buffer, where a reply is assembled over as many reads as
// it takes: room for the longest reply, a wave-information block of 255
// entries (3,066 bytes) with its 8 framing bytes.
constexpr size_t kReplyAssemblyBytes = 4096;

// Transmit states.
enum : uint8_t {
  TX_IDLE = 0,
  TX_WAIT_RESUME = 1,
  TX_WAIT_PAUSE = 2,
  TX_WAIT_CANCEL = 3,
  TX_PAUSE = 4,
  TX_CONTINUE = 5,
  TX_CANCEL = 6,
  TX_WAIT = 7,
  TX_QUIT_STATUS = 10,
};

// Job error codes left in ErrorCode.
enum : int32_t {
  LINK_ERR_NONE = 0,
  LINK_ERR_FILL_CANCELLED = 1,
  LINK_ERR_NO_CONNECTION = 5,
  LINK_ERR_COMMAND_FAILED = 6,
  LINK_ERR_SWATH_FAILED = 8,
};

struct TxSession;

struct LinkRecord {
  std::atomic<int> sock{kNoSocket};      // open link, kNoSocket when closed
  std::atomic<int32_t> TxEnable{0};
  std::atomic<int32_t> TxDone{1};
  std::thread hTxThread;
  std::atomic<int32_t> RxEnable{0};
  std::atomic<int32_t> RxDone{0};
  std::atomic<uint32_t> CurCommand{0};
  std::atomic<int32_t> ReplyOk{0};
  std::atomic<int32_t> ErrorCode{0};
  std::atomic<std::atomic<int32_t>*> pPauseWord{nullptr};
  std::atomic<std::atomic<int32_t>*> pCancelWord{nullptr};
  std::atomic<int32_t> BoardPaused{0};
  std::atomic<int32_t> PrintStopFlag{0};
  std::atomic<int32_t> ReplyFail{0};
  std::atomic<int32_t> SwathCount{1};
  // Number of the swath being sent, 0 when none: a swath reply that names
  // another swath answers an earlier send and neither accepts nor refuses.
  std::atomic<uint32_t> SwathInFlight{0};
  std::atomic<int32_t> PrintEndFlag{0};
  std::atomic<uint16_t> JobId{0};
  // What the running transmit thread works with besides this record (its
  // reply buffer); changed only under the link's owner lock. The close
  // that gives up on the thread takes it away (see Kq_CloseAllThread).
  std::shared_ptr<TxSession> txSession;
  // When the job's first stop was built (steady clock, microseconds; 0
  // before any), and 1 once the board let the stop wait run out without
  // confirming it: the job then ends on this side.
  std::atomic<int64_t> FirstStopAt{0};
  std::atomic<int32_t> StopUnconfirmed{0};
  // Replies to the commands sent since the link's reset: those read as the
  // command's answer (accepted or refused), and those that arrived but
  // could not be read (shorter than a reply's header, or naming another
  // command).
  std::atomic<uint32_t> RepliesRead{0};
  std::atomic<uint32_t> RepliesUnread{0};
};

extern LinkRecord g_sock;
extern std::atomic<uint8_t> TxState;
extern std::atomic<int32_t> gReconnectBusy;
// The buffer the calling thread reads board replies into
// (kReplyAssemblyBytes): a transmit thread's own, which stays with it when
// the close gives up on it, so it never shares one with a later job's.
uint8_t* Kq_ReplyBuffer();
// The socket the calling thread may send and read on: the link's, or no
// socket on a transmit thread the close gave up on. A socket handed out
// here is not closed while that thread may still use it.
int Kq_LinkSocket(const LinkRecord* link);

// Pause and cancel words as the link reads them (0 without a pointer).
int Kq_PauseWord(const LinkRecord* link);
int Kq_CancelWord(const LinkRecord* link);
bool Kq_IsLinkOpen(const LinkRecord* link);

// 1 while a print job holds the link, from its open to its close. Command
// jobs and board messages would reset or replace the job's link under it,
// so they are refused meanwhile.
extern std::atomic<int32_t> gLinkHeldByJob;
// Logs the refusal and returns true while a print job holds the link.
bool Kq_RefuseWhileJobHoldsLink(const char* who);
// Held by a command job or a board message for its whole exchange, and by a
// print job while it takes the link: the check above and the job's claim
// cannot interleave, so a job that starts while a command runs waits for the
// command to end instead of sharing the link record with it.
std::recursive_mutex& LinkUseLock();

// Board identity: code = tag << 8 | sub-tag; "GW" (0x4757) until told otherwise.
uint16_t Zorn_GetBoardCode();
uint8_t Zorn_GetBoardTag();
uint8_t Zorn_GetBoardSubTag();
void Zorn_SetBoardIdentity(uint8_t tag, uint8_t subTag);

// The rules that depend on the board, each in one place.
bool Zorn_IsBoardV();                          // tag 'V': waits before some pattern swaths
bool Zorn_IsBoardQX();                         // 20824 ("QX"): the other step fine-tune pattern
bool Zorn_IsBoardPM();                         // 20557 ("PM"): kept for the identity table; no rule follows it
bool Zorn_IsBoardEX();                         // 0x4558 ("EX"): channel 13 shifted in ysame mode
bool Zorn_IsFast360BoardCode(uint16_t code);   // 21578, 30065: faster 360-dpi carriage

// Address texts (at most 127 characters are kept).
void UpdateIPAddr(const char* text);
void UpdateLocalIPAddr(const char* text);
const char* Kq_GetPrinterAddrText();
const char* Kq_GetLocalAddrText();
// Dotted text to a value with the first group in the high byte; 0 for a
// text that is not four groups of 0..255.
uint32_t IPAddrToUInt(const char* text);

// Connection.
int Kq_OpenLink(LinkRecord* link);
int Kq_ConnectNetwork(LinkRecord* link);
int ConnectPrinterLink(LinkRecord* link, const char* pcAddr, const char* printerAddr);
int Kq_CloseLink(LinkRecord* link);
void Kq_CloseSocket(LinkRecord* link);
void Kq_DrainReceive(int sock);
// The static neighbour entry for the printer before connecting (through the
// platform command runner; skipped for loopback addresses and when no
// adapter serves the printer's subnet). Nothing runs while the neighbour
// table holds the entry, nor again for an entry the system refused. Returns
// 1 when the entry is set.
int Kq_PinPrinterNeighbour(const char* printerAddr, const char* macText, const char* pcAddr);
void Kq_InitLinkState(LinkRecord* link);

// Transmit thread.
int Kq_StartTxThread(LinkRecord* link);
// Stops the transmit thread: clears TxEnable and waits the design's 22
// polls; then shuts the socket down (waking a blocked send or read) and
// waits at most the longest single step of the thread. A thread that still
// has not ended (held outside the link, by an operator's message box) is
// left to end by itself: it keeps its reply buffer and the link's socket
// (shut down, closed by the thread as it ends), the record gets no socket,
// and the thread never sends, reads or changes the link again, so a later
// job's link, socket, replies and queue are its own.
void Kq_CloseAllThread(LinkRecord* link);
// True on a transmit thread that the close has given up on.
bool Kq_TxThreadOrphaned(const LinkRecord* link);
int Kq_SendNetCommand(const uint8_t* frame, LinkRecord* link);
int Kq_TxSendCommand(LinkRecord* link);
uint8_t TxStateStep(LinkRecord* link);
// True (and the link's work over) once the board has left the job's stop
// unconfirmed for the stop wait of the timing table; the first such call
// logs it.
bool Kq_StopWaitOver(LinkRecord* link);
int Kq_ReConnectTCPIP(LinkRecord* link);
int Kq_ReconnectLink(LinkRecord* link);
int Kq_WaitReconnect(LinkRecord* link);

// Sends `length` bytes with the board tag ORed into byte 1 of the frame
// (in place). Returns the bytes sent, or -1 on an error or a stalled peer.
int Kq_SendData(int sock, uint8_t* frame, size_t length, int flags);
// Sends raw data untouched (swath data).
int Kq_SendData2(int sock, const uint8_t* data, size_t length, int flags);
// Connects the non-blocking socket `sock` to `address` (first octet in the
// low byte) and `port`, waiting up to `wait` for the connection. Returns 1
// when connected; otherwise 0, with errno telling why (ETIMEDOUT when the
// wait ran out).
int ConnectSocketWithin(int sock, uint32_t address, uint16_t port, std::chrono::microseconds wait);
// Waits up to `timeout` for input on `sock`: 1 readable, 0 timed out, -1 error.
int Kq_WaitReadable(int sock, std::chrono::microseconds timeout);
// One read into `buffer` (cleared first). Returns the count, or -1 for an
// error, an orderly close or nothing at all.
int Kq_RecvReply(int sock, uint8_t* buffer, size_t capacity);
// Reads one board reply into `buffer` (cleared first), over as many reads as
// it takes until the reply is complete (NetReplyBytesNeeded), at most
// `limit` bytes, waiting for the rest until `deadline`. Returns the count
// (a reply still incomplete at the deadline is returned as it stands), or
// -1 for an error, an orderly close or nothing at all.
int Kq_RecvNetReply(int sock, uint8_t* buffer, size_t capacity, size_t limit,
                    std::chrono::steady_clock::time_point deadline);
