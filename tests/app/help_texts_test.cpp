// The help-text files against the layout their text gives: sections and
// keys in byte order, four spaces per level.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/help_texts.h"
#include "engine/link/reply_parser.h"
#include "tests/support/test_env.h"

namespace {
namespace fs = std::filesystem;

// One table index: its section and key in the Chinese file and in the English file. The position
// in kEntries is the index into HelpTextTable.
struct Entry {
  const char* zhSection;
  const char* zhKey;
  const char* enSection;
  const char* enKey;
};
// Index order.
const std::vector<Entry> kEntries = {
    {"校准", "步进校准", "align", "stepAlign"}, {"校准", "步进微调", "align", "stepFinetune"},
    {"校准", "双向校准", "align", "bidiPattern"}, {"校准", "左对齐图案", "align", "leftAlignPattern"},
    {"校准", "右对齐校准", "align", "rightAlignPattern"}, {"校准", "双头水平间距", "align", "horispacing"},
    {"校准", "水平线测试", "align", "horiline"}, {"校准", "垂直面测试", "align", "vertsurface"},
    {"校准", "垂直测试", "align", "verttest"}, {"校准", "高级双向", "align", "advBidi"},
    {"校准", "双头垂直间距", "align", "VertSpacing"}, {"校准", "头一内部垂直间距", "align", "Head1VertSpacing"},
    {"校准", "头二内部垂直间距", "align", "Head2VertSpacing"}, {"校准", "机构测试", "align", "MechTest"},
    {"打印", "联机", "print", "Connect"}, {"打印", "喷嘴测试", "print", "HeadCheck"},
    {"打印", "原点定位", "print", "Locate"}, {"打印", "喷头", "print", "Nozzles"},
    {"打印", "速度", "print", "Speed"}, {"打印", "方向", "print", "Direct"},
    {"打印", "羽化", "print", "Feather"}, {"打印", "羽化模式", "print", "F_Mode"},
    {"打印", "打印模式", "print", "Print_mode"}, {"打印", "高增量", "print", "High_increse"},
    {"打印", "彩条输出", "print", "Co_Out"}, {"打印", "白彩设置", "print", "WCset"},
    {"打印", "白彩顺序", "print", "WCseq"}, {"打印", "彩条", "print", "ColorBar"},
    {"打印", "彩条边距", "print", "Strip_marg"}, {"打印", "彩条宽度", "print", "Strip_width"},
    {"打印", "图案Y偏移", "print", "Yoffset"}, {"打印", "图案X偏移", "print", "Xoffset"},
    {"打印", "自动清洗", "print", "AutoClean"}, {"打印", "封头", "print", "WipeHeads"},
    {"打印", "闪喷", "print", "Flush"}, {"打印", "停止闪喷", "print", "StopFlush"},
    {"打印", "手动清洗", "print", "ManualClean"}, {"打印", "停止清洗", "print", "StopClean"},
    {"打印", "连晒", "print", "ContinuousPrinting"}, {"打印", "删除打印完成的项", "print", "Delete_finished_items"},
    {"打印", "白彩分离模式", "print", "WC_Detach_Mode"}, {"设置", "电压类型", "setting", "VoltageType"},
    {"设置", "电压调整", "setting", "VoltageAdjust"}, {"设置", "墨序", "setting", "InkOrder"},
    {"设置", "双头墨序", "setting", "DoubleInkOrder"}, {"设置", "平台复位", "setting", "PlatformReset"},
    {"设置", "通道配置", "setting", "ChannelSet"}, {"设置", "跳白", "setting", "PrintEmpty"},
    {"设置", "空打pass数", "setting", "PrintMore"}, {"设置", "打印闪喷开关", "setting", "PrintFlushSwitch"},
    {"设置", "打印闪喷点数", "setting", "PrintFlushPoint"}, {"设置", "空数据闪喷间隔", "setting", "EmptyFlushSpacing"},
    {"设置", "起点一致", "setting", "YSame"}, {"设置", "白墨墨序", "setting", "WhiteOrder"},
    {"设置", "白墨次数", "setting", "WhiteInks"}, {"设置", "白墨百分比", "setting", "WInkquantity"},
    {"设置", "光油百分比", "setting", "VarnishPercent"}, {"设置", "胶水百分比", "setting", "GluePercent"},
    {"设置", "截取", "setting", "cutdots"},
};

// The one built-in text, index 0, which a Chinese start writes into a newly created Chinese file.
const std::string kStepText =
    "1.点击“打印步进校准图案”打印图案\n"
    "2.测量图形高度输入“测量距离”中，然后点击“计算校准系数”\n"
    "3.点击“打印步进微调图案”,观察交叉线重叠处加减相应系数,输入到微调系数中,点击“计算校准系数”\n"
    "4.可以重新打印校准图案验证计算结果,最后点击“保存纸张类型和校准系数”";

// The file text for the given texts (index -> text), written the plain way.
std::string FileText(bool english, const std::map<int, std::string>& texts, bool escapeNewlines = true) {
  // std::map orders section and key strings by their bytes, which is the order the loader must
  // write in; for the English file that is align, print, setting.
  std::map<std::string, std::map<std::string, std::string>> sections;  // byte order
  for (size_t i = 0; i < kEntries.size(); ++i) {
    const Entry& e = kEntries[i];
    auto it = texts.find(static_cast<int>(i));
    // An index missing from texts is written as an empty string.
    std::string v = it == texts.end() ? "" : it->second;
    if (escapeNewlines) {
      std::string escaped;
      // Each newline becomes the two characters backslash and n, as a JSON string needs; all other
      // bytes pass through unchanged.
      for (char ch : v) escaped += ch == '\n' ? std::string("\\n") : std::string(1, ch);
      v = escaped;
    }
    sections[english ? e.enSection : e.zhSection][english ? e.enKey : e.zhKey] = v;
  }
  std::string out = "{\n";
  size_t s = 0;
  for (const auto& [section, keys] : sections) {
    out += "    \"" + section + "\": {\n";
    size_t k = 0;
    for (const auto& [key, value] : keys)
      out += "        \"" + key + "\": \"" + value + "\"" + (++k < keys.size() ? ",\n" : "\n");
    out += std::string("    }") + (++s < sections.size() ? ",\n" : "\n");
  }
  return out + "}\n";
}

const std::string kZhPath = "FunctionDescription/功能说明.json";
const std::string kEnPath = "FunctionDescription/FunctionDescription.json";

class HelpTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    for (QString& t : HelpTextTable) t = "stale";
    // The loader writes into this folder, and one test removes it to check that nothing gets
    // created.
    fs::create_directory("FunctionDescription");
  }
  void TearDown() override { g_language = 0; }
  // Clears the table first, so any entry the loader does not set reads as empty.
  static void Load(int language) {
    for (QString& t : HelpTextTable) t.clear();
    g_language = language;
    LoadHelpTexts();
  }
  // Indices holding text, in ascending order.
  static std::vector<int> NonEmpty() {
    std::vector<int> set;
    for (int i = 0; i < kHelpTextCount; ++i)
      if (!HelpTextTable[i].isEmpty()) set.push_back(i);
    return set;
  }
};

