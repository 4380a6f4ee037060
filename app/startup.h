// The program's start-up and shut-down.
#pragma once
#include <QWidget>
#include <functional>
#include <memory>

class QApplication;
class LanguageDlg;
struct AppSettingsReset;

struct StartupHooks {
  // Builds the main window once settings and help texts are loaded; without
  // it an empty window stands in.
  std::function<std::unique_ptr<QWidget>()> mainWindow;
  // Tests: answers the language dialog instead of the operator (the value
  // exec() would return).
  std::function<int(LanguageDlg& dialog)> languageAnswer;
  // Tests: runs instead of the event loop; its result is the exit code.
  std::function<int(QApplication& app, QWidget& mainWindow)> eventLoop;
  // Right after the event loop returns, while the windows and the
  // application object still exist: ends what must not outlive them.
  std::function<void()> afterEventLoop;
  // After shut-down: stops and joins the engine's threads. Without it the
  // engine's own stop functions run.
  std::function<void()> teardown;
};

// Runs the program; the exit code: the event loop's result, or 0 when the
// operator refuses the language dialog.
int LumoraMain(int argc, char** argv, const StartupHooks& hooks = {});

// Registers the program's resources (style sheets, pictures, translations).
void InitLumoraResources();

// Loads the translation of a language: 0 zh_cn, 2 zh_hk, else en_us.
QString TranslationFile(int language);

// What start-up tells the operator when the settings file was replaced by
// the defaults (translated; names the file and its kept copy).
QString SettingsResetMessage(const AppSettingsReset& reset);

// Removes the temporary files that writes cut off by a crash left in the
// working folder, ./FunctionDescription and the system folder.
void RemoveTempFilesLeftByCrash();

// Stops and joins the engine threads the windows may have started.
void StopEngineThreads();
