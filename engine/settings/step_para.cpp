#include "engine/settings/step_para.h"

#include "engine/settings/log.h"
#include "engine/settings/setup_record.h"

namespace {
uint16_t StoredStepPara(uint32_t pass, const UISetupPara* s) {
  switch (pass) {
    case 2: return s->vertch1;
    case 3: return s->vertch2;
    case 4: return s->vertch3;
    case 8: case 16: return s->vertch5;
    default: return s->vertch4;
  }
}
}  // namespace

bool Zorn_StepParaIsZero(uint32_t pass, const UISetupPara* s) { return StoredStepPara(pass, s) == 0; }

uint16_t Zorn_GetStepAlignPara(uint32_t pass, const UISetupPara* s) {
  const uint16_t v = StoredStepPara(pass, s);
  // A zero parameter (a record never filled or cleared) would make every
  // paper step thousands of times too long: use the default step parameter.
  return v ? v : kDefaultStepPara;
}

uint32_t Zorn_GetStep720(uint32_t dots, const UISetupPara* s) {
  const uint32_t para = s->vertch3 ? s->vertch3 : 1;
  const uint32_t st = static_cast<uint32_t>(static_cast<uint64_t>(dots) * 2880 / 720 * 30000 / para);
  LogPrintf("STEP:%d Dots:%d Dpi:720 para:%d \n", st, dots, para);
  return st;
}
