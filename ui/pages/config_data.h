// The branding record: 16,652 bytes that an outside configuration program
// fills. The program reads five fields (32-bit words little-endian, texts
// NUL-terminated UTF-8) and carries every other byte unchanged.
#pragma once
#include <QMetaType>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/settings/le_bytes.h"

struct ConfigData {
  static constexpr size_t kSize = 16652;
  static constexpr size_t kNameFlagAt = 0;        // 2: show the name on receipt
  static constexpr size_t kStartNameFlagAt = 12;  // 2: show the name at start
  static constexpr size_t kLogoFlagAt = 16;       // 3: a logo path is present
  static constexpr size_t kProductNameAt = 144;
  static constexpr size_t kProductNameSize = 20;
  static constexpr size_t kLogoPathAt = 164;
  static constexpr size_t kLogoPathSize = 16488;

  std::array<uint8_t, kSize> bytes{};

  int32_t word(size_t at) const { return static_cast<int32_t>(GetLe32(bytes.data() + at)); }
  int32_t nameFlag() const { return word(kNameFlagAt); }
  int32_t startNameFlag() const { return word(kStartNameFlagAt); }
  int32_t logoFlag() const { return word(kLogoFlagAt); }
  // The name field up to its NUL, never past its 20 bytes.
  QString productName() const;
};
static_assert(ConfigData::kLogoPathAt + ConfigData::kLogoPathSize == ConfigData::kSize,
              "the logo path ends the record");
static_assert(sizeof(ConfigData) == ConfigData::kSize, "ConfigData is 16,652 bytes");

Q_DECLARE_METATYPE(ConfigData)
