// What the processor offers beyond the x86-64 baseline (SSE2), asked once
// per feature: the vector kernels pick their version at run time by these.
// False on any other processor.
#pragma once

namespace platform {

bool CpuHasSsse3();
bool CpuHasPopcnt();
bool CpuHasAvx2();
// AVX-512 foundation with byte/word ops and the 128/256-bit forms (F, BW, VL).
bool CpuHasAvx512Bw();
// The above plus the byte permutes (VBMI) and the Galois-field affine ops (GFNI).
bool CpuHasAvx512VbmiGfni();
// AVX-512 F, BW and VL plus the bit count of each 64-bit lane (VPOPCNTDQ).
bool CpuHasAvx512Popcnt();

}  // namespace platform