// A Chinese start with no files creates both. The Chinese file holds the step text at index 0 with
// all else empty; the English file is all empty.
TEST_F(HelpTexts, ChineseStartCreatesBothFilesWithEmptyTextsButTheStepText) {
  Load(0);
  EXPECT_EQ(testenv::ReadFile(kZhPath), FileText(false, {{0, kStepText}}));
  EXPECT_EQ(testenv::ReadFile(kEnPath), FileText(true, {}));
  EXPECT_EQ(HelpTextTable[0].toStdString(), kStepText);
  EXPECT_EQ(NonEmpty(), std::vector<int>{0});
  // A second start reads what the first wrote and gives the same table.
  const auto zh = testenv::ReadFile(kZhPath);
  Load(0);
  EXPECT_EQ(HelpTextTable[0].toStdString(), kStepText);
  EXPECT_EQ(NonEmpty(), std::vector<int>{0});
  EXPECT_EQ(testenv::ReadFile(kZhPath), zh);
}

// Each file carries its own text per index, so switching g_language shows which file every entry
// came from.
TEST_F(HelpTexts, EnglishTakesEveryEntryFromTheEnglishFileOnly) {
  std::map<int, std::string> en, zh;
  for (int i = 0; i < kHelpTextCount; ++i) {
    en[i] = "en " + std::to_string(i);
    zh[i] = "zh " + std::to_string(i);
  }
  testenv::WriteFile(kEnPath, FileText(true, en));
  testenv::WriteFile(kZhPath, FileText(false, zh));
  Load(1);
  for (int i = 0; i < kHelpTextCount; ++i) EXPECT_EQ(HelpTextTable[i].toStdString(), en[i]) << i;
  EXPECT_EQ(HelpTextTable[13].toStdString(), "en 13");  // MechTest
  Load(0);
  for (int i = 0; i < kHelpTextCount; ++i) EXPECT_EQ(HelpTextTable[i].toStdString(), zh[i]) << i;
}

// Languages 2 and 3 load no text but still create both files.
TEST_F(HelpTexts, OtherLanguagesGetNoTexts) {
  for (int language : {2, 3}) {
    Load(language);
    EXPECT_TRUE(NonEmpty().empty()) << language;
    EXPECT_TRUE(fs::exists(kZhPath));
    EXPECT_TRUE(fs::exists(kEnPath));
  }
}

// Only string values under object sections load: 联机 (index 14) and 截取 (index 58). The number under
// 速度 and the non-object 校准 section give empty entries. Index 0 stays empty too, because the file
// already exists.
TEST_F(HelpTexts, MissingSectionsAndNonStringsGiveEmptyEntries) {
  testenv::WriteFile(kZhPath,
                     "{\"打印\":{\"联机\":\"connect\",\"速度\":5},\"设置\":{\"截取\":\"cut\"},\"校准\":7}");
  Load(0);
  EXPECT_EQ(NonEmpty(), (std::vector<int>{14, 58}));
  EXPECT_EQ(HelpTextTable[14], "connect");
  // An existing file is never rewritten.
  EXPECT_EQ(testenv::ReadFile(kZhPath),
            "{\"打印\":{\"联机\":\"connect\",\"速度\":5},\"设置\":{\"截取\":\"cut\"},\"校准\":7}");
  // Text that does not parse as JSON leaves every entry empty, and the file is not rewritten.
  testenv::WriteFile(kZhPath, "not json");
  Load(0);
  EXPECT_TRUE(NonEmpty().empty());
  EXPECT_EQ(testenv::ReadFile(kZhPath), "not json");
}

// Without the folder nothing is created. Chinese still gets the built-in step text at index 0;
// English gets nothing.
TEST_F(HelpTexts, WithoutTheFolderNothingIsCreatedAndChineseKeepsTheStepText) {
  fs::remove("FunctionDescription");
  Load(0);
  EXPECT_FALSE(fs::exists("FunctionDescription"));
  EXPECT_EQ(NonEmpty(), std::vector<int>{0});
  Load(1);
  EXPECT_TRUE(NonEmpty().empty());
}

}  // namespace
