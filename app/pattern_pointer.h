// Calibration patterns started from the windows (the head check, the
// calibration pages, the settings page's step pattern): the job runs on a
// thread of its own and the window is not held while it prints, so the
// pointer over the program's windows shows the busy mark until the job has
// ended. Over the controls the status tick greys meanwhile it says that
// the program works, not that the controls are forbidden.
#pragma once
#include <cstdint>

// GUI thread. StartPatternPrint(id); then, while a pattern job runs (this
// one, or the one that made it refuse), the busy pointer shows until the
// job's busy flag clears (looked at every 100 ms). A request refused for a
// printed job shows nothing more than its own message.
void StartPatternFromWindow(uint8_t id);

// True while the busy pointer of a pattern job shows.
bool PatternPointerShown();
