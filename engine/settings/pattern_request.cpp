// The calibration pattern request shared by the pattern job and the engine.
#include "engine/settings/pattern_request.h"

PatternRequest gPatternRequest;
std::atomic<uint8_t> gTestLineFlag{0};
std::atomic<uint8_t> gPatternHeadSel{3};

// The test line flag is cleared before the id and printing flag are set, so a new job never starts
// with pattern 11's flag left over.
void PatternRequestBegin(uint8_t id) {
  gTestLineFlag = 0;
  gPatternRequest.currentId = id;
  gPatternRequest.testPatternPrint = 1;
}

// Clearing frozen together with the printing flag makes PatternValuesFrozen false. currentId
// returns to kPatternIdle, 255.
void PatternRequestEnd() {
  gPatternRequest.testPatternPrint = 0;
  gPatternRequest.frozen = 0;
  gPatternRequest.currentId = kPatternIdle;
  gTestLineFlag = 0;
}

void Zorn_SetPatternHeadSel(uint8_t head) { gPatternHeadSel = head; }

// These values match the member initializers of PatternRequest and the globals' start values.
void ResetPatternRequestForTest() {
  PatternRequest& r = gPatternRequest;
  r.busy = 0;
  r.requestedId = 0;
  r.currentId = kPatternIdle;
  r.testPatternPrint = 0;
  r.resolutionIndex = 1;
  r.speed = 7;
  r.count = 3;
  r.stepPass = 4;
  r.stepDistance = 1016;
  r.fillGroups = 35;
  r.hori2Pass = 6;
  r.hori2HighRes = 0;
  r.hori2LowSpeed = 0;
  r.frozen = 0;
  r.frozenHeadSel = 3;
  r.frozenStepDist = 0;
  gTestLineFlag = 0;
  gPatternHeadSel = 3;
}
