// The tables every job start needs that depend on no job: the layer density
// masks, the colour-strip bar patterns and up-conversion split masks, and
// the pages of the soften ramp buffers and of the byte offset tables. Made
// after the board's PRINT_START they held the first job of a process for a
// few hundred milliseconds; a thread makes them ahead instead, while the
// job start waits through its pauses before the board's commands.
//
// Each table is made once per process by whichever thread asks for it
// first; a thread that asks while another makes it waits for it. So a job
// start that comes before the thread is done finds them whole either way.
#pragma once

// Starts, once per process, the thread that makes the tables; returns at
// once. Called by the printer initialisation and the job start.
void Zorn_MakeJobTablesAhead();

// Makes the tables on the calling thread, or waits for those another
// thread is making; returns when all of them are made.
void Zorn_MakeJobTables();

// True once every one of the tables is made.
bool Zorn_JobTablesMade();
