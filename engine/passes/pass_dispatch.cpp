/*
 * Picks and runs the pass process for each dispatcher call, then reverses the rows for
 * paper-reverse printing and advances gPassSeq, the counter the processes read their interleave
 * phase from. Zorn_SelectPassProcess chooses by print mode, then passes per row, channel
 * configuration, colour count and the half-nozzle setting. PassProcessDispatch checks that the
 * pass fits gPassBufBytes first, and blanks the buffers when it does not or when no process
 * matches. The two-call modes fill two nozzle bands over two calls, and secondhalf picks which
 * band a call owns. Zorn_CheckPassJobOf runs at job start and refuses, with a localised message,
 * jobs the processes cannot print.
 */
#include "engine/passes/pass_dispatch.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/passes/pass_row_source.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/strip_buffers.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "platform/message.h"

uint32_t g_passnum = 0;

namespace {

// These modes keep two bands of `nozzles` rows in each pass buffer, one per dispatcher call, so
// the size check and firstRow double for them.
bool TwoCallMode(uint8_t mode) {
  return mode == HIGH_XDPI_RESOLUTION_MODE || mode == HIGH_YDPI_RESOLUTION_MODE ||
         mode == HIGH_YDPI_HIGH_PASS_MODE;
}

// Each helper sets only the pointer that matches the process's argument list. rw defaults to
// false, so the "@@..._RW" line is written only where a choice passes true.
PassProcessChoice Ten(const char* name, const char* log, PassProcess10 fn, bool rw = false) {
  return {name, log, rw, fn, nullptr};
}
PassProcessChoice Eight(const char* name, const char* log, PassProcess8 fn, bool rw = false) {
  return {name, log, rw, nullptr, fn};
}

// #fn turns the function name into the choice's name. ##__VA_ARGS__ drops the trailing comma when
// no rw argument is given.
#define PASS_TEN(fn, log, ...) Ten(#fn, log, fn, ##__VA_ARGS__)
#define PASS_EIGHT(fn, log, ...) Eight(#fn, log, fn, ##__VA_ARGS__)

}  // namespace

bool Zorn_PassesReadDotHalves(uint8_t passmode) {
  return passmode == 1 || passmode == HIGH_XDPI_RESOLUTION_MODE || passmode == HIGH_SPEED_PASS_MODE;
}

