// The window's fuzzers only: memory that Qt's offscreen platform and the
// font configuration library keep until the process ends (found fonts,
// their configuration) is no finding of ours. The corpus test gets the same
// list from its test application.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libQt5Gui.so\nleak:libQt5Core.so\nleak:libfontconfig.so\n";
}
