// The print history, ./PRINTHISTRY.db: one row per list entry the print task
// takes up, in the table printList (print time, file path, copies,
// resolution, colours, width, height; all text, the print time the key).
//
// The GUI thread's history page uses the default connection that
// OpenPrintHistoryDb opens. InsertPrintRecord may be called on any thread:
// it writes through a connection of the calling thread's own, opened on
// first use and removed when that thread ends, so no connection is shared
// between threads and the row is in the file when the call returns.
//
// The file is checked when it is opened. Another program's lock is waited
// for (the busy timeout) and then left: the page loads the table at its
// next refresh. A file that is no database, is cut short or holds another
// program's tables is left exactly as it is and the history is off for
// this run: PrintHistoryProblem says so for the operator, and every row of
// the run goes to the log instead. While the program runs the rows go
// through SQLite's write-ahead log; ClosePrintHistoryDb moves them all into
// the file, so the file alone holds every row once the program has ended.
#pragma once
#include <QString>
#include <QStringList>

// The statement that makes the table (the column names are the stored
// file's; an existing table is left as it is).
extern const char* const kPrintHistoryCreateTable;

// Opens ./PRINTHISTRY.db as the default connection (reusing it when it is
// already open) and creates the table when it is missing. False when the
// history cannot be used this run (see PrintHistoryProblem).
bool OpenPrintHistoryDb();
// Seven texts in column order. False when the row was not stored (a wrong
// count, a refused row such as a second one within the same second, a
// locked file, the history off); the row is then logged with its values.
// The operator hears of the first row of the run that the file refused
// (the history off has its own message).
bool InsertPrintRecord(const QStringList& row);
// Sets the copies column of the row of that print time (any thread, as
// InsertPrintRecord); false (and logged) when it was not stored.
bool UpdatePrintRecordCopies(const QString& printTime, const QString& copies);
// Deletes the row of that print time through the default connection
// (GUI thread).
bool DeletePrintRecord(const QString& printTime);
// Moves every row into the file itself and closes the default connection
// (GUI thread, when the program ends; nothing may still read through it).
void ClosePrintHistoryDb();

// Why the last OpenPrintHistoryDb turned the history off, in the
// operator's language, naming the file; empty while the history works.
QString PrintHistoryProblem();
// True when the last OpenPrintHistoryDb found the file locked by another
// program after the busy timeout.
bool PrintHistoryWasLocked();

// How long a statement waits for another connection's lock, ms.
int PrintHistoryBusyTimeoutMs();
// Tests: another wait (0 restores the standard one).
void SetPrintHistoryBusyTimeoutForTests(int ms);
