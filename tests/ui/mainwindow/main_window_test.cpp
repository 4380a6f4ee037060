// The main window: construction, navigation, window messages, closing,
// the print-data port check, the tray, language menu and branding record.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTranslator>
#include <filesystem>
#include <memory>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

#include "app/message_box.h"
#include "app/startup.h"
#include "app/password_lock.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/setup_record.h"
#include "platform/gui/window_messages_qt.h"
#include "platform/window_message.h"
#include "tests/support/gui/named_child.h"
#include "tests/support/full_folder.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/pages/config_data.h"
#include "ui/pages/main_dialog.h"
#include "ui/printlist/print_task.h"

namespace {

// One message box the hook intercepted, with its text and title as the window passed them; the
// fixture collects these in order.
struct ShownBox {
  QString message;
  QString title;
};

// Fixture that replaces every message box with a hook and clears the printing flag, so each test
// can build one window, drive it and then check the boxes it raised and the values it mirrored.
class MainWindow : public ::testing::Test {
 protected:
  // Pushes are recorded and then cleared here, so a test sees only what the window pushed after
  // SetUp; any box returns boxAnswer, which is 1 unless a test changes it.
  void SetUp() override {
    ResetPrintSetupOnceForTests();
    MainDialog::recordPushesForTests(true);  // the mirrored values are checked
    g_isPrinting.store(0);
    g_passwordOk = 0;
    // The hook stores the box and returns boxAnswer instead of showing anything, so no test blocks
    // on a modal box.
    SetMessageBoxHookForTests([this](const QString& message, const QString& title) {
      boxes.push_back({message, title});
      return boxAnswer;
    });
    MainDialog::instance()->clearPushesForTests();
  }
  // Hooks are reset first; the printing flag is cleared before close because
  // CloseIsRefusedWhilePrinting shows a close is refused while it is set, which would leave the
  // window open.
  void TearDown() override {
    PrintTask::SetRunHookForTests(nullptr);
    if (window) {
      g_isPrinting.store(0);
      window->close();
      window.reset();
    }
    SetMessageBoxHookForTests(nullptr);
    g_isPrinting.store(0);
  }
  // Replaces any earlier window; the fixture owns it until TearDown.
  MainDlg& Build() {
    window = std::make_unique<MainDlg>();
    return *window;
  }
  template <typename T>
  T* Child(const char* name) {
    return testgui::NamedChild<T>(window.get(), name);
  }
  std::vector<ShownBox> boxes;
  int boxAnswer = 1;
  std::unique_ptr<MainDlg> window;
};

// Collects Qt's warnings while a window is built.
std::vector<QString>* g_warnings = nullptr;
// Keeps only QtWarningMsg texts, and only while g_warnings points at a vector, so messages outside
// the window build are dropped.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (g_warnings && type == QtWarningMsg) g_warnings->push_back(text);
}

