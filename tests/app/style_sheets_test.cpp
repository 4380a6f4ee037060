#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <memory>

#include "app/startup.h"
#include "app/style_sheets.h"
#include "tests/support/test_env.h"

namespace {

TEST(StyleSheets, JoinPutsUnderscoreSheetsLastAndKeepsTheListOrder) {
  testenv::WriteFile("b.qss", "B;");
  testenv::WriteFile("_x.qss", "X;");
  testenv::WriteFile("a.qss", "A;");
  const QString folder = QString::fromStdString(testenv::TempDir());
  EXPECT_EQ(JoinStyleSheets({"b.qss", "_x.qss", "missing.qss", "a.qss"}, folder), "B;A;X;");
  EXPECT_EQ(JoinStyleSheets({"a.qss"}, folder + "/"), "A;");
}

TEST(StyleSheets, TheProgramSheetsLoadAndAMissingOneLeavesNone) {
  InitLumoraResources();
  LoadStyleSheetFile(":/resource/style/app.qss");
  EXPECT_TRUE(qApp->styleSheet().contains("#titleWidget"));
  LoadStyleSheetFolder();
  EXPECT_TRUE(qApp->styleSheet().endsWith("QToolTip { color: black; background-color: rgb(255, 255, 225); }\n"));
  LoadStyleSheetFile(":/resource/style/none.qss");
  EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// True when every opaque pixel of `picture` appears, unchanged, somewhere
// inside `area` of `shot`.
bool ShowsPicture(const QImage& shot, const QRect& area, const QImage& picture) {
  const QImage p = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = area.top(); y + p.height() <= area.bottom() + 1; ++y)
    for (int x = area.left(); x + p.width() <= area.right() + 1; ++x) {
      bool all = true;
      for (int py = 0; all && py < p.height(); ++py)
        for (int px = 0; all && px < p.width(); ++px) {
          const QRgb want = p.pixel(px, py);
          if (qAlpha(want) == 255 && shot.pixel(x + px, y + py) != want) all = false;
        }
      if (all) return true;
    }
  return false;
}

// The sheet gives spin boxes a border of their own, which takes the style's
// arrows away; a spin box outside the main window (the page-based dialog's,
// a dialog's) still shows the up and down arrow pictures on its buttons.
TEST(StyleSheets, SpinBoxesOutsideTheMainWindowShowTheArrowPictures) {
  InitLumoraResources();
  LoadStyleSheetFile(":/resource/style/app.qss");
  const QImage up(":/icons/add_top.png");
  const QImage down(":/icons/add_bottom.png");
  ASSERT_FALSE(up.isNull());
  ASSERT_FALSE(down.isNull());
  std::unique_ptr<QAbstractSpinBox> boxes[] = {std::make_unique<QSpinBox>(), std::make_unique<QDoubleSpinBox>()};
  for (auto& box : boxes) {
    box->resize(120, 30);
    box->show();
    const QImage shot = box->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QStyleOptionSpinBox option;
    option.initFrom(box.get());
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.frame = true;
    const QRect upArea = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box.get());
    const QRect downArea = box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxDown, box.get());
    EXPECT_TRUE(ShowsPicture(shot, upArea, up)) << box->metaObject()->className();
    EXPECT_TRUE(ShowsPicture(shot, downArea, down)) << box->metaObject()->className();
    EXPECT_FALSE(ShowsPicture(shot, upArea, down)) << box->metaObject()->className();
  }
  qApp->setStyleSheet(QString());
}

// The machine has fonts for every kind of character the windows show:
// Chinese texts and the check and cross marks of the nozzle-check help.
TEST(Fonts, EveryMarkOfTheWindowsHasAGlyph) {
  const QStringList families = QFontDatabase().families();
  for (const char32_t mark : {U'喷', U'✔', U'❌'}) {
    bool found = false;
    for (const QString& family : families) found = found || QFontMetrics(QFont(family)).inFontUcs4(mark);
    EXPECT_TRUE(found) << std::hex << static_cast<unsigned>(mark);
  }
}

}  // namespace
