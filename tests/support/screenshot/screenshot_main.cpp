// lumora_screenshot NAME OUT.png: draws one window of the program with
// start-up's style sheet and language and saves it as a picture. Windows
// register in the table below.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "app/app_settings.h"
#include "app/head_choice.h"
#include "app/ip_line_edit.h"
#include "app/language_dialog.h"
#include "app/language_setting.h"
#include "app/manual_window.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "app/startup.h"
#include "app/style_sheets.h"
#include "app/write_notice.h"
#include "engine/settings/setup_record.h"
#include "ui/device/about_dialogs.h"
#include "tests/support/xlsx_writer.h"
#include "ui/setup/setupdlg.h"
#include "ui/calibration/align_scroll.h"
#include "ui/calibration/align_scroll_channelalign.h"
#include "ui/calibration/align_scroll_headcheck.h"
#include "ui/calibration/align_scroll_horispacing.h"
#include "ui/calibration/align_scroll_mechanism.h"
#include "ui/calibration/align_scroll_stepalign.h"
#include "ui/device/error_code_viewer.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/file_chooser.h"
#include "ui/printlist/print_history_db.h"
#include "ui/printlist/print_records.h"
#include "ui/printlist/print_task.h"
#include "ui/printlist/print_task_item.h"
#include "ui/printlist/prn_previews.h"
#include "tests/support/screenshot/device_windows.h"
#include "ui/calibration/align_bidi_dlg.h"
#include "ui/pages/main_dialog.h"
#include "ui/calibration/align_scroll_base_setup.h"
#include "ui/calibration/align_scroll_vertspacing.h"
#include "ui/cleaning/clean_child_item.h"
#include "ui/cleaning/clean_father_item.h"
#include "ui/cleaning/cleanheadoptiondlg.h"
#include "ui/cleaning/cleansetupdlg.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "engine/link/link.h"
#include "engine/link/link_timing.h"
#include "platform/gui/message_presenter_qt.h"
#include "tests/support/gui/text_fit.h"

namespace {
// How long one window may take to be built and drawn.
constexpr std::chrono::seconds kDrawLimit(60);

// The board address the tool's link uses: a loopback address where nothing
// listens, so a window that asks the board while it is built is refused at
// once (and talks to no printer of any network).
constexpr const char kNoBoardAddress[] = "127.255.0.25";

// Closes every modal box that comes up while a window is built and drawn
// (an engine message, a failure the window reports), and says so: the
// picture is of the window, and a box nobody answers would stop the tool.
class BoxCloser final {
 public:
  BoxCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(20);
  }
  // The window being drawn is no box, even when it is a modal dialog.
  void Spare(QWidget* window) { spared_ = window; }

 private:
  static QString TextOf(QWidget* box) {
    if (auto* message = qobject_cast<QMessageBox*>(box)) return message->text();
    QStringList texts;
    for (QLabel* label : box->findChildren<QLabel*>())
      if (label->isVisible() && !label->text().trimmed().isEmpty()) texts << label->text().trimmed();
    return texts.join(" | ");
  }

  void Poll() {
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == spared_ || !box->isVisible()) return;
    // A window's own driver (the password typed for the settings page)
    // answers its box at once; only a box left open is closed.
    if (box != seen_) {
      seen_ = box;
      open_.start();
      return;
    }
    if (open_.elapsed() < kUnansweredMs) return;
    seen_ = nullptr;
    std::fprintf(stderr, "screenshot: closed a box \"%s\": %s\n", qPrintable(box->windowTitle()),
                 qPrintable(TextOf(box).replace('\n', ' ')));
    if (auto* dialog = qobject_cast<QDialog*>(box))
      dialog->reject();
    else
      box->close();
  }

  static constexpr qint64 kUnansweredMs = 1000;
  QTimer timer_;
  QPointer<QWidget> spared_;
  QPointer<QWidget> seen_;
  QElapsedTimer open_;
};