TEST_F(MainWindow, StartsOnThePrintPageWithTheVersionLabel) {
  std::vector<QString> warnings;
  g_warnings = &warnings;
  QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
  // The handler is installed only around Build and restored before any check, so only warnings
  // raised while the form is built are collected.
  MainDlg& w = Build();
  qInstallMessageHandler(previous);
  g_warnings = nullptr;
  // (The step calibration page's new-step slot has no button by design.)
  for (const QString& text : warnings) {
    // Only the step calibration's new-step slot may fail to connect by name; any other
    // connectSlotsByName warning fails the test.
    if (!text.contains("on_StepNewPatternButton_clicked")) {
      EXPECT_FALSE(text.contains("connectSlotsByName")) << text.toStdString();
    }
  }

  EXPECT_EQ(w.windowTitle(), "Lumora");
  // The offscreen desktop is narrower than 1366: the size is fixed.
  EXPECT_EQ(w.minimumSize(), QSize(1366, 768));
  EXPECT_EQ(w.maximumSize(), QSize(1366, 768));
  EXPECT_EQ(Child<QStackedWidget>("stackedWidget")->currentIndex(), 0);
  EXPECT_EQ(Child<QTabWidget>("printterviewtabWidget")->currentIndex(), 0);
  EXPECT_EQ(Child<QTabWidget>("settingTabWidget")->currentIndex(), 0);
  const QString version = Child<QLabel>("statebarlabel")->text();
  // The label is "V162 XP600 2H", two spaces and fourteen digits in brackets; the prefix "V162
  // XP600 2H  (" is 16 characters, so mid(16, 14) takes exactly those digits.
  EXPECT_TRUE(QRegularExpression("^V162 XP600 2H  \\(\\d{14}\\)$").match(version).hasMatch()) << version.toStdString();
  EXPECT_EQ(version.mid(16, 14), buildDateText());
  // Exactly four navigation buttons are expected, with the add-file button first; the print button
  // starts checked.
  ASSERT_EQ(w.m_navButtons.size(), 4);
  EXPECT_EQ(w.m_navButtons[0]->objectName(), "addfilebtn");
  EXPECT_TRUE(Child<QPushButton>("printtingBtn")->isChecked());
  // No list menu and the default context menu policy until createListActions runs (see
  // ListMenuComesWithTheConnectButtonsBuilder).
  EXPECT_EQ(w.m_listMenu, nullptr);
  EXPECT_EQ(Child<QListWidget>("printTaskListWidget")->contextMenuPolicy(), Qt::DefaultContextMenu);
  // The white controls follow the channel set-up and are mirrored (after
  // what the calibration pages mirror as the form builds them).
  std::vector<MainDialog::Push> pushes;
  // Keeps only keys beginning with "color.white.", in the order they were pushed.
  for (const auto& p : MainDialog::instance()->pushesForTests())
    if (p.key.rfind("color.white.", 0) == 0) pushes.push_back(p);
  // At least four white pushes: the first is the label, and the fourth, the order combo box, goes
  // to "main.page".
  ASSERT_GE(pushes.size(), 4u);
  EXPECT_EQ(pushes[0].key, "color.white.label");
  EXPECT_EQ(pushes[3].key, "color.white.order.combox");
  EXPECT_EQ(pushes[3].page, "main.page");
}

// Answers the password dialog with `text` (empty: closes it unanswered).
testgui::ModalDriver::Step AnswerPassword(const QString& text) {
  // An empty text clicks closeButton without typing; otherwise the text is typed and OK clicked,
  // and the dialog is closed by hand if it stays up, so the driver never waits on it.
  return [text](QWidget* dialog) {
    if (text.isEmpty()) {
      testgui::ClickByName(dialog, "closeButton");
      return;
    }
    testgui::TypeInto(dialog, "passwordEdit", text);
    testgui::ClickByName(dialog, "OKButton");
    if (dialog->isVisible()) testgui::ClickByName(dialog, "closeButton");  // a wrong password leaves it open
  };
}

TEST_F(MainWindow, SettingsAskFromEveryOtherPageAndARefusalKeepsThePageMarked) {
  MainDlg& w = Build();
  // initPrintSetup(true, false) stands for a connection, which enables the page buttons the cases
  // click.
  w.initPrintSetup(true, false);  // connected: the page buttons are enabled
  w.show();
  auto* pages = Child<QStackedWidget>("stackedWidget");
  struct Case {
    const char* from;   // button that shows the starting page
    QString password;   // answer to the password dialog
    int page;           // page shown afterwards
    const char* marked; // the one checked navigation button
  };
  // Traced cases: an empty answer from the print page keeps page 0, "1234" from the align page
  // keeps page 1, and an empty answer from the add-file page keeps page 3; only "82049" reaches
  // page 2 and marks setbtn.
  const Case cases[] = {
      {"printtingBtn", "", 0, "printtingBtn"},
      {"alignbtn", "1234", 1, "alignbtn"},
      {"addfilebtn", "", 3, "addfilebtn"},
      {"printtingBtn", "82049", 2, "setbtn"},
  };
  for (const Case& c : cases) {
    QTest::mouseClick(Child<QPushButton>(c.from), Qt::LeftButton);
    // A fresh driver each round answers the one dialog that clicking setbtn is expected to open.
    testgui::ModalDriver driver;
    driver.Then(AnswerPassword(c.password));
    QTest::mouseClick(Child<QPushButton>("setbtn"), Qt::LeftButton);
    // Pending() of zero shows the step ran, so the dialog did open from this page.
    EXPECT_EQ(driver.Pending(), 0u) << c.from;
    EXPECT_EQ(pages->currentIndex(), c.page) << c.from;
    // Exactly one navigation button is checked after each round, even after a refusal.
    for (QPushButton* b : w.m_navButtons)
      EXPECT_EQ(b->isChecked(), b->objectName() == c.marked) << c.from << " " << b->objectName().toStdString();
  }
  // On the settings page the button does not ask again.
  testgui::ModalDriver none;
  QTest::mouseClick(Child<QPushButton>("setbtn"), Qt::LeftButton);
  EXPECT_TRUE(none.Seen().isEmpty());
  EXPECT_EQ(pages->currentIndex(), 2);
  EXPECT_TRUE(Child<QPushButton>("setbtn")->isChecked());
}

