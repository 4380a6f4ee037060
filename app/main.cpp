#include <memory>

#include "app/startup.h"
#include "ui/cleaning/cleanheadoptiondlg.h"
#include "ui/mainwindow/main_dlg.h"

int main(int argc, char** argv) {
  InstallCleanHeadChooser();
  StartupHooks hooks;
  hooks.mainWindow = [] { return std::make_unique<MainDlg>(); };
  return LumoraMain(argc, argv, hooks);
}
