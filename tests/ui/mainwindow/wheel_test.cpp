// The wheel over the main window's print-settings boxes scrolls their
// panel and leaves the settings as they are.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/message_box.h"
#include "engine/settings/printing_flag.h"
#include "tests/support/gui/wheel_input.h"
#include "ui/mainwindow/main_dlg.h"

namespace {
TEST(MainWindowWheel, OverASettingsBoxScrollsThePanel) {
  ResetPrintSetupOnceForTests();
  g_isPrinting.store(0);
  SetMessageBoxHookForTests([](const QString&, const QString&) { return 1; });
  {
    auto window = std::make_unique<MainDlg>();
    window->initPrintSetup(true, false);  // connected layout: the panel is enabled
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The print settings' scroll area (the calibration page has one of the
    // same name).
    QScrollArea* area = nullptr;
    for (QScrollArea* a : window->findChildren<QScrollArea*>("scrollArea"))
      if (a->findChild<QDoubleSpinBox*>("stripspacingdoubleSpinBox")) area = a;
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto* spacing = area->findChild<QDoubleSpinBox*>("stripspacingdoubleSpinBox");
    ASSERT_NE(spacing, nullptr);
    spacing->setSingleStep(1);  // so that a wheel the box took would show
    const double before = spacing->value();
    bar->setValue(0);
    testgui::TurnWheel(spacing, -120);
    EXPECT_EQ(spacing->value(), before);
    EXPECT_GT(bar->value(), 0);
    window->close();
  }
  SetMessageBoxHookForTests(nullptr);
}
}  // namespace
