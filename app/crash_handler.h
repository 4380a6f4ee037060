// Crash reports: for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT a handler
// writes crashes/<id>.dmp (signal, fault address, back-trace) with
// async-signal-safe calls only, then lets the process die by the signal.
#pragma once
#include <QString>

// A relative path is taken below the program's folder; the folder is made
// with its parents. False, with a debug line and no handler, when it
// cannot be made.
bool SetDumpPath(const QString& path);
