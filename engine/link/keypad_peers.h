// Routines of the keypad commands and the second channel that the board
// message channel, the memory dump and the keep-move task call. Their owners
// define them; keypad_peers_fallback.cpp holds weak stand-ins until then.
#pragma once
#include <cstdint>

// Opens the mainboard link with up to 8 tries; 0 when it cannot (or a job
// holds it).
int DoPCKeyPadCmdStart();
// One keypad frame on the open link (result: bytes sent or -1): 0 command, 1 board tag, 18-19 value,
// 22-23 group, 38-39 code (little-endian), the rest 0.
int DoPCKeyPadCmdSend(uint8_t command, uint16_t group, uint16_t code, uint16_t value);
// Closes the mainboard link.
int DoPCKeyPadCmdEnd();

// Carriage and second-axis moves over the second channel (sub-commands 13,
// 14, 50, 51).
int SendCarLeftMoveCmd();
int SendCarRightMoveCmd();
int SendAuxMoveCmdA();
int SendAuxMoveCmdB();