TEST_F(MainWindow, WindowMessagesBecomeSignalsOncePerMessage) {
  // The message service is created before the window, and the test waits until the window can be
  // found by its title before posting to it.
  platform::QtWindowMessageService service;
  MainDlg& w = Build();
  w.show();
  QSignalSpy status(&w, &MainDlg::printerStatusChange);
  QSignalSpy listen(&w, &MainDlg::listenPrintStatusSignal);
  ASSERT_TRUE(QTest::qWaitFor([] { return platform::FindWindowByTitle("Lumora") != 0; },
                              static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count())));
  // Three different messages are posted to the window title; each post must succeed.
  ASSERT_TRUE(platform::PostWindowMessage("Lumora", 1226));
  ASSERT_TRUE(platform::PostWindowMessage("Lumora", 1225));
  ASSERT_TRUE(platform::PostWindowMessage("Lumora", 1224));
  const int bound = static_cast<int>(std::chrono::milliseconds(testenv::kLiveness).count());
  // Waits for the listen signal within the liveness bound, then processes events once more so any
  // repeated emission would show in the counts.
  ASSERT_TRUE(QTest::qWaitFor([&] { return listen.count() > 0; }, bound));
  QApplication::processEvents();
  // Each message turns into one signal: the status signal and the listen signal are each emitted
  // exactly once.
  EXPECT_EQ(status.count(), 1);
  EXPECT_EQ(listen.count(), 1);
}

TEST_F(MainWindow, CloseIsRefusedWhilePrinting) {
  MainDlg& w = Build();
  w.show();
  g_isPrinting.store(1);
  // With the printing flag set, close() returns false, the window stays and one box is shown.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "作业中不能退出");
  EXPECT_EQ(boxes[0].title, "提示");
  // Escape goes the same way.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].message, "作业中不能退出");
  // Cancel on the close button's question keeps the job and the window.
  boxes.clear();
  // An answer of 0 cancels the question the close button asks: the flag stays 1 and the window
  // stays open.
  boxAnswer = 0;
  QTest::mouseClick(Child<QPushButton>("closeButton"), Qt::LeftButton);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "当前正在打印,确定退出?");
  EXPECT_EQ(g_isPrinting.load(), 1);
  EXPECT_TRUE(w.isVisible());
  // Not printing, Escape closes the window and the list is written.
  g_isPrinting.store(0);
  // With the flag cleared, Escape closes the window, and the close writes printList into
  // printHistory2H.ini.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(QSettings("printHistory2H.ini", QSettings::IniFormat).contains("printList"));
}

TEST_F(MainWindow, PrintDataPortInUseIsReported) {
  QTcpServer holder;
  // Port 0 lets the system pick a free port, which the server then holds on 127.0.0.1.
  ASSERT_TRUE(holder.listen(QHostAddress("127.0.0.1"), 0));
  const uint32_t port = g_SettingsBlock.Port;
  // The held port is set only while the window is built, then restored, so the check at
  // construction finds it taken and reports it in one box titled "Tip".
  g_SettingsBlock.Port = holder.serverPort();
  Build();
  g_SettingsBlock.Port = port;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].message, "port已被占用，可在 设置-更改端口 中修改");
  EXPECT_EQ(boxes[0].title, "Tip");
}

