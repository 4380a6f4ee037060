// The advanced page's slots that act at once: the voltage label, the flash
// and skip-white values (records only, sent by a later save) and the
// white-function values (into the live block and its file, which a failed
// write leaves to be written whole next time).
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "tests/support/write_failure.h"
#include "tests/ui/setup/save/save_fixture.h"

namespace savetest {
namespace {

class PageSlots : public SaveFixture {
 public:
  void SetUp() override {
    SaveFixture::SetUp();
    Build();
    boxes.clear();
  }
};

TEST_F(PageSlots, VoltageLabelShowsTheValueOver512) {
  struct Case {
    double value;
    const char* label;
  };
  const Case cases[] = {{512, "S:1.000"}, {450, "S:0.878"}, {600, "S:1.171"}, {511, "S:0.998"}};
  auto* spin = W<QDoubleSpinBox>("voltagebasedoubleSpinBox");
  const uint16_t storedBase = PcAlignPara.voltageBase;
  for (const Case& c : cases) {
    spin->setValue(c.value == spin->value() ? c.value + 1 : c.value);  // a change runs the slot
    spin->setValue(c.value);
    EXPECT_EQ(W<QLabel>("voltagebaselabel")->text(), c.label) << c.value;
  }
  EXPECT_EQ(PcAlignPara.voltageBase, storedBase) << "the label stores nothing";
}

// Flash values go into both UI_CurSetting and the page record; the
// skip-white choice into bit 7 of page vertoffset byte 1 only.
TEST_F(PageSlots, FlashAndSkipWhiteValues) {
  {
    SetupRecordGuard guard;
    PcAlignPara.vertoffset[1] = 0x15;
    UI_CurSetting.vertoffset[1] = 0x15;
  }
  W<QComboBox>("SwitchFlushCBX")->setCurrentIndex(1);
  EXPECT_EQ(UI_CurSetting.printingSpitSwitch, 1);
  EXPECT_EQ(PcAlignPara.printingSpitSwitch, 1);
  EXPECT_NE(Log().find("SwitchFlushCBX index:1 printingSpitSwitch:1\n"), std::string::npos);
  W<QComboBox>("SwitchFlushCBX")->setCurrentIndex(0);
  EXPECT_EQ(UI_CurSetting.printingSpitSwitch, 0);
  EXPECT_EQ(PcAlignPara.printingSpitSwitch, 0);

  W<QSpinBox>("FlushPointsspinBox")->setValue(77);
  EXPECT_EQ(UI_CurSetting.FlushPoints, 77);
  EXPECT_EQ(PcAlignPara.printingSpitPoints, 77);
  W<QSpinBox>("NullFlushSpacingspinBox")->setValue(99);
  EXPECT_EQ(UI_CurSetting.NullFlushSpacing, 99);
  EXPECT_EQ(PcAlignPara.emptySpitSpacing, 99);

  W<QComboBox>("PrintEmptyCBX")->setCurrentIndex(1);
  EXPECT_EQ(PcAlignPara.vertoffset[1], 0x95);
  W<QComboBox>("PrintEmptyCBX")->setCurrentIndex(0);
  EXPECT_EQ(PcAlignPara.vertoffset[1], 0x15);
  EXPECT_EQ(UI_CurSetting.vertoffset[1], 0x15) << "page record only";
  EXPECT_TRUE(boxes.isEmpty());
}

// Each white-function control writes its key into the file at once, as an
// index; the pass counts raise the refresh signal.
TEST_F(PageSlots, WhiteFunctionControlsWriteTheirKeys) {
  struct Case {
    const char* widget;
    int index;
    const char* key;
    int refreshSignals;
  };
  const Case cases[] = {
      {"whiteper", 3, "whiteper", 0},   {"cutdots", 2, "cutdots", 0},     {"channelconf", 4, "channel", 0},
      {"WMulPassCBX", 9, "wmulpass", 1}, {"varnishper", 6, "varnishper", 0}, {"glueper", 7, "glueper", 0},
      {"ysame", 1, "ysame", 0},         {"yhome", 1, "yhome", 0},         {"comboBox_PrintMode", 1, "printmode_2", 0},
      {"VMulPassCBX", 4, "vmulpass", 1}, {"GMulPassCBX", 2, "gmulpass", 1},
  };
  for (const Case& c : cases) {
    QSignalSpy refresh(dlg.get(), &SetupDlg::refreshAllSignal);
    Combo(c.widget)->setCurrentIndex(c.index);
    EXPECT_EQ(WhiteFile().value(c.key).toInt(-1), c.index) << c.widget;
    EXPECT_EQ(refresh.count(), c.refreshSignals) << c.widget;
  }
  EXPECT_TRUE(boxes.isEmpty());
}

// The white-ink order: one code per position, W for anything else and for
// the positions past the end; a log line per position.
TEST_F(PageSlots, WhiteInkOrderCodes) {
  struct Case {
    const char* text;
    int codes[6];
  };
  const Case cases[] = {
      {"WNGKCM", {0, 1, 2, 10, 11, 12}},
      {"YMCKGN", {13, 12, 11, 10, 2, 1}},
      {"WX", {0, 0, 0, 0, 0, 0}},
      {"w", {0, 0, 0, 0, 0, 0}},
      {"KY", {10, 13, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    QLineEdit* edit = Edit("whiteinkorder");
    edit->setText(QString::fromUtf8(c.text));
    emit edit->editingFinished();
    const QJsonObject file = WhiteFile();
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(file.value(QString("w_colorarr%1").arg(i + 1)).toInt(-1), c.codes[i]) << c.text << " " << i;
      EXPECT_EQ(SnapshotWhiteFunc().w_colorarr[i], c.codes[i]) << c.text << " " << i;
    }
  }
  EXPECT_NE(Log().find("g_WhiteFuncTemp.w_colorarr[i] = 10\ng_WhiteFuncTemp.w_colorarr[i] = 13\n"
                       "g_WhiteFuncTemp.w_colorarr[i] = 0\n"),
            std::string::npos);
}

// The save's white-function step takes every control again, also those
// whose own slots are not run here (UV offset, empty passes, the order
// text before its editing finished), and the skip-white bit.
TEST_F(PageSlots, WhiteFunctionStepTakesEveryControl) {
  struct Setting {
    const char* widget;
    int value;
    const char* key;
  };
  const Setting settings[] = {
      {"whiteper", 1, "whiteper"},   {"cutdots", 2, "cutdots"},       {"channelconf", 5, "channel"},
      {"WMulPassCBX", 3, "wmulpass"}, {"varnishper", 4, "varnishper"}, {"glueper", 9, "glueper"},
      {"ysame", 1, "ysame"},         {"yhome", 1, "yhome"},           {"UVOffsetcomboBox", 1, "uvoffset"},
      {"VMulPassCBX", 2, "vmulpass"}, {"GMulPassCBX", 4, "gmulpass"},
  };
  for (const Setting& s : settings) Combo(s.widget)->setCurrentIndex(s.value);
  W<QSpinBox>("spinBox_EmptyPass")->setValue(7);
  Edit("whiteinkorder")->setText("GNW");
  Combo("PrintEmptyCBX")->setCurrentIndex(1);
  {
    SetupRecordGuard guard;
    std::memset(&g_WhiteFuncTemp, 0, 112);  // the live block drifted away
    PcAlignPara.vertoffset[1] = 0x01;
  }
  dlg->ParseWhiteColorArray();
  const QJsonObject file = WhiteFile();
  for (const Setting& s : settings) EXPECT_EQ(file.value(s.key).toInt(-1), s.value) << s.key;
  EXPECT_EQ(file.value("emptypass").toInt(-1), 7);
  const int codes[6] = {2, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(file.value(QString("w_colorarr%1").arg(i + 1)).toInt(-1), codes[i]) << i;
  EXPECT_EQ(PcAlignPara.vertoffset[1], 0x81);
  EXPECT_TRUE(boxes.isEmpty());

  testenv::WriteFailure failing(WhiteFilePath());
  dlg->ParseWhiteColorArray();
  EXPECT_EQ(boxes, QStringList{"保存失败"});
}

// The white group shows only for layouts with white, varnish or glue.
TEST_F(PageSlots, ChannelLayoutShowsOrHidesTheWhiteGroup) {
  auto* group = W<QGroupBox>("groupBox_3");
  for (int index = 0; index < 11; ++index) {
    Combo("channelconf")->setCurrentIndex(index);
    EXPECT_EQ(group->isHidden(), index == 0 || index == 9 || index == 10) << index;
  }
}

// A white-function file that cannot be written: "保存失败"; the next change
// writes the file whole, the earlier change included.
TEST_F(PageSlots, UnwritableWhiteFileIsReportedAndWrittenWholeLater) {
  Combo("cutdots")->setCurrentIndex(2);
  ASSERT_EQ(WhiteFile().value("cutdots").toInt(-1), 2);
  testenv::WriteFailure failing(WhiteFilePath());
  Combo("whiteper")->setCurrentIndex(5);
  EXPECT_EQ(boxes, QStringList{"保存失败"});
  EXPECT_EQ(WhiteFile().value("whiteper").toInt(-1), 0);

  failing.Clear();
  boxes.clear();
  Combo("glueper")->setCurrentIndex(3);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_EQ(WhiteFile().value("whiteper").toInt(-1), 5);
  EXPECT_EQ(WhiteFile().value("glueper").toInt(-1), 3);
  EXPECT_EQ(WhiteFile().value("cutdots").toInt(-1), 2);
}

}  // namespace
}  // namespace savetest
