// What the targets of the window's inputs share: a Qt application on the
// offscreen platform (fonts and colours need one; no window is shown) and
// a fresh working folder per input, since the window reads its files from
// the working folder ("./LumoraSetting.json", ".\\language.ini").
#pragma once
#include <QByteArray>
#include <QString>
#include <string>

namespace fuzz {

// Creates the application once, unless the process already has one (the
// corpus test's main makes its own). Qt's debug and warning output is
// dropped unless LUMORA_FUZZ_VERBOSE is set.
void EnsureApplication();

// Makes an empty folder the working folder for its lifetime and goes back
// to the previous one at the end. Each folder gets a new name, so nothing
// that caches by path (QSettings does) sees an earlier input's file.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string previous_;
  std::string path_;
};

// Writes bytes to a path relative to the working folder (folders created).
void WriteWorkFile(const QString& path, const QByteArray& bytes);
// The whole file, or an empty array when it cannot be read.
QByteArray ReadWorkFile(const QString& path);

}  // namespace fuzz
