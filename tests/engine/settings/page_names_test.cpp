// The settings pages' names for engine values are the engine's own objects
// (no second copy), and the settings block's fields sit where the parameter
// files keep them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "engine/link/frames.h"
#include "engine/link/reply_parser.h"
#include "engine/link/second_channel.h"
#include "engine/settings/parameter_files.h"

namespace {

ptrdiff_t At(const void* field) {
  return static_cast<const uint8_t*>(field) - reinterpret_cast<const uint8_t*>(&g_SettingsBlock);
}

TEST(PageNames, SettingsValuesFieldsSitAtTheirFileOffsets) {
  EXPECT_EQ(&SettingsValues, &g_SettingsBlock);
  struct Field {
    const void* field;
    ptrdiff_t at;
  };
  const Field fields[] = {
      {gSettingsIp, 4},      {&gSettingsPort, 24},    {&gDpiIs360, 28}, {&gDpi, 32},
      {&gHoriLRFlag, 36},    {&gHoriBidiDouble, 40},  {&gHoriDouble, 44}, {&gUVMode, 48},
  };
  for (const Field& f : fields) EXPECT_EQ(At(f.field), f.at);
  EXPECT_EQ(sizeof gSettingsIp, 20u);
}

TEST(PageNames, LinkValuesAreTheEngineObjects) {
  EXPECT_EQ(&gNewParaRecords, &g_DevNewPara);
  EXPECT_EQ(&gPrintCleanRW, &g_PrintCleanRW);
  EXPECT_EQ(&gMoistureRW, &gMoistureSelector);
  EXPECT_EQ(&gExternalRelayOn, &ExternalSettingByte);
  EXPECT_EQ(&gMoisturizingSupported, &MoistureAvailable);
}

}  // namespace
