// lumora_screenshot NAME OUT.png: draws one window of the program with
// start-up's style sheet and language and saves it as a picture. Windows
// register in the table below.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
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
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/print_task_item.h"

namespace {
// A PRN file with a header (XDPI, YDPI, height, width, colours) and no rows.
void WriteSamplePrn(const QString& name, uint32_t dpi, uint32_t height, uint32_t width, uint16_t colors) {
  unsigned char h[48] = {'z', 'e', 'l', 'k'};
  const uint32_t at[4][2] = {{4, dpi}, {8, dpi}, {16, height}, {20, width}};
  for (const auto& f : at)
    for (int i = 0; i < 4; ++i) h[f[0] + i] = static_cast<unsigned char>(f[1] >> (8 * i));
  h[28] = static_cast<unsigned char>(colors);
  QFile file(name);
  if (file.open(QIODevice::WriteOnly)) file.write(reinterpret_cast<const char*>(h), sizeof h);
}

using Factory = std::function<std::unique_ptr<QWidget>()>;

const std::map<QString, Factory>& Windows() {
  static const std::map<QString, Factory> windows = {
      {"MessageDlg", [] { return std::make_unique<MessageDlg>("请确认机器没有进行列印作业", "Tip"); }},
      {"manualdlg", [] { return std::make_unique<manualdlg>(); }},
      {"LanguageDlg", [] { return std::make_unique<LanguageDlg>(); }},
      {"MainDlg",
       [] {
         auto window = std::make_unique<MainDlg>();
         WriteSamplePrn("poster_a3.prn", 720, 8419, 11906, 4);
         WriteSamplePrn("label_sheet.prt", 600, 1200, 2400, 6);
         WriteSamplePrn("banner.prn", 360, 720, 17008, 4);
         for (const char* name : {"poster_a3.prn", "label_sheet.prt", "banner.prn"})
           window->addPrintFile(QDir::current().absoluteFilePath(name));
         window->findChild<QListWidget*>("printTaskListWidget")->setCurrentRow(0);
         return window;
       }},
      {"ChooseHeadDlg", [] { return std::make_unique<ChooseHeadDlg>(); }},
      {"PasswordDlg", [] { return std::make_unique<PasswordDlg>(); }},
      {"PrintTaskItem",
       [] {
         auto item = std::make_unique<PrintTaskItem>();
         item->setFileName("poster_A1.prn");
         item->setSubmitTime("2026.12.14 16:30:05");
         item->setVCount(3);
         item->setVCountChange(1);
         item->setProgress(42);
         item->setTaskState(PrintTaskItem::Printing);
         return item;
       }},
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
