// The about box, the support dialog and the five empty option dialogs,
// offscreen, in Chinese (no catalogue) and in English.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTranslator>
#include <functional>
#include <memory>
#include <vector>

#include "app/startup.h"
#include "tests/support/test_env.h"
#include "ui/device/about_dialogs.h"
#include "ui/device/option_dialogs.h"

namespace {

// The English catalogue for one test.
class English {
 public:
  // Loads the English catalogue from the application's resources and installs it for as long as
  // this object lives. A failed load is only recorded as a failure, so the later checks then see
  // the Chinese texts and fail as well.
  English() {
    EXPECT_TRUE(translator_.load(":/qt/etc/en_us.qm"));
    qApp->installTranslator(&translator_);
  }
  // Removing the translator here keeps English from reaching later tests or the next loop pass,
  // and dialogs built afterwards show their Chinese source texts again.
  ~English() { qApp->removeTranslator(&translator_); }

 private:
  // installTranslator keeps only a pointer and takes no ownership, so the translator stays a
  // member and must outlive its installation.
  QTranslator translator_;
};

class DeviceDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitLumoraResources(); }

  // Creates the About folder under the current directory and writes the bytes unchanged, zero
  // bytes included, to About/support.txt. The dialog reads that file when it is built, so this
  // must run before the dialog is constructed. An ASSERT failure here returns only from this
  // helper.
  static void WriteSupport(const std::string& bytes) {
    ASSERT_TRUE(QDir().mkpath("About"));
    testenv::WriteFile("About/support.txt", bytes);
  }
  static QTextBrowser* Browser(technicalSupport& dlg) { return dlg.findChild<QTextBrowser*>("textBrowser"); }
};

// EXPECT is used instead of ASSERT so that one missing label does not stop the other label checks.
// The empty string it then returns makes the caller's comparison fail too.
QString LabelText(QWidget& root, const char* name) {
  auto* label = root.findChild<QLabel*>(name);
  EXPECT_NE(label, nullptr) << name;
  return label ? label->text() : QString();
}

// The first pass runs with no translator and the second with English. catalogue is declared before
// the dialogs, so it is installed before they build their texts and is removed only after both
// dialogs are destroyed at the end of the pass.
TEST_F(DeviceDialogsTest, AboutBoxShowsItsCaptionsAndValuesInEveryLanguage) {
  for (bool english : {false, true}) {
    std::unique_ptr<English> catalogue;
    if (english) catalogue = std::make_unique<English>();
    aboutUsDialog dlg;
    EXPECT_EQ(dlg.objectName(), "aboutUsDialog");
    EXPECT_EQ(dlg.size(), QSize(469, 100));
    EXPECT_EQ(dlg.windowTitle(), "Lumora");
    EXPECT_FALSE(dlg.windowIcon().pixmap(32, 32).isNull());
    EXPECT_EQ(LabelText(dlg, "label_24"), english ? "Name:" : "名称：");
    EXPECT_EQ(LabelText(dlg, "label_81"), english ? "Copyright:" : "版权：");
    EXPECT_EQ(LabelText(dlg, "label_82"), english ? "Website:" : "网站：");
    EXPECT_EQ(LabelText(dlg, "label_85"), english ? "Released:" : "发布时间：");
    EXPECT_EQ(LabelText(dlg, "label_9"), "Lumora 109");
    EXPECT_EQ(LabelText(dlg, "label_86"), "2021/01/06");
    EXPECT_FALSE(LabelText(dlg, "label_83").isEmpty());
    auto* link = dlg.findChild<QLabel*>("label_84");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->text().contains("<a href="));
    EXPECT_FALSE(link->openExternalLinks());

    technicalSupport support;
    EXPECT_EQ(support.objectName(), "technicalSupport");
    EXPECT_EQ(support.size(), QSize(650, 454));
    EXPECT_EQ(support.windowTitle(), "Lumor");
    EXPECT_FALSE(support.windowIcon().pixmap(32, 32).isNull());
  }
}

TEST_F(DeviceDialogsTest, SupportDialogWithoutItsFileOpensEmptyAndSilent) {
  technicalSupport dlg;
  dlg.show();
  EXPECT_TRUE(Browser(dlg)->toPlainText().isEmpty());
  EXPECT_TRUE(testenv::Messages().empty());
}

// Each case writes the file before building a fresh dialog, because the text is read at
// construction. In the third case the std::string is cut to 10 bytes: three Chinese characters of
// 3 UTF-8 bytes each, plus the line break.
TEST_F(DeviceDialogsTest, SupportDialogShowsTheFileUpToItsFirstZeroByte) {
  struct Case {
    const char* what;
    std::string bytes;
    QString shown;
  };
  const std::vector<Case> cases = {
      {"Chinese plain text with its line breaks", "技术支持\n电话：400-000-0000\n\n邮箱 < 24 小时回复",
       "技术支持\n电话：400-000-0000\n\n邮箱 < 24 小时回复"},
      {"HTML, formatted", "<html><body><h2>技术支持</h2><p>请联系<b>售后</b></p></body></html>",
       "技术支持\n请联系售后"},
      {"a zero byte ends the text", std::string("前半段\n", 10) + std::string(1, '\0') + "后半段", "前半段\n"},
      {"a zero byte first", std::string(1, '\0') + "看不见", ""},
  };
  for (const Case& c : cases) {
    WriteSupport(c.bytes);
    technicalSupport dlg;
    EXPECT_EQ(Browser(dlg)->toPlainText(), c.shown) << c.what;
  }
  // The HTML one is laid out, not shown as markup: its bold word is bold.
  WriteSupport(cases[1].bytes);
  technicalSupport dlg;
  // The cursor selects the found word, so its character format is the format of that bold text.
  QTextCursor cursor = Browser(dlg)->document()->find("售后");
  ASSERT_FALSE(cursor.isNull());
  EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(testenv::Messages().empty());
}

TEST_F(DeviceDialogsTest, OptionDialogsAreEmptyFramesWithTheirSizesAndTitles) {
  struct Case {
    const char* name;
    QSize size;
    std::function<std::unique_ptr<QDialog>()> make;
  };
  const std::vector<Case> cases = {
      {"AlignoptDlg", {400, 300}, [] { return std::make_unique<AlignoptDlg>(); }},
      {"FileoptDlg", {733, 463}, [] { return std::make_unique<FileoptDlg>(); }},
      {"MaintainoptDlg", {400, 300}, [] { return std::make_unique<MaintainoptDlg>(); }},
      {"OtheroptDlg", {400, 300}, [] { return std::make_unique<OtheroptDlg>(); }},
      {"PrintoptDlg", {755, 425}, [] { return std::make_unique<PrintoptDlg>(); }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDialog> chinese = c.make();
    EXPECT_EQ(chinese->objectName(), c.name);
    EXPECT_EQ(chinese->size(), c.size) << c.name;
    EXPECT_EQ(chinese->windowTitle(), "Dialog") << c.name;
    EXPECT_TRUE(chinese->findChildren<QWidget*>().isEmpty()) << c.name;
    // This is declared after chinese, so the first dialog was built untranslated and only the
    // temporary made next gets the English title. The translator leaves at the end of each pass,
    // before the next Chinese dialog is made.
    English english;
    EXPECT_EQ(c.make()->windowTitle(), "Overlap Nozzlee Confirm") << c.name;
  }
}

}  // namespace