// Builds a branding record whose bytes 0–3 hold nameFlag and bytes 12–15 hold startFlag, each with
// its upper three bytes zeroed.
ConfigData Record(int32_t nameFlag, int32_t startFlag) {
  ConfigData d;
  // Byte i gets (i*7+3) truncated to eight bits, e.g. byte 100 is 703 mod 256 = 191, so a shifted
  // or dropped byte shows in a byte-for-byte comparison.
  for (size_t i = 0; i < d.bytes.size(); ++i) d.bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  d.bytes[40] = 10;
  d.bytes[41] = 13;
  d.bytes[42] = 13;
  d.bytes[43] = 10;
  d.bytes[0] = static_cast<uint8_t>(nameFlag);
  d.bytes[1] = d.bytes[2] = d.bytes[3] = 0;
  d.bytes[12] = static_cast<uint8_t>(startFlag);
  d.bytes[13] = d.bytes[14] = d.bytes[15] = 0;
  // A product name that fills its 20 bytes without a terminator.
  const char name[] = "LumoraProductName20!";
  std::memcpy(d.bytes.data() + 144, name, 20);
  // The byte after the 20-byte name is 'X', so a reader that ran past the field would show "…20!X"
  // instead of the expected 20 characters.
  d.bytes[164] = 'X';
  return d;
}

TEST_F(MainWindow, BrandingRecordIsStoredByteForByteAndItsNameShownWithinItsField) {
  MainDlg& w = Build();
  auto* label = Child<QLabel>("statebarlabel");
  const QString version = label->text();
  // Word 3 alone: stored, the label stays.
  emit w.RecvDataSignal(QVariant::fromValue(Record(0, 2)));
  EXPECT_EQ(label->text(), version);
  const ConfigData shown = Record(2, 0);
  // With name flag 2 the label shows the name, and config.txt holds this second record's 16652
  // bytes unchanged.
  emit w.RecvDataSignal(QVariant::fromValue(shown));
  EXPECT_EQ(label->text(), "LumoraProductName20!");
  const std::string file = testenv::ReadFile("config.txt");
  ASSERT_EQ(file.size(), 16652u);
  EXPECT_EQ(0, std::memcmp(file.data(), shown.bytes.data(), 16652));
}

TEST_F(MainWindow, AFailedBrandingWriteLeavesTheOldFileWhole) {
  MainDlg& w = Build();
  const ConfigData old = Record(0, 0);
  // An old record is written first, so the failed write can be checked against it.
  testenv::WriteFile("config.txt", std::string(reinterpret_cast<const char*>(old.bytes.data()), 16652));
  // Writes beyond 8,000 bytes fail from here on (as on a full disk).
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  // SIGXFSZ is ignored so a write over the limit fails instead of ending the process; the limit
  // and the handler are restored right after onConfigSlot.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 8000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  testgui::ModalDriver driver;
  QString warning;
  // Records the title of the modal box the failed write raises, then closes it so onConfigSlot
  // returns.
  driver.Then([&warning](QWidget* box) {
    warning = box->windowTitle();
    box->close();
  });
  w.onConfigSlot(QVariant::fromValue(Record(2, 0)));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  // The warning box appeared, and config.txt still has the old record's 16652 bytes.
  EXPECT_EQ(warning, "警告");
  const std::string file = testenv::ReadFile("config.txt");
  ASSERT_EQ(file.size(), 16652u);
  EXPECT_EQ(0, std::memcmp(file.data(), old.bytes.data(), 16652));
}

