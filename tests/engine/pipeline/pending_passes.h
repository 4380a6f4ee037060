// Whole-job tests skip the jobs whose pass process is not built yet.
#pragma once
#include <string>

// The name of the pass process the current job would run when that process
// is not available yet, else "".
std::string PendingPassProcess();
