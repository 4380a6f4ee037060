#include "app/startup.h"
#include "ui/cleaning/cleanheadoptiondlg.h"

int main(int argc, char** argv) {
  InstallCleanHeadChooser();
  return LumoraMain(argc, argv);
}
