// What the processor offers beyond the x86-64 baseline (SSE2), asked once
// per feature: the vector kernels pick their version at run time by these.
// False on any other processor.
#pragma once

namespace platform {

bool CpuHasSsse3();
bool CpuHasPopcnt();
bool CpuHasAvx2();

}  // namespace platform
