// Device parameter records, as the second channel carries them and the
// new-parameter file keeps them: little-endian, a u32 size, then the fields.
#pragma once
#include <cstddef>
#include <cstdint>

struct DEV_AutoCleanSpitPara {  // item 101, size 16
  uint32_t size = 16;
  uint16_t SpitFreq = 0;
  uint16_t SpitNum = 0;
  uint16_t SpitTime = 0;
  uint16_t SpitInterval = 0;
  uint16_t EmptyFreq = 0;
  uint16_t EmptyNumber = 0;
  uint16_t SpitType = 0;
  uint16_t reserved = 0;
};
static_assert(sizeof(DEV_AutoCleanSpitPara) == 20, "20 bytes");

struct DEV_PrePrintSpitPara {  // item 102, size 12
  uint32_t size = 12;
  uint16_t PreSpitFreq = 0;
  uint16_t PreSpitNum = 0;
  uint16_t PreSpitTime = 0;
  uint16_t PreSpitInterval = 0;
  uint16_t PreEmptyFreq = 0;
  uint16_t PreEmptyNumber = 0;
};
static_assert(sizeof(DEV_PrePrintSpitPara) == 16, "16 bytes");

struct DEV_AccelPrintDistance {  // item 103, size 4
  uint32_t size = 4;
  uint16_t FpgaAccelDis = 0;
  uint16_t McuAccelDis = 0;
};
static_assert(sizeof(DEV_AccelPrintDistance) == 8, "8 bytes");

struct DEV_PaperMotorGearRatio {  // item 104, size 8
  uint32_t size = 8;
  uint32_t TransmissionRatio = 0;
  uint16_t AccelDistance = 0;
  uint16_t PapperSpeed = 0;
};
static_assert(sizeof(DEV_PaperMotorGearRatio) == 12, "12 bytes");

// The four records one after another: the 56-byte block of the
// new-parameter file.
struct DevNewParaBlock {
  DEV_AutoCleanSpitPara autoCleanSpit;
  DEV_PrePrintSpitPara prePrintSpit;
  DEV_AccelPrintDistance accelPrintDistance;
  DEV_PaperMotorGearRatio paperMotorGearRatio;
};
static_assert(sizeof(DevNewParaBlock) == 56, "56 bytes");
constexpr size_t kDevNewParaBlockSize = 56;

// The process-wide device parameter records (GUI thread).
extern DevNewParaBlock g_DevNewPara;
// The same records under the name the settings pages use.
inline DevNewParaBlock& gNewParaRecords = g_DevNewPara;

// Field-by-field little-endian images (sizes 20, 16, 8, 12) and back. The
// readers take the size word from the image.
void SerializeDevRecord(const DEV_AutoCleanSpitPara& r, uint8_t out[20]);
void SerializeDevRecord(const DEV_PrePrintSpitPara& r, uint8_t out[16]);
void SerializeDevRecord(const DEV_AccelPrintDistance& r, uint8_t out[8]);
void SerializeDevRecord(const DEV_PaperMotorGearRatio& r, uint8_t out[12]);
void ParseDevRecord(const uint8_t in[20], DEV_AutoCleanSpitPara* r);
void ParseDevRecord(const uint8_t in[16], DEV_PrePrintSpitPara* r);
void ParseDevRecord(const uint8_t in[8], DEV_AccelPrintDistance* r);
void ParseDevRecord(const uint8_t in[12], DEV_PaperMotorGearRatio* r);
void SerializeDevNewParaBlock(const DevNewParaBlock& b, uint8_t out[56]);
void ParseDevNewParaBlock(const uint8_t in[56], DevNewParaBlock* b);
