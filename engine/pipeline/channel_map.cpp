/*
 * Checks the nibble-packed colour-order bytes of the set-up record, turns accepted orders into
 * per-head channel maps, and builds the format record gFormatInfo from them and the job's values.
 * Zorn_FormatPlanOf computes all of it into a FormatPlan and keeps the checks' results.
 * Zorn_ApplyFormatPlan then copies the plan into gFormatInfo and writes the check and map log
 * lines. Zorn_SetupFormatInfo runs the two in that order, and the head channel getters read
 * whatever was last applied.
 */
#include "engine/pipeline/channel_map.h"

#include <cstring>

#include "engine/link/link.h"
#include "engine/pipeline/board_job.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"

FormatInfo gFormatInfo = {};

// Fallback head maps: new and old boards share head 1's, while head 2's four channels run in
// opposite orders; entries 4 to 7 are zero.
const uint8_t kHead1ChanNew[8] = {6, 4, 2, 0, 0, 0, 0, 0};
const uint8_t kHead2ChanNew[8] = {7, 5, 3, 1, 0, 0, 0, 0};
const uint8_t kHead1ChanOld[8] = {6, 4, 2, 0, 0, 0, 0, 0};
const uint8_t kHead2ChanOld[8] = {1, 3, 5, 7, 0, 0, 0, 0};
const uint8_t kHeadChanSixRejected[8] = {5, 4, 3, 2, 1, 0, 0, 0};
const uint8_t kDefaultChanBit[16] = {5, 1, 0, 4, 3, 2, 0, 0, 13, 9, 8, 12, 11, 10, 0, 0};
const uint8_t kDefaultColorList[12] = {0, 0, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2};

namespace {

// Entry i is a 4-bit code: the low nibble of element i / 2 for even i, the high nibble for odd i.
inline uint8_t Entry(const ColorOrder* order, int i) {
  return static_cast<uint8_t>((order[i / 2] >> (4 * (i % 2))) & 0x0F);
}

// Checks entries 0..count-1 against 1..maxCode.
ColorOrderCheck CheckEntries(const ColorOrder* order, int count, uint8_t maxCode) {
  ColorOrderCheck check;
  check.made = true;
  std::memcpy(check.bytes, order, 4);
  for (int i = 0; i < count; ++i) {
    const uint8_t c = Entry(order, i);
    check.codes[check.examined++] = c;
    // Stops at the first code 0 or above maxCode, so the bad entry is the last one recorded in
    // codes.
    if (c == 0 || c > maxCode) {
      check.badEntry = true;
      return check;
    }
  }
  check.accepted = true;
  return check;
}

// Each of codes 1..codes must occur `times` times among the first `count`.
void CheckCounts(ColorOrderCheck& check, int count, int codes, int times) {
  int n[16] = {};
  for (int i = 0; i < count; ++i) n[Entry(check.bytes, i)]++;
  // Counts of codes 1 to 4 are kept for the log even when codes is 6, and a failed count clears
  // accepted.
  for (int c = 1; c <= 4; ++c) check.counts[c] = static_cast<uint8_t>(n[c]);
  for (int c = 1; c <= codes; ++c) {
    if (n[c] != times) {
      check.badCounts = true;
      check.accepted = false;
      return;
    }
  }
}

// Entry i drives channel count - 1 - i. A code's first entry sets map1; later entries have lower
// channels, so each takes map1 and pushes the previous one into map2, leaving map1 with the code's
// lowest channel. With count 8, code 1 at entries 1 and 5 (channels 6 and 2) gives map1[0] = 2 and
// map2[0] = 6. Out-of-range or absent codes leave their slots untouched.
void BuildChanMap(const ColorOrder* order, int count, uint8_t maxCode, uint8_t* map1, uint8_t* map2) {
  int first[16];
  for (int& f : first) f = -1;
  for (int i = 0; i < count; ++i) {
    const uint8_t c = Entry(order, i);
    const int ch = count - 1 - i;
    if (c < 1 || c > maxCode) continue;
    if (first[c] < 0) {
      map1[c - 1] = static_cast<uint8_t>(ch);
      first[c] = ch;
    } else if (ch > first[c]) {
      map2[c - 1] = static_cast<uint8_t>(ch);
    } else {
      map2[c - 1] = map1[c - 1];
      map1[c - 1] = static_cast<uint8_t>(ch);
    }
  }
}

void LogMaps(int count, const uint8_t* map1, const uint8_t* map2) {
  for (int n = 0; n < count; ++n)
    LogPrintf("<<%d>> C1:%d C2:%d O1:%d O2:%d\n", n, map1[n], map2[n], kHead1ChanNew[n], kHead2ChanNew[n]);
}

}  // namespace

