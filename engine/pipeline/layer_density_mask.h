// The ten layer density masks that thin the white, varnish and glue layers.
// Each is 360 rows of 356 bytes of 2-bit cells (four to a byte, the first
// cell in the top bits); level 10 has every cell 3 and each level is denser
// than the one before, cell by cell.
#pragma once
#include <cstdint>

constexpr uint32_t kLayerMaskRows = 360;
constexpr uint32_t kLayerMaskRowBytes = 356;
constexpr uint32_t kLayerMaskBytes = kLayerMaskRows * kLayerMaskRowBytes;  // 128,160
constexpr uint32_t kLayerMaskCells = kLayerMaskBytes * 4;

// Share of cells 1, 2 and 3 per level, in tenths of a percent (cells 0
// take the rest).
struct LayerDensityShare {
  uint16_t ones, twos, threes;
};
extern const LayerDensityShare kLayerDensityShares[10];

// The mask of a level 1 to 10 (any other level gives level 10). The masks
// are generated on first use from a fixed seed, so they are the same in
// every run; the generator is in layer_density_mask.cpp.
const uint8_t* Zorn_GetLayerDensityMask(uint32_t level);

// The mask a percentage index selects: 1 to 9 take that level, 0 and 10 or
// more the full mask.
const uint8_t* Zorn_SelectLayerDensityMask(uint32_t index);
