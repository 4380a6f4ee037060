// Weak stand-ins for the line input, strip buffers and swath queue routines
// the job API calls (see job_peers.h). A real definition anywhere in the
// engine replaces each one at link time; delete an entry once its owner
// has landed.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"
#include "engine/pipeline/job_api.h"
#include "engine/pipeline/job_peers.h"
#include "engine/pipeline/pass_geometry.h"

#define LUMORA_STAND_IN __attribute__((weak))


// A line input that takes every plane and counts the raster lines.

