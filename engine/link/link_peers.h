// Routines of the job set-up, the swath queue and the network repair that
// the link calls. Their owners define them; link_peers_fallback.cpp holds
// weak stand-ins (a job with no swaths, neutral job values, the default
// hardware address) so the link works on its own until they are linked in.
#pragma once
#include <cstdint>

struct LinkRecord;
struct UISetupPara;

// Job set-up.
void Zorn_InitJobState();
uint8_t Zorn_GetXResCode();
uint8_t Zorn_GetYResCode();
uint16_t Zorn_GetVsdCode();
uint8_t Zorn_GetCmdColors();
uint32_t Zorn_CalcAllSteps();
uint16_t Zorn_GetStepAlignPara(uint8_t passCount, const UISetupPara* setting);

// Swath queue: 0 nothing ready, 1 sent, 2 failed.
int Kq_TxSendSwath(LinkRecord* link);
void ResetTxQueueState();
void ResetSwathQueue();

// Network repair.
void UpdateMACAddr(const char* printerAddr);
const char* Kq_GetPrinterMacText();
uint32_t GetLocalIPAddrValue();
int CheckUISetupPara(const void* setting);

// Parameter files: the carriage default configuration (52 bytes) a
// carriage read-back carries.
void StoreCarDefConfig(const uint8_t* bytes52);

// Settings checks and copies.
void ApplyHeadPara();
void UL_JobDoneHook();
