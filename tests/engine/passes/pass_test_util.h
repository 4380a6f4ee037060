// Shared pieces of the pass process tests: a strip model whose line index
// list gives absolute image rows, sentinel-guarded pass buffers, and the
// settings the dispatcher reads.
#pragma once
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/passes/pass_dispatch.h"
#include "engine/passes/soften_tables.h"
#include "engine/passes/strip_buffers.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace passtest {

constexpr uint8_t kSentinel = 0xA5;

inline void SetSettings(uint8_t chanConfig, uint8_t headCount = 2, uint8_t wcSeq = 0,
                        int32_t ySame = 0) {
  // Two heads: a board with two mechanical heads and both heads chosen;
  // one head: a board with one.
  UI_CurSetting.b1Rev2 = 160;
  UI_CurSetting.headnum = headCount == 2 ? 16 : 0;
  UI_CurSetting.d4c = 0;
  g_WhiteFunc.channel = chanConfig;
  g_WhiteFunc.wcseq = wcSeq;
  g_WhiteFunc.ysame = ySame;
}

// The job's channel configuration and paper order, which the pass set-up
// gives the pass processes: here those of the settings as they stand.
inline void JobSettingsInto(PassInfo& info) {
  info.chanconfig = Zorn_GetChanConfig();
  info.inverse = Zorn_GetWcSeq() == 1 && Zorn_GetYSame() == 1 ? 1 : 0;
  info.widemask = Zorn_WideSoftenMaskOf(Zorn_GetSoftType(), Zorn_GetSoftPercent()) ? 1 : 0;
}

inline std::string LogText() {
  return testenv::ReadFile(platform::MapPath("c:\\Prnlog\\lumora.log"));
}

// Eight pass buffers of `bytes` each, followed by a guard; all sentinel.
struct PassBuffers {
  explicit PassBuffers(uint32_t bytes, uint32_t guard = 256) : size(bytes) {
    for (auto& b : buf) b.assign(bytes + guard, kSentinel);
    gPassBufBytes = bytes;
  }
  uint8_t* p(int i) { return buf[i].data(); }
  void Dispatch(uint8_t* soften, PassInfo* info) {
    PassProcessDispatch(p(0), p(1), p(2), p(3), p(4), p(5), p(6), p(7), soften, info);
  }
  bool Untouched(int i, size_t from) const {
    for (size_t k = from; k < buf[i].size(); ++k)
      if (buf[i][k] != kSentinel) return false;
    return true;
  }
  uint32_t size;
  std::vector<uint8_t> buf[8];
};

// Strip buffers holding `blankRows` blank rows followed by the image rows
// and a blank tail, one strip per plane; the line index list starts at the
// blank rows, so position p of pass k is image row p + k * L - blankRows.
struct StripModel {
  StripModel(uint32_t planes, uint32_t bytes, uint32_t blankRows, uint32_t imageRows,
             uint32_t tailRows)
      : lead(blankRows), height(imageRows), rowBytes(bytes) {
    const uint32_t rows = blankRows + imageRows + tailRows;
    for (uint32_t k = 0; k < 8; ++k) {
      strips[k].assign(k < planes ? static_cast<size_t>(rows) * bytes : 0, 0);
      pSrc[k] = k < planes ? strips[k].data() : nullptr;
      pSrc2[k] = nullptr;
    }
    gStripRowBytes = bytes;
    gStripRows = rows;
    Zorn_InitLineIndex(blankRows);
    next = blankRows;
  }
  ~StripModel() {
    for (auto& p : pSrc) p = nullptr;
    gStripRows = 0;
  }
  uint8_t* Row(uint32_t plane, uint32_t imageRow) {
    return strips[plane].data() + static_cast<size_t>(lead + imageRow) * rowBytes;
  }
  void Fill(bool random, uint32_t seed) {
    std::mt19937 rng(seed);
    for (auto& s : strips)
      for (size_t i = static_cast<size_t>(lead) * rowBytes;
           i < static_cast<size_t>(lead + height) * rowBytes && i < s.size(); ++i)
        s[i] = random ? static_cast<uint8_t>(rng()) : 0xFF;
  }
  // The line input's part: the next `lines` strip rows join the list.
  void Collect(uint32_t lines) {
    for (uint32_t i = 0; i < lines; ++i) Zorn_AddLineIndex(next++);
  }
  uint32_t lead, height, rowBytes, next = 0;
  std::vector<uint8_t> strips[8];
};

}  // namespace passtest
