// The sub-modes of the settings update command (UPDATE_PARA): which part of
// the settings one frame carries.
#pragma once
#include <cstdint>

// The UPDATE_PARA sub-modes (the frame's keys and data depend on them).
enum UpdateParaSubMode : uint8_t {
  UPDATE_PARA_FULL = 0,
  UPDATE_PARA_HEAD_SPACING = 1,
  UPDATE_PARA_KEYS_ONLY = 2,
  UPDATE_PARA_SETTINGS = 3,
  UPDATE_PARA_HEAD1_ALIGN = 4,
  UPDATE_PARA_HEAD2_ALIGN = 5,
  UPDATE_PARA_MULPARAS_1 = 6,
  UPDATE_PARA_MULPARAS_2 = 7,
  UPDATE_PARA_MAXLEN_1 = 8,
  UPDATE_PARA_MAXLEN_2 = 9,
  UPDATE_PARA_CARRIAGE_READ = 14,
  UPDATE_PARA_MULHEAD_WRITE = 20,
  UPDATE_PARA_MULHEAD_READ = 21,
  UPDATE_PARA_FLUSH = 40,
  UPDATE_PARA_MOISTURE = 41,
  UPDATE_PARA_EXTERNAL_WRITE = 42,
  UPDATE_PARA_EXTERNAL_READ = 43,
};
