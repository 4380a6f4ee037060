// The common dialogs, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>
#include <QWheelEvent>
#include <filesystem>

#include "app/head_choice.h"
#include "app/language_dialog.h"
#include "app/language_setting.h"
#include "app/manual_window.h"
#include "app/message_box.h"
#include "app/password_lock.h"
#include "app/startup.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/test_env.h"

namespace {
using testgui::ClickByName;
using testgui::ModalDriver;

// The English translation for one test.
class English {
 public:
  // Resources are set up before loading because the translation is read from a ":/" resource path.
  // A failed load is recorded as a test failure, but the translator is installed anyway.
  English() {
    InitLumoraResources();
    EXPECT_TRUE(translator_.load(":/qt/etc/en_us.qm"));
    qApp->installTranslator(&translator_);
  }
  // Removing the translator when the object dies keeps English from reaching later tests, which
  // expect the untranslated texts.
  ~English() { qApp->removeTranslator(&translator_); }

 private:
  // A member rather than a local, because an installed translator must live as long as it stays
  // installed.
  QTranslator translator_;
};

// Looks for a label first, then a push button, with that object name among root's descendants. A
// name matching neither records a non-fatal failure and returns an empty string, so the caller's
// comparison fails as well.
QString Text(QWidget* root, const char* name) {
  if (auto* label = root->findChild<QLabel*>(name)) return label->text();
  if (auto* button = root->findChild<QPushButton*>(name)) return button->text();
  ADD_FAILURE() << name;
  return {};
}

// ---------------------------------------------------------------------------
// Frameless base

class Switchable : public WidgetBase {
 public:
  using WidgetBase::dragOffset;
  using WidgetBase::pressInCorner;
  using WidgetBase::resizeEnabled;
  using WidgetBase::zoomEnabled;
};

// A press position in widget coordinates, and whether that press should set pressInCorner.
struct PressCase {
  QPoint at;
  bool corner;
};

// For a 300x200 widget the cases pin the corner square as x > 280 and y > 180, both strict:
// (281,181) and (299,199) count, while (280,190) and (290,180) do not.
TEST(WidgetBase, PressesInTheCornerSquareOnlyWhenStrictlyInside) {
  Switchable w;
  w.resize(300, 200);
  w.show();
  for (const PressCase& c : {PressCase{{281, 181}, true}, PressCase{{299, 199}, true},
                             PressCase{{280, 190}, false}, PressCase{{290, 180}, false},
                             PressCase{{10, 10}, false}}) {
    // Each press gets its release, so no button is still held when the next case presses.
    QTest::mousePress(&w, Qt::LeftButton, {}, c.at);
    EXPECT_EQ(w.pressInCorner, c.corner) << c.at.x() << "," << c.at.y();
    QTest::mouseRelease(&w, Qt::LeftButton, {}, c.at);
  }
  // Other buttons change nothing.
  w.pressInCorner = true;
  // The flag was forced true just before, so this shows a right press leaves it alone rather than
  // clearing it.
  QTest::mousePress(&w, Qt::RightButton, {}, QPoint(10, 10));
  EXPECT_TRUE(w.pressInCorner);
}

TEST(WidgetBase, DragMovesTheWindowAndACornerDragWithoutResizeDoesNothing) {
  Switchable w;
  w.resize(300, 200);
  w.move(100, 100);
  w.show();
  const QPoint start = w.pos();
  // Local and global positions are given explicitly, so the move is computed from known global
  // points whatever the window manager did with the placement.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(start + QPoint(10, 10)),
                    Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(&w, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), QPointF(start + QPoint(40, 30)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(&w, &move);
  // The global point went from start+(10,10) to start+(40,30), so the window follows by the
  // difference, (30,20).
  EXPECT_EQ(w.pos(), start + QPoint(30, 20));

  const QPoint before = w.pos();
  // (295,195) lies inside the corner square (x > 280, y > 180), so the following move is taken as
  // a resize. With resizing off by default, neither position nor size changes.
  QMouseEvent corner(QEvent::MouseButtonPress, QPointF(295, 195), QPointF(before + QPoint(295, 195)),
                     Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(&w, &corner);
  QMouseEvent drag(QEvent::MouseMove, QPointF(150, 400), QPointF(before + QPoint(150, 400)), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(&w, &drag);
  EXPECT_EQ(w.pos(), before);
  EXPECT_EQ(w.size(), QSize(300, 200));

  // The same move event is sent again with resizing on, and the corner press is still the last
  // press sent.
  w.resizeEnabled = true;
  QApplication::sendEvent(&w, &drag);
  EXPECT_EQ(w.size(), QSize(300, 400));  // width 150 is refused, height taken
}

// Starting fixed size, vertical wheel delta, and expected size after one turn with zoom on.
struct ZoomCase {
  QSize from;
  int delta;
  QSize to;
};

// Traced: -120 on 300x100 gives 285x95 (95% per side), and a delta of 0 also shrinks. 210x150
// stays, since 95% of it is refused as too small. +120 on 629x338 gives 660x354, which is 105%
// with fractions dropped (660.45 and 354.9).
TEST(WidgetBase, WheelZoomKeepsAboveTheSmallestSize) {
  for (const ZoomCase& c : {ZoomCase{{300, 100}, -120, {285, 95}}, ZoomCase{{300, 100}, 0, {285, 95}},
                            ZoomCase{{210, 150}, -120, {210, 150}}, ZoomCase{{629, 338}, 120, {660, 354}}}) {
    Switchable w;
    w.setFixedSize(c.from);
    w.show();
    // A fresh wheel event each turn, at local (10,10) and global (110,110), with only the vertical
    // angle delta set.
    const auto turn = [&w, &c] {
      QWheelEvent wheel(QPointF(10, 10), QPointF(110, 110), QPoint(), QPoint(0, c.delta), Qt::NoButton, {},
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&w, &wheel);
    };
    turn();
    EXPECT_EQ(w.size(), c.from);  // zoom is off by default
    w.zoomEnabled = true;
    turn();
    EXPECT_EQ(w.size(), c.to) << c.from.width() << "x" << c.from.height();
  }
}

// Grabbing renders the widget's own painting into an image. The middle is an opaque light grey,
// while the last column, the last row and the rounded top-left pixel keep alpha 0.
TEST(WidgetBase, PaintsARoundedPanelLeavingTheLastColumnTransparent) {
  Switchable w;
  w.setFixedSize(100, 80);
  w.show();
  const QImage image = w.grab().toImage();
  EXPECT_EQ(image.pixelColor(50, 40), QColor(240, 240, 240));
  EXPECT_EQ(image.pixelColor(99, 40).alpha(), 0);
  EXPECT_EQ(image.pixelColor(50, 79).alpha(), 0);
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // rounded corner
}

// ---------------------------------------------------------------------------
// Message box

struct Answer {
  // how is a button's object name, or "escape" for a key press. result is what ShowMessageBox must
  // return.
  const char* how;
  int result;
};

TEST(MessageBox, OkIsOneAndEveryOtherWayOutIsZero) {
  for (const Answer& a : {Answer{"OKButton", 1}, Answer{"cancelButton", 0}, Answer{"closeButton", 0},
                          Answer{"escape", 0}}) {
    // A new driver for each case. Its queued callback runs on the box once it is shown modally,
    // reads the texts and button visibility, then leaves by the chosen way.
    ModalDriver driver;
    QString caption, message;
    bool hidden = false;
    driver.Then([&](QWidget* box) {
      caption = Text(box, "titleTextLabel");
      message = Text(box, "messagelabel");
      hidden = !box->findChild<QPushButton*>("minButton")->isVisible() &&
               !box->findChild<QPushButton*>("maxButton")->isVisible() &&
               !box->findChild<QPushButton*>("languageButton")->isVisible();
      // "escape" is not a widget name, so it is sent as a key instead of being clicked.
      if (std::string(a.how) == "escape")
        QTest::keyClick(box, Qt::Key_Escape);
      else
        ClickByName(box, a.how);
    });
    // Blocks until the callback closes the box. The captures show the first argument becomes the
    // message label and the second the title label.
    EXPECT_EQ(ShowMessageBox("请确认机器没有进行列印作业", "Tip"), a.result) << a.how;
    // Zero pending callbacks proves the callback actually ran, so the captured values come from
    // the real box.
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(caption, "Tip");
    EXPECT_EQ(message, "请确认机器没有进行列印作业");
    EXPECT_TRUE(hidden);
  }
}

TEST(MessageBox, EnglishButtonsAndAnUntranslatedWindowTitle) {
  English english;
  // Built directly with an empty title. Under English the buttons translate, but the window title
  // stays its Chinese text and the title label shows the empty string that was passed.
  MessageDlg box("m", "");
  EXPECT_EQ(Text(&box, "OKButton"), "OK");
  EXPECT_EQ(Text(&box, "cancelButton"), "Cancel");
  EXPECT_EQ(box.windowTitle(), "信息");
  EXPECT_EQ(Text(&box, "titleTextLabel"), "");
}

TEST(MessageBox, TheTestHookAnswersWithoutShowing) {
  QStringList seen;
  // While set, the hook receives message and title and its return value is the answer, with no
  // window shown. It is reset to nullptr so later tests show real boxes.
  SetMessageBoxHookForTests([&](const QString& m, const QString& t) {
    seen << m << t;
    return 1;
  });
  EXPECT_EQ(ShowMessageBox("a", "b"), 1);
  SetMessageBoxHookForTests(nullptr);
  EXPECT_EQ(seen, (QStringList{"a", "b"}));
}

// ---------------------------------------------------------------------------
// Manual window

TEST(ManualWindow, MaximisesRestoresAndHidesOnClose) {
  English english;
  manualdlg manual;
  EXPECT_EQ(Text(&manual, "titleTextLabel"), "Software documentation");
  EXPECT_EQ(manual.windowTitle(), "Overlap Nozzlee Confirm");
  const QString note = Text(&manual, "textlabel");
  EXPECT_TRUE(note.startsWith("1"));
  EXPECT_EQ(note.split(QChar(10)).size(), 11);  // three sections: 1+3, 1+2, 1+1, two blank lines
  manual.show();
  manual.move(40, 30);
  // Waits for the window to be mapped before the size and maximise checks.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&manual));
  const QSize normal = manual.size();
  // The same button toggles: the first click maximises, the second restores the size taken before
  // maximising.
  ClickByName(&manual, "maxButton");
  EXPECT_TRUE(manual.isMaximized());
  ClickByName(&manual, "maxButton");
  EXPECT_FALSE(manual.isMaximized());
  EXPECT_EQ(manual.size(), normal);
  EXPECT_LE(manual.findChild<QWidget*>("titlewidget")->height(), 51);
  // Closing only hides the window; showing it again brings it back at the normal size.
  ClickByName(&manual, "closeButton");
  EXPECT_FALSE(manual.isVisible());
  manual.show();
  EXPECT_TRUE(manual.isVisible());
  EXPECT_EQ(manual.size(), normal);
}

// ---------------------------------------------------------------------------
// Language dialog

struct Preselect {
  // stored is the Language value written to language.ini, or nullptr for no file. index is the
  // combo index expected.
  const char* stored;
  int index;
};

// Only "1" selects index 1; no file, "0" and the out-of-range "2" all give index 0.
TEST(LanguageDialog, PreselectsEnglishOnlyForAStoredOne) {
  for (const Preselect& p : {Preselect{nullptr, 0}, Preselect{"0", 0}, Preselect{"1", 1}, Preselect{"2", 0}}) {
    // Removed each time so a case never sees the previous case's file.
    std::filesystem::remove("language.ini");
    if (p.stored) testenv::WriteFile("language.ini", std::string("[Config]\r\nLanguage=") + p.stored + "\r\n");
    LanguageDlg dialog;
    EXPECT_EQ(dialog.findChild<QComboBox*>("languagecomboBox")->currentIndex(), p.index);
    // isVisibleTo is used because the dialog is never shown here.
    EXPECT_FALSE(dialog.findChild<QLabel*>("titleTextLabel")->isVisibleTo(&dialog));
  }
  // Building it wrote nothing.
  EXPECT_EQ(testenv::ReadFile("language.ini"), "[Config]\r\nLanguage=2\r\n");
}

TEST(LanguageDialog, OkStoresTheChoiceAndTheOtherWaysOutStoreNothing) {
  struct Case {
    int index;
    const char* how;
    int result;
    int stored;
  };
  // OK stores the chosen index. Cancel, close and Escape store nothing, and with language.ini
  // removed GetLanguageSetting reads 3.
  for (const Case& c : {Case{0, "OKButton", 1, 0}, Case{1, "OKButton", 1, 1}, Case{1, "cancelButton", 0, 3},
                        Case{1, "closeButton", 0, 3}, Case{1, "escape", 0, 3}}) {
    std::filesystem::remove("language.ini");
    LanguageDlg dialog;
    ModalDriver driver;
    driver.Then([&](QWidget* d) {
      d->findChild<QComboBox*>("languagecomboBox")->setCurrentIndex(c.index);
      if (std::string(c.how) == "escape")
        QTest::keyClick(d, Qt::Key_Escape);
      else
        ClickByName(d, c.how);
    });
    // exec runs the modal loop, and the driver's callback fires inside it.
    EXPECT_EQ(dialog.exec(), c.result) << c.how;
    EXPECT_EQ(GetLanguageSetting(), c.stored) << c.how << c.index;
  }
}

// Traced: 0 stores 0, and every other value (1, 2, -1) stores 1. Saving does not show the dialog.
TEST(LanguageDialog, SaveLanguageStoresZeroOrOne) {
  LanguageDlg dialog;
  for (auto [given, stored] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{-1, 1}}) {
    dialog.saveLanguage(given);
    EXPECT_EQ(GetLanguageSetting(), stored) << given;
  }
  EXPECT_FALSE(dialog.isVisible());
}

// ---------------------------------------------------------------------------
// Head choice

TEST(HeadChoice, ItemsFollowNoBothAndTheChoiceLandsInHeadSel) {
  struct Case {
    int noBoth;
    int pick;
    const char* how;
    int result;
    int headSel;
    int items;
  };
  // With gHeadSelNoBoth equal to 1 the combo has two items; 0, 2 and -1 give three. Index 0, 1, 2
  // maps to gHeadSel 1, 2, 0. Cancel, close and Escape after picking index 1 still leave 2, so the
  // choice lands when the selection changes, not on OK.
  for (const Case& c : {Case{1, 0, "OkBtn", 1, 1, 2}, Case{1, 1, "OkBtn", 1, 2, 2}, Case{0, 2, "OkBtn", 1, 0, 3},
                        Case{2, 2, "OkBtn", 1, 0, 3}, Case{-1, 2, "OkBtn", 1, 0, 3},
                        Case{0, 1, "CancelBtn", 0, 2, 3}, Case{0, 1, "closeButton", 0, 2, 3},
                        Case{0, 1, "escape", 0, 2, 3}}) {
    gHeadSelNoBoth = c.noBoth;
    // Set to a value no case expects, so the next check proves the constructor resets it.
    gHeadSel = 9;
    ChooseHeadDlg dialog;
    EXPECT_EQ(gHeadSel, 1);  // a new dialog starts on the left head
    auto* combo = dialog.findChild<QComboBox*>("ChooseHeadCBX");
    EXPECT_EQ(combo->count(), c.items);
    EXPECT_EQ(combo->currentIndex(), 0);
    ModalDriver driver;
    driver.Then([&](QWidget* d) {
      combo->setCurrentIndex(c.pick);
      if (std::string(c.how) == "escape")
        QTest::keyClick(d, Qt::Key_Escape);
      else
        ClickByName(d, c.how);
    });
    EXPECT_EQ(dialog.exec(), c.result);
    EXPECT_EQ(gHeadSel, c.headSel) << c.noBoth << " " << c.pick << " " << c.how;
    EXPECT_EQ(gHeadSelNoBoth, c.noBoth);
  }
  // gHeadSelNoBoth is global, so the default is restored for the tests that follow.
  gHeadSelNoBoth = 0;
}

// Also checks the three combo item texts under English, in index order.
TEST(HeadChoice, EnglishTexts) {
  English english;
  gHeadSelNoBoth = 0;
  ChooseHeadDlg dialog;
  EXPECT_EQ(Text(&dialog, "titleTextLabel"), "Choose nozzle");
  EXPECT_EQ(Text(&dialog, "label"), "Nozzle:");
  EXPECT_EQ(Text(&dialog, "OkBtn"), "OK");
  EXPECT_EQ(Text(&dialog, "CancelBtn"), "Cancel");
  EXPECT_EQ(dialog.windowTitle(), "Overlap Nozzlee Confirm");
  auto* combo = dialog.findChild<QComboBox*>("ChooseHeadCBX");
  EXPECT_EQ(combo->itemText(0), "L-Head");
  EXPECT_EQ(combo->itemText(1), "R-Head");
  EXPECT_EQ(combo->itemText(2), "Two-Head");
}

// ---------------------------------------------------------------------------
// Password lock

class PasswordLock : public ::testing::Test {
 protected:
  // g_passwordOk is global and several tests set it, so each test starts again from 0.
  void TearDown() override { g_passwordOk = 0; }
  // Types each text and presses OK; a wrong text brings the message box,
  // which is answered. Ends with `last` ("OKButton", "closeButton", "escape", "enter").
  int Ask(const QStringList& wrong, const QString& final, const char* last, QStringList* messages) {
    // Callbacks run in queue order, one per modal window. Each wrong text queues one callback for
    // the password dialog and one for the error box it brings up.
    ModalDriver driver;
    for (const QString& text : wrong) {
      driver.Then([text](QWidget* d) {
        auto* edit = d->findChild<QLineEdit*>("passwordEdit");
        // The same dialog is handled again after a wrong entry, so its field is cleared before
        // each text is typed.
        edit->clear();
        QTest::keyClicks(edit, text);
        ClickByName(d, "OKButton");
      });
      // Stores the message and then the title, so each wrong try adds two entries.
      driver.Then([messages](QWidget* box) {
        *messages << Text(box, "messagelabel") << Text(box, "titleTextLabel");
        ClickByName(box, "OKButton");
      });
    }
    driver.Then([final, last](QWidget* d) {
      auto* edit = d->findChild<QLineEdit*>("passwordEdit");
      edit->clear();
      QTest::keyClicks(edit, final);
      const std::string how = last;
      if (how == "escape")
        QTest::keyClick(d, Qt::Key_Escape);
      else if (how == "enter")
        QTest::keyClick(edit, Qt::Key_Return);
      else
        ClickByName(d, last);
    });
    // AskPassword runs the whole exchange. The pending check then confirms every queued step was
    // used.
    const int result = AskPassword();
    EXPECT_EQ(driver.Pending(), 0u);
    return result;
  }
};

TEST_F(PasswordLock, TheDefaultPasswordOpensAndWrongOnesAreSaid) {
  QStringList messages;
  g_passwordOk = 1;
  // An empty text and the right text with a leading or trailing space are all refused, so the
  // comparison is exact. Each refusal shows "Password is wrong" with an empty title.
  EXPECT_EQ(Ask({"", " 82049", "82049 "}, "82049", "OKButton", &messages), 1);
  EXPECT_EQ(g_passwordOk, 1);
  EXPECT_EQ(messages, (QStringList{"Password is wrong", "", "Password is wrong", "", "Password is wrong", ""}));
}

TEST_F(PasswordLock, EnterActsLikeOk) {
  QStringList messages;
  EXPECT_EQ(Ask({}, "82049", "enter", &messages), 1);
  EXPECT_EQ(g_passwordOk, 1);
}

// Close and Escape return 0 and leave an already-set flag alone, even when the right text was
// typed before Escape. After a wrong attempt, a close leaves the flag at 0.
TEST_F(PasswordLock, ClosingKeepsTheFlagUnlessAWrongTextCameFirst) {
  QStringList messages;
  g_passwordOk = 1;
  EXPECT_EQ(Ask({}, "", "closeButton", &messages), 0);
  EXPECT_EQ(g_passwordOk, 1);
  EXPECT_EQ(Ask({}, "82049", "escape", &messages), 0);
  EXPECT_EQ(g_passwordOk, 1);
  EXPECT_EQ(Ask({"1234"}, "", "closeButton", &messages), 0);
  EXPECT_EQ(g_passwordOk, 0);
}

// access.ini holds a salt and the hex SHA-256 of the salt followed by the password. Once
// configured, the default text is refused, so the one wrong try yields exactly one message pair.
TEST_F(PasswordLock, AConfiguredPasswordReplacesTheDefault) {
  // sha256("s4lt" + "secret1")
  testenv::WriteFile("access.ini",
                     "[Access]\r\nPasswordSalt=s4lt\r\n"
                     "PasswordSha256=" +
                         QCryptographicHash::hash("s4ltsecret1", QCryptographicHash::Sha256).toHex().toStdString() +
                         "\r\n");
  EXPECT_TRUE(IsAccessPassword("secret1"));
  EXPECT_FALSE(IsAccessPassword("82049"));
  QStringList messages;
  EXPECT_EQ(Ask({"82049"}, "secret1", "OKButton", &messages), 1);
  EXPECT_EQ(messages.size(), 2);
}

// The field takes at most eight characters and masks them. The minimise button is hidden and the
// close button kept.
TEST_F(PasswordLock, ANinthCharacterCannotBeTypedAndTheTextIsMasked) {
  PasswordDlg dialog;
  auto* edit = dialog.findChild<QLineEdit*>("passwordEdit");
  QTest::keyClicks(edit, "123456789");
  EXPECT_EQ(edit->text(), "12345678");
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("minButton")->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.findChild<QPushButton*>("closeButton")->isVisibleTo(&dialog));
}

TEST_F(PasswordLock, EnglishTexts) {
  English english;
  PasswordDlg dialog;
  EXPECT_EQ(Text(&dialog, "titleTextLabel"), "Password");
  EXPECT_EQ(Text(&dialog, "label"), "Password:");
  EXPECT_EQ(Text(&dialog, "OKButton"), "OK");
  EXPECT_EQ(dialog.windowTitle(), "Overlap Nozzlee Confirm");
}

}  // namespace
