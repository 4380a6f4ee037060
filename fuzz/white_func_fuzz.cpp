// The white-function JSON file: loaded at start-up, then saved with one
// live value changed and loaded again; what was saved must read back.
#include <cstring>
#include <vector>

#include <cjson/cJSON.h>

#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "fuzz/support/fuzz_support.h"

LUMORA_FUZZ_TARGET(white_func)(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const uint8_t which = in.U8();
  const int32_t value = static_cast<int32_t>(in.U32());
  const std::vector<uint8_t> text = in.Rest();
  ResetWhiteFuncForTest();
  fuzz::WriteDesignFile(kWhiteFuncFile, text);
  Zorn_LoadWhiteFuncConfig();

  // A page edits one of the 28 members (bytes 0..111) and saves.
  WhiteFuncSettings live;
  {
    SetupRecordGuard guard;
    int32_t* members = &g_WhiteFuncTemp.printmode;
    members[which % 28] = value;
    live = g_WhiteFuncTemp;
  }
  SaveWhiteFuncConfig();
  fuzz::Check(std::memcmp(&live, &g_WhiteFunc, sizeof live) == 0, "the saved copy is the live one");

  // A file that is a JSON object was saved into and must give back what was
  // saved; any other file is left alone and gives nothing.
  cJSON* doc = cJSON_ParseWithLength(reinterpret_cast<const char*>(text.data()), text.size());
  const bool object = doc != nullptr && cJSON_IsObject(doc);
  cJSON_Delete(doc);
  ResetWhiteFuncForTest();
  Zorn_LoadWhiteFuncConfig();
  const WhiteFuncSettings after = SnapshotWhiteFunc();
  const WhiteFuncSettings zero{};
  fuzz::Check(std::memcmp(&after, object ? &live : &zero, sizeof after) == 0,
              object ? "saved members read back unchanged" : "a foreign file gives nothing");
  return 0;
}
