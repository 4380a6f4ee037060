#include "ui/pages/main_dialog.h"

#include <QCoreApplication>

namespace {
MainDialog* g_instance = nullptr;
}  // namespace

// The dialog goes with the application object, before the widgets' own
// clean-up.
void DestroyMainDialogInstance() {
  delete g_instance;
  g_instance = nullptr;
}

MainDialog* MainDialog::instance() {
  if (!g_instance) {
    g_instance = new MainDialog(nullptr);
    qAddPostRoutine(DestroyMainDialogInstance);
  }
  return g_instance;
}

MainDialog::MainDialog(QWidget* parent) : QDialog(parent) { setObjectName("MainDialog"); }

MainDialog::~MainDialog() = default;
