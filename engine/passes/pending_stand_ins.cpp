// Definitions behind the stand-in headers until the job set-up, settings
// and soften table code land. Removed on merge.
#include <array>
#include <cstddef>

#include "engine/passes/pass_masks.h"
#include "engine/passes/soften_tables.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"

PassInfo gPassInfo{};
uint32_t gPassSeq = 0;

uint32_t g_SoftWid = 128;
uint8_t* g_SoftenRampIn = nullptr;
uint8_t* g_SoftenRampOut = nullptr;
uint32_t g_softenlines = 0;

namespace {
uint8_t sChan = 0, sHeads = 2, sWc = 0;
int32_t sYSame = 0;

std::array<uint8_t, 720 * 128> MakeMask(bool complement) {
  std::array<uint8_t, 720 * 128> m{};
  uint32_t x = 0x12345678u;
  for (int r = 0; r < 360; ++r) {
    for (int c = 0; c < 128; ++c) {
      uint8_t b = 0;
      for (int k = 0; k < 4; ++k) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(b << 2 | (((x >> 16) & 1) ? 3 : 0));
      }
      m[r * 128 + c] = complement ? static_cast<uint8_t>(~b) : b;
      m[(r + 360) * 128 + c] = m[r * 128 + c];
    }
  }
  return m;
}
}  // namespace

uint8_t TwoPassMaskA[720 * 128];
uint8_t TwoPassMaskB[720 * 128];
namespace {
const bool kMasksFilled = [] {
  const auto a = MakeMask(false);
  const auto b = MakeMask(true);
  for (std::size_t i = 0; i < a.size(); ++i) {
    TwoPassMaskA[i] = a[i];
    TwoPassMaskB[i] = b[i];
  }
  return true;
}();
}  // namespace

uint8_t Zorn_GetChanConfig() { return sChan; }
uint8_t Zorn_GetHalfNozzleFlag() { return 0; }
uint8_t Zorn_GetHeadCount() { return sHeads; }
uint8_t Zorn_GetWcSeq() { return sWc; }
int32_t Zorn_GetYSame() { return sYSame; }
void PendingSetAccessors(uint8_t chanConfig, uint8_t headCount, uint8_t wcSeq, int32_t ySame) {
  sChan = chanConfig;
  sHeads = headCount;
  sWc = wcSeq;
  sYSame = ySame;
}