void Zorn_LogColorOrderCheck(const ColorOrderCheck& check) {
  const uint8_t* b = check.bytes;
  LogPrintf("0x%x-0x%x-0x%x-0x%x \n", b[0], b[1], b[2], b[3]);
  for (int i = 0; i < check.examined; ++i) LogPrintf("ch%d-%d, ", i, check.codes[i]);
  LogPrintf("\n");
  // After a bad entry the last examined code is the offending one, and the count line is skipped.
  if (check.badEntry) {
    LogPrintf("chan[%d]:%d err \n", check.examined - 1, check.codes[check.examined - 1]);
    return;
  }
  if (check.badCounts)
    LogPrintf("num err k:%d c:%d m:%d y:%d\n", check.counts[1], check.counts[2], check.counts[3], check.counts[4]);
}

ColorOrderCheck Zorn_ExamineColorArray(const ColorOrder* order) { return CheckEntries(order, 6, 6); }

ColorOrderCheck Zorn_ExamineColorArray6(const ColorOrder* order) {
  ColorOrderCheck check = CheckEntries(order, 6, 6);
  if (check.accepted) CheckCounts(check, 6, 6, 1);
  return check;
}

ColorOrderCheck Zorn_ExamineColorArray2H(const ColorOrder* order) {
  ColorOrderCheck check = CheckEntries(order, 8, 4);
  if (check.accepted) CheckCounts(check, 8, 4, 2);
  return check;
}

namespace {
bool Checked(const ColorOrderCheck& check) {
  Zorn_LogColorOrderCheck(check);
  return check.accepted;
}
}  // namespace

bool Zorn_CheckColorArray(const ColorOrder* order) { return Checked(Zorn_ExamineColorArray(order)); }
bool Zorn_CheckColorArray6(const ColorOrder* order) { return Checked(Zorn_ExamineColorArray6(order)); }
bool Zorn_CheckColorArray2H(const ColorOrder* order) { return Checked(Zorn_ExamineColorArray2H(order)); }

void Zorn_BuildChanMap4C(const ColorOrder* order, uint8_t* map1, uint8_t* map2) {
  BuildChanMap(order, 8, 4, map1, map2);
}

void Zorn_BuildChanMap6C(const ColorOrder* order, uint8_t* map1, uint8_t* map2) {
  BuildChanMap(order, 6, 6, map1, map2);
}

// Returns 0 if accepted, and 1 unless codes 1 and 4 occur twice and codes 2 and 3 four times. It
// returns 2 or 3 if the first or last six entries lack two each of codes 2 and 3. Those totals
// cover all 12 entries, so any list past test 1 holds only codes 1 to 4.
uint8_t Zorn_CheckColorChanList(const uint8_t* list) {
  int n[5] = {};
  int firstC = 0, firstM = 0, secondC = 0, secondM = 0;
  for (int i = 0; i < 12; ++i) {
    const uint8_t c = Entry(list, i);
    if (c >= 1 && c <= 4) n[c]++;
    if (c == 2) (i < 6 ? firstC : secondC)++;
    if (c == 3) (i < 6 ? firstM : secondM)++;
  }
  if (n[1] != 2 || n[4] != 2 || n[2] != 4 || n[3] != 4) return 1;
  if (firstC != 2 || firstM != 2) return 2;
  return (secondC == 2 && secondM == 2) ? 0 : 3;
}

void Zorn_BuildColorChanList(const uint8_t* list, uint8_t* out) {
  for (int i = 0; i < 12; ++i) {
    const uint8_t c = Entry(list, i);
    if (c >= 1 && c <= 4) out[i] = static_cast<uint8_t>(c - 1);
  }
}

