// The pair-sharing processes beside the two-pass process: the high
// Y-resolution high-pass process of print mode 9 (two calls per pass, one
// per head, each through one of the complementary masks) and the high-speed
// skip path of print mode 10 (halves the dots into the one-pass output
// buffers, skips blank passes, then masks like the two-pass process).
#include <cstdint>

#include "engine/passes/interleave_core.h"
#include "engine/passes/pass_dispatch.h"
#include "engine/passes/pass_rows.h"
#include "engine/passes/pass_tables.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/two_pass_core.h"
#include "engine/settings/log.h"

namespace {

void TruePassLine(const PassInfo* info, const twopass::Band& band, uint32_t seq) {
  LogPrintf(
      "truepass2 : HIGH_RES N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d "
      "bytesPerline:%d dots:%d valid:%d pix:%d\n",
      info->pass, seq, info->passsec, info->pass, info->linesperpass, info->bytesperline, info->shiftdots,
      band.V, band.d);
}

void HighYdpiHighPass(uint8_t* const bufs[8], uint8_t* softenTable, PassInfo* info, const char* name) {
  LogPrintf("Zorn_High_YDPI_High_PassProcess\n");
  const uint32_t planes = info->colors < 4 ? info->colors : 4;
  const uint32_t N = info->nozzles;
  const uint32_t B = info->bytesperline;
  const uint32_t first = info->secondhalf ? N : 0;
  const uint32_t seq = gPassSeq;
  // Each head prints its phases only, never a row of the other head's, and
  // meets a phase again P / 2 physical passes later, (P / 2) x d nozzle rows
  // up: the two visits of a row must take complementary mask rows, so the
  // mask follows the physical pass ((seq / 2) / (P / 2) even: mask A, odd:
  // B) with the odd map (P / 2) x d rows on. (Mask A for head 1 and B for
  // head 2 printed each row through two unrelated rows of one mask.) The
  // other bits of seq keep the ramp column shift.
  const uint32_t halfP = info->pass / 2 ? info->pass / 2 : 1;
  const uint32_t maskSeq = (seq & ~1u) | (((seq / 2) / halfP) & 1u);
  twopass::Band band;
  const char* refusal = twopass::Prepare(info, softenTable, maskSeq, band, false, halfP);
  if (refusal != nullptr) {
    interleave::LeaveBlank(bufs, interleave::PlaneBuffers(planes), first, info, name, refusal);
    info->shiftdots = interleave::PlainStep(info);
    ++info->passsec;
    return;
  }
  const uint32_t P = info->pass;
  const uint32_t half = P / 2;
  // The two calls of a pass share seq / 2 and read phases half a cycle apart.
  const uint32_t o = (seq / 2) % half + (info->secondhalf ? 0 : half);
  const int set = info->secondhalf ? 0 : 1;
  uint32_t missing = 0;
  for (uint32_t j = 0; j < planes; ++j) {
    uint8_t* const buf = bufs[passrows::BufferOfPlane(static_cast<int>(j))];
    if (buf == nullptr) continue;
    const twopass::Put put = twopass::PutRows(buf, first, band);
    for (uint32_t n = band.Z; n < N; ++n) {
      const uint64_t pos = static_cast<uint64_t>(n) * info->ydpi / info->nozzledpi + o;
      const uint8_t* src = pos < 0xFFFFFFFFu ? passrows::SourceLine(set, static_cast<int>(j),
                                                                   static_cast<uint32_t>(pos), B, missing)
                                             : nullptr;
      twopass::PutRow(put, src, n, band, softenTable);
    }
  }
  if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
  uint32_t step = interleave::PlainStep(info);
  if (seq & 1u) step = (seq % P) < P - 2 ? step + 1 : step + 1 - half;
  info->shiftdots = step;
  ++info->passsec;
  TruePassLine(info, band, seq);
}

}  // namespace

LUMORA_PASS_PROCESS_8(Zorn_High_YDPI_High_PassProcess) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  HighYdpiHighPass(bufs, softenTable, info, "Zorn_High_YDPI_High_PassProcess");
}

LUMORA_PASS_PROCESS_8(Zorn_High_YDPI_High_PassProcessCopy) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, nullptr, nullptr};
  HighYdpiHighPass(bufs, softenTable, info, "Zorn_High_YDPI_High_PassProcessCopy");
}

namespace {

uint8_t* const* OnePassOutBufs() {
  static uint8_t* bufs[8];
  bufs[0] = gPassOutBuf_K;
  bufs[1] = gPassOutBuf_C;
  bufs[2] = gPassOutBuf_M;
  bufs[3] = gPassOutBuf_Y;
  bufs[4] = gPassOutBuf_LC;
  bufs[5] = gPassOutBuf_LM;
  bufs[6] = gPassOutBuf_W;
  bufs[7] = gPassOutBuf_V;
  return bufs;
}

// Every one-pass output buffer the job's colours need holds a pass.
bool OnePassOutBufsReady(const PassInfo* info, uint32_t planes) {
  if (static_cast<uint64_t>(info->nozzles) * info->bytesperline > gPassOutBufBytes) return false;
  uint8_t* const* src = OnePassOutBufs();
  for (uint32_t j = 0; j < planes; ++j)
    if (src[passrows::BufferOfPlane(static_cast<int>(j))] == nullptr) return false;
  return true;
}

}  // namespace

