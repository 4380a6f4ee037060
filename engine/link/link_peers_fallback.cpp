// Weak stand-ins for the routines of link_peers.h. Their owners' strong
// definitions replace them at link time; until then a job has no swaths,
// neutral job values and the board's default hardware address.
#include <cstring>

#include "engine/link/command_jobs.h"
#include "engine/link/link.h"
#include "engine/link/link_peers.h"

#define LUMORA_WEAK __attribute__((weak))

LUMORA_WEAK uint8_t Zorn_GetXResCode() { return 0; }
LUMORA_WEAK uint8_t Zorn_GetYResCode() { return 0; }
LUMORA_WEAK uint16_t Zorn_GetVsdCode() { return 0; }
LUMORA_WEAK uint8_t Zorn_GetCmdColors() { return 0; }
LUMORA_WEAK uint32_t Zorn_CalcAllSteps() { return 0; }
LUMORA_WEAK uint16_t Zorn_GetStepAlignPara(uint8_t, const UISetupPara*) { return 1; }


// The link's part of the job-state reset.
LUMORA_WEAK void Zorn_InitJobState() {
  ResetTxQueueState();
  ResetSwathQueue();
  Kq_InitLinkState(&g_sock);
  g_sock.PrintEndFlag = 0;
  g_sock.BoardPaused = 0;
  g_sock.PrintStopFlag = 0;
  TxState = TX_IDLE;
  gReconnectBusy = 0;
}

namespace {
char g_macText[32] = "00-60-03-6e-21-04";
}
LUMORA_WEAK void UpdateMACAddr(const char*) {}
LUMORA_WEAK const char* Kq_GetPrinterMacText() { return g_macText; }
LUMORA_WEAK uint32_t GetLocalIPAddrValue() { return 0; }
LUMORA_WEAK int CheckUISetupPara(const void*) { return 1; }

LUMORA_WEAK void StoreCarDefConfig(const uint8_t*) {}
LUMORA_WEAK void ApplyHeadPara() {}
LUMORA_WEAK void UL_JobDoneHook() {}

// Declared with the configuration accessors, defined with the job set-up's
// print resolution record.
LUMORA_WEAK uint8_t Zorn_GetJobPassNum() { return 0; }
LUMORA_WEAK uint8_t Zorn_GetCmdFlag() { return 0; }
