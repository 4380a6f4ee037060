// Soften (feather) height and ramp selection, and the job's soften table.
#pragma once
#include <cstdint>

struct PassInfo;

constexpr uint32_t kSoftenRampBufBytes = 1u << 20;

extern uint32_t g_SoftWid;           // bytes of one mask row
extern uint8_t* g_SoftenRampIn;      // first ramp-in row
extern uint8_t* g_SoftenRampOut;     // first ramp-out row
extern uint8_t g_SoftenRampInBuf[kSoftenRampBufBytes];
extern uint8_t g_SoftenRampOutBuf[kSoftenRampBufBytes];
extern uint32_t g_softenlines;       // soften height of the last built table

uint32_t GetSoftenHeight(uint32_t pass, uint8_t softenMode);

uint16_t Zorn_GetPassSoftDots360_W880(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots360_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots180_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots90_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_RW_Soft90(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_QV_Soft(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_QV_Soft100(uint32_t pass, uint8_t softenMode);

// Lays out the job's soften table (nozzles x g_SoftWid bytes) for the pass
// set-up and sets g_softenlines.
void BuildSoftenTable360(uint8_t* table, PassInfo* info);
