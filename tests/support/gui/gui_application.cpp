// Widget tests need a QApplication; it runs on the offscreen platform with
// the program's wheel rule, as start-up installs it.
#include <QApplication>
#include <QtGlobal>
#include <memory>

#include "app/wheel_guard.h"

std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  auto app = std::make_unique<QApplication>(argc, argv);
  InstallWheelGuard(*app);
  return app;
}

// Under the leak checker: Qt's offscreen platform keeps a few objects (its
// screen and their bookkeeping) until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\n";
}
