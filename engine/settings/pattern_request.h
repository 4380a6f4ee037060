// The calibration pattern request: what the pattern job tells the engine
// while it prints, and what the requesting pages leave for it. It lives with
// the settings layer so that the accessors, the link and the pipeline can
// read it whether or not the pattern job is built in.
//
// The fields the engine reads while a pattern job runs on another thread
// (busy, ids, test-pattern flag, the two pattern-mode flags) are atomics;
// the page-set parameters are written on the GUI thread before the pattern
// thread starts and read only by that thread.
#pragma once
#include <atomic>
#include <cstdint>

constexpr uint8_t kPatternIdle = 255;  // currentId while no pattern job runs

struct PatternRequest {
  std::atomic<uint8_t> busy{0};             // 1 while a pattern job is accepted or running
  std::atomic<uint8_t> requestedId{0};      // id handed to the pattern thread
  std::atomic<uint8_t> currentId{kPatternIdle};  // id of the running job; 255 when idle
  std::atomic<uint8_t> testPatternPrint{0}; // 1 while a pattern job prints
  uint8_t resolutionIndex = 1;              // 0..7, pattern resolution tables
  uint16_t speed = 7;                       // speed code the job puts into PrintSpeed
  uint8_t count = 3;                        // repeat count of the mechanism patterns
  uint8_t stepPass = 4;                     // pass count of the step pattern
  uint32_t stepDistance = 1016;             // step pattern height in 0.1 mm, the
                                            // nominal the step measurement divides by
  int32_t fillGroups = 35;                  // 360-line groups of pattern 10
  uint8_t hori2Pass = 6;                    // pattern 11
  uint8_t hori2HighRes = 0;
  uint8_t hori2LowSpeed = 0;
  // Taken when a request is accepted: the engine reads these, not the
  // live choices a page may change meanwhile, while the pattern prints.
  std::atomic<uint8_t> frozen{0};  // 1 while the two below hold for the running job
  std::atomic<uint8_t> frozenHeadSel{3};
  std::atomic<uint32_t> frozenStepDist{0};
};

extern PatternRequest gPatternRequest;

// Horizontal test line flag (pattern 11): while set, the line input replaces
// every plane row by the test line. (The pattern job's fill-test flag of
// pattern 10 is the swath filler's gSwathFillTest.)
extern std::atomic<uint8_t> gTestLineFlag;

// The head chosen for the channel-alignment patterns (1 left, 2 right);
// 3 until a calibration page sets it.
extern std::atomic<uint8_t> gPatternHeadSel;

// Small accessors over the request.
inline bool IsPatternPrinting() { return gPatternRequest.testPatternPrint.load() != 0; }
inline uint8_t GetCurrentPatternId() { return gPatternRequest.currentId.load(); }
// True while a pattern prints with the head choice and step distance it was
// accepted with.
inline bool PatternValuesFrozen() { return IsPatternPrinting() && gPatternRequest.frozen.load() != 0; }
// The pattern job's start and end: flag, id and the test line flag.
void PatternRequestBegin(uint8_t id);
void PatternRequestEnd();
void Zorn_SetPatternHeadSel(uint8_t head);

// Tests only: the start values back.
void ResetPatternRequestForTest();