// The order decides: print mode first. For mode 0, pass == 1 wins before rowpasses is looked at.
// With one pass per row, chanconfig 1 and 2 come before the colour count. For example, mode 0,
// pass 3, rowpasses 1, chanconfig 0, four colours and the half flag set selects ..._TableWindow.
PassProcessChoice Zorn_SelectPassProcess(const PassInfo* info) {
  const bool half = Zorn_GetHalfNozzleFlag() == 1;
  switch (info->passmode) {
    case 0:
      if (info->pass == 1)
        return PASS_EIGHT(ZornTrue1PassProcess, "ENTER-777-ZornTrue1PassProcess\n");
      if (info->rowpasses == 1) {
        const uint8_t config = info->chanconfig;
        if (config == 1)
          return half ? PASS_TEN(Zorn_HighResolutionTrue1PassProcess_White, nullptr, true)
                      : PASS_EIGHT(Zorn_HighResolutionTrue1PassProcess_DX5, nullptr, true);
        if (config == 2)
          return PASS_TEN(Zorn_HighResolutionTrue1PassProcess_Normal,
                          "ENTER-222-Zorn_HighResolutionTrue1PassProcess_Normal\n", true);
        if (info->colors == 4)
          return half ? PASS_EIGHT(Zorn_HighResolutionTrue1PassProcess_TableWindow,
                                   "ENETR-333-Zorn_HighResolutionTrue1PassProcess_Table\n", true)
                      : PASS_EIGHT(Zorn_HighResolutionTrue1PassProcess_Table,
                                   "ENETR-333-Zorn_HighResolutionTrue1PassProcess_Table\n", true);
        return PASS_TEN(Zorn_HighResolutionTrue1PassProcess_Normal,
                        "ENTER-555-Zorn_HighResolutionTrue1PassProcess_Normal\n", true);
      }
      // Mode 0 with more than one pass per row goes to the two-pass process.
      return PASS_TEN(Zorn_HighResolutionTrue2PassProcess,
                      "ENTER-666-Zorn_HighResolutionTrue2PassProcess\n");
    case HIGH_XDPI_RESOLUTION_MODE:
      if (info->colors == 4)
        return half ? PASS_EIGHT(Zorn_HighXDPIResolution1PassProcess_Table,
                                 "ENTER-888-Zorn_HighXDPIResolution1PassProcess_Table_DX5")
                    : PASS_EIGHT(Zorn_HighXDPIResolution1PassProcess_Table_DX5,
                                 "ENTER-888-Zorn_HighXDPIResolution1PassProcess_Table_DX5");
      return PASS_EIGHT(Zorn_HighXDPIResolution1PassProcess_Normal,
                        "ENTER-999-Zorn_HighXDPIResolution1PassProcess_Normal");
    case HIGH_YDPI_RESOLUTION_MODE:
      if (info->colors == 4)
        return half ? PASS_EIGHT(Zorn_HighYDPIResolutionTrue1PassProcess_Table,
                                 "ENTER-101010-Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5 \n")
                    : PASS_EIGHT(Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5,
                                 "ENTER-101010-Zorn_HighYDPIResolutionTrue1PassProcess_Table_DX5 \n");
      return PASS_EIGHT(Zorn_HighYDPIResolutionTrue1PassProcess,
                        "ENTER-111111-Zorn_HighYDPIResolutionTrue1PassProcess \n");
    case 2:
      return PASS_TEN(Zorn_HighResolutionTrue2PassProcess, nullptr);
    case HIGH_SPEED_PASS_MODE:
      return PASS_TEN(Zorn_HighSpeedPassProcess_RW, nullptr);
    case HIGH_YDPI_HIGH_PASS_MODE:
      return half ? PASS_EIGHT(Zorn_High_YDPI_High_PassProcessCopy, nullptr)
                  : PASS_EIGHT(Zorn_High_YDPI_High_PassProcess, nullptr);
    // Modes not listed, mode 1 among them, fall through to the high-speed family when each row
    // gets one pass.
    default:
      break;
  }
  if (info->rowpasses == 1) {
    const uint8_t config = info->chanconfig;
    if (config == 1)
      return half ? PASS_TEN(Zorn_HighSpeedTrue1PassProcess_TableWhite, nullptr)
                  : PASS_EIGHT(Zorn_HighSpeedTrue1PassProcess_White, nullptr);
    if (config == 2)
      return PASS_TEN(Zorn_HighSpeedTrue1PassProcess_Normal,
                      "ENTER-131313-Zorn_HighSpeedTrue1PassProcess_Normal");
    if (info->colors == 4)
      return half ? PASS_EIGHT(Zorn_HighSpeedTrue1PassProcess_TableWindow,
                               "ENTER-151515-Zorn_HighSpeedTrue1PassProcess_Table")
                  : PASS_EIGHT(Zorn_HighSpeedTrue1PassProcess_Table,
                               "ENTER-151515-Zorn_HighSpeedTrue1PassProcess_Table");
    return PASS_TEN(Zorn_HighSpeedTrue1PassProcess_Normal,
                    "ENTER-161616-Zorn_HighSpeedTrue1PassProcess_Normal");
  }
  // Neither run pointer is set, which the dispatcher treats as "blank this pass".
  return {nullptr, nullptr, false, nullptr, nullptr};
}

