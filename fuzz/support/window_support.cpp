/*
 * Gives the window's fuzz targets one offscreen Qt application and a fresh working folder per
 * input under LUMORA_SYSTEM_ROOT/work, with file helpers relative to it. EnsureApplication runs
 * before any Qt use; a ScratchFolder is held while an input's files are written and read, and its
 * destructor returns to the previous folder.
 */
#include "fuzz/support/window_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "fuzz/support/fuzz_support.h"

namespace fuzz {

namespace {
// Drops every message except fatal ones, which are printed and abort so the fuzzer reports the
// input.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::abort();
  }
}
}  // namespace

void EnsureApplication() {
  static bool done = false;
  if (done) return;
  // Set before the checks, so later calls return at once even when the process already had an
  // application.
  done = true;
  if (!std::getenv("LUMORA_FUZZ_VERBOSE")) qInstallMessageHandler(Quiet);
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv for its lifetime.
  static int argc = 1;
  static char name[] = "lumora-fuzz";
  static char* argv[] = {name, nullptr};
  static auto* app = new QGuiApplication(argc, argv);  // lives until exit
  (void)app;
}

ScratchFolder::ScratchFolder() {
  static unsigned serial = 0;
  namespace fs = std::filesystem;
  const char* root = std::getenv("LUMORA_SYSTEM_ROOT");
  Check(root != nullptr, "LUMORA_SYSTEM_ROOT is set");
  previous_ = fs::current_path().string();
  const fs::path base = fs::path(root) / "work";
  std::error_code ec;
  // The previous input's folder goes; only the newest is ever kept.
  if (serial > 0) fs::remove_all(base / std::to_string(serial - 1), ec);
  path_ = (base / std::to_string(serial++)).string();
  fs::remove_all(path_, ec);
  fs::create_directories(path_, ec);
  Check(!ec, "the working folder is made");
  Check(::chdir(path_.c_str()) == 0, "the working folder is entered");
}

ScratchFolder::~ScratchFolder() {
  if (::chdir(previous_.c_str()) != 0) std::abort();
}

void WriteWorkFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot create the input file");
  Check(file.write(bytes) == bytes.size(), "short write");
}

QByteArray ReadWorkFile(const QString& path) {
  QFile file(path);
  // An unreadable file and an empty file both give an empty array.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace fuzz