// Ends the process when a window is not drawn within the limit, whatever
// the GUI thread is doing.
class DrawDeadline final {
 public:
  explicit DrawDeadline(const char* name) : name_(name), thread_([this] { Watch(); }) {}
  ~DrawDeadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  DrawDeadline(const DrawDeadline&) = delete;
  DrawDeadline& operator=(const DrawDeadline&) = delete;

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, kDrawLimit, [this] { return done_; })) return;
    std::fprintf(stderr, "screenshot: %s was not drawn within %lld s\n", name_,
                 static_cast<long long>(kDrawLimit.count()));
    std::fflush(stderr);
    std::_Exit(3);
  }

  const char* name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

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

// The main window with three sample jobs in its list, the first current.
std::unique_ptr<MainDlg> SampleMainDlg() {
  auto window = std::make_unique<MainDlg>();
  WriteSamplePrn("poster_a3.prn", 720, 8419, 11906, 4);
  WriteSamplePrn("label_sheet.prt", 600, 1200, 2400, 6);
  WriteSamplePrn("banner.prn", 360, 720, 17008, 4);
  for (const char* name : {"poster_a3.prn", "label_sheet.prt", "banner.prn"})
    window->addPrintFile(QDir::current().absoluteFilePath(name));
  window->findChild<QListWidget*>("printTaskListWidget")->setCurrentRow(0);
  return window;
}

// The error-code viewer reads ./About/errCodeTable.xlsx once when it is
// built: a sample workbook is written into a folder of its own for that.
std::unique_ptr<QWidget> ErrorCodeViewer() {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("About");
  QByteArray rows = testxlsx::TextRow(1, {"错误码", "说明", "处理方法"});
  const std::vector<std::vector<QString>> codes = {
      {"E101", "喷头温度过高", "检查喷头风扇"},       {"E102", "Head temperature sensor open", "Check the cable"},
      {"E201", "墨水不足", "添加墨水"},               {"E202", "White ink circulation stopped", "Restart circulation"},
      {"E301", "UV灯未就绪", "等待灯预热"},           {"E401", "Carriage blocked", "Remove the obstacle"},
      {"E402", "原点传感器无信号", "检查原点传感器"}, {"E501", "Board link lost", "Check the network cable"},
  };
  for (size_t i = 0; i < codes.size(); ++i) rows += testxlsx::TextRow(int(i) + 2, codes[i]);
  testxlsx::WriteZip(QDir(dir.path()).filePath("About/errCodeTable.xlsx"), testxlsx::Workbook({{"Codes", rows}}));
  const QString here = QDir::currentPath();
  QDir::setCurrent(dir.path());
  auto viewer = std::make_unique<TestExcel>();
  QDir::setCurrent(here);
  return viewer;
}

// A folder of sample print files on the desktop, some with a picture of
// the same name, for the file chooser. The desktop is that of a home in
// the working folder (the screenshot script's own temporary folder).
QString MakeSampleJobs() {
  qputenv("HOME", QDir::currentPath().toUtf8());
  qunsetenv("XDG_CONFIG_HOME");
  const QString folder =
      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + "/samples";
  QDir().mkpath(folder);
  const char* names[] = {"banner.prn", "Logo_A3.prt", "poster_A1.prn", "sticker.prn",
                         "tile_01.prt", "tile_02.prt", "wall.prn"};
  int i = 0;
  for (const char* name : names) {
    QByteArray header(48, '\0');
    const quint32 fields[][2] = {{0, 0x5555}, {4, 720}, {8, 600}, {16, 3600}, {20, 7200}, {28, 4}};
    for (const auto& [at, value] : fields)
      for (int b = 0; b < 4 && at + b < 48; ++b) header[at + b] = char((value >> (8 * b)) & 0xFF);
    QFile file(folder + "/" + name);
    if (file.open(QIODevice::WriteOnly)) file.write(header);
    if (i++ % 2 == 0) {
      QImage picture(300, 200, QImage::Format_RGB32);
      picture.fill(QColor::fromHsv(i * 45, 160, 230));
      QPainter painter(&picture);
      painter.drawText(picture.rect(), Qt::AlignCenter, name);
      QString png = folder + "/" + name;
      png.replace(".prn", ".png").replace(".prt", ".png");
      picture.save(png, "PNG");
    }
  }
  return folder;
}

