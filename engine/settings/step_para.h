// The paper step parameters of the settings record: one per pass count,
// with the default that stands in for a parameter never filled.
#pragma once
#include <cstdint>

struct UISetupPara;

// The step parameter every machine ships with; stands in for a zero one.
constexpr uint16_t kDefaultStepPara = 4800;
uint16_t Zorn_GetStepAlignPara(uint32_t pass, const UISetupPara* settings);
bool Zorn_StepParaIsZero(uint32_t pass, const UISetupPara* settings);
uint32_t Zorn_GetStep720(uint32_t dots, const UISetupPara* settings);
