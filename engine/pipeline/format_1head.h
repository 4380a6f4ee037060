// One-head format processes and the byte-offset-table routines. A one-head
// swath image is bytes: dot column x is 360 bytes at 360 * x, the high-bit
// plane (180 nozzle bytes) then the low-bit plane; bit chanbit[c mod 8] of
// byte n carries head channel c's nozzle n. The head's six channels are 8 to
// 13 when head 1 alone prints (head selection 1) and 0 to 5 otherwise; the
// number picks the channel offset, its value mod 8 the bit and the plane.
// The format processes write that image's 8-to-6-bit packing instead while
// gSwathImagePacked is set (format_2head.h); the table routines always
// write the plain image.
#pragma once
#include <cstdint>

struct FormatInfo;

// Selected by the line input for one head: configuration 3 and every
// non-four-colour job take Zorn_FormatProcess180, four colours
// Zorn_FormatProcess360_DX5.
void Zorn_FormatProcess180(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                           uint32_t* start, uint32_t* end);
void Zorn_FormatProcess360_DX5(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end);

// Members that nothing selects.
void Zorn_FormatProcess180_FourColors(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                      uint32_t* start, uint32_t* end);
void Zorn_FormatProcess180_FourColorsB(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                       uint32_t* start, uint32_t* end);

// Routines that place dots through the byte offset tables of the job start;
// nothing calls them.
void Zorn_FormatProcessTable1H(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end);
void Zorn_FormatProcessTable2H(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                               uint32_t* start, uint32_t* end);
void Zorn_FormatProcessTablePair(uint8_t* const* pass, uint8_t* swath, const FormatInfo* info,
                                 uint32_t* start, uint32_t* end);