// The file chooser opened on the sample folder, one of its files chosen.
void ChooseSample(addPrnFiles* chooser, const QString& folder) {
  auto* tree = chooser->findChild<QTreeView*>("listFileTreeView");
  auto* model = qobject_cast<QFileSystemModel*>(tree->model());
  emit tree->clicked(model->index(folder));
  emit tree->clicked(model->index(folder + "/poster_A1.prn"));
}

// The main window on its calibration page (page 1) with a few channel
// offsets, at the top of the page or scrolled to its end once shown.
std::unique_ptr<QWidget> CalibrationPage(bool scrolled) {
  for (int i = 0; i < 16; ++i) PcAlignPara.ChanAlign[i / 8].x360_lalign[i % 8] = static_cast<int8_t>(i - 5);
  auto window = std::make_unique<MainDlg>();
  window->initPrintSetup(true, false);  // the connected layout
  window->RefreshBtnStatus(true, false, 0);
  window->findChild<QAbstractButton*>("alignbtn")->click();
  if (scrolled) {
    QWidget* page = window->findChild<QStackedWidget*>("stackedWidget")->widget(1);
    QScrollBar* bar = page->findChild<QScrollArea*>("scrollArea")->verticalScrollBar();
    QTimer::singleShot(0, bar, [bar] { bar->setValue(bar->maximum()); });
  }
  return window;
}

// Types the access password into the password window as soon as it comes
// up (the timer belongs to `owner`).
void TypeAccessPasswordWhenAsked(QObject* owner) {
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* edit = modal ? modal->findChild<QLineEdit*>("passwordEdit") : nullptr;
    if (!edit) return;
    edit->setText("82049");
    modal->findChild<QAbstractButton*>("OKButton")->click();
    poll->stop();
  });
  poll->start(10);
}

// The main window in its connected layout on the page a navigation button
// shows (the settings button asks for the access password first).
std::unique_ptr<QWidget> MainWindowPage(const char* button) {
  gIsNewParaDataFlag2 = 1;
  auto window = SampleMainDlg();
  window->initPrintSetup(true, false);
  window->RefreshBtnStatus(true, false, 0);
  TypeAccessPasswordWhenAsked(window.get());
  window->findChild<QAbstractButton*>(button)->click();
  return window;
}

// The main window on one page of its settings page, as the program shows
// the settings dialog (the main window's style rules apply inside it).
std::unique_ptr<QWidget> MainWindowSettingsPage(const char* button) {
  auto window = MainWindowPage("setbtn");
  window->findChild<SetupDlg*>()->findChild<QAbstractButton*>(button)->click();
  return window;
}

// Three rows of print history.
void SampleHistory() {
  OpenPrintHistoryDb();
  InsertPrintRecord({"2026-12-14-09:12:40", "/home/op/Desktop/samples/banner.prn", "2", "720X600", "4", "254mm", "152mm"});
  InsertPrintRecord({"2026-12-14-10:03:11", "/home/op/Desktop/samples/poster_A1.prn", "1", "720X600", "4", "594mm", "841mm"});
  InsertPrintRecord({"2026-12-14-11:47:58", "/home/op/Desktop/samples/tile_01.prt", "6", "720X1200", "6", "100mm", "100mm"});
}

// The settings dialog on the page one navigation button shows; with
// `unlock`, the vendor widgets revealed by Ctrl+E after the access password
// (typed into the password window as soon as it comes up).
std::unique_ptr<QWidget> SettingsPage(const char* button, bool unlock) {
  gIsNewParaDataFlag2 = 1;
  auto dlg = std::make_unique<SetupDlg>();
  dlg->RefreshAllData(false);
  dlg->findChild<QAbstractButton*>(button)->click();
  if (unlock) {
    TypeAccessPasswordWhenAsked(dlg.get());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_E, Qt::ControlModifier);
    QApplication::sendEvent(dlg.get(), &press);
  }
  return dlg;
}

