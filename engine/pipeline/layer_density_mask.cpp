// Generator of the layer density masks. Every cell gets one rank from a
// shuffle with a fixed seed; at each level the lowest ranks are 3, the next
// ones 2 and then 1, in the counts the level's shares give. A cell's value
// therefore never falls from one level to the next, and the dots are spread
// evenly over the mask without any regular structure the eye would see.
#include "engine/pipeline/layer_density_mask.h"

#include <mutex>
#include <vector>

const LayerDensityShare kLayerDensityShares[10] = {
    {128, 0, 0},    {297, 0, 0},    {504, 2, 0},    {612, 76, 0},   {445, 283, 1},
    {302, 379, 95}, {213, 209, 363}, {173, 78, 610}, {119, 17, 839}, {0, 0, 1000},
};

namespace {

constexpr uint64_t kMaskSeed = 0x4C756D6F72614D31ull;  // fixed: the masks never change

uint8_t gLayerMasks[10][kLayerMaskBytes];
std::once_flag gLayerMasksOnce;

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t CellCount(uint32_t tenths) {
  return static_cast<uint32_t>((static_cast<uint64_t>(tenths) * kLayerMaskCells + 500) / 1000);
}

void GenerateLayerMasks() {
  // rank[cell]: position of the cell in a seeded Fisher-Yates shuffle.
  std::vector<uint32_t> order(kLayerMaskCells);
  for (uint32_t i = 0; i < kLayerMaskCells; ++i) order[i] = i;
  uint64_t state = kMaskSeed;
  for (uint32_t i = kLayerMaskCells - 1; i > 0; --i) {
    const uint32_t j = static_cast<uint32_t>(SplitMix64(state) % (i + 1));
    const uint32_t t = order[i];
    order[i] = order[j];
    order[j] = t;
  }
  std::vector<uint32_t> rank(kLayerMaskCells);
  for (uint32_t i = 0; i < kLayerMaskCells; ++i) rank[order[i]] = i;

  for (uint32_t level = 0; level < 10; ++level) {
    const LayerDensityShare& s = kLayerDensityShares[level];
    const uint32_t atLeast3 = CellCount(s.threes);
    const uint32_t atLeast2 = CellCount(s.threes + s.twos);
    const uint32_t atLeast1 = CellCount(s.threes + s.twos + s.ones);
    uint8_t* mask = gLayerMasks[level];
    for (uint32_t b = 0; b < kLayerMaskBytes; ++b) {
      uint8_t byte = 0;
      for (uint32_t k = 0; k < 4; ++k) {
        const uint32_t r = rank[b * 4 + k];
        const uint8_t v = r < atLeast3 ? 3 : r < atLeast2 ? 2 : r < atLeast1 ? 1 : 0;
        byte = static_cast<uint8_t>(byte | (v << (6 - 2 * k)));
      }
      mask[b] = byte;
    }
  }
}

}  // namespace

const uint8_t* Zorn_GetLayerDensityMask(uint32_t level) {
  std::call_once(gLayerMasksOnce, GenerateLayerMasks);
  if (level < 1 || level > 10) level = 10;
  return gLayerMasks[level - 1];
}

const uint8_t* Zorn_SelectLayerDensityMask(uint32_t index) {
  return Zorn_GetLayerDensityMask(index >= 1 && index <= 9 ? index : 10);
}
