// Vertical offsets (delays in raster lines) by head channel, by colour plane
// and by colour, after the row-group delays of the line input.
#pragma once
#include <cstdint>

struct UISetupPara;

// Delay of head channel chan (0 to 15): the delay of the row group whose
// colour the channel prints in the current channel configuration; 0 when
// no colour prints on it.
uint16_t Zorn_GetChanVertOffset(uint8_t chan, uint32_t ydpi, const UISetupPara* settings, int secondSet);
// Delay of a colour plane: its head-1 channel's, or the larger of its head-1
// and head-2 channels' when the heads print 360 nozzles.
uint16_t Zorn_GetPlaneVertOffset(uint8_t plane, uint32_t ydpi, const UISetupPara* settings, int secondSet);
// Delay of the channel that prints a colour (logged).
uint16_t Zorn_GetColorVertOffset(uint8_t color, uint32_t ydpi, const UISetupPara* settings);
// Looks a colour up in the first six entries of both head channel maps;
// the result is not used.
void Zorn_FindColorInOrder(uint8_t color);