// The page-based dialog on one of its tabs, opened as the main window's
// connect action leaves it, with the fixed choices in its combo boxes.
std::unique_ptr<QWidget> PageDialogTab(int tab) {
  MainDialog* dialog = MainDialog::instance();
  dialog->refreshUiBool("print.config.widget", true, "main.page");
  dialog->fillComboItems();
  dialog->findChild<QTabWidget*>("JobManagerWidget")->setCurrentIndex(tab);
  return std::unique_ptr<QWidget>(dialog);
}

// Channel offsets as read from the board, one of them edited since: the
// channel-alignment page shows its save button.
void SeedChannelOffsets() {
  for (int i = 0; i < 16; ++i) {
    UI_CurSetting.ChanAlign[i / 8].x360_lalign[i % 8] = static_cast<int8_t>(i - 5);
    UI_CurSetting.ChanAlign[i / 8].x360_ralign[i % 8] = static_cast<int8_t>(3 - i);
  }
  UI_BakSetting = UI_CurSetting;
  PcAlignPara.ChanAlign[0] = UI_CurSetting.ChanAlign[0];
  PcAlignPara.ChanAlign[1] = UI_CurSetting.ChanAlign[1];
  PcAlignPara.ChanAlign[0].x360_lalign[2] = 9;
}

// The page-based dialog on its calibration tab, scrolled to the colour-
// registration page as the channel-alignment page leaves it: its offsets
// mirrored in, four slots of each side hidden and the save button shown.
std::unique_ptr<QWidget> PageDialogColour() {
  MainDialog* dialog = MainDialog::instance();
  SeedChannelOffsets();
  {
    AlignScrollChannelalign channelPage;
    channelPage.RefreshPage(false);
  }
  auto window = PageDialogTab(2);
  QTimer::singleShot(0, dialog, [dialog] {
    dialog->findChild<QScrollArea*>("scrollArea")->ensureWidgetVisible(
        dialog->findChild<QWidget*>("colorProcessGroupbox"), 0, 0);
  });
  return window;
}

