// The white-function settings: how a job with white, varnish or glue layers
// is laid out. Two process-wide copies: the live one the pages edit
// (g_WhiteFuncTemp) and the saved one the engine reads (g_WhiteFunc), kept
// in the JSON file "C:\Prnlog\WhiteFunc_XP_1H2H.json".
//
// Threads: both blocks are guarded by the settings lock (SetupRecordGuard,
// setup_record.h). The pages change a live value under the guard and then
// call SaveWhiteFuncConfig; the engine reads the saved copy through the
// configuration accessors, which take the lock themselves.
#pragma once
#include <cstddef>
#include <cstdint>

struct WhiteFuncSettings {
  int32_t printmode;              // 0: 1 selects the high-pass print modes
  int32_t wcset;                  // 4: white/colour set 1..4
  int32_t wcseq;                  // 8: nonzero: paper-reverse order
  int32_t wmulpass;               // 12: white sub-passes - 1
  int32_t emptypass;              // 16: trailing empty passes - 1
  int32_t whiteper;               // 20: white percentage index
  int32_t varnishper;             // 24
  int32_t glueper;                // 28
  int32_t cutdots;                // 32: 0 no cut, 1 keep 1/2, 2 keep 1/4
  int32_t w_colorarr[6];          // 36: white-ink order codes
  int32_t channel;                // 60: channel configuration 0..10
  int32_t ysame;                  // 64
  int32_t yhome;                  // 68
  int32_t twoheadv;               // 72: vertical head distance in dots
  int32_t Head1InsideVertoffset;  // 76
  int32_t Head2InsideVertoffset;  // 80
  int32_t xoffset;                // 84: hundredths
  int32_t yoffset;                // 88: hundredths
  int32_t uvoffset;               // 92
  int32_t printmode_2;            // 96
  int32_t HighPass;               // 100
  int32_t vmulpass;               // 104
  int32_t gmulpass;               // 108
  uint8_t reserved[992];          // 112: held at zero, carried in parameter files
};
static_assert(sizeof(WhiteFuncSettings) == 1104, "WhiteFuncSettings is a 1104-byte block");
static_assert(offsetof(WhiteFuncSettings, channel) == 60, "channel sits at byte 60");
static_assert(offsetof(WhiteFuncSettings, gmulpass) == 108, "gmulpass sits at byte 108");

extern WhiteFuncSettings g_WhiteFuncTemp;  // live copy, edited by the pages
extern WhiteFuncSettings g_WhiteFunc;      // saved copy, read by the engine

constexpr const char* kWhiteFuncFile = "C:\\Prnlog\\WhiteFunc_XP_1H2H.json";

// Start-up: loads the file into g_WhiteFunc (creating it with every member 0
// when it is missing) and copies it into g_WhiteFuncTemp. A file that cannot
// be read or parsed is left as it is and the blocks keep their values.
void Zorn_LoadWhiteFuncConfig();

// Writes the live values that differ from the saved ones into the file
// (adding the optional members it lacks) and makes the saved copy equal to
// the live one, which the engine prints with from then on. The file is
// replaced whole through a temporary file. 1 when the file was written, 0
// when it could not be read, parsed or written; the call after a failure
// writes every member, so the values the failed call could not store reach
// the file although the saved copy already holds them.
int SaveWhiteFuncConfig();

// A consistent copy of the saved block, taken under the settings lock.
WhiteFuncSettings SnapshotWhiteFunc();

// Tests only: both blocks back to zero.
void ResetWhiteFuncForTest();
