// Every wait of the mainboard link in one table. The program uses the
// values as they stand; tests shrink the durations (never the counts) with
// ScaleLinkTimingForTests so a silent board costs milliseconds.
#pragma once
#include <chrono>
#include <cstdint>

struct LinkTiming {
  using us = std::chrono::microseconds;
  // Connecting.
  int connectTries = 8;                  // command jobs and keypad commands
  us connectRetryPause{500'000};         // between connect tries
  us connectTimeout{3'000'000};          // one connect attempt
  us sendTimeout{5'000'000};             // a send that makes no progress
  us drainWait{10'000};                  // input drained before a close
  // Command sends.
  us beforeCommandSend{500'000};         // pause before every command send
  us replyWait{5'000'000};               // readiness wait for a reply
  us replyPoll{50'000};                  // acceptance polls after a reply
  int replyPolls = 100;
  us refusedResendPause{1'500'000};      // after a refused command
  int unansweredRoundsBeforeReconnect = 7;
  // Reconnect.
  us reconnectAfterClose{2'000'000};
  us reconnectRetryPause{2'000'000};
  us reconnectSettle{500'000};
  us reconnectBusyPoll{100'000};
  // Transmit thread.
  us txPausedPoll{100'000};              // paused, cancelling or reconnecting
  us txIdlePoll{50'000};                 // no ready swath
  int idlePollsBeforeSync = 300;         // about 15 s without traffic
  us threadStopPoll{100'000};
  int threadStopPolls = 22;
  // Cancelling: a board that has not confirmed the stop this long after the
  // first stop went out no longer holds the job; it ends on this side.
  us stopConfirmWait{30'000'000};
  // Command jobs.
  us excuseIdleWait{100'000};            // transmit state not idle yet
  us excusePoll{10'000};
  int excusePollsPerRound = 402;
  int excuseRounds = 22;                 // about 88 s in all
};

// The table in force.
const LinkTiming& LinkTimes();

// Tests only: every duration multiplied by `factor` (counts unchanged);
// 1.0 restores the standard values.
void ScaleLinkTimingForTests(double factor);
// Tests only, after the scaling: the waits for the board to act (connect,
// take a send, answer) back at their standard values. They cost time only
// when the board fails to act, so a test whose board does act keeps them:
// a loaded machine that answers late then never brings a resend or a
// reconnect the test does not expect, while the pauses stay short.
void RestoreLinkDeadlinesForTests();

// Tests only: the table as given (a test that must tell a wait woken at
// once from one that runs its whole bound makes the bound long).
void SetLinkTimingForTests(const LinkTiming& timing);

// Sleeps for one of the table's durations.
void LinkSleep(std::chrono::microseconds d);
// Tests only: `observer` hears of every LinkSleep before it sleeps, so a test
// sees a deliberate pause without timing it (nullptr: nobody listens).
void SetLinkSleepObserverForTests(void (*observer)(std::chrono::microseconds));
