// Two-head format processes: a masked pass band (the per-channel pass
// buffers) becomes the swath image, and the swath's inked extent in
// direction-0 dot columns is reported through start and end.
//
// Every member takes the eight pass buffers (six-buffer members read 0 to 5
// only), the swath image, the format block, and the two extent results.
#pragma once
#include <cstdint>

#include "engine/pipeline/format_kernel.h"

struct FormatInfo;

// Bytes of the swath image this job (set by the
// buffer allocation; writes never go past it). The pass buffers are
// gPassBufBytes long (strip_buffers.h).
extern uint32_t gSwathImageBytes;
// The swath image holds the swath fill's 8-to-6-bit packing of the image
// (FormatChannelsPacked) instead of the image: the two-head members write
// that form while it is set, and the fill copies a swath's part instead of
// packing it. The one-head members write that form too
// (FormatChannelsBytesPacked). The line input sets it for the jobs of either
// head count; it describes the image as it stands (a pass that is not
// formatted leaves it as it was).
extern bool gSwathImagePacked;
// With a packed image: the fill may send the image block itself as the
// swath (Zorn_TradeSwathImage) instead of copying from it; the next pass
// then formats into the slot's old block.
extern bool gSwathImageTraded;


using FormatProcessFn = void (*)(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                 uint32_t* start, uint32_t* end);

void Zorn_FormatProcess2H180(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                             uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H180_Sbs(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                 uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H180WC(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H_DX5(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                              uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H360_FourColors_White_DX5(uint8_t* const* pass, uint8_t* swath,
                                                  const FormatInfo* info, uint32_t* start,
                                                  uint32_t* end);
void Zorn_FormatProcess2H360_SixColors_White(uint8_t* const* pass, uint8_t* swath,
                                             const FormatInfo* info, uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H90_UV_Right(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                     uint32_t* start, uint32_t* end);

// Members that nothing selects.
void Zorn_FormatProcess2H360_Four(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                  uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H360_FourB(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                   uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H360_FourColors_White(uint8_t* const* pass, uint8_t* swath,
                                              const FormatInfo* info, uint32_t* start,
                                              uint32_t* end);
void Zorn_FormatProcess2H360(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                             uint32_t* start, uint32_t* end);
void Zorn_FormatProcess2H90_UV_Left(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                    uint32_t* start, uint32_t* end);

// The two-head member for the job's configuration and colours (nullptr for
// one head: those members live with the one-head formats).
FormatProcessFn Zorn_SelectFormatProcess2H();
// The member the line input calls for the job's passes, one head or two.
FormatProcessFn Zorn_SelectFormatProcess();

// The kernel's plan for a channel read from the pass buffer `buf`
// (gPassBufBytes long): nozzles [a, b), nozzle a reading row firstRow, each
// further nozzle rowStep rows further; its bit in the nozzle word and the dot
// column of its first dot. Its src is at or past srcEnd when the first row
// lies outside the buffer.
FormatChannelPlan ChannelPlan(const FormatInfo* info, const uint8_t* buf, uint32_t firstRow, uint32_t rowStep,
                              uint16_t a, uint16_t b, uint8_t bit, int32_t off);

// Logs a formatted channel's outcome (cut at the image's edge; empty when
// `r` is null or has no ink) and widens the swath's extent [*start, *end] by
// the dot columns its ink takes: counted from column 0 when `relative`, else
// placed by Zorn_ChannelSpan from the offsets.
void AddChannelExtent(const FormatChannelResult* r, int k, int c, int32_t off, int32_t off0, bool relative,
                      uint8_t dir, uint32_t* start, uint32_t* end);

// Next-extension word for the held swath (both extension words stay 0 in
// this system).
uint32_t Zorn_GetNextExtStart(uint8_t dir, uint32_t newExt0, uint32_t heldExt1);