FormatPlan Zorn_FormatPlanOf(const JobProp& job, uint8_t printMode, uint32_t printWidth, uint16_t nozzles,
                             uint32_t swathSize, const UISetupPara& setup, const WhiteFuncSettings& white,
                             bool boardEX) {
  FormatPlan plan;
  FormatInfo& fi = plan.info;
  // 1. Width of the print resolution record.
  fi.widthrem = static_cast<uint8_t>((printWidth % 4) * 2);
  fi.widthquads = printWidth / 4 + (printWidth % 4 ? 1 : 0);
  // 2. Channel bits (written in step 8).
  uint8_t chanbit[16];
  if (setup.m_headType == 1) {
    for (int i = 0; i < 16; ++i) chanbit[i] = static_cast<uint8_t>(i);
  } else {
    std::memcpy(chanbit, kDefaultChanBit, 16);
  }
  // 3. Line and job values.
  const uint8_t mode = printMode;
  // Modes 1, 5 and 10 halve the line, rounded up: 1001 bytes give 501.
  fi.bytesperline = (mode == 1 || mode == 5 || mode == 10) ? (job.BytesPerLine + 1) / 2 : job.BytesPerLine;
  fi.colors = static_cast<uint8_t>(job.Colors);
  fi.bits = job.Bits == 0 ? 1 : 2;
  fi.nozzles = nozzles;
  fi.swathsize = swathSize;
  // 4. Two-head maps.
  const uint8_t* order = setup.chantable + 2;  // bytes 69..72
  const bool oldBoard = Zorn_IsOldBoardVersionOf(setup);
  // Runs only when b1Rev2 is at least 160; an old board takes the old maps even when the order
  // passes.
  if (setup.b1Rev2 >= 160) plan.twoHeadCheck = Zorn_ExamineColorArray2H(order);
  if (plan.twoHeadCheck.accepted && !oldBoard) {
    Zorn_BuildChanMap4C(order, plan.twoHead1, plan.twoHead2);
    std::memcpy(fi.head1chan, plan.twoHead1, 8);
    std::memcpy(fi.head2chan, plan.twoHead2, 8);
    plan.twoHeadOrder = true;
  } else if (oldBoard) {
    std::memcpy(fi.head1chan, kHead1ChanOld, 8);
    std::memcpy(fi.head2chan, kHead2ChanOld, 8);
  } else {
    std::memcpy(fi.head1chan, kHead1ChanNew, 8);
    std::memcpy(fi.head2chan, kHead2ChanNew, 8);
  }
  // 5. Six-colour maps over entries 0..5.
  plan.sixCheck = Zorn_ExamineColorArray(order);
  // Overrides step 4. An accepted order replaces entries 0 to 5 of both heads and keeps 6 and 7
  // from step 4, while a rejected one sets all eight of both to one fallback map.
  if (plan.sixCheck.accepted) {
    uint8_t m1[6] = {}, m2[6] = {};
    Zorn_BuildChanMap6C(order, m1, m2);
    std::memcpy(fi.head1chan, m1, 6);
    std::memcpy(fi.head2chan, m2, 6);
    plan.sixOrder = true;
  } else {
    std::memcpy(fi.head1chan, kHeadChanSixRejected, 8);
    std::memcpy(fi.head2chan, kHeadChanSixRejected, 8);
  }
  // 6. Channel colour list (bytes 224..229).
  const uint8_t* list = setup.vertoffset + 2;
  // The list is built only when every test passes; otherwise all 12 entries come from the default.
  if (Zorn_CheckColorChanList(list) == 0) Zorn_BuildColorChanList(list, fi.colorlist);
  else std::memcpy(fi.colorlist, kDefaultColorList, 12);
  // 7. White-ink order. Codes outside 0, 1, 2 and 10..13 keep the entry.
  for (int i = 0; i < 6; ++i) {
    // For instance 0, 1, 2 and 12 give 6, 10, 11 and 2, while a code like 5 sets bit i of
    // keepWhiteInk and leaves the plan's entry unwritten.
    const int32_t v = white.w_colorarr[i];
    if (v == 0) fi.whiteinkorder[i] = 6;
    else if (v == 1) fi.whiteinkorder[i] = 10;
    else if (v == 2) fi.whiteinkorder[i] = 11;
    else if (v >= 10 && v <= 13) fi.whiteinkorder[i] = static_cast<uint8_t>(v % 10);
    else plan.keepWhiteInk = static_cast<uint8_t>(plan.keepWhiteInk | 1u << i);
  }
  // 8. Channel bits.
  std::memcpy(fi.chanbit, chanbit, 16);
  // 9. Offset of channel 13.
  fi.ch13offset = boardEX && white.ysame != 0 ? Zorn_GetStartShift(13, job.XDPI, 0, &setup) : 0;
  return plan;
}