const std::map<QString, Factory>& Windows() {
  static const std::map<QString, Factory> windows = {
      {"AlignBidiDlg",
       [] {
         {
           SetupRecordGuard guard;
           PcAlignPara.res1Bidi[0] = 23;  // an edit not saved yet
         }
         auto page = std::make_unique<AlignBidiDlg>();
         page->RefreshPage(false);
         return page;
       }},
      {"AlignScrollBaseSetup",
       [] {
         auto page = std::make_unique<AlignScrollBaseSetup>();
         page->RefreshPage(false);
         return page;
       }},
      {"AlignScroll", [] { return std::make_unique<AlignScroll>(); }},
      {"AlignScrollChannelalign",
       [] {
         SeedChannelOffsets();
         auto page = std::make_unique<AlignScrollChannelalign>();
         page->RefreshPage(false);
         return page;
       }},
      {"AlignScrollHeadcheck", [] { return std::make_unique<AlignScrollHeadcheck>(); }},
      {"AlignScrollVertspacing",
       [] {
         {
           SetupRecordGuard guard;
           g_WhiteFunc.twoheadv = g_WhiteFuncTemp.twoheadv = 118;
           g_WhiteFunc.Head1InsideVertoffset = g_WhiteFuncTemp.Head1InsideVertoffset = -2;
           UI_CurSetting.b1Rev2 = 200;  // two heads mounted, both printing
           UI_CurSetting.headnum = 32;
         }
         auto page = std::make_unique<AlignScrollVertspacing>();
         page->RefreshPage(false);
         page->findChild<QAbstractSpinBox*>("VertSpacingCBX_3")->setProperty("value", 3.0);  // an edit
         return page;
       }},
      {"AlignScrollVertspacing.oneHead",
       [] {
         {
           SetupRecordGuard guard;
           UI_CurSetting.b1Rev2 = 200;
           UI_CurSetting.headnum = 8;  // one head mounted
         }
         auto page = std::make_unique<AlignScrollVertspacing>();
         page->RefreshPage(false);
         return page;
       }},
      {"addPrnFiles",
       [] {
         const QString folder = MakeSampleJobs();
         auto chooser = std::make_unique<addPrnFiles>();
         ChooseSample(chooser.get(), folder);
         return chooser;
       }},
      {"AlignScrollHorispacing",
       [] {
         // A stored offset with an unsaved edit: the save button shows.
         UI_CurSetting.twoheadoffset[0] = 12;
         UI_BakSetting = UI_CurSetting;
         PcAlignPara.twoheadoffset0 = -36;
         auto page = std::make_unique<AlignScrollHorispacing>();
         page->RefreshPage(false);
         return page;
       }},
      {"AlignScrollMechanism",
       [] {
         auto page = std::make_unique<AlignScrollMechanism>();
         page->findChild<QDoubleSpinBox*>("mechacountdoubleSpinBox")->setValue(3);
         return page;
       }},
      {"AlignScrollMechanism.masking",
       [] {
         // The masking page as the settings dialog shows it, on a system
         // root of its own (no file there: every nozzle starts in use), with
         // a few nozzles of M2 at the left head masked and K1 closed.
         static QTemporaryDir root;
         qputenv("LUMORA_SYSTEM_ROOT", root.path().toLocal8Bit());
         auto page = std::make_unique<AlignScrollMechanism>();
         page->SetCurrentPage(1);
         page->LoadNozzleMaskFile();
         page->findChild<QComboBox*>("selectheadcomboBox")->setCurrentIndex(1);
         page->findChild<QAbstractButton*>("M2radioButton")->setChecked(true);
         auto* inUse = page->findChild<QListWidget*>("selecNOlistWidget");
         for (int row : {5, 17, 18}) inUse->item(row)->setSelected(true);
         page->findChild<QAbstractButton*>("addpushButton")->click();
         inUse->item(3)->setSelected(true);
         page->findChild<QAbstractButton*>("K1checkBox")->setChecked(true);
         page->resize(760, 420);
         return page;
       }},
      {"AlignScrollStepalign",
       [] {
         UI_CurSetting.vertch4 = 4120;
         UI_BakSetting = UI_CurSetting;
         PcAlignPara.vertch[4] = 4120;
         auto page = std::make_unique<AlignScrollStepalign>();
         page->RefreshPage(false);
         page->findChild<QDoubleSpinBox*>("stepAlignNumberSpinBox")->setValue(4087);
         return page;
       }},
      {"MessageDlg",
       [] {
         // As the print page asks it, translated in the window's context.
         return std::make_unique<MessageDlg>(QCoreApplication::translate("MainDlg", "请确认机器没有进行列印作业"), "");
       }},
      {"MessageDlg.settingsReset",
       [] {
         // The box at start after an unreadable settings file was replaced.
         AppSettingsReset reset;
         reset.file = "/home/operator/.local/share/lumora/work/LumoraSetting.json";
         reset.backup = reset.file + ".bak";
         return std::make_unique<MessageDlg>(SettingsResetMessage(reset),
                                             QCoreApplication::translate("LumoraMain", "提示"));
       }},
      {"MessageDlg.boardAction",
       [] {
         // The close button while the window waits on the board.
         return std::make_unique<MessageDlg>(QCoreApplication::translate("MainDlg", "正在与主板通信,确定退出?"), "");
       }},
      {"MessageDlg.unreadable",
       [] {
         // Told once when a board's replies could not be read.
         return std::make_unique<MessageDlg>(
             QCoreApplication::translate("BoardAction",
                                         "主板的回复无法读取，与主板的通信没有完成。请检查主板和网络连接。"),
             "");
       }},
      {"MessageDlg.writeNotice",
       [] {
         // A print list that could not be saved on a full disk.
         return std::make_unique<MessageDlg>(
             WriteFailureText(WriteNoticeKind::PrintList, "/home/operator/.local/share/lumora/work/printHistory2H.ini",
                              "No space left on device"),
             WriteNoticeBoxes::Title());
       }},
      {"MessageDlg.history",
       [] {
         // What the operator is told of a history file that is no database.
         QFile garbage("PRINTHISTRY.db");
         if (garbage.open(QIODevice::WriteOnly)) garbage.write(QByteArray(4096, 'x'));
         garbage.close();
         OpenPrintHistoryDb();
         return std::make_unique<MessageDlg>(PrintHistoryProblem(),
                                             QCoreApplication::translate("printRecords", "打印记录"));
       }},
      {"manualdlg", [] { return std::make_unique<manualdlg>(); }},
      {"LanguageDlg", [] { return std::make_unique<LanguageDlg>(); }},
      {"SetupDlg", [] { return SettingsPage("baseSetBtn", false); }},
      {"SetupDlg.advanced", [] { return SettingsPage("advancSetBtn", false); }},
      {"SetupDlg.temperature", [] { return SettingsPage("tmptureBtn", false); }},
      {"SetupDlg.clean", [] { return SettingsPage("cleanBtn", false); }},
      {"SetupDlg.nozzles", [] { return SettingsPage("shieldedOrificeBtn", false); }},
      {"SetupDlg.ip", [] { return SettingsPage("ipsetBtn", false); }},
      {"SetupDlg.vendor", [] { return SettingsPage("ipsetBtn_2", false); }},
      {"SetupDlg.vendor.unlocked", [] { return SettingsPage("ipsetBtn_2", true); }},
      {"SetupDlg.uvlamps",
       [] {
         gUVMode2Active = 1;  // the base button shows the lamp position page
         return SettingsPage("baseSetBtn", false);
       }},
      {"MainDlg", [] { return SampleMainDlg(); }},
      {"MainDlg.stopping",
       [] {
         // The close question's OK during a job that has not ended yet.
         auto window = SampleMainDlg();
         PrintTaskItem* entry =
             static_cast<PrintListItem*>(window->findChild<QListWidget*>("printTaskListWidget")->item(0))->item();
         entry->setVCount(3);
         entry->setVCountChange(1);
         entry->setProgress(57);
         entry->setTaskState(PrintTaskItem::Printing);
         window->m_printTask->setCurrentItem(entry);
         window->showStopping();
         return window;
       }},
      {"MainDialog.0", [] { return PageDialogTab(0); }},
      {"MainDialog.1", [] { return PageDialogTab(1); }},
      {"MainDialog.2", [] { return PageDialogTab(2); }},
      {"MainDialog.advanced", [] { return PageDialogTab(1); }},
      {"MainDialog.color", PageDialogColour},
      {"MainDlgMaintenance",
       [] {
         // The connected layout: the control row's motion buttons and the
         // maintenance tab, with a preview in the pane.
         auto window = SampleMainDlg();
         window->initPrintSetup(true, false);
         window->findChild<QTabWidget*>("settingTabWidget")->setCurrentIndex(1);
         QImage preview(600, 300, QImage::Format_RGB32);
         preview.fill(Qt::white);
         QPainter painter(&preview);
         const QColor inks[] = {Qt::cyan, Qt::magenta, Qt::yellow, Qt::black};
         for (int i = 0; i < 4; ++i) painter.fillRect(30 + i * 140, 40, 120, 220, inks[i]);
         painter.end();
         // Delivered once the window is shown and laid out, as a worker's
         // picture arrives.
         QTimer::singleShot(0, window.get(), [w = window.get(), preview] { emit w->m_prnToImage->Finish(preview); });
         return window;
       }},
      {"MainDlg.align", [] { return CalibrationPage(false); }},
      {"MainDlg.settings", [] { return MainWindowPage("setbtn"); }},
      {"MainDlg.settings.advanced", [] { return MainWindowSettingsPage("advancSetBtn"); }},
      {"MainDlg.settings.clean", [] { return MainWindowSettingsPage("cleanBtn"); }},
      {"MainDlg.settings.ip", [] { return MainWindowSettingsPage("ipsetBtn"); }},
      {"MainDlg.settings.nozzles", [] { return MainWindowSettingsPage("shieldedOrificeBtn"); }},
      {"MainDlg.files",
       [] {
         const QString folder = MakeSampleJobs();
         auto window = MainWindowPage("addfilebtn");
         ChooseSample(window->findChild<addPrnFiles*>(), folder);
         return window;
       }},
      {"MainDlg.history",
       [] {
         SampleHistory();
         auto window = MainWindowPage("printtingBtn");
         window->findChild<QTabWidget*>("printterviewtabWidget")->setCurrentIndex(1);
         return window;
       }},
      {"MainDlg.align.scrolled", [] { return CalibrationPage(true); }},
      {"ChooseHeadDlg", [] { return std::make_unique<ChooseHeadDlg>(); }},
      {"CleanChildItem",
       [] {
         // A sequence list as the cleaning page builds it: a module row,
         // then one step row of each panel kind.
         auto list = std::make_unique<QListWidget>();
         auto add = [&](QWidget* row) {
           auto* item = new QListWidgetItem(list.get());
           item->setSizeHint(row->size());
           list->setItemWidget(item, row);
         };
         add(new CleanFatherItem(0, 32));
         const CleanStep steps[] = {{0, 37, 0, 0, 0},  {1, 5, 7, 0, 0},    {2, 3, 0, 0, 0},  {3, 2, 0, 0, 0},
                                    {4, 255, 3, 10, 0}, {5, 0, 40, 0, 0},  {6, 19, 0, 0, 0}, {7, 0x81, 0, 0, 0},
                                    {8, 0x05, 0, 0, 0}, {9, 4, 0, 0, 0},   {10, 10, 100, 0, 0}, {11, 0x3C, 0, 0, 0},
                                    {12, 8, 0, 0, 0},   {15, 0, 0, 0, 0}};
         int index = 0;
         for (const CleanStep& step : steps) add(new CleanChildItem(0, index++, &step));
         list->resize(1100, 77 + 70 * int(std::size(steps)) + 6);
         return list;
       }},
      {"CleanHeadOptionDlg",
       [] {
         auto dialog = std::make_unique<CleanHeadOptionDlg>();
         dialog->SetHeadCount(2);
         return dialog;
       }},
      {"CleanSetupDlg",
       [] {
         // Both tabs of the cleaning page, one above the other: the
         // sequence list of a suction module and a flushing module, and the
         // position page with the values of a four-head board.
         auto both = std::make_unique<QWidget>();
         auto* layout = new QVBoxLayout(both.get());
         const uint8_t modules[] = {0x20, 12, 0x00, 20, 0x01, 5, 7, 0x04, 40, 3, 10, 0x80,
                                    0x05, 11, 0x02, 3, 0x00, 15, 0x04, 1, 2, 3, 0x80};
         std::memcpy(g_CleanSeqData.record + 24, modules, sizeof modules);
         g_CleanSeqData.record[22] = static_cast<uint8_t>(4 + sizeof modules);
         // Built without a parent, as the settings dialog builds its pages:
         // the layout makes them children, no longer windows of their own.
         auto* sequence = new CleanSetupDlg;
         sequence->findChild<QTabWidget*>("cleanSetuptabWidget")->setCurrentIndex(0);
         sequence->showSeq();
         auto* general = new CleanSetupDlg;
         const std::pair<const char*, double> values[] = {
             {"doubleSpinBoxPrintWidth", 1800}, {"doubleSpinBoxWiperWidth", 60}, {"doubleSpinBoxMinStartPos", 50},
             {"doubleSpinBoxStartPos", 120},    {"doubleSpinBoxNozzleTestPosOffset", 30}, {"carPos1", 12},
             {"carPos2", 40},   {"carPos3", 95},   {"carPos4", 150},  {"carPos5", 210},  {"carPos6", 270},
             {"carPos7", 330},  {"capStmPos1", 0}, {"capStmPos2", 820}, {"capStmPos3", 640},
             {"capStmPos4", 700}, {"wiperPos1", 5}, {"wiperPos2", 120}, {"wiperPos3", 240},
             {"wiperPos4", 360}, {"wiperPos5", 480}};
         for (const auto& [name, value] : values) general->findChild<QDoubleSpinBox*>(name)->setValue(value);
         general->findChild<QComboBox*>("comboBoxMotorType")->setCurrentIndex(1);
         for (CleanSetupDlg* page : {sequence, general}) {
           page->setFixedSize(1381, 600);
           layout->addWidget(page);
         }
         return both;
       }},
      {"PasswordDlg", [] { return std::make_unique<PasswordDlg>(); }},
      {"printRecords",
       [] {
         SampleHistory();
         return std::make_unique<printRecords>();
       }},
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
      {"PrintTaskItem.failed",
       [] {
         // Failed in the second of three copies: the bar shows the one
         // copy that printed.
         auto item = std::make_unique<PrintTaskItem>();
         item->setFileName("poster_A1.prn");
         item->setSubmitTime("2026.12.14 16:30:05");
         item->setVCount(3);
         item->setVCountChange(1);
         item->setProgress(33);
         item->setTaskState(PrintTaskItem::Failed);
         return item;
       }},
      {"PrintTaskItem.stopping",
       [] {
         auto item = std::make_unique<PrintTaskItem>();
         item->setFileName("poster_A1.prn");
         item->setSubmitTime("2026.12.14 16:30:05");
         item->setVCount(3);
         item->setProgress(42);
         item->setTaskState(PrintTaskItem::Printing);
         item->showStopping();
         return item;
       }},
      {"QIPLineEdit",
       [] {
         auto edit = std::make_unique<QIPLineEdit>();
         edit->resize(220, 32);
         edit->setText("192.168.1.10");
         return edit;
       }},
      {"aboutUsDialog", [] { return std::make_unique<aboutUsDialog>(); }},
      {"technicalSupport", [] { return std::make_unique<technicalSupport>(); }},
      {"TestExcel", ErrorCodeViewer},
      {"SearchPrinterDlg", [] { return DeviceScreenshots::SearchPrinterChoosing(); }},
      {"equipmentDetailsWidget", [] { return DeviceScreenshots::EquipmentDetailsRefreshed(); }},
  };
  return windows;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const auto& [name, factory] : Windows()) std::printf("%s\n", qPrintable(name));
    return 0;
  }
  QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
  QApplication app(argc, argv);
  if (argc != 3 || !Windows().count(argv[1])) {
    std::fprintf(stderr, "usage: lumora_screenshot NAME OUT.png | --list\nwindows:");
    for (const auto& [name, factory] : Windows()) std::fprintf(stderr, " %s", qPrintable(name));
    std::fprintf(stderr, "\n");
    return 2;
  }
  QLocale::setDefault(QLocale("zh_CN"));  // as start-up sets it
  InitLumoraResources();
  LoadStyleSheetFile(":/resource/style/app.qss");
  LoadAppSettings();  // as start-up: the window checks the print-data port
  QTranslator translator;
  translator.load(TranslationFile(GetLanguageSetting()));
  app.installTranslator(&translator);

  // Engine messages come up as boxes, as in the program.
  platform::QtMessagePresenter presenter;
  UpdateIPAddr(kNoBoardAddress);
  ScaleLinkTimingForTests(0.01);
  DrawDeadline deadline(argv[1]);
  BoxCloser closer;
  std::unique_ptr<QWidget> window = Windows().at(argv[1])();
  closer.Spare(window.get());
  window->show();
  for (int i = 0; i < 20; ++i) app.processEvents();
  const bool saved = window->grab().save(argv[2], "PNG");
  // Texts cut off or, in English, still Chinese: said for the review.
  for (const QString& problem : testgui::TextProblems(window.get(), GetLanguageSetting() == 1))
    std::fprintf(stderr, "screenshot: text %s\n", qPrintable(QString(problem).replace('\n', ' ')));
  // The page-based dialog is the process's own and goes with it.
  if (qobject_cast<MainDialog*>(window.get())) window.release();
  if (!saved) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
