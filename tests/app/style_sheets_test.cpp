#include <gtest/gtest.h>

#include <QApplication>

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

}  // namespace
