// Colour order checks, the per-head channel maps and the format parameter
// block of the current job.
#pragma once
#include <cstdint>

#include "engine/settings/job_record.h"

struct UISetupPara;

// Index = colour plane (0 K, 1 C, 2 M, 3 Y, 4 and 5 the light colours),
// value = the head channel (nozzle row) that prints it.
using HeadChanMap = uint8_t[8];

// Colours packed two per byte, low nibble first: entry 2k + n is nibble n of
// byte k. Codes 1 K, 2 C, 3 M, 4 Y, 5 and 6 the light colours.
using ColorOrder = uint8_t;

struct FormatInfo {
  uint32_t bytesperline;
  uint8_t colors;
  uint8_t bits;
  HeadChanMap head1chan;
  HeadChanMap head2chan;
  uint8_t unused0[2];
  uint32_t nozzles;
  uint8_t chanbit[16];
  uint8_t dir;
  uint8_t unused1[3];
  uint32_t swathsize;
  uint8_t layerpass;
  uint8_t wmulpass;
  uint8_t vmulpass;
  uint8_t gmulpass;
  uint8_t whiteinkorder[6];
  uint8_t unused2[2];
  uint8_t colorlist[12];
  uint8_t unused3[4];
  uint32_t ch13offset;
  uint8_t widthrem;
  uint8_t unused4[3];
  uint32_t widthquads;
};
static_assert(sizeof(FormatInfo) == 92, "FormatInfo layout");

extern FormatInfo gFormatInfo;

// Default maps.
extern const uint8_t kHead1ChanNew[8];
extern const uint8_t kHead2ChanNew[8];
extern const uint8_t kHead1ChanOld[8];
extern const uint8_t kHead2ChanOld[8];
extern const uint8_t kHeadChanSixRejected[8];
extern const uint8_t kDefaultChanBit[16];
extern const uint8_t kDefaultColorList[12];

// The format set-up from the live records: Zorn_FormatPlanOf over the job
// record and one copy of the settings (with `settings` as the set-up
// record), then Zorn_ApplyFormatPlan.
uint16_t Zorn_SetupFormatInfo(JobProp* job, UISetupPara* settings);

// What a colour order check found, kept so that its log lines can be
// written later without checking again.
struct ColorOrderCheck {
  bool made = false;         // the check was made
  bool accepted = false;
  uint8_t bytes[4] = {};     // the order's first four bytes
  uint8_t examined = 0;      // entries looked at (up to and with a bad one)
  uint8_t codes[8] = {};     // their codes
  bool badEntry = false;     // the last entry examined is 0 or above the highest code
  bool badCounts = false;    // a code occurs the wrong number of times
  uint8_t counts[5] = {};    // occurrences of codes 1..4 (index = code)
};
// Writes the log lines of a check: the order, each entry examined and what
// was wrong.
void Zorn_LogColorOrderCheck(const ColorOrderCheck& check);
// The checks below without their log lines.
ColorOrderCheck Zorn_ExamineColorArray(const ColorOrder* order);
ColorOrderCheck Zorn_ExamineColorArray6(const ColorOrder* order);
ColorOrderCheck Zorn_ExamineColorArray2H(const ColorOrder* order);

// The format parameter block a job start writes, worked out from given
// values alone (a job plan's): nothing is written or logged.
struct FormatPlan {
  FormatInfo info = {};          // every field the job start sets (dir and the layer counts are not)
  uint8_t keepWhiteInk = 0;      // bit i: whiteinkorder[i] keeps the last job's value (an unknown code)
  bool twoHeadOrder = false;     // the board's two-head colour order was taken
  HeadChanMap twoHead1 = {}, twoHead2 = {};  // the maps it gave, before the six-colour order
  bool sixOrder = false;         // the six-colour order was taken
  ColorOrderCheck twoHeadCheck;  // the two-head order check (made when the board reports head two)
  ColorOrderCheck sixCheck;      // the six-colour order check
};
struct WhiteFuncSettings;
// job: the engine's job record once the job is open; printMode, printWidth
// (the print resolution record's), nozzles and swathSize as the job start
// decided them; boardEX: the board that shifts channel 13 with ysame.
FormatPlan Zorn_FormatPlanOf(const JobProp& job, uint8_t printMode, uint32_t printWidth, uint16_t nozzles,
                             uint32_t swathSize, const UISetupPara& setup, const WhiteFuncSettings& white,
                             bool boardEX);
// Writes a format plan into gFormatInfo, with the log lines of the set-up
// (the colour order checks' lines from what the plan's checks found).
void Zorn_ApplyFormatPlan(const FormatPlan& plan);
// The colour order checks log the order and what they find.
bool Zorn_CheckColorArray(const ColorOrder* order);
bool Zorn_CheckColorArray6(const ColorOrder* order);
bool Zorn_CheckColorArray2H(const ColorOrder* order);
void Zorn_BuildChanMap4C(const ColorOrder* order, uint8_t* map1, uint8_t* map2);
void Zorn_BuildChanMap6C(const ColorOrder* order, uint8_t* map1, uint8_t* map2);
uint8_t Zorn_CheckColorChanList(const uint8_t* list);
void Zorn_BuildColorChanList(const uint8_t* list, uint8_t* out);
uint8_t Zorn_GetHead1Chan(uint8_t plane);
uint8_t Zorn_GetHead2Chan(uint8_t plane);
uint8_t Zorn_GetHead1ChanRev(uint8_t plane);
uint8_t Zorn_GetHead2ChanRev(uint8_t plane);
uint32_t Zorn_DivideStripLines(const uint8_t* d);
void Zorn_GetValidColorChanList(void* a, void* b, void* c);
