/*
 * Converts the four device parameter records to and from their little-endian byte images, and the
 * 56-byte block they form together. Each serializer writes the u32 size word at offset 0 and then
 * its fields at fixed offsets through PutLe16/PutLe32, so the image depends neither on struct
 * layout nor on host byte order. Each parser reads back exactly the same offsets.
 */
#include "engine/settings/device_para_records.h"

#include "engine/settings/le_bytes.h"

// Every record starts with its default size word and all other fields zero.
DevNewParaBlock g_DevNewPara;

void SerializeDevRecord(const DEV_AutoCleanSpitPara& r, uint8_t out[20]) {
  PutLe32(out, r.size);
  // The eight u16 fields go to offsets 4 to 18 in declaration order, so SpitType, at index 6,
  // lands at 4 + 2*6 = 16.
  const uint16_t f[8] = {r.SpitFreq,  r.SpitNum,     r.SpitTime, r.SpitInterval,
                         r.EmptyFreq, r.EmptyNumber, r.SpitType, r.reserved};
  for (int i = 0; i < 8; ++i) PutLe16(out + 4 + 2 * i, f[i]);
}

void SerializeDevRecord(const DEV_PrePrintSpitPara& r, uint8_t out[16]) {
  PutLe32(out, r.size);
  const uint16_t f[6] = {r.PreSpitFreq,     r.PreSpitNum,   r.PreSpitTime,
                         r.PreSpitInterval, r.PreEmptyFreq, r.PreEmptyNumber};
  for (int i = 0; i < 6; ++i) PutLe16(out + 4 + 2 * i, f[i]);
}

void SerializeDevRecord(const DEV_AccelPrintDistance& r, uint8_t out[8]) {
  PutLe32(out, r.size);
  PutLe16(out + 4, r.FpgaAccelDis);
  PutLe16(out + 6, r.McuAccelDis);
}

// TransmissionRatio is the only 32-bit field after the size word, so the two u16 fields follow at
// 8 and 10.
void SerializeDevRecord(const DEV_PaperMotorGearRatio& r, uint8_t out[12]) {
  PutLe32(out, r.size);
  PutLe32(out + 4, r.TransmissionRatio);
  PutLe16(out + 8, r.AccelDistance);
  PutLe16(out + 10, r.PapperSpeed);
}

// The size word is copied from the image as it stands and is not compared with the record's own
// size.
void ParseDevRecord(const uint8_t in[20], DEV_AutoCleanSpitPara* r) {
  r->size = GetLe32(in);
  uint16_t* f[8] = {&r->SpitFreq,  &r->SpitNum,     &r->SpitTime, &r->SpitInterval,
                    &r->EmptyFreq, &r->EmptyNumber, &r->SpitType, &r->reserved};
  for (int i = 0; i < 8; ++i) *f[i] = GetLe16(in + 4 + 2 * i);
}

void ParseDevRecord(const uint8_t in[16], DEV_PrePrintSpitPara* r) {
  r->size = GetLe32(in);
  uint16_t* f[6] = {&r->PreSpitFreq,     &r->PreSpitNum,   &r->PreSpitTime,
                    &r->PreSpitInterval, &r->PreEmptyFreq, &r->PreEmptyNumber};
  for (int i = 0; i < 6; ++i) *f[i] = GetLe16(in + 4 + 2 * i);
}

void ParseDevRecord(const uint8_t in[8], DEV_AccelPrintDistance* r) {
  r->size = GetLe32(in);
  r->FpgaAccelDis = GetLe16(in + 4);
  r->McuAccelDis = GetLe16(in + 6);
}

void ParseDevRecord(const uint8_t in[12], DEV_PaperMotorGearRatio* r) {
  r->size = GetLe32(in);
  r->TransmissionRatio = GetLe32(in + 4);
  r->AccelDistance = GetLe16(in + 8);
  r->PapperSpeed = GetLe16(in + 10);
}

// The records sit at offsets 0, 20, 36 and 44, the running sums of their sizes (20, 16, 8, 12).
void SerializeDevNewParaBlock(const DevNewParaBlock& b, uint8_t out[56]) {
  SerializeDevRecord(b.autoCleanSpit, out);
  SerializeDevRecord(b.prePrintSpit, out + 20);
  SerializeDevRecord(b.accelPrintDistance, out + 36);
  SerializeDevRecord(b.paperMotorGearRatio, out + 44);
}

void ParseDevNewParaBlock(const uint8_t in[56], DevNewParaBlock* b) {
  ParseDevRecord(in, &b->autoCleanSpit);
  ParseDevRecord(in + 20, &b->prePrintSpit);
  ParseDevRecord(in + 36, &b->accelPrintDistance);
  ParseDevRecord(in + 44, &b->paperMotorGearRatio);
}