void Zorn_ApplyFormatPlan(const FormatPlan& plan) {
  FormatInfo& fi = gFormatInfo;
  const FormatInfo& p = plan.info;
  fi.widthrem = p.widthrem;
  fi.widthquads = p.widthquads;
  fi.bytesperline = p.bytesperline;
  fi.colors = p.colors;
  fi.bits = p.bits;
  fi.nozzles = p.nozzles;
  fi.swathsize = p.swathsize;
  // The order checks' lines, from what the plan's checks found.
  if (plan.twoHeadCheck.made) Zorn_LogColorOrderCheck(plan.twoHeadCheck);
  if (plan.twoHeadOrder) LogMaps(8, plan.twoHead1, plan.twoHead2);
  Zorn_LogColorOrderCheck(plan.sixCheck);
  std::memcpy(fi.head1chan, p.head1chan, 8);
  std::memcpy(fi.head2chan, p.head2chan, 8);
  if (plan.sixOrder) {
    LogPrintf("enter-tx800");
    LogMaps(6, fi.head1chan, fi.head2chan);
  }
  std::memcpy(fi.colorlist, p.colorlist, 12);
  for (int i = 0; i < 6; ++i) {
    // Kept entries retain gFormatInfo's earlier value; every entry is logged either way.
    if (!(plan.keepWhiteInk & 1u << i)) fi.whiteinkorder[i] = p.whiteinkorder[i];
    LogPrintf("whiteinkorder:%d\n", fi.whiteinkorder[i]);
  }
  std::memcpy(fi.chanbit, p.chanbit, 16);
  fi.ch13offset = p.ch13offset;
}

uint16_t Zorn_SetupFormatInfo(JobProp* job, UISetupPara* settings) {
  const uint8_t mode = Zorn_GetPrintMode(job, settings);
  const uint32_t printWidth = Zorn_GetPrintWidth();
  const bool boardEX = Zorn_IsBoardEX();
  JobProp record = *job;
  record.XDPI = gJobProp.XDPI;  // channel 13's shift is that of the engine's job record
  FormatPlan plan;
  {
    // Building the plan reads the live settings under the settings lock; applying it, with its log
    // lines, follows after the lock is released.
    SetupRecordGuard guard;
    ConfigView view = Zorn_LiveConfigView();
    view.setup = settings;
    view.jobColors = static_cast<uint8_t>(job->Colors);
    plan = Zorn_FormatPlanOf(record, mode, printWidth, Zorn_OutputNozzlesOf(view), MaxSwathSize, *settings,
                             g_WhiteFunc, boardEX);
  }
  Zorn_ApplyFormatPlan(plan);
  return 1;
}

uint8_t Zorn_GetHead1Chan(uint8_t n) { return gFormatInfo.head1chan[n & 7]; }
uint8_t Zorn_GetHead2Chan(uint8_t n) { return gFormatInfo.head2chan[n & 7]; }
// Indices 0 to 3 read reversed, 0 giving entry 3; larger ones wrap into 0 to 7, so 9 reads entry
// 1.
uint8_t Zorn_GetHead1ChanRev(uint8_t n) { return gFormatInfo.head1chan[n <= 3 ? 3 - n : n & 7]; }
uint8_t Zorn_GetHead2ChanRev(uint8_t n) { return gFormatInfo.head2chan[n <= 3 ? 3 - n : n & 7]; }

// A null pointer or zero divisor gives 0 instead of dividing.
uint32_t Zorn_DivideStripLines(const uint8_t* d) { return (d && *d) ? gLinesPerStrip / *d : 0; }

void Zorn_GetValidColorChanList(void*, void*, void*) {}
