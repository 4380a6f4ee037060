// The page-based dialog's title strip under the application style sheet:
// its minimise, maximise and hide buttons carry no text, so the sheet gives
// them the main window's title pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPushButton>

#include "app/startup.h"
#include "app/style_sheets.h"
#include "tests/support/gui/named_child.h"
#include "ui_main_dialog.h"

namespace {
using testgui::NamedChild;

// Pixels dark enough to be a picture's strokes rather than a plain
// button's face or frame.
int DarkPixels(QWidget* widget) {
  const QImage shot = widget->grab().toImage();
  int dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) dark += QColor(shot.pixel(x, y)).lightness() < 80;
  return dark;
}

TEST(MainDialogLook, TitleStripButtonsShowTheMainWindowPictures) {
  InitLumoraResources();
  LoadStyleSheetFile(":/resource/style/app.qss");
  QMainWindow window;
  Ui::MainDialog ui;
  ui.setupUi(&window);
  window.show();
  for (const char* name : {"smallWidgetButton", "bigWidgetButton", "closeWidgetButton"}) {
    auto* button = NamedChild<QPushButton>(&window, name);
    EXPECT_TRUE(button->text().isEmpty()) << name;
    EXPECT_GT(DarkPixels(button), 40) << name;
  }
  // The menu button has no picture of its own: a plain face.
  EXPECT_LT(DarkPixels(NamedChild<QPushButton>(&window, "helpButton")), 40);
  qApp->setStyleSheet(QString());
}

}  // namespace
