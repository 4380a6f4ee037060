// Pass set-up record of the current job (stand-in with the members the pass
// processes use; the job set-up code replaces this file).
#pragma once
#include <cstdint>

struct PassInfo {
  uint8_t pass;            // pass count of the job
  uint8_t rowpasses;       // passes that print each image row
  uint8_t colors;          // colour planes of the job
  uint8_t passsec;         // pass section counter
  uint32_t bytesperline;   // bytes of one pass-buffer row
  uint32_t linesperpass;   // new raster lines per pass
  uint32_t collet;         // lines collected since the last pass
  uint32_t nozzles;        // nozzle rows of one pass
  uint32_t xdpi;
  uint32_t ydpi;
  uint32_t nozzledpi;      // nozzle row pitch in dpi
  uint32_t shiftdots;      // paper feed after the current pass, rows at ydpi
  uint16_t softendots;     // nozzle rows each pass advances
  uint8_t softenmode;
  uint8_t passmode;
  uint8_t headcount;
  uint8_t lastlayer;       // 2 on the last layer sub-pass, else 0
  uint8_t direction;
  uint8_t secondhalf;      // 1 on the second call of modes 5, 6 and 9
};

extern PassInfo gPassInfo;
extern uint32_t gPassSeq;
