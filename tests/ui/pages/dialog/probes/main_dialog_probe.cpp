// Runs the program's start-up with the page-based dialog wired as the
// program wires it, and reports when the dialog goes.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "ui/pages/main_dialog.h"

int main(int argc, char** argv) {
  static QPointer<QWidget> mainWindow;
  StartupHooks hooks;
  hooks.mainWindow = [] {
    auto window = std::make_unique<QWidget>();
    mainWindow = window.get();
    // The main window mirrors into the dialog while it is built.
    QObject::connect(MainDialog::instance(), &QObject::destroyed, [] {
      std::printf("dialog destroyed app=%d window=%d\n", QCoreApplication::instance() != nullptr,
                  !mainWindow.isNull());
    });
    return window;
  };
  hooks.eventLoop = [](QApplication& app, QWidget&) {
    QTimer::singleShot(0, &app, [&app] { app.exit(0); });
    const int result = app.exec();
    std::printf("event loop returned\n");
    return result;
  };
  hooks.afterEventLoop = &MainDialog::destroyInstance;
  hooks.teardown = [] {
    StopEngineThreads();
    std::printf("teardown\n");
  };
  return LumoraMain(argc, argv, hooks);
}

// Under the leak checker: Qt's offscreen platform keeps a few objects (its
// screen and their bookkeeping) until the process ends.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libQt5Widgets.so\n";
}
