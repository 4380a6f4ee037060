// Moving the cleaning sequence between the program and the mainboard. The
// read asks for the board's stored record chunk by chunk (command 177 on
// the main link, opened and closed per request as keypad commands do) and
// takes each chunk's reply from the printer socket library; the write sends
// the payload in two board messages (type 3 asks, type 6 carries it).
//
// Both block their caller for the board's waits: the window runs them
// through RunBoardAction. Neither shows a message; the caller turns the
// result into one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/cleaning/clean_sequence.h"

constexpr uint8_t kCleanParaCommand = 177;
constexpr uint8_t kCleanParaReadChunk = 0;  // sub-command: read one chunk
constexpr uint8_t kCleanParaSubOne = 1;     // sub-command 1 (nothing sends it)
constexpr uint16_t kCleanSeqReadSize = 1024;
constexpr size_t kCleanSeqChunkHeader = 36;
constexpr size_t kCleanSeqReceiveArea = 1500;
constexpr int kCleanSeqMaxChunks = 200;
constexpr int kCleanParaSendTries = 8;

// The waits of the transfer, in milliseconds.
struct CleanTransferTiming {
  int32_t receiveTimeoutMs = 5000;  // per chunk reply, handed to the library
  uint32_t afterWriteMs = 3800;     // after the payload, while the board stores it
};
const CleanTransferTiming& CleanTransferTimes();
// Tests only: every wait multiplied by `factor`; 1.0 restores.
void ScaleCleanTransferTimingForTests(double factor);

// The 64-byte command-177 frame (byte 1 is left for the board tag). Sub-
// command 0: `a` the chunk index at byte 6, the high byte of `b` (the read
// size) at byte 7. Sub-command 1: `a` at byte 8, `b` at bytes 9-10.
void BuildCleanParaCmd(uint8_t frame[64], uint8_t subCommand, uint8_t a, uint16_t b);

// Sends one chunk request on a freshly opened link and closes it: above 0
// when the frame went out, 0 when the link did not open (or a job holds
// it), 0 or less when every send failed.
int DoPcReadCleanParaDataCmd(uint8_t jobid, uint16_t readBuffSize);

// Reads the board's stored sequence into g_CleanSeqData. True when every
// chunk arrived whole and checked, the lengths held and the signature
// matched; only then are the record (its first total-length bytes) and
// its length replaced. A failed read changes nothing.
bool ReadCleanSeqFromBoard();

// Sends the payload of `seq` (from record offset 20, as long as its payload
// length says) to the board. False, with nothing sent, when the payload
// length is below 4 or above 6,892; false when the board refuses the
// request or does not confirm the payload.
bool WriteCleanSeqToBoard(const CleanSeqData& seq);
