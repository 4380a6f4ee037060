/*
 * Formats the device page's raw values for display. Words and bytes become text, and codes become
 * captions through comparisons or small constant tables indexed by the code or by masked bits of
 * it. Two decisions come back as plain data: which feature labels show, and which voltage-type
 * name applies. No function keeps state.
 */
#include "ui/device/device_info_text.h"

#include "engine/pipeline/channel_map.h"
#include "engine/settings/board_reply.h"

namespace deviceinfo {

QString VersionText(uint16_t first, uint16_t letter, uint16_t last) {
  // The middle word's high byte is dropped, so a letter word of 0x0142 shows the same 'B' as 66.
  return QString::number(first) + QChar(QLatin1Char(static_cast<char>(letter & 0xFF))) + QString::number(last);
}

QString IpText(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  return QStringLiteral("%1.%2.%3.%4").arg(a).arg(b).arg(c).arg(d);
}

QString StepText(uint16_t pass2, uint16_t pass3, uint16_t pass4, uint16_t pass6) {
  return QStringLiteral("2PASS:<%1>\t3PASS:<%2>\n4PASS:<%3>\t6PASS:<%4>").arg(pass2).arg(pass3).arg(pass4).arg(pass6);
}

QString HorizontalText(const std::array<int16_t, 3>& distance) {
  return QStringLiteral("H1H2:<%1> \nH1H3:<%2> \nH1H4:<%3>").arg(distance[0]).arg(distance[2]).arg(distance[1]);
}

QString VerticalText(const std::array<int8_t, 3>& value, const std::array<int16_t, 3>& distance) {
  return QStringLiteral("H1H2:<%1>\t<%2> \nH1H3:<%3>\t<%4> \nH1H4:<%5>\t<%6>")
      .arg(value[0])
      .arg(distance[0])
      .arg(value[1])
      .arg(distance[1])
      .arg(value[2])
      .arg(distance[2]);
}

QString InkOrderText(const uint8_t order[4]) {
  if (!Zorn_CheckColorArray2H(order)) return QStringLiteral("KCMYYMCK");
  static const char kLetters[] = "?KCMY";
  QString text;
  for (int slot = 0; slot < 8; ++slot) {
    // Each byte holds two slots, the even slot in its low nibble: order[0] = 0x21 gives slot 0
    // code 1 ('K') and slot 1 code 2 ('C').
    const uint8_t code = (order[slot / 2] >> (slot % 2 ? 4 : 0)) & 0x0F;
    text += QLatin1Char(kLetters[code]);  // the check admits only 1..4
  }
  return text;
}

QString DriverCodeText(const char* carCode, const char* mainCode) {
  return QString::fromLatin1(carCode) + QLatin1Char('-') + QString::fromLatin1(mainCode);
}

QString IdText(uint8_t tag, uint16_t code) {
  // Formatted as two characters into a C string: a zero ends it.
  const char text[3] = {static_cast<char>(tag), static_cast<char>(code & 0xFF), 0};
  return QString::fromLatin1(text);
}

const char* DirectionText(uint8_t direction) {
  // Every code other than 10 and 20, zero included, gets the two-way caption, so this function
  // never returns nullptr.
  if (direction == 10) return "右往左";
  if (direction == 20) return "左往右";
  return "双向";
}

const char* SpeedText(uint8_t speed) {
  // Only speed codes 5 and 7 have captions; any other code gives nullptr.
  if (speed == 5) return "低速";
  if (speed == 7) return "高速";
  return nullptr;
}

const char* HeadChoiceText(uint8_t choice) {
  static const char* const kNames[] = {"双头", "左头", "右头"};
  return choice < 3 ? kNames[choice] : nullptr;
}

const char* FeatherStrengthText(uint8_t chanByte0) {
  static const char* const kNames[] = {"高", "中", "低", "关"};
  // Only the two low bits choose, so all four captions are reachable and the result is never null.
  return kNames[chanByte0 & 0x03];
}

const char* FeatherModeText(uint8_t chanByte0) {
  // The top two bits choose; both 00 and 11 fall to the default caption.
  switch (chanByte0 >> 6) {
    case 1:
      return "模式1";
    case 2:
      return "模式2";
    default:
      return "默认";
  }
}

const char* PrintModeText(uint8_t modeByte) {
  // With bit 7 clear, bit 6 is ignored; with bit 7 set, bit 6 picks the mode (0xC0 gives the first
  // of the two, 0x80 the second).
  if (!(modeByte & 0x80)) return "默认模式";
  return (modeByte & 0x40) ? "高增量模式" : "均匀模式";
}

const char* PaperTypeText(uint8_t paperByte) {
  static const char* const kNames[] = {"PP", "灯片", "相纸", "车贴", "纸张1", "纸张2", "纸张3"};
  // Bits 4..7 are ignored, and a low nibble of 7 to 15 has no name.
  const uint8_t index = paperByte & 0x0F;
  return index < 7 ? kNames[index] : nullptr;
}

// Bit 6 set marks a wave table that is not the formal one, bit 5 set a
// parameter table that is.
const char* WaveFormalText(uint8_t boardFlags) { return (boardFlags & 0x40) ? "未激活" : "已激活"; }
const char* ParaFormalText(uint8_t boardFlags) { return (boardFlags & 0x20) ? "已激活" : "未激活"; }

const char* HeadTypeText(uint16_t headType) {
  static const char* const kNames[] = {"DX5", "T800",     "3200",       "X600",          "G5",     "KH",
                                       "Xarr", "KH_600DPI", "MORRETIN", "Epson_1440", "NEW_KH_600DPI", "UNKNOW"};
  return headType < 12 ? kNames[headType] : nullptr;
}

const char* MotorTypeText(uint16_t motorType) {
  static const char* const kNames[] = {"有刷直流电机", "伺服电机", "无刷直流电机"};
  return motorType < 3 ? kNames[motorType] : nullptr;
}

const char* MaskingText(bool masked) { return masked ? "有" : "无"; }

FeatureLabels FeatureLabelsFor(uint32_t featureValue) {
  // The base-2 text without leading zeros: position p is bit (digits - 1 - p).
  int digits = 1;
  while (digits < 32 && (featureValue >> digits)) ++digits;
  auto at = [&](int position) {
    return position < digits && ((featureValue >> (digits - 1 - position)) & 1u) != 0;
  };
  FeatureLabels shown;
  shown.homeBackSpit = at(13);
  shown.printSpit = at(12);
  shown.uv = at(3);
  shown.closeSpit = at(2);
  return shown;
}

bool HasMaskedNozzles(const uint8_t* record) {
  // Only the exact value 1 counts as masked; other nonzero bytes do not.
  for (size_t i = 0; i < kMaskRowsBytes; ++i)
    if (record[i] == 1) return true;
  return false;
}

std::optional<std::string> VoltageTypeName(const VoltageInputs& in) {
  char letter = static_cast<char>(in.voltSetup >> 8);
  const uint8_t waveNumber = static_cast<uint8_t>(in.chanByte6 >> 2);
  // The board's letter replaces the record's only when the record says 'G' and the board's byte
  // lies in 0x20..0x7A. An old board's 0 therefore keeps 'G'.
  if (letter == 'G' && in.boardWaveLetter >= 0x20 && in.boardWaveLetter <= 0x7A)
    letter = static_cast<char>(in.boardWaveLetter);

  std::vector<std::string> names;
  if (in.waveInfoValid) {
    // At most 47 wave entries, so that "U" always has its place.
    const size_t count = std::min<size_t>(in.waveNames.size(), kWaveListMax);
    names.assign(in.waveNames.begin(), in.waveNames.begin() + static_cast<std::ptrdiff_t>(count));
    names.emplace_back("U");
  } else {
    names = {"B", "C", "D", "A", "User", "Std", "O", "M", "N", "T", "R"};
    // Without valid wave information, the list shrinks to "B" and "C" when the print value is 0 or
    // the parameter version is below 339.
    if (in.boardPrint == 0 || in.paraVersion < 339) names.resize(2);
  }
  for (const std::string& name : names) {
    char nameLetter = 0;
    uint8_t number = 0;
    // The first name whose parsed letter and number both match is returned, so list order decides
    // between duplicates.
    if (ParseIdAndNumber(name.c_str(), &nameLetter, &number) && nameLetter == letter && number == waveNumber)
      return name;
  }
  return std::nullopt;
}

}  // namespace deviceinfo
