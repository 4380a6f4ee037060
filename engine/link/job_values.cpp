/*
 * Keeps the job value readers in one HookTable: SetJobValueReaders installs a set and JobValues
 * returns it.
 */
#include "engine/link/job_values.h"

#include "engine/settings/hook_table.h"

namespace {
HookTable<JobValueReaders> g_readers("The link's job value readers");
}  // namespace

void SetJobValueReaders(const JobValueReaders& readers) { g_readers.Install(readers); }

const JobValueReaders& JobValues() { return g_readers.Get(); }