TEST_F(MainWindow, ABrandingRecordOnAFullDiskIsRefusedAndTheOldFileStays) {
  MainDlg& w = Build();
  testenv::FullFolder full(testenv::TempDir() + "/full");
  // Skipped where the full folder cannot be mounted; otherwise the test runs with that folder as
  // its working directory.
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  const ConfigData old = Record(0, 0);
  const std::string oldBytes(reinterpret_cast<const char*>(old.bytes.data()), 16652);
  testenv::WriteFile("config.txt", oldBytes);
  // The folder is filled after the old file is written, so only the new write runs out of space.
  ASSERT_TRUE(full.Fill());
  testgui::ModalDriver driver;
  QString warning;
  // Takes the box title and, for a QMessageBox, its text, joined by "|".
  driver.Then([&warning](QWidget* box) {
    auto* message = qobject_cast<QMessageBox*>(box);
    warning = box->windowTitle() + "|" + (message ? message->text() : QString());
    box->close();
  });
  w.onConfigSlot(QVariant::fromValue(Record(2, 0)));
  EXPECT_EQ(warning, "警告|保存配置文本失败");
  EXPECT_EQ(testenv::ReadFile("config.txt"), oldBytes);
  full.Unfill();
  // After Unfill, the first entry the directory iterator yields must be config.txt.
  EXPECT_EQ(std::filesystem::directory_iterator(".")->path().filename(), "config.txt") << "nothing beside it";
}

TEST_F(MainWindow, LanguageMenuStoresTheChoiceForTheNextStart) {
  MainDlg& w = Build();
  ASSERT_NE(w.m_actEnglish, nullptr);
  // The language action comes first in the language menu, and its submenu holds Chinese and then
  // English.
  EXPECT_EQ(w.m_langMenu->actions().value(0), w.m_actLanguage);
  EXPECT_EQ(w.m_actLanguage->menu()->actions(), (QList<QAction*>{w.m_actChinese, w.m_actEnglish}));
  // English (1) and then Chinese (0) are triggered; each writes Language=n under [Config] in
  // language.ini and raises one box without a title.
  for (int language : {1, 0}) {
    boxes.clear();
    (language == 1 ? w.m_actEnglish : w.m_actChinese)->trigger();
    // Read as text: QSettings keeps a parsed copy per file and may not see
    // a rewrite of the same size within the file system's time-stamp step.
    const std::string ini = testenv::ReadFile("language.ini");
    EXPECT_NE(ini.find("[Config]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Language=" + std::to_string(language)), std::string::npos) << ini;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "请重启程序以使配置生效!");
    EXPECT_EQ(boxes[0].title, "");
  }
}

TEST_F(MainWindow, HeadChoiceFollowsTheHeadCountAndTheHeadByte) {
  MainDlg& w = Build();
  auto* box = Child<QComboBox>("selectheadcomboBox1");
  // heads picks headnum (2 gives 16, 1 gives 1), d4cmode is the head byte, and indexPushed says
  // whether the chosen index is mirrored after the item list.
  struct Case {
    int heads;
    int d4cmode;
    QStringList items;
    int index;
    bool indexPushed;
  };
  const QStringList two{"右头", "左头", "双头"};
  // One head gives the single item; with two heads, d4cmode 0 chooses index 2, 1 chooses 1, 2
  // chooses 0 and pushes it, and 3 leaves index 0 without pushing it.
  const Case cases[] = {
      {1, 0, {"单头"}, 0, false}, {2, 0, two, 2, true}, {2, 1, two, 1, true},
      {2, 2, two, 0, true},       {2, 3, two, 0, false},
  };
  for (const Case& c : cases) {
    UI_CurSetting.b1Rev2 = 160;
    UI_CurSetting.headnum = c.heads == 2 ? 16 : 1;
    PcAlignPara.d4cmode = static_cast<uint8_t>(c.d4cmode);
    MainDialog::instance()->clearPushesForTests();
    // Pushes are cleared before each refresh, so the first push is always the item list and the
    // second, if there is one, is the index.
    w.refreshHeadChoice(true);
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, c.items) << c.heads << " " << c.d4cmode;
    EXPECT_EQ(box->currentIndex(), c.index) << c.heads << " " << c.d4cmode;
    EXPECT_TRUE(w.m_headChoiceReady);
    const auto& pushes = MainDialog::instance()->pushesForTests();
    ASSERT_EQ(pushes.size(), c.indexPushed ? 2u : 1u);
    EXPECT_EQ(pushes[0].key, "nozzle.setting.combox");
    EXPECT_EQ(pushes[0].value.toStringList(), c.items);
    if (c.indexPushed) {
      EXPECT_EQ(pushes[1].value, QVariant(c.index));
    }
  }
  // Not connected: nothing but the ready flag.
  MainDialog::instance()->clearPushesForTests();
  // Without a connection the three items from the last case stay, nothing is pushed, and only the
  // ready flag remains set.
  w.refreshHeadChoice(false);
  EXPECT_EQ(box->count(), 3);
  EXPECT_TRUE(MainDialog::instance()->pushesForTests().empty());
}

