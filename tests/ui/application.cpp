// Widget tests need a QApplication; it runs on the offscreen platform.
#include <QApplication>
#include <QtGlobal>
#include <memory>

std::unique_ptr<QCoreApplication> CreateTestApplication(int& argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  return std::make_unique<QApplication>(argc, argv);
}
