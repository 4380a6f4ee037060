#include "ui/pages/main_dialog.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include "ui/pages/align_advance.h"
#include "ui/pages/align_color_process.h"

namespace {
MainDialog* g_instance = nullptr;
}  // namespace

MainDialog* MainDialog::instance() {
  if (!g_instance) {
    g_instance = new MainDialog(nullptr);
    // Start-up destroys the dialog after the event loop; where no event
    // loop ran (tests, an early exit) the application object's end does.
    qRemovePostRoutine(&MainDialog::destroyInstance);
    qAddPostRoutine(&MainDialog::destroyInstance);
  }
  return g_instance;
}

void MainDialog::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

MainDialog::MainDialog(QWidget* parent) : QMainWindow(parent) { setObjectName("MainDialog"); }

MainDialog::~MainDialog() = default;

void MainDialog::initPages() {}
void MainDialog::initMoreMenu() {}
void MainDialog::registerMainPageWidgets() {}
void MainDialog::removeHiddenWidgets(std::string, const std::vector<std::string>&) {}
void MainDialog::fillComboItems() {}
bool MainDialog::inTitleStrip(const QPoint&) const { return false; }
void MainDialog::mousePressEvent(QMouseEvent*) {}
void MainDialog::mouseMoveEvent(QMouseEvent*) {}
void MainDialog::mouseReleaseEvent(QMouseEvent*) {}
