// The text rules of the device information page, as pure functions over
// the values the page reads (set-up records, board answers, files), so the
// page only gathers values and writes labels.
//
// Functions that give a fixed caption return the untranslated source text
// (the page passes it through its own tr()), or nullptr when the value has
// no name and the label keeps what it shows.
#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deviceinfo {

// Byte offsets read from the page-value record (2048 bytes) and the board's
// set-up record (712 bytes), all little-endian.
constexpr size_t kPcBidi = 0;            // u8 bidirectional calibration
constexpr size_t kPcDirection = 12;      // u8 print direction
constexpr size_t kPcSpeed = 13;          // u8 speed code
constexpr size_t kPcHeadChoice = 16;     // u8 d4c mode
constexpr size_t kPcChanTable = 19;      // 8 bytes: the board's channel table
constexpr size_t kPcVoltAdjust = 28;     // u16
constexpr size_t kPcVoltSetup = 32;      // u16, high byte the voltage-type letter
constexpr size_t kPcPaper = 35;          // paper type in bits 0..3
constexpr size_t kPcPrintMode = 36;      // print mode in bits 6, 7
constexpr size_t kPcStepParams = 122;    // 8 x u16 by pass count
constexpr size_t kPcHorizontal = 218;    // 16 x s16
constexpr size_t kPcVertical = 250;      // 16 x s16
constexpr size_t kPcVertical8 = 334;     // 3 x s8
constexpr size_t kCurParaVersion = 134;  // u16
constexpr size_t kCurBoardFlags = 492;   // u8

// The nozzle-masking record: eight mask rows of 2,048 bytes, then its tail.
constexpr size_t kMaskRowsBytes = 8 * 2048;

// "%d%c%d": first and third word in decimal, the middle word's low byte as
// a Latin-1 character (2, 66, 5 give "2B5").
QString VersionText(uint16_t first, uint16_t letter, uint16_t last);
// "a.b.c.d", each word in decimal.
QString IpText(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
// Step parameters of 2, 3, 4 and 6 passes, two to a line.
QString StepText(uint16_t pass2, uint16_t pass3, uint16_t pass4, uint16_t pass6);
// Horizontal head distances: H1H3 shows element 2, H1H4 element 1.
QString HorizontalText(const std::array<int16_t, 3>& distance);
// Vertical spacing: the 8-bit value then the distance of each head pair.
QString VerticalText(const std::array<int8_t, 3>& value, const std::array<int16_t, 3>& distance);
// The ink order as eight letters, slot 0 first, or "KCMYYMCK" when the
// four bytes do not hold each of K, C, M, Y exactly twice.
QString InkOrderText(const uint8_t order[4]);
// The two device-code texts joined by "-".
QString DriverCodeText(const char* carCode, const char* mainCode);
// The board's two identity characters.
QString IdText(uint8_t tag, uint16_t code);

const char* DirectionText(uint8_t direction);
const char* SpeedText(uint8_t speed);
const char* HeadChoiceText(uint8_t choice);
const char* FeatherStrengthText(uint8_t chanByte0);
const char* FeatherModeText(uint8_t chanByte0);
const char* PrintModeText(uint8_t modeByte);
const char* PaperTypeText(uint8_t paperByte);
const char* WaveFormalText(uint8_t boardFlags);
const char* ParaFormalText(uint8_t boardFlags);
// Board answers: head type (w0) and motor type (w6).
const char* HeadTypeText(uint16_t headType);
const char* MotorTypeText(uint16_t motorType);
const char* MaskingText(bool masked);

// Which feature labels the feature value shows. The value is read as its
// base-2 text without leading zeros, and fixed positions of that text,
// counted from its first digit, decide.
struct FeatureLabels {
  bool homeBackSpit = false;  // position 13
  bool printSpit = false;     // position 12
  bool uv = false;            // position 3
  bool closeSpit = false;     // position 2
};
FeatureLabels FeatureLabelsFor(uint32_t featureValue);

// Whether any byte of the eight mask rows equals 1 (`record` holds at least
// kMaskRowsBytes bytes).
bool HasMaskedNozzles(const uint8_t* record);

// The voltage-type name the page shows, or none (the label keeps its text).
struct VoltageInputs {
  uint16_t voltSetup = 0;        // its high byte is the voltage-type letter
  uint8_t chanByte6 = 0;         // bits 2..7: the wave number
  uint8_t boardWaveLetter = 0;   // the board's wave letter (0 for old boards)
  bool waveInfoValid = false;    // the board's wave information is valid
  std::vector<std::string> waveNames;  // what the wave listing gave, when valid
  uint8_t boardPrint = 0;        // the board's print value (0 for old boards)
  uint16_t paraVersion = 0;      // the board's parameter version
};
std::optional<std::string> VoltageTypeName(const VoltageInputs& in);

}  // namespace deviceinfo
