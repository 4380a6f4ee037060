#include <memory>

#include "app/startup.h"
#include "ui/cleaning/cleanheadoptiondlg.h"
#include "ui/mainwindow/connect_threads.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/main_dialog.h"

int main(int argc, char** argv) {
  InstallCleanHeadChooser();
  StartupHooks hooks;
  hooks.mainWindow = [] { return std::make_unique<MainDlg>(); };
  // The page-based dialog goes before the application object.
  hooks.afterEventLoop = &MainDialog::destroyInstance;
  // The workers the connect button started end after the window.
  hooks.teardown = StopConnectThreads;
  return LumoraMain(argc, argv, hooks);
}
