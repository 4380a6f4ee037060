/*
 * Each delay is found by mapping to a head channel, then finding the row group whose colour prints
 * on that channel and reading that group's delay. A plane's head-2 channel counts only when the
 * output is 360 nozzles. Channels of head 2 are numbered from 8.
 */
#include "engine/pipeline/vert_offsets.h"

#include "engine/pipeline/line_input.h"

#include <algorithm>

#include "engine/pipeline/channel_map.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/log.h"

uint16_t Zorn_GetChanVertOffset(uint8_t chan, uint32_t ydpi, const UISetupPara* settings, int secondSet) {
  // The first of the eight row groups that prints on the channel wins. A channel shared by two
  // groups gets the lower group's delay.
  for (uint8_t group = 0; group < 8; ++group)
    if (Zorn_GetChanOfColor(group) == chan) return Zorn_GetRowGroupVertOffset(group, ydpi, settings, secondSet);
  return 0;
}

uint16_t Zorn_GetPlaneVertOffset(uint8_t plane, uint32_t ydpi, const UISetupPara* settings, int secondSet) {
  if (plane > 7) return 0;
  const uint16_t head1 = Zorn_GetChanVertOffset(Zorn_GetHead1Chan(plane), ydpi, settings, secondSet);
  if (Zorn_GetOutputNozzles() != 360) return head1;
  // Head-2 channels sit 8 above head-1 channels in the channel numbering, so the plane's head-2
  // channel is shifted before the lookup.
  const uint8_t chan2 = static_cast<uint8_t>(Zorn_GetHead2Chan(plane) + 8);
  return std::max(head1, Zorn_GetChanVertOffset(chan2, ydpi, settings, secondSet));
}

uint16_t Zorn_GetColorVertOffset(uint8_t color, uint32_t ydpi, const UISetupPara* settings) {
  const uint8_t chan = Zorn_GetChanOfColor(color);
  const uint16_t offset = Zorn_GetChanVertOffset(chan, ydpi, settings, 0);
  LogPrintf("Zorn_GetColorVertOffset_chan:%d,color:%d,offset:%d\n", chan, color, offset);
  return offset;
}

void Zorn_FindColorInOrder(uint8_t color) {
  int found = -1;
  for (int i = 0; i < 6 && found < 0; ++i)
    if (gFormatInfo.head1chan[i] == color || gFormatInfo.head2chan[i] == color) found = i;
  (void)found;
}
