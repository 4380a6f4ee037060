// The job settings of every calibration pattern number: the direction and
// speed the job puts into the set-up record, and the resolution, size and
// pass fields of its job record. A plain selection by number over a few
// inputs, so it is computed (and tested) apart from the job that applies it.
#pragma once
#include <cstdint>

#include "engine/settings/job_record.h"

// The page-set parameters of a request, as the job took them when the
// request was accepted (the pages may write the live ones again meanwhile).
struct PatternParams {
  uint8_t resolutionIndex = 1;
  uint16_t speed = 7;
  uint8_t count = 3;
  uint8_t stepPass = 4;
  uint32_t stepDistance = 1016;
  int32_t fillGroups = 35;
  uint8_t hori2Pass = 6;
  uint8_t hori2HighRes = 0;
  uint8_t hori2LowSpeed = 0;
};

// What the settings of a number depend on besides the request.
struct PatternJobInputs {
  uint8_t encType = 1;         // nonzero: resolutions based on 180 dpi
  uint32_t nozzles = 180;      // N, nozzle rows of a swath in test-pattern mode
  uint32_t nozzleYdpi = 180;   // Yn
  uint8_t boardPrintMode = 0;  // the board's print level (0: old parameter reply)
  bool boardQX = false;        // the board whose step fine-tune pattern is two swaths high
  uint32_t startTime = 0;      // seconds since 1970, low 32 bits (pattern 1's time stamp)
  PatternParams request;
};

// Why a number gives no job.
enum class PatternJobRefusal {
  None,
  NoGenerator,   // 0, 9, 33 and above: nothing to print
  ZeroWidth,     // a count of 0 on a pattern whose length is count times a length
  NoResolution,  // pattern 11 with a pass value it has no resolution for
  TooWide,       // a row longer than the pattern row buffer
};

struct PatternJobSettings {
  uint8_t dir = 10;        // into the set-up record's PrintDir
  uint8_t speed = 7;       // into its PrintSpeed
  JobProp job{};           // every field filled
  uint8_t countFill = 0;   // pattern 10: the swaths carry counting words
  uint8_t combLines = 0;   // pattern 11: every row becomes the comb line
};

// The four resolution tables by resolution index.
enum class PatternXdpiTable { A, B, C, D };
uint32_t PatternXdpi(PatternXdpiTable table, uint32_t index, uint8_t encType);

// Width of a pattern L mm long at xdpi: dots with the fraction dropped,
// raised to a multiple of 32; two bits a dot give the line bytes.
void PatternWidth(uint32_t xdpi, uint64_t lengthMm, uint32_t* width, uint32_t* bytesPerLine);

// The settings of pattern `id`; the refusal says why there is no job.
PatternJobRefusal PatternJobSettingsOf(uint8_t id, const PatternJobInputs& in, PatternJobSettings* out);

// True for the numbers the job prints (settings and a feed, perhaps blank).
bool PatternHasJob(uint8_t id);