void PassProcessDispatch(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                         uint8_t* LM, uint8_t* W, uint8_t* V, uint8_t* softenTable,
                         PassInfo* info) {
  LogPrintf("QT g_passnum = %d\n", g_passnum);
  ++g_passnum;

  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const bool twoCalls = TwoCallMode(info->passmode);
  // For example, 360 nozzles and 1000 bytes per line in a two-call mode give 720 rows and need
  // 720,000 bytes of each pass buffer.
  const uint64_t rows = static_cast<uint64_t>(info->nozzles) * (twoCalls ? 2 : 1);
  const uint64_t need = rows * info->bytesperline;
  // The cap keeps plane indexes inside the eight-entry bufs.
  const uint32_t planes = std::min<uint32_t>(info->colors, 8);
  // On the second call of a two-call mode this call owns rows nozzles..2*nozzles-1. For example,
  // with 360 nozzles it starts at row 360.
  const uint32_t firstRow = twoCalls && info->secondhalf ? info->nozzles : 0;

  const PassProcessChoice choice = Zorn_SelectPassProcess(info);
  if (need > gPassBufBytes) {
    // A pass that does not fit the buffers is never written: blank them so
    // nothing stale prints.
    LogPrintf("PassProcessDispatch: pass of %d rows of %d bytes exceeds the pass buffers (%d bytes), left blank\n",
              static_cast<uint32_t>(rows), info->bytesperline, gPassBufBytes);
    // Every one of the eight buffers is cleared over its full gPassBufBytes, whatever the job's
    // colours, because no half of an oversized pass can be trusted.
    for (uint8_t* b : bufs) passrows::ClearRows(b, 0, 1, gPassBufBytes);
  } else if (choice.run10 == nullptr && choice.run8 == nullptr) {
    // Print mode 1 with more than one pass per row has no process; clear the
    // half this call owns so the format process never prints stale rows.
    LogPrintf("PassProcessDispatch: no pass process for mode %d with %d passes per row, pass left blank\n",
              info->passmode, info->rowpasses);
    // Only the job's planes are cleared, through the same plane-to-buffer map the processes use,
    // and only in this call's half.
    for (uint32_t j = 0; j < planes; ++j)
      passrows::ClearRows(bufs[passrows::BufferOfPlane(static_cast<int>(j))], firstRow,
                          info->nozzles, info->bytesperline);
    // The paper still moves by the soften height in dot rows. For example, softendots 180, ydpi
    // 720 and nozzledpi 180 give 720. It is 0 when nozzledpi is 0.
    info->shiftdots = info->nozzledpi
                          ? static_cast<uint32_t>(static_cast<uint64_t>(info->softendots) *
                                                  info->ydpi / info->nozzledpi)
                          : 0;
  } else {
    if (choice.rwLine) LogPrintf("@@Zorn_HighResolutionTrue1PassProcess_RW\n");
    if (choice.logLine != nullptr) LogPrintf(choice.logLine);
    // run10 is tried first. The constructors never set both pointers.
    if (choice.run10 != nullptr)
      choice.run10(K, C, M, Y, LC, LM, W, V, softenTable, info);
    else
      choice.run8(K, C, M, Y, LC, LM, softenTable, info);
  }

  if (info->inverse) {
    LogPrintf("Zorn_ProcessInverseData\n");
    // An oversized pass was blanked, so there is nothing to reverse.
    if (need <= gPassBufBytes) Zorn_ProcessInverseData(K, C, M, Y, LC, LM, W, V, info, firstRow);
  }

  // For these two modes gPassSeq moves only once per pair of calls, on the second half's last
  // layer. Every other mode, HIGH_YDPI_HIGH_PASS_MODE included, moves it on each last-layer call.
  if (info->passmode == HIGH_XDPI_RESOLUTION_MODE || info->passmode == HIGH_YDPI_RESOLUTION_MODE) {
    if (info->secondhalf == 1 && info->lastlayer != 0) ++gPassSeq;
  } else if (info->lastlayer != 0) {
    ++gPassSeq;
  }
}