LUMORA_PASS_PROCESS_10(Zorn_HighPassProcess) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  LogPrintf("Zorn_HighPassProcess\n");
  const uint32_t planes = info->colors < 8 ? info->colors : 8;
  const uint32_t B = info->bytesperline;
  twopass::Band band;
  const char* refusal = twopass::Prepare(info, softenTable, gPassSeq, band);
  if (refusal == nullptr && !OnePassOutBufsReady(info, planes)) refusal = "no one-pass output buffers";
  if (refusal != nullptr) {
    interleave::LeaveBlank(bufs, interleave::PlaneBuffers(planes), 0, info, "Zorn_HighPassProcess", refusal);
    return;
  }
  uint8_t* const* src = OnePassOutBufs();
  for (uint32_t j = 0; j < planes; ++j) {
    const int b = passrows::BufferOfPlane(static_cast<int>(j));
    if (bufs[b] == nullptr) continue;
    passrows::ClearRows(bufs[b], 0, band.Z, B);
    for (uint32_t n = band.Z; n < band.N; ++n)
      twopass::MaskRow(bufs[b] + static_cast<size_t>(n) * B, src[b] + static_cast<size_t>(n) * B, n, band,
                       softenTable);
  }
  TruePassLine(info, band, gPassSeq);
}

LUMORA_PASS_PROCESS_10(Zorn_HighSpeedPassProcess_RW) {
  uint8_t* const bufs[8] = {K, C, M, Y, LC, LM, W, V};
  const char* name = "Zorn_HighSpeedPassProcess_RW";
  const uint32_t P = info->pass;
  const uint32_t planes = info->colors < 8 ? info->colors : 8;
  const uint32_t N = info->nozzles;
  const uint32_t B = info->bytesperline;
  const uint32_t s = gPassSeq;
  if (P < 4 || info->nozzledpi == 0) {
    interleave::LeaveBlank(bufs, interleave::PlaneBuffers(planes), 0, info, name,
                           P < 4 ? "pass count below 4" : "nozzle pitch 0");
    info->shiftdots = interleave::PlainStep(info);
    ++info->passsec;
    return;
  }
  const uint32_t L = (s / 2) % (P / 4);
  LogPrintf("lineindex:%d\n", L);
  const uint64_t pitch = info->ydpi / info->nozzledpi;

  // Blank test: the pass prints only when some strip line of it holds ink.
  gPassBlankFlag = 1;
  uint32_t missing = 0;
  for (uint32_t j = 0; j < planes && gPassBlankFlag; ++j)
    for (uint32_t n = 0; n < N; ++n) {
      const uint64_t pos = n * pitch + L;
      const uint8_t* line = pos < 0xFFFFFFFFu
                                ? passrows::SourceLine(0, static_cast<int>(j), static_cast<uint32_t>(pos), 2 * B,
                                                       missing)
                                : nullptr;
      if (line != nullptr && !passrows::IsBlank(line, 2 * static_cast<size_t>(B))) {
        gPassBlankFlag = 0;
        break;
      }
    }

  if (!gPassBlankFlag) {
    if (!OnePassOutBufsReady(info, planes)) {
      interleave::LeaveBlank(bufs, interleave::PlaneBuffers(planes), 0, info, name, "no one-pass output buffers");
    } else {
      const uint8_t* split = s % P < P / 2 ? gEvenDotTable : gOddDotTable;
      uint8_t* const* out = OnePassOutBufs();
      missing = 0;
      for (uint32_t j = 0; j < planes; ++j) {
        uint8_t* const buf = out[passrows::BufferOfPlane(static_cast<int>(j))];
        for (uint32_t n = 0; n < N; ++n) {
          uint8_t* const row = buf + static_cast<size_t>(n) * B;
          const uint64_t pos = n * pitch + L;
          if (pos < 0xFFFFFFFFu)
            passrows::TakeHalfLine(row, 0, static_cast<int>(j), static_cast<uint32_t>(pos), B, split, nullptr, 0, 0,
                                   missing);
          else
            passrows::ClearRows(row, 0, 1, B);
        }
      }
      if (missing > 0) LogPrintf("%s: %d rows outside the strips printed blank\n", name, missing);
      Zorn_HighPassProcess(K, C, M, Y, LC, LM, W, V, softenTable, info);
    }
  }

  uint32_t step = interleave::PlainStep(info);
  if (s & 1) step = s % (P / 2) < P / 2 - 1 ? step + 1 : step - (P / 4 - 1);
  info->shiftdots = step;
  LogPrintf(
      "HIGH_SPEED_RW N%dpass  gPassSeq:%d PassSec:%d PassNum:%d PassSize:%d bytesPerline:%d dots:%d valid:%d "
      "pix:%d\n",
      P, s, info->passsec, P, info->linesperpass, B, info->shiftdots,
      static_cast<uint32_t>(info->softendots) * P + (info->softenmode == 3 ? 0 : g_softenlines),
      info->softendots);
  ++info->passsec;
}
