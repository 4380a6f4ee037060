// The pass set-up of the current job: the record the job start fills and
// the pass processes read (they name it pmsg), with the print modes it
// holds and the pass sequence number.
#pragma once
#include <cstdint>

// Print modes: the job's print mode and PassInfo::passmode.
enum : uint8_t {
  PRINT_MODE_NORMAL = 0,
  PRINT_MODE_HALF_X = 1,
  PRINT_MODE_DOUBLE_PASS = 2,
  HIGH_XDPI_RESOLUTION_MODE = 5,
  HIGH_YDPI_RESOLUTION_MODE = 6,
  HIGH_YDPI_HIGH_PASS_MODE = 9,
  HIGH_SPEED_PASS_MODE = 10,
};

struct PassInfo {
  uint8_t pass;           // pass count of the job
  uint8_t rowpasses;      // passes per line group
  uint8_t colors;         // colour planes of the job (low byte)
  uint8_t passsec;        // sub-pass counter: 1 at job start
  uint32_t bytesperline;  // bytes of one plane as the pass processes take it
  uint32_t linesperpass;  // raster lines collected per pass (gLinesPerPass)
  uint32_t collet;        // lines collected since the last pass
  uint32_t nozzles;       // output nozzles of one pass
  uint32_t xdpi;
  uint32_t ydpi;
  uint32_t nozzledpi;     // nozzle row pitch in dpi
  uint32_t shiftdots;     // paper advance of the current pass, dots at ydpi
  uint16_t softendots;    // soften dots (pass step in nozzle rows)
  uint8_t softenmode;     // 0..3
  uint8_t passmode;       // print mode: 0, 1, 2, 5, 6, 9 or 10
  uint8_t headcount;      // 1 or 2
  uint8_t lastlayer;      // 2 during the last layer sub-pass, else 0
  uint8_t direction;      // direction of the swath being made
  uint8_t secondhalf;     // 1 during the second run of modes 5, 6 and 9
  uint32_t stripgap[2];          // colour-strip distance in bytes, twice
  uint32_t stripwidth[2];        // colour-strip width in bytes, twice
  uint8_t stripscratch[64];      // cleared at job start
  uint32_t stripcolorwidth[2];   // strip width bytes / colours, twice
  uint32_t stripcount[2];        // cleared at job start
  uint8_t stripflag;             // cleared at job start
  uint8_t dircode;               // print direction code (settings byte 50)
  const uint8_t* barpattern;     // colour-strip bar pattern
  uint32_t patrowbytes;          // 30
  uint32_t patrows;              // 100
  // The job's settings the pass processes decide by, set with the rest at
  // job start (the window may change the live ones while the job prints).
  uint8_t chanconfig;            // channel configuration (0 while a pattern prints)
  uint8_t inverse;               // 1: paper-reverse order with the whole feed: each pass is turned over
  uint8_t widemask;              // 1: the soften table is one wide mask the pass positions share
  uint8_t wideseam;              // 1: lines wider than the seam limit are mid-feathered (no pattern prints)
};

extern PassInfo gPassInfo;
extern uint32_t gPassSeq;  // pass sequence number, 0 at job start