// The buffer order here is Y, M, C, K, unlike the dispatcher's K, C, M, Y. With 1 to 4 colours,
// the first `colors` of that order are reversed.
void Zorn_ProcessInverseData(uint8_t* K, uint8_t* C, uint8_t* M, uint8_t* Y, uint8_t* LC,
                             uint8_t* LM, uint8_t* W, uint8_t* V, PassInfo* info,
                             uint32_t firstRow) {
  uint8_t* const bufs[8] = {Y, M, C, K, LC, LM, W, V};
  uint32_t count = info->colors;
  // Counts of 5, 6 or above 8 reverse all eight buffers. A count of 7 reverses the first seven,
  // and 0 reverses none.
  if (count == 5 || count == 6 || count > 8) count = 8;
  const uint32_t N = info->nozzles;
  const size_t B = info->bytesperline;
  if (gPassLinesBlank) return;  // zero rows in any order
  for (uint32_t i = 0; i < count; ++i) {
    if (bufs[i] == nullptr) continue;
    // When the row description covers this half, only the RowRef entries are reversed. The format
    // then reads the rows in the new order without any bytes moving.
    passrows::RowSource* const s = passrows::RowSourceToChange(bufs[i]);
    if (s != nullptr && uint64_t{firstRow} + N <= s->count) {
      // Described rows turn over as their descriptions.
      std::reverse(s->row + firstRow, s->row + firstRow + N);
      continue;
    }
    uint8_t* const base = bufs[i] + static_cast<size_t>(firstRow) * B;
    // Row j swaps with row N-1-j. For N = 5 that is 0↔4 and 1↔3, and row 2 stays put.
    for (uint32_t j = 0; j < N / 2; ++j)
      std::swap_ranges(base + j * B, base + (j + 1) * B, base + (N - 1 - j) * B);
  }
}

namespace {

// Colours the process of the job can write: the processes that receive
// six pass buffers stop at 6, the mode-9 process at 4; 8 otherwise.
uint32_t SixBufferLimit(uint8_t passmode, uint32_t pass, uint32_t interleave, uint8_t chanConfig) {
  if (passmode == HIGH_YDPI_HIGH_PASS_MODE) return 4;
  if (passmode == HIGH_XDPI_RESOLUTION_MODE || passmode == HIGH_YDPI_RESOLUTION_MODE) return 6;
  // One pass per row phase. Mode 1 spends two passes per phase, for example pass 4, interleave 2
  // gives 4/2/2 = 1.
  const bool onePerRow = pass == 1 || (interleave > 0 && pass / interleave / (passmode == 1 ? 2 : 1) == 1);
  if (passmode == 0 && pass == 1) return 6;
  if ((passmode == 0 || passmode == 1) && onePerRow && chanConfig == 1) return 6;
  return 8;
}

// Four colours at the 360-row nozzle pitch reach a head's rows through
// channel pairs: one channel of a pair prints the even rows of the band,
// the other the odd ones, so every colour needs both channels of a pair.
// One head has six channels, not eight: some colour is left with one
// channel (or none) and half its lines stay blank, whatever the board's
// colour order. Configurations 3 and 10 print four colours at the 180-row
// pitch, one channel per colour.
bool FourColoursLoseLines(uint32_t nozzledpi, uint32_t colors, uint8_t chan, uint8_t headCount) {
  if (colors != 4 || nozzledpi != 360) return false;
  // Only single-head jobs are affected, and the two channel layouts named here escape.
  return headCount == 1 && chan != kChanOneHeadW4C && chan != kChanDoubleC180;
}

}  // namespace

int Zorn_CheckPassJob(uint8_t passmode, uint32_t pass, uint32_t ydpi, uint32_t nozzledpi,
                      uint32_t nozzles, uint32_t colors) {
  // This form reads the live channel configuration and head count.
  return Zorn_CheckPassJobOf(passmode, pass, ydpi, nozzledpi, nozzles, colors, Zorn_GetChanConfig(),
                             Zorn_GetHeadCount());
}

