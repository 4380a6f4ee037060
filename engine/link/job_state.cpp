/*
 * Resets the transmit and swath queues and the link record g_sock, points that record's cancel and
 * pause words at the two globals, and clears every job flag so a job starts idle.
 */
#include "engine/link/job_state.h"

#include "engine/link/link.h"
#include "engine/link/swath_queue.h"

std::atomic<int32_t> gPrintCancel{0};
std::atomic<int32_t> gPrintPause{0};

void Zorn_InitJobState() {
  ResetTxQueueState();
  ResetSwathQueue();
  Kq_InitLinkState(&g_sock);
  g_sock.pCancelWord.store(&gPrintCancel);
  g_sock.pPauseWord.store(&gPrintPause);
  g_sock.PrintEndFlag.store(0);
  gPrintCancel.store(0);
  gPrintPause.store(0);
  g_sock.BoardPaused.store(0);
  g_sock.PrintStopFlag.store(0);
  TxState.store(TX_IDLE);
  gReconnectBusy.store(0);
}
