// The pass record and pass counter, defined here until the job set-up code
// that owns them defines them.
#include "engine/pipeline/pass_geometry.h"

PassInfo gPassInfo{};
uint32_t gPassSeq = 0;
