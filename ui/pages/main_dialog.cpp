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

void MainDialog::refreshUi(std::string widgetKey, QVariant value, std::string pageName) {
  m_pushes.push_back({std::move(widgetKey), std::move(value), std::move(pageName)});
}

void MainDialog::refreshUiBool(std::string widgetKey, bool value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}

void MainDialog::refreshUiDouble(std::string widgetKey, double value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}