int Zorn_CheckPassJobOf(uint8_t passmode, uint32_t pass, uint32_t ydpi, uint32_t nozzledpi, uint32_t nozzles,
                        uint32_t colors, uint8_t chanConfig, uint8_t headCount) {
  // The refusal in the operator's language (the texts' translations are the
  // program's).
  std::string reason;
  // Each rule is an else-if, so only the first one that fails sets the reason.
  auto refuse = [&reason](const char* text, std::initializer_list<std::string> args) {
    reason = platform::LocalText(text, args);
  };
  auto n = [](uint32_t v) { return std::to_string(v); };
  // Integer division gives interleave. For example, ydpi 720 over nozzledpi 180 gives 4. It is 0
  // when nozzledpi is 0 or ydpi is below it.
  const uint32_t interleave = nozzledpi ? ydpi / nozzledpi : 0;
  // Mode 0 counts as two-pass when pass/interleave is not 1. For example, pass 8 with interleave 4
  // gives 2. The later twoPass check can therefore only refuse mode 2 with one pass.
  const bool twoPass = passmode == 2 || (passmode == 0 && pass > 1 && interleave > 0 &&
                                         pass / interleave != 1);
  if (colors == 0 || colors > 8)
    refuse("颜色数 %1：通道处理只能打印 1 到 8 种颜色", {n(colors)});
  else if (pass == 0)
    refuse("PASS 数为 0（打印模式 %1）", {n(passmode)});
  else if (nozzles == 0 || nozzles > 360)
    refuse("每个 PASS %1 行喷嘴：只能打印 1 到 360 行", {n(nozzles)});
  else if (pass > 1 && interleave == 0)
    refuse("Y 分辨率 %1 低于喷嘴间距 %2", {n(ydpi), n(nozzledpi)});
  else if (twoPass && pass < 2)
    refuse("打印模式 %1 至少需要 %2 个 PASS", {n(passmode), n(2)});
  else if (passmode == HIGH_YDPI_HIGH_PASS_MODE && pass < 2)
    refuse("打印模式 %1 至少需要 %2 个 PASS", {n(passmode), n(2)});
  else if (passmode == HIGH_YDPI_HIGH_PASS_MODE && pass % 2 != 0)
    refuse("打印模式 %1 需要偶数个 PASS，而不是 %2", {n(passmode), n(pass)});
  else if (passmode == 1 && pass < 2)
    refuse("打印模式 %1 至少需要 %2 个 PASS", {n(passmode), n(2)});
  else if (passmode == 1 && pass != 2 * interleave)
    refuse("打印模式 1 打印 %1 个 PASS（每个行相位两个），而不是 %2", {n(2 * interleave), n(pass)});
  else if (passmode == HIGH_XDPI_RESOLUTION_MODE && colors == 4 && pass % 2 != 0)
    refuse("打印模式 5 打印四色时需要偶数个 PASS，而不是 %1", {n(pass)});
  else if (passmode == HIGH_YDPI_RESOLUTION_MODE && interleave % 2 != 0)
    refuse("打印模式 6 需要偶数的交错数，而不是 %1", {n(interleave)});
  else if (passmode == HIGH_SPEED_PASS_MODE && pass < 4)
    refuse("打印模式 %1 至少需要 %2 个 PASS", {n(passmode), n(4)});
  else if (FourColoursLoseLines(nozzledpi, colors, chanConfig, headCount))
    refuse("单喷头以每英寸 360 行喷嘴打印四色时，某一颜色会有一半的行空白（通道配置 10 可在单喷头上打印四色）",
           {});
  else if (colors > SixBufferLimit(passmode, pass, interleave, chanConfig))
    refuse("打印模式 %1 在 %2 个 PASS 下最多打印 %3 种颜色，而不是 %4",
           {n(passmode), n(pass), n(SixBufferLimit(passmode, pass, interleave, chanConfig)), n(colors)});
  // Accepted jobs return 1 without logging. A refusal logs the reason and shows it before
  // returning 0.
  if (reason.empty()) return 1;
  LogPrintf("Zorn_CheckPassJob: %s\n", reason);
  platform::ShowMessage(platform::LocalText("作业被拒绝：%1", {reason}), "Error");
  return 0;
}
