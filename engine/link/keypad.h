// Keypad commands: what a button of the printer's own keypad would do, sent
// from the PC as one 64-byte frame on a link opened for that command and
// closed right after it. No reply is read (except by the carriage register
// reads, which nothing in the program calls).
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/settings/voltage_wave_table.h"

struct UISetupPara;

constexpr size_t kKeyPadFrameSize = 64;
constexpr size_t kKeyPadDataSize = 60;

// Frame layout (little-endian): 0 command, 1 board tag (ORed in when sent),
// 18-19 value, 22-23 group, 38-39 code; every other byte 0.
void BuildKeyPadCmd(uint8_t frame[kKeyPadFrameSize], uint8_t command, uint16_t group, uint16_t code,
                    uint16_t value);
// Data frame: 0 data command, 1 board tag, 2-3 zero, 4-63 the data.
void BuildKeyPadData(uint8_t frame[kKeyPadFrameSize], uint8_t command, const uint8_t data[kKeyPadDataSize]);

constexpr uint8_t kKeyPadVDataCommand = 240;
// The 60 data bytes of one half (h 0: pairs 0-11, h 12: pairs 12-23).
void BuildVDataHalf(const VDATA_ARRAY& table, uint8_t half, uint8_t data[kKeyPadDataSize]);

// The waits of the keypad routines, in milliseconds (the connect tries and
// their pause are the link's).
struct KeyPadTiming {
  uint32_t vdataHalfPauseMs = 1500;  // between the two halves of a wave table
  uint32_t beforeRegisterMs = 10;    // after discarding input, before a register access
  uint32_t registerReplyPauseMs = 5;
  uint32_t registerReplyWaitMs = 1000;  // longest wait for a register reply
};
const KeyPadTiming& KeyPadTimes();
// Tests only: every pause multiplied by `factor` (the register reply wait
// keeps its value); 1.0 restores.
void ScaleKeyPadTimingForTests(double factor);

// One command on a fresh link: 1 when the link opened (the frame was then
// sent), 0 when not or when the link is held by a job.
int DoPCKeyPadCmd(uint8_t command, uint16_t group, uint16_t code, uint16_t value);
// Opens the mainboard link with up to 8 tries; refused while the link is
// already open (a print job or a command job holds it).
int DoPCKeyPadCmdStart();
int DoPCKeyPadCmdSend(uint8_t command, uint16_t group, uint16_t code, uint16_t value);
int DoPCKeyPadDataSend(uint8_t command, const uint8_t data[kKeyPadDataSize]);
int DoPCKeyPadCmdEnd();

// Logs the table as C source and sends it as two halves of data command
// 240, 1.5 s apart. 0 when the link could not be opened.
int SendVDataArray(const VDATA_ARRAY& table, char headType);

// Values of the command table that the callers compute.
// Head mask of the cleaning and flash commands: 2 for head choice 0, 1 for
// 2, 3 otherwise.
uint16_t KeyPadHeadMask(int headSel);
// Carriage move distance code: millimetres x 6,000 / 254.
uint16_t KeyPadCarDistance(int millimetres);
// Carriage move (command 12, group 0 left / 1 right, value 21,000).
int DoPCKeyPadCarMove(int right, int millimetres);
// Paper move (command 14, group 1 back / 0 forward, code high and value low
// 16 bits of the step).
int DoPCKeyPadPaperMove(int back, uint32_t step);

// Carriage register and head wave routines.
int WriteCarReg(uint16_t reg, uint16_t value, uint16_t mode);
// A register reply of `got` received bytes: byte 0 the command `match`,
// bytes 2-3 a status (0 when checked), then `count` little-endian words
// into `out`. 1 when the reply holds them all, else 0 (out untouched).
int ReadRegisterReply(const uint8_t* reply, int got, uint16_t match, bool checkStatus, uint16_t* out,
                      uint16_t count);
int ReadCarRegs(uint16_t command, uint16_t* out, uint16_t count);
int ReadCarRegBlock(uint16_t* out, uint16_t count);
int ReadCarRegPair(uint32_t* out);
int WriteReadCarRegBlock(uint16_t command, uint16_t* words, uint16_t count);
int SendHeadWaveRecord(const UISetupPara& setting);
