// Soften (feather) height and ramp selection, and the job's soften table.
#pragma once
#include <cstddef>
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
// True when a soften type and percentage make the soften table one wide
// generated mask whose columns the pass positions share out.
bool Zorn_WideSoftenMaskOf(uint8_t softType, uint16_t softPercent);
// The same over given values, logged as GetSoftenHeight logs it.
uint32_t Zorn_LoggedSoftenHeight(uint32_t nozzles, uint8_t softType, uint16_t softPercent, uint32_t pass,
                                 uint8_t softenMode);
// The same height from given values: output nozzles, soft type and soft
// percentage of the set-up record.
uint32_t Zorn_SoftenHeightOf(uint32_t nozzles, uint8_t softType, uint16_t softPercent, uint32_t pass,
                             uint8_t softenMode);
// The height Zorn_SoftenHeightOf gives, worked out without running the
// selector: no ramp, width or log line is written (a job plan's).
uint32_t Zorn_SoftenRowsOf(uint32_t nozzles, uint8_t softType, uint16_t softPercent, uint32_t pass,
                           uint8_t softenMode);

// Makes the pages of the two ramp buffers (2 MB), once per process: a job
// start that picks its ramps then writes to pages that exist. Every ramp
// selector calls it first, so a ramp is never copied in while another
// thread still makes the pages.
void Zorn_MakeSoftenRampPages();

uint16_t Zorn_GetPassSoftDots360_W880(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots360_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots180_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots90_W900(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_RW_Soft90(uint32_t pass, uint8_t softenMode);
// The generated ramps of soft types 2 and 3, for the given output nozzles,
// soft type and soft percentage (the job's, from its copy of the settings).
uint16_t Zorn_GetPassSoftDots_QV_Soft(uint32_t nozzles, uint8_t softType, uint16_t softPercent, uint32_t pass,
                                      uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_QV_Soft100(uint32_t nozzles, uint8_t softType, uint16_t softPercent, uint32_t pass,
                                         uint8_t softenMode);

// Lays out the job's soften table (info->nozzles x g_SoftWid bytes) for the
// pass set-up and sets g_softenlines; softType and softPercent are the
// job's soften settings.
void BuildSoftenTable360(uint8_t* table, PassInfo* info, uint8_t softType, uint16_t softPercent);

// Lays the sections of a soften table of N rows of W bytes: rows before
// sec0start 00, h ramp-in rows, FF rows, and the last h rows ramp-out rows.
// Ramps that would overlap are cut at the start of the ramp-out rows.
void LaySoftenSections(uint8_t* table, uint32_t N, size_t W, uint32_t sec0start, uint32_t h, const uint8_t* in,
                       const uint8_t* out);

// --- selectors and builders that the printing paths do not use -------------
// Ramps for 180 output rows by head selection and soft type.
uint16_t Zorn_GetPassSoftDots180(uint32_t pass, uint8_t softenMode);
// These point the ramp pointers straight at stored pairs (no copy).
uint16_t Zorn_GetPassSoftDots_W880(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_W880Pass(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_W128(uint32_t pass, uint8_t softenMode);
uint16_t Zorn_GetPassSoftDots_W512(uint32_t pass, uint8_t softenMode);

// The soften table with the 180-row selector (height always even).
void BuildSoftenTable180(uint8_t* table, PassInfo* info);
// A table of info->nozzles rows of 128 bytes from stored pairs chosen by
// pass count (2, 3, 4, 6, 8, 12; any other count leaves the table as it
// was); the ramp pointers are left pointing into the table.
void BuildSoftenTable720(uint8_t* table, PassInfo* info);
// Builds 180-row tables for 2, 3, 4, 6, 8 and 12 passes and hands each to
// SoftenTableDumpStub.
void BuildSoftenTable180Test();
void SoftenTableDumpStub(const char* name, const uint8_t* table, uint32_t rows, uint32_t width);