TEST_F(MainWindow, ListMenuComesWithTheConnectButtonsBuilder) {
  MainDlg& w = Build();
  EXPECT_EQ(w.m_listMenu, nullptr);
  // The list menu exists only after createListActions, which also switches the task list to a
  // custom context menu.
  w.createListActions();
  ASSERT_NE(w.m_listMenu, nullptr);
  EXPECT_EQ(Child<QListWidget>("printTaskListWidget")->contextMenuPolicy(), Qt::CustomContextMenu);
  QStringList texts;
  for (QAction* a : w.m_listMenu->actions()) texts << a->text();
  // The menu has three actions, in this order.
  EXPECT_EQ(texts, (QStringList{"添加文件", "删除文件", "开始打印"}));
}

TEST_F(MainWindow, EnglishTextsComeFromTheTranslationAndTheOthersStay) {
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(TranslationFile(1)));
  // The translator is installed only around Build; texts set while the form is built stay English
  // after it is removed.
  QApplication::installTranslator(&english);
  MainDlg& w = Build();
  QApplication::removeTranslator(&english);
  EXPECT_EQ(Child<QPushButton>("conncetbtn")->text(), "Connect");
  EXPECT_EQ(Child<QPushButton>("Manualbtn")->text(), "Manual");
  EXPECT_EQ(Child<QLabel>("label_StripInkQua")->text(), "Bar InkQua:");
  // A label without an English entry keeps its source text.
  EXPECT_EQ(Child<QLabel>("label_soften")->text(), "羽化值(%)");  // no English text
  EXPECT_EQ(Child<QLabel>("listenlabel")->text(), "");
  EXPECT_EQ(Child<QComboBox>("printsinglecomboBox")->itemText(1), "Print Task List From Top To Bottom");
  EXPECT_EQ(Child<QComboBox>("comboBox_StripInkQua")->itemText(0), "100%");
  EXPECT_EQ(Child<QPushButton>("closeButton")->whatsThis(), "<html><head/><body><p>关闭</p></body></html>");
  EXPECT_EQ(Child<QTabWidget>("settingTabWidget")->tabText(1), "MainTain");
  EXPECT_EQ(w.windowTitle(), "Lumora");
}

TEST(MainWindowImages, AlphaAndGrey) {
  // A 3×2 white picture with one black pixel at (1,1) and one coloured pixel at (2,0).
  QImage source(3, 2, QImage::Format_RGB32);
  source.fill(Qt::white);
  source.setPixelColor(1, 1, Qt::black);
  source.setPixelColor(2, 0, QColor(10, 200, 30));
  const QImage alpha = makeAlphaImage(source);
  EXPECT_EQ(alpha.size(), source.size());
  EXPECT_EQ(alpha.format(), QImage::Format_RGBA8888);
  // White becomes fully transparent; black and the coloured pixel keep their colour at full
  // opacity.
  EXPECT_EQ(alpha.pixelColor(0, 0), QColor(0, 0, 0, 0));
  EXPECT_EQ(alpha.pixelColor(1, 1), QColor(0, 0, 0, 255));
  EXPECT_EQ(alpha.pixelColor(2, 0), QColor(10, 200, 30, 255));

  ASSERT_TRUE(source.save("grey.png"));
  // More rows than the picture has: the last row ends it.
  const QImage grey = makeGrayImage("grey.png", 50);
  ASSERT_EQ(grey.height(), 2);
  // The grey value weights red, green and blue: 0.299*10 + 0.587*200 + 0.114*30 = 123.81,
  // truncated to 123.
  const int g = static_cast<int>(0.299 * 10 + 0.587 * 200 + 0.114 * 30);
  EXPECT_EQ(grey.pixel(2, 0), qRgb(g, g, g));
  EXPECT_EQ(grey.pixel(0, 1), qRgb(255, 255, 255));
}

}  // namespace
