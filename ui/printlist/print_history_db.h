// The print history, ./PRINTHISTRY.db: one row per list entry the print task
// takes up, in the table printList (print time, file path, copies,
// resolution, colours, width, height; all text, the print time the key).
//
// The GUI thread's history page uses the default connection that
// OpenPrintHistoryDb opens. InsertPrintRecord may be called on any thread:
// it writes through a connection of the calling thread's own, opened on
// first use and removed when that thread ends, so no connection is shared
// between threads and the row is in the file when the call returns.
#pragma once
#include <QString>
#include <QStringList>

// The statement that makes the table (the column names are the stored
// file's; an existing table is left as it is).
extern const char* const kPrintHistoryCreateTable;

// Opens ./PRINTHISTRY.db as the default connection (reusing it when it is
// already open) and creates the table when it is missing.
bool OpenPrintHistoryDb();
// Seven texts in column order. False when the row was not stored (a wrong
// count, or a refused row such as a second one within the same second);
// the loss is logged.
bool InsertPrintRecord(const QStringList& row);
// Deletes the row of that print time through the default connection
// (GUI thread).
bool DeletePrintRecord(const QString& printTime);
