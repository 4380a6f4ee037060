// lumora_screenshot NAME OUT.png: draws one window of the program with
// start-up's style sheet and language and saves it as a picture. Windows
// register in the table below.
#include <QApplication>
#include <QTextCodec>
#include <QTranslator>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "app/head_choice.h"
#include "app/ip_line_edit.h"
#include "app/language_dialog.h"
#include "app/language_setting.h"
#include "app/manual_window.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "app/startup.h"
#include "app/style_sheets.h"
#include "ui/cleaning/cleanheadoptiondlg.h"

namespace {
using Factory = std::function<std::unique_ptr<QWidget>()>;

const std::map<QString, Factory>& Windows() {
  static const std::map<QString, Factory> windows = {
      {"MessageDlg", [] { return std::make_unique<MessageDlg>("请确认机器没有进行列印作业", "Tip"); }},
      {"manualdlg", [] { return std::make_unique<manualdlg>(); }},
      {"LanguageDlg", [] { return std::make_unique<LanguageDlg>(); }},
      {"ChooseHeadDlg", [] { return std::make_unique<ChooseHeadDlg>(); }},
      {"CleanHeadOptionDlg",
       [] {
         auto dialog = std::make_unique<CleanHeadOptionDlg>();
         dialog->SetHeadCount(2);
         return dialog;
       }},
      {"PasswordDlg", [] { return std::make_unique<PasswordDlg>(); }},
      {"QIPLineEdit",
       [] {
         auto edit = std::make_unique<QIPLineEdit>();
         edit->resize(220, 32);
         edit->setText("192.168.1.10");
         return edit;
       }},
  };
  return windows;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  QApplication app(argc, argv);
  if (argc != 3 || !Windows().count(argv[1])) {
    std::fprintf(stderr, "usage: lumora_screenshot NAME OUT.png\nwindows:");
    for (const auto& [name, factory] : Windows()) std::fprintf(stderr, " %s", qPrintable(name));
    std::fprintf(stderr, "\n");
    return 2;
  }
  InitLumoraResources();
  LoadStyleSheetFile(":/resource/style/app.qss");
  QTranslator translator;
  translator.load(TranslationFile(GetLanguageSetting()));
  app.installTranslator(&translator);

  std::unique_ptr<QWidget> window = Windows().at(argv[1])();
  window->show();
  for (int i = 0; i < 20; ++i) app.processEvents();
  if (!window->grab().save(argv[2], "PNG")) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
