// Runs the program's start-up with test answers and reports what it saw.
// LUMORA_PROBE_ANSWER: "refuse", "chinese" or "english" for the language
// dialog; LUMORA_PROBE_EXIT: the code the event loop ends with. The
// program's message boxes are printed ("box=title|text") and answered OK.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/help_texts.h"
#include "app/language_dialog.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "engine/link/reply_parser.h"

int main(int argc, char** argv) {
  // The program's message boxes: written out and answered OK.
  SetMessageBoxHookForTests([](const QString& message, const QString& title) {
    std::printf("box=%s|%s\n", qUtf8Printable(title), qUtf8Printable(message));
    return 1;
  });
  StartupHooks hooks;
  hooks.languageAnswer = [](LanguageDlg& dialog) {
    const char* answer = std::getenv("LUMORA_PROBE_ANSWER");
    std::printf("language dialog\n");
    if (!answer || std::strcmp(answer, "refuse") == 0) {
      dialog.findChild<QPushButton*>("cancelButton")->click();
    } else {
      dialog.findChild<QComboBox*>("languagecomboBox")
          ->setCurrentIndex(std::strcmp(answer, "english") == 0 ? 1 : 0);
      dialog.findChild<QPushButton*>("OKButton")->click();
    }
    return dialog.result();
  };
  hooks.eventLoop = [](QApplication& app, QWidget& window) {
    std::printf("g_language=%d\n", g_language.load());
    std::printf("title=%s\n", qUtf8Printable(window.windowTitle()));
    std::printf("visible=%d\n", window.isVisible() ? 1 : 0);
    std::printf("translated=%s\n", qUtf8Printable(QCoreApplication::translate("ChooseHeadDlg", "选择喷头")));
    std::printf("help0=%s\n", HelpTextTable[0].isEmpty() ? "empty" : "set");
    const char* code = std::getenv("LUMORA_PROBE_EXIT");
    const int exitCode = code ? std::atoi(code) : 0;
    QTimer::singleShot(0, &app, [&app, exitCode] { app.exit(exitCode); });
    return app.exec();
  };
  hooks.teardown = [] {
    StopEngineThreads();
    std::printf("teardown\n");
  };
  return LumoraMain(argc, argv, hooks);
}
