#include "app/startup.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QIcon>
#include <QLocale>
#include <QTextCodec>
#include <QTranslator>
#include <cstdio>

#include "app/app_settings.h"
#include "app/crash_handler.h"
#include "app/help_texts.h"
#include "app/language_dialog.h"
#include "app/language_setting.h"
#include "app/message_box.h"
#include "app/style_sheets.h"
#include "app/wheel_guard.h"
#include "app/write_notice.h"
#include "engine/link/reply_parser.h"
#include "engine/pipeline/print_data_server.h"
#include "engine/settings/log.h"
#include "engine/settings/print_cfg_file.h"
#include "engine/settings/status_tick.h"
#include "engine/settings/white_func.h"
#include "platform/checked_write.h"
#include "platform/cpu_features.h"
#include "platform/gui/message_presenter_qt.h"
#include "platform/gui/window_messages_qt.h"
#include "platform/paths.h"

void InitLumoraResources() {
  Q_INIT_RESOURCE(lumora);
  Q_INIT_RESOURCE(translations);
}

QString TranslationFile(int language) {
  switch (language) {
    case 0: return ":/qt/etc/zh_cn.qm";
    case 2: return ":/qt/etc/zh_hk.qm";
    default: return ":/qt/etc/en_us.qm";
  }
}

QString SettingsResetMessage(const AppSettingsReset& reset) {
  return QCoreApplication::translate("LumoraMain", "设置文件无法读取，已恢复为默认设置：\n%1\n原文件已保存为：\n%2")
      .arg(QDir::toNativeSeparators(reset.file), QDir::toNativeSeparators(reset.backup));
}

namespace {
// The operator learns once, at the start that replaced it, that the
// settings file was unreadable and where its old text is.
void TellSettingsReset(const AppSettingsReset& reset) {
  if (reset.happened()) ShowMessageBox(SettingsResetMessage(reset), QCoreApplication::translate("LumoraMain", "提示"));
}
}  // namespace

// A write that never ended (the program died in it) leaves its temporary
// file beside the file it was to replace: those of the folders the program
// writes at fixed places go at the next start.
void RemoveTempFilesLeftByCrash() {
  for (const std::string& folder :
       {std::string("."), std::string("FunctionDescription"), platform::DirName(platform::MapPath(kPrintCfgFile))})
    platform::RemoveLeftTempFiles(folder);
}

void StopEngineThreads() {
  StopStatusTickThread();
  Zorn_StopPrnDataServer();
}

int LumoraMain(int argc, char** argv, const StartupHooks& hooks) {
  // A processor level the kernels cannot be held to is refused before
  // anything starts (the variable exists for trying older processors).
  if (platform::RefuseUnknownCpuLevel()) return 2;
  QLocale::setDefault(QLocale("zh_CN"));
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  InitLog();
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // File names and texts are UTF-8 whatever the locale says ("C" included).
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  // The windows paint with the raster engine and hold no OpenGL surface.
  // Without a GL integration the X platform plug-in does not load the
  // system's GL driver (tens of megabytes to relocate) when it makes the
  // first window; a GL integration named in the environment still holds.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
  QApplication app(argc, argv);
  InstallWheelGuard(app);
  InitLumoraResources();
  SetDumpPath("crashes");
  RemoveTempFilesLeftByCrash();
  LoadStyleSheetFile(":/resource/style/app.qss");

  int language = GetLanguageSetting();
  if (language == 3) {
    LanguageDlg dialog(nullptr);
    const int answer = hooks.languageAnswer ? hooks.languageAnswer(dialog) : dialog.exec();
    if (answer != QDialog::Accepted) return 0;
  }
  language = GetLanguageSetting();
  g_language = language;
  qDebug() << "g_language" << language;

  QTranslator translator;
  translator.load(TranslationFile(language));
  app.installTranslator(&translator);
  SetLanguageSetting(language);
  app.setWindowIcon(QIcon("APPIcon.ico"));
  // From here on the operator hears of a settings file, print list or
  // history row that cannot be written.
  auto writeNotices = std::make_unique<WriteNoticeBoxes>();
  Zorn_LoadWhiteFuncConfig();
  TellSettingsReset(LoadAppSettings());
  LoadHelpTexts();

  // Engine threads reach the windows through these two from now on, and
  // the engine's texts follow the language chosen.
  platform::QtWindowMessageService windowMessages;
  auto presenter = std::make_unique<platform::QtMessagePresenter>();
  auto engineTexts = std::make_unique<platform::QtTextLookup>();

  std::unique_ptr<QWidget> mainWindow =
      hooks.mainWindow ? hooks.mainWindow() : std::make_unique<QWidget>();
  mainWindow->setWindowTitle("Lumora");
  mainWindow->show();
  const int result = hooks.eventLoop ? hooks.eventLoop(app, *mainWindow) : app.exec();
  if (hooks.afterEventLoop) hooks.afterEventLoop();

  // A worker that shows a message from now on writes it out instead of
  // waiting for a box nobody can answer.
  presenter.reset();
  mainWindow.reset();
  writeNotices.reset();
  engineTexts.reset();
  app.removeTranslator(&translator);
  if (hooks.teardown)
    hooks.teardown();
  else
    StopEngineThreads();
  return result;
}
