/*
 * Fills HelpTextTable from two JSON help files, one Chinese and one English, each using its own
 * language's section and key names for the same entries of kHelpKeys. LoadHelpTexts reads the
 * current language and visits both files in turn; only the file whose language matches fills or
 * clears the table, but either file, when missing, is created as a skeleton of empty texts if its
 * folder exists. Entry i of the table always belongs to entry i of kHelpKeys.
 */
#include "app/help_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include "app/json_file.h"
#include "engine/link/reply_parser.h"

// Entry i holds the text for kHelpKeys[i]; empty when the file lacks that key or its value is not
// a string.
QString HelpTextTable[kHelpTextCount];

namespace {
// One help entry as it is named in the Chinese file and in the English file.
struct HelpKey {
  const char* zhSection;
  const char* zhKey;
  const char* enSection;
  const char* enKey;
};

// The order fixes each text's index in HelpTextTable; entry 0, the step alignment, is the one with
// a built-in default text.
const HelpKey kHelpKeys[kHelpTextCount] = {
    {"校准", "步进校准", "align", "stepAlign"},
    {"校准", "步进微调", "align", "stepFinetune"},
    {"校准", "双向校准", "align", "bidiPattern"},
    {"校准", "左对齐图案", "align", "leftAlignPattern"},
    {"校准", "右对齐校准", "align", "rightAlignPattern"},
    {"校准", "双头水平间距", "align", "horispacing"},
    {"校准", "水平线测试", "align", "horiline"},
    {"校准", "垂直面测试", "align", "vertsurface"},
    {"校准", "垂直测试", "align", "verttest"},
    {"校准", "高级双向", "align", "advBidi"},
    {"校准", "双头垂直间距", "align", "VertSpacing"},
    {"校准", "头一内部垂直间距", "align", "Head1VertSpacing"},
    {"校准", "头二内部垂直间距", "align", "Head2VertSpacing"},
    {"校准", "机构测试", "align", "MechTest"},
    {"打印", "联机", "print", "Connect"},
    {"打印", "喷嘴测试", "print", "HeadCheck"},
    {"打印", "原点定位", "print", "Locate"},
    {"打印", "喷头", "print", "Nozzles"},
    {"打印", "速度", "print", "Speed"},
    {"打印", "方向", "print", "Direct"},
    {"打印", "羽化", "print", "Feather"},
    {"打印", "羽化模式", "print", "F_Mode"},
    {"打印", "打印模式", "print", "Print_mode"},
    {"打印", "高增量", "print", "High_increse"},
    {"打印", "彩条输出", "print", "Co_Out"},
    {"打印", "白彩设置", "print", "WCset"},
    {"打印", "白彩顺序", "print", "WCseq"},
    {"打印", "彩条", "print", "ColorBar"},
    {"打印", "彩条边距", "print", "Strip_marg"},
    {"打印", "彩条宽度", "print", "Strip_width"},
    {"打印", "图案Y偏移", "print", "Yoffset"},
    {"打印", "图案X偏移", "print", "Xoffset"},
    {"打印", "自动清洗", "print", "AutoClean"},
    {"打印", "封头", "print", "WipeHeads"},
    {"打印", "闪喷", "print", "Flush"},
    {"打印", "停止闪喷", "print", "StopFlush"},
    {"打印", "手动清洗", "print", "ManualClean"},
    {"打印", "停止清洗", "print", "StopClean"},
    {"打印", "连晒", "print", "ContinuousPrinting"},
    {"打印", "删除打印完成的项", "print", "Delete_finished_items"},
    {"打印", "白彩分离模式", "print", "WC_Detach_Mode"},
    {"设置", "电压类型", "setting", "VoltageType"},
    {"设置", "电压调整", "setting", "VoltageAdjust"},
    {"设置", "墨序", "setting", "InkOrder"},
    {"设置", "双头墨序", "setting", "DoubleInkOrder"},
    {"设置", "平台复位", "setting", "PlatformReset"},
    {"设置", "通道配置", "setting", "ChannelSet"},
    {"设置", "跳白", "setting", "PrintEmpty"},
    {"设置", "空打pass数", "setting", "PrintMore"},
    {"设置", "打印闪喷开关", "setting", "PrintFlushSwitch"},
    {"设置", "打印闪喷点数", "setting", "PrintFlushPoint"},
    {"设置", "空数据闪喷间隔", "setting", "EmptyFlushSpacing"},
    {"设置", "起点一致", "setting", "YSame"},
    {"设置", "白墨墨序", "setting", "WhiteOrder"},
    {"设置", "白墨次数", "setting", "WhiteInks"},
    {"设置", "白墨百分比", "setting", "WInkquantity"},
    {"设置", "光油百分比", "setting", "VarnishPercent"},
    {"设置", "胶水百分比", "setting", "GluePercent"},
    {"设置", "截取", "setting", "cutdots"},
};

// One help file; english picks which names of HelpKey are looked up in it.
struct HelpFile {
  const char* path;
  int language;  // the language that takes its texts
  bool english;
};

const char* Section(const HelpKey& k, bool english) { return english ? k.enSection : k.zhSection; }
const char* Key(const HelpKey& k, bool english) { return english ? k.enKey : k.zhKey; }

void LoadHelpFile(const HelpFile& file, int language) {
  const bool english = file.english;
  QByteArray bytes;
  switch (ReadWholeFile(QString::fromUtf8(file.path), &bytes)) {
    case FileReadResult::Read: {
      // The other language's file is still read, so a missing one can be told apart, but it leaves
      // the table alone.
      if (language != file.language) return;
      const QJsonObject root = ParseJsonObject(bytes);
      // Every entry is overwritten, so texts from an earlier load never survive a successful read.
      for (int i = 0; i < kHelpTextCount; ++i) {
        const QJsonValue v = root.value(QString::fromUtf8(Section(kHelpKeys[i], english)))
                                 .toObject()
                                 .value(QString::fromUtf8(Key(kHelpKeys[i], english)));
        HelpTextTable[i] = v.isString() ? v.toString() : QString();
      }
      return;
    }
    case FileReadResult::Failed:
      // A file of the current language that cannot be read empties every text; the other
      // language's failure changes nothing.
      if (language == file.language)
        for (QString& text : HelpTextTable) text.clear();
      return;
    case FileReadResult::Missing: {
      // A missing file is rebuilt as every section and key with empty values, except the Chinese
      // step alignment, which gets its default text.
      QJsonObject sections;
      for (int i = 0; i < kHelpTextCount; ++i) {
        const QString section = QString::fromUtf8(Section(kHelpKeys[i], english));
        QJsonObject members = sections.value(section).toObject();
        members.insert(QString::fromUtf8(Key(kHelpKeys[i], english)),
                       (i == 0 && !english) ? DefaultStepAlignHelpText() : QString());
        sections.insert(section, members);
      }
      // Only with Chinese as the current language (0) does the default reach the table; the other
      // entries keep what they held.
      if (!english && language == 0) HelpTextTable[0] = DefaultStepAlignHelpText();
      // Only into an existing folder: the program never creates it, and a
      // folder that is not there is no failed write.
      const QString path = QString::fromUtf8(file.path);
      if (QFileInfo(path).dir().exists()) ReplaceFileAtomically(path, IndentedJson(sections));
      return;
    }
  }
}
}  // namespace

QString DefaultStepAlignHelpText() {
  return QString::fromUtf8(
      "1.点击“打印步进校准图案”打印图案\n"
      "2.测量图形高度输入“测量距离”中，然后点击“计算校准系数”\n"
      "3.点击“打印步进微调图案”,观察交叉线重叠处加减相应系数,输入到微调系数中,点击“计算校准系数”\n"
      "4.可以重新打印校准图案验证计算结果,最后点击“保存纸张类型和校准系数”");
}

void LoadHelpTexts() {
  // Language 0 takes the Chinese file and 1 the English one, as the two HelpFile entries below
  // set.
  const int language = g_language.load();
  LoadHelpFile({"./FunctionDescription/功能说明.json", 0, false}, language);
  LoadHelpFile({"./FunctionDescription/FunctionDescription.json", 1, true}, language);
}
