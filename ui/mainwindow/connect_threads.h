// The two workers the connect button starts once (the print-data server and
// the status tick). They outlive the main window; start-up's teardown stops
// and joins them after the window is gone.
#pragma once

// Stops the status tick and the print-data server and joins every server
// thread the connect button started. Safe to call more than once.
void StopConnectThreads();

// How many print-data server threads the connect button has started in this
// process (the log and tests).
int PrintDataServerThreadsStarted();
