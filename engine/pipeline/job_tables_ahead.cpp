#include "engine/pipeline/job_tables_ahead.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/passes/soften_tables.h"
#include "engine/pipeline/layer_density_mask.h"
#include "engine/pipeline/line_input.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/log.h"

namespace {

std::once_flag gStartOnce;
std::atomic<bool> gMade{false};

// The thread making the tables. It is joined when the process ends (or the
// engine library is unloaded), so it never runs on past the tables and
// code it uses.
struct AheadThread {
  std::thread thread;
  ~AheadThread() {
    if (thread.joinable()) thread.join();
  }
};

AheadThread& Ahead() {
  static AheadThread ahead;
  return ahead;
}

}  // namespace

void Zorn_MakeJobTables() {
  Zorn_GetLayerDensityMask(10);
  Zorn_MakeLinePatterns();
  Zorn_MakeSoftenRampPages();
  Zorn_MakeByteOffsetTablePages();
  gMade.store(true);
}

void Zorn_MakeJobTablesAhead() {
  std::call_once(gStartOnce, [] {
    AheadThread& ahead = Ahead();
    try {
      ahead.thread = std::thread(Zorn_MakeJobTables);
    } catch (const std::system_error&) {
      // No thread to be had: the first job start makes them itself.
      LogPrintf("job tables: no thread to make them ahead\n");
    }
  });
}

bool Zorn_JobTablesMade() { return gMade.load(); }
