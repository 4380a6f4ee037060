// The device information page's text rules, value by value.
#include <gtest/gtest.h>

#include <QString>

#include "ui/device/device_info_text.h"

namespace {
using namespace deviceinfo;

// The helpers return C strings, and nullptr when the label keeps its text. Converting both sides
// compares texts rather than pointers and turns nullptr into a marker that no real caption equals.
QString Text(const char* source) { return source ? QString::fromUtf8(source) : QStringLiteral("<keep>"); }

TEST(DeviceInfoText, CaptionsByValue) {
  struct Case {
    const char* what;
    const char* got;
    const char* want;  // nullptr: the label keeps its text
  };
  // Some rules read only part of the byte. Feather strength takes the low two bits, so 0xC1 gives
  // 1 and 0x3F gives 3. Feather mode takes the top two bits, so 0x83 gives 2 and 0xC0 gives 3,
  // which is shown as the default like 0. Direction shows both ways for any value other than 10
  // and 20.
  const Case cases[] = {
      {"direction 10", DirectionText(10), "右往左"},
      {"direction 20", DirectionText(20), "左往右"},
      {"direction 0", DirectionText(0), "双向"},
      {"direction 11", DirectionText(11), "双向"},
      {"speed 5", SpeedText(5), "低速"},
      {"speed 7", SpeedText(7), "高速"},
      {"speed 6", SpeedText(6), nullptr},
      {"head 0", HeadChoiceText(0), "双头"},
      {"head 1", HeadChoiceText(1), "左头"},
      {"head 2", HeadChoiceText(2), "右头"},
      {"head 3", HeadChoiceText(3), nullptr},
      {"feather strength 0", FeatherStrengthText(0x00), "高"},
      {"feather strength 1", FeatherStrengthText(0xC1), "中"},
      {"feather strength 2", FeatherStrengthText(0x02), "低"},
      {"feather strength 3", FeatherStrengthText(0x3F), "关"},
      {"feather mode 0", FeatherModeText(0x00), "默认"},
      {"feather mode 1", FeatherModeText(0x40), "模式1"},
      {"feather mode 2", FeatherModeText(0x83), "模式2"},
      {"feather mode 3", FeatherModeText(0xC0), "默认"},
      {"print mode bit 7 clear", PrintModeText(0x7F), "默认模式"},
      {"print mode bits 7 and 6", PrintModeText(0xC0), "高增量模式"},
      {"print mode bit 7 only", PrintModeText(0x80), "均匀模式"},
      {"paper 0x23", PaperTypeText(0x23), "车贴"},
      {"paper 0", PaperTypeText(0x00), "PP"},
      {"paper 6", PaperTypeText(0xF6), "纸张3"},
      {"paper 7", PaperTypeText(0x07), nullptr},
      {"wave flags bit 6", WaveFormalText(0x40), "未激活"},
      {"wave flags clear", WaveFormalText(0x20), "已激活"},
      {"para flags bit 5", ParaFormalText(0x20), "已激活"},
      {"para flags clear", ParaFormalText(0x40), "未激活"},
      {"head type 0", HeadTypeText(0), "DX5"},
      {"head type 10", HeadTypeText(10), "NEW_KH_600DPI"},
      {"head type 11", HeadTypeText(11), "UNKNOW"},
      {"head type 12", HeadTypeText(12), nullptr},
      {"motor 0", MotorTypeText(0), "有刷直流电机"},
      {"motor 2", MotorTypeText(2), "无刷直流电机"},
      {"motor 3", MotorTypeText(3), nullptr},
      {"masked", MaskingText(true), "有"},
      {"not masked", MaskingText(false), "无"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.want), Text(c.got)) << c.what;
}

TEST(DeviceInfoText, ComposedTexts) {
  // The middle value is a character code: 66 is 'B'.
  EXPECT_EQ(QString("2B5"), VersionText(2, 66, 5));
  EXPECT_EQ(QString("1A7"), VersionText(1, 0x0141, 7));  // only the low byte is the letter
  EXPECT_EQ(QString("192.168.1.10"), IpText(192, 168, 1, 10));
  EXPECT_EQ(QString("2PASS:<100>\t3PASS:<200>\n4PASS:<300>\t6PASS:<400>"), StepText(100, 200, 300, 400));
  // The horizontal values are shown out of order: the second element goes to H1H4 and the third to
  // H1H3. The vertical pairs below keep their order.
  EXPECT_EQ(QString("H1H2:<10> \nH1H3:<30> \nH1H4:<20>"), HorizontalText({10, 20, 30}));
  EXPECT_EQ(QString("H1H2:<-5> \nH1H3:<0> \nH1H4:<0>"), HorizontalText({-5, 0, 0}));
  EXPECT_EQ(QString("H1H2:<-1>\t<7> \nH1H3:<2>\t<-300> \nH1H4:<127>\t<0>"), VerticalText({-1, 2, 127}, {7, -300, 0}));
  EXPECT_EQ(QString("P123-O456"), DriverCodeText("P123", "O456"));
  // The low byte of the second argument is the second character, 0x54 'T'. A zero low byte leaves
  // that character out.
  EXPECT_EQ(QString("GT"), IdText('G', 0x4754));
  EXPECT_EQ(QString("G"), IdText('G', 0x4700));  // a board without its second character
}

// Each byte gives two letters, low nibble first, with 1 to 4 standing for K, C, M and Y: 0x21
// reads KC and 0x12 reads CK. A nibble outside 1 to 4, or a letter used three times, gives the
// fallback KCMYYMCK.
TEST(DeviceInfoText, InkOrder) {
  struct Case {
    uint8_t order[4];
    const char* want;
  };
  const Case cases[] = {
      {{0x11, 0x22, 0x33, 0x44}, "KKCCMMYY"},
      {{0x21, 0x43, 0x34, 0x12}, "KCMYYMCK"},  // a good order that reads the same as the fallback
      {{0x12, 0x34, 0x12, 0x34}, "CKYMCKYM"},
      {{0x10, 0x22, 0x33, 0x44}, "KCMYYMCK"},  // slot of 0
      {{0x15, 0x22, 0x33, 0x44}, "KCMYYMCK"},  // slot of 5
      {{0x11, 0x21, 0x33, 0x44}, "KCMYYMCK"},  // K three times
  };
  for (const Case& c : cases) EXPECT_EQ(QString(c.want), InkOrderText(c.order)) << c.want;
}

// Positions count from the leftmost 1 of the binary number, which is position 0. For example,
// 0b1011000000001000 has 16 digits with 1s at positions 0, 2, 3 and 12. 0x1FFF has only 13 digits,
// so position 13 does not exist and home-back spit stays off. In the 14-digit case, position 13 is
// the last digit. Zero has no digits, so every label is off.
TEST(DeviceInfoText, FeaturePositionsCountFromTheFirstDigit) {
  struct Case {
    const char* what;
    uint32_t value;
    bool homeBack, print, uv, close;
  };
  const Case cases[] = {
      // 16 digits, "1" at positions 0, 2, 3 and 12.
      {"16 digits", 0b1011000000001000u, false, true, true, true},
      // Thirteen "1" digits: position 13 does not exist.
      {"13 ones", 0x1FFFu, false, true, true, true},
      {"14 digits, position 13 only", 0b10000000000001u, true, false, false, false},
      {"zero", 0u, false, false, false, false},
      {"all 32 bits", 0xFFFFFFFFu, true, true, true, true},
      {"three digits", 0b111u, false, false, false, true},
  };
  for (const Case& c : cases) {
    const FeatureLabels f = FeatureLabelsFor(c.value);
    EXPECT_EQ(c.homeBack, f.homeBackSpit) << c.what;
    EXPECT_EQ(c.print, f.printSpit) << c.what;
    EXPECT_EQ(c.uv, f.uv) << c.what;
    EXPECT_EQ(c.close, f.closeSpit) << c.what;
  }
}

TEST(DeviceInfoText, VoltageTypeName) {
  // The letter goes in the high byte of voltSetup. The wave number goes in chanByte6 from bit 2
  // up, with the low two bits set, so wave 3 gives 0x0F.
  auto in = [](char letter, uint8_t wave, uint16_t version) {
    VoltageInputs v;
    v.voltSetup = static_cast<uint16_t>(static_cast<uint8_t>(letter) << 8 | 0x12);
    v.chanByte6 = static_cast<uint8_t>(wave << 2 | 0x03);
    v.boardPrint = 1;
    v.paraVersion = version;
    return v;
  };
  // 'U' becomes User only from parameter version 339 on. At 338 only B and C get a name.
  EXPECT_EQ(std::optional<std::string>("User"), VoltageTypeName(in('U', 0, 339)));
  EXPECT_EQ(std::nullopt, VoltageTypeName(in('U', 0, 338)));  // only "B" and "C"
  EXPECT_EQ(std::optional<std::string>("C"), VoltageTypeName(in('C', 0, 338)));
  EXPECT_EQ(std::nullopt, VoltageTypeName(in('C', 1, 400)));  // a fixed name carries number 0
  VoltageInputs oldBoard = in('R', 0, 400);
  // With boardPrint at 0 there is no name, even for a letter and version that would otherwise give
  // one.
  oldBoard.boardPrint = 0;
  EXPECT_EQ(std::nullopt, VoltageTypeName(oldBoard));

  // With the board's wave list (texts as the listing writes them), then "U".
  VoltageInputs listed = in('E', 0, 400);
  listed.waveInfoValid = true;
  listed.waveNames = {"D 01020304", "E 0a0b0c0d", "E 05060708"};
  // Two list entries start with E, and the first of them is chosen.
  EXPECT_EQ(std::optional<std::string>("E 0a0b0c0d"), VoltageTypeName(listed));
  listed.chanByte6 = 3 << 2;
  EXPECT_EQ(std::nullopt, VoltageTypeName(listed));  // listed names carry number 0
  listed.voltSetup = static_cast<uint16_t>('U' << 8);
  listed.chanByte6 = 0;
  EXPECT_EQ(std::optional<std::string>("U"), VoltageTypeName(listed));
  listed.voltSetup = static_cast<uint16_t>('B' << 8);
  EXPECT_EQ(std::nullopt, VoltageTypeName(listed));  // the fixed names are not in that list

  // "G" stands for the board's wave letter when it has one.
  VoltageInputs g = in('G', 0, 400);
  // When boardWaveLetter is set, it replaces the G letter, so the name found is D.
  g.boardWaveLetter = 'D';
  EXPECT_EQ(std::optional<std::string>("D"), VoltageTypeName(g));
  g.boardWaveLetter = 0x7B;  // out of range: stays "G", which no name has
  EXPECT_EQ(std::nullopt, VoltageTypeName(g));
}

TEST(DeviceInfoText, MaskedNozzlesLookOnlyAtTheMaskRows) {
  std::vector<uint8_t> record(16409, 0);
  // Only a byte of exactly 1 before offset 16384 counts as masked. Ones in the 25 bytes from 16384
  // on are ignored, and so is a 2 at 16383.
  EXPECT_FALSE(HasMaskedNozzles(record.data()));
  for (size_t i = 16384; i < record.size(); ++i) record[i] = 1;
  EXPECT_FALSE(HasMaskedNozzles(record.data()));
  record[16383] = 2;
  EXPECT_FALSE(HasMaskedNozzles(record.data()));
  record[16383] = 1;
  EXPECT_TRUE(HasMaskedNozzles(record.data()));
}

}  // namespace
