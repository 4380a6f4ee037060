// The settings dialog's frame: what construction leaves, the navigation
// buttons and their pages, the Ctrl+E and Ctrl+F shortcuts (the password
// scripted, the cleaning query end to end against the simulated board over
// loopback TCP) and the small operations the main window calls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/board_action.h"
#include "app/help_texts.h"
#include "app/ip_line_edit.h"
#include "app/password_lock.h"
#include "engine/link/frames.h"
#include "engine/settings/print_cfg_file.h"
#include "tests/support/gui/english.h"
#include "tests/support/gui/modal_driver.h"
#include "tests/support/gui/named_child.h"
#include "tests/ui/setup/setup_fixture.h"
#include "ui/mainwindow/nav_button.h"

namespace {

using testgui::ModalDriver;
using testgui::NamedChild;

// Stack positions the navigation shows.
constexpr int kBase = 0, kAdvanced = 1, kTemperature = 2, kCleaning = 3, kMasking = 4, kIp = 6, kVendor = 7,
              kUvLamp = 8;

// Checked() walks the navigation buttons in this order, so an expected list must follow it:
// {"ipsetBtn", "advancSetBtn"} matches, but the reverse order would not.
const char* const kNavButtons[] = {"ipsetBtn",   "ipsetBtn_2", "baseSetBtn", "advancSetBtn",
                                   "shieldedOrificeBtn", "tmptureBtn", "cleanBtn"};

// What Ctrl+E reveals (groupBox_NewPara only on boards with the new records).
const char* const kVendorWidgets[] = {"savemax", "groupBox_4", "groupBox_UVMode", "label_UVMode", "comboBox_UVMode"};

// The message-box text the tests expect in the default language when the board reports no cleaning
// function.
const char kNoCleaning[] = "此版本没有清洗功能!";

// Each test builds its own dialog through the fixture; `dlg`, `board`, `second` and `boxes` are
// fixture members the tests read directly.
class SetupFrame : public setuptest::SetupFixture {
 protected:
  // Every test in this suite uses this fixture configuration, so the boards that StartBoard(k)
  // starts are reached through the second channel.
  SetupFrame() : SetupFixture("127.43", kSecondChannel) {}
  // The globals cleared here are process-wide, so a reveal or an accepted password left by an
  // earlier test would otherwise change what construction shows.
  void SetUp() override {
    SetupFixture::SetUp();
    gVendorWidgetsShown = 0;
    g_passwordOk = 0;
  }
  // Clears each global the tests set directly (help texts, UV mode two, the new-records flag), so
  // no test depends on the order the suite runs in.
  void TearDown() override {
    SetupFixture::TearDown();
    // AdvancedLabels fills entries 41 to 58; leaving them would give every later dialog tooltips.
    for (QString& t : HelpTextTable) t.clear();
    gVendorWidgetsShown = 0;
    gUVMode2Active = 0;
    gIsNewParaDataFlag2 = 0;
    g_passwordOk = 0;
  }

  // Shown and active, so that key presses and shortcuts reach it.
  SetupDlg& BuildShown() {
    // Build() alone is enough for tests that click buttons; key presses and shortcuts need the
    // window shown and active.
    Build();
    dlg->show();
    QApplication::setActiveWindow(dlg.get());
    // EXPECT rather than ASSERT, because a helper returning a reference cannot use ASSERT; a
    // failure here still lets the test run on.
    EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    return *dlg;
  }
  bool Hidden(const char* name) { return W<QWidget>(name)->isHidden(); }
  // Compared against the kBase…kUvLamp constants; index 5 has no constant and is never expected.
  int Page() { return W<QStackedWidget>("stackedWidget")->currentIndex(); }
  // Returns the names of every checked navigation button, so a single-element result proves
  // exactly one is checked.
  std::vector<std::string> Checked() {
    std::vector<std::string> out;
    for (const char* name : kNavButtons)
      if (W<QPushButton>(name)->isChecked()) out.push_back(name);
    return out;
  }
  // Sends the key to the dialog itself, so it reaches the dialog's own shortcut and key handling
  // rather than a focused child.
  void Key(int key, Qt::KeyboardModifiers mods) { QTest::keyClick(dlg.get(), static_cast<Qt::Key>(key), mods); }
  // Item and data length of each kind-161 request the board received.
  std::vector<std::pair<uint32_t, uint32_t>> ItemRequests() const {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    // Only frames the board actually received are counted, so a dropped or refused request never
    // appears.
    for (const simboard::Frame& f : board->FramesWithCode(161)) {
      auto le32 = [&f](size_t at) {
        // Little-endian assembly: bytes 109, 0, 0, 0 at offset 14 give 109, the item number the
        // cleaning query expects.
        return static_cast<uint32_t>(f.head[at] | f.head[at + 1] << 8 | f.head[at + 2] << 16 | f.head[at + 3] << 24);
      };
      // Offset 14 holds the item and offset 18 the data length; the cleaning query expects {109,
      // 0}.
      out.push_back({le32(14), le32(18)});
    }
    return out;
  }
  // Sub-keys (frame bytes 4 and 5) of each UPDATE_PARA the board received.
  std::vector<std::pair<int, int>> UpdateKeys() const {
    std::vector<std::pair<int, int>> out;
    // For the head parameters this yields {205, 254}; for the carriage read-back it yields {237,
    // 171}.
    for (const simboard::Frame& f : board->FramesWithCode(NET_CMD_UPDATE_PARA)) out.push_back({f.head[4], f.head[5]});
    return out;
  }
  // Closes any window that comes up; Pending() stays 1 when none did.
  static void CloseAny(ModalDriver& driver) {
    driver.Then([](QWidget* d) { d->close(); });
  }
  // Answers AskPassword's window with `text`, then closes it whatever it did.
  static void Answer(ModalDriver& driver, const QString& text) {
    // The lambda captures `text` by value because the driver runs it later, once the modal window
    // is up.
    driver.Then([text](QWidget* d) {
      auto* edit = d->findChild<QLineEdit*>("passwordEdit");
      ASSERT_NE(edit, nullptr);
      // Typed key by key, like a user, so any input handling on the edit sees each character.
      QTest::keyClicks(edit, text);
      testgui::ClickByName(d, "OKButton");
      // After a wrong password the window can stay open; closing it keeps the driver from waiting
      // and lets Pending() reach 0.
      if (d->isVisible()) testgui::ClickByName(d, "closeButton");
    });
  }
};

// Construction alone, without showing the window, must already leave this state.
TEST_F(SetupFrame, ConstructionShowsTheBasePageWithTheExtraButtonsAndVendorWidgetsHidden) {
  Build();
  EXPECT_EQ(Page(), kBase);
  EXPECT_EQ(W<QStackedWidget>("stackedWidget")->currentWidget()->objectName(), "stackedWidgetPage1");
  EXPECT_EQ(Checked(), std::vector<std::string>{"baseSetBtn"});
  // The cleaning, temperature and masking buttons start hidden; Ctrl+F is what later shows
  // cleanBtn.
  for (const char* name : {"cleanBtn", "tmptureBtn", "shieldedOrificeBtn"}) EXPECT_TRUE(Hidden(name)) << name;
  for (const char* name : {"baseSetBtn", "advancSetBtn", "ipsetBtn", "ipsetBtn_2"}) EXPECT_FALSE(Hidden(name)) << name;
  // The vendor page shows only the port group.
  QWidget* vendor = W<QWidget>("page_4");
  std::vector<std::string> shownGroups;
  for (QGroupBox* g : vendor->findChildren<QGroupBox*>())
    if (g->isVisibleTo(vendor)) shownGroups.push_back(g->objectName().toStdString());
  // Only directly visible groups count, via isVisibleTo, since the page itself is not shown.
  EXPECT_EQ(shownGroups, std::vector<std::string>{"groupBox_2"});
  for (const char* name :
       {"savemax", "groupBox_4", "groupBox_UVMode", "groupBox_ExternalSetting", "label_UVMode", "comboBox_UVMode",
        "groupBox_PrintMode", "label_PrintMode", "comboBox_PrintMode", "YHomecomboBox", "YHomelabel", "pushButton_3",
        "groupBox_NewPara", "pushButton_11", "pushButton_12"})
    EXPECT_TRUE(Hidden(name)) << name;
  // The move distance starts at 100 before any user input.
  EXPECT_EQ(W<QSpinBox>("spinBoxmove")->value(), 100);
  // The masking page was turned to its nozzle-masking page.
  EXPECT_EQ(NamedChild<QStackedWidget>(W<QWidget>("page"), "machismStackedWidget")->currentIndex(), 1);
  // Construction must not set the vendor-widgets flag; only a Ctrl+E with the right password does.
  EXPECT_EQ(gVendorWidgetsShown, 0);
  // Construction raises no message box.
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SetupFrame, ConstructionFillsTheAddressesAndGivesTheInputRules) {
  const uint32_t pc = 0xC0A80105;       // 192.168.1.5
  const uint32_t printer = 0x0A00FE21;  // 10.0.254.33
  // Writes both addresses into the print configuration file first, so construction reads them
  // back; 1 means the write succeeded.
  ASSERT_EQ(writePrintCfgIp(&pc, &printer), 1);
  // Zeroed first, so strcpy leaves no stray bytes from an earlier test after the terminator.
  std::memset(g_SettingsBlock.IP, 0, sizeof g_SettingsBlock.IP);
  std::strcpy(g_SettingsBlock.IP, "172.16.9.8");
  // Shown back as the text "9100" in linePortEdit.
  g_SettingsBlock.Port = 9100;
  Build();
  EXPECT_EQ(W<QIPLineEdit>("editIp")->text(), "192.168.1.5");
  EXPECT_EQ(W<QIPLineEdit>("editPIp")->text(), "10.0.254.33");
  for (const char* name : {"editIp", "editPIp"})
    EXPECT_EQ(W<QLineEdit>(name)->inputMask(), "000.000.000.000") << name;  // a space blank is the default, not echoed back
  EXPECT_EQ(W<QIPLineEdit>("lineIpEdit")->text(), "172.16.9.8");
  EXPECT_EQ(W<QLineEdit>("linePortEdit")->text(), "9100");
  // The three edits share one rule: whole numbers from 0 to 9999.
  for (const char* name : {"DrawInklineEdit", "MoisturizinglineEdit", "cleantimeEdit"}) {
    SCOPED_TRACE(name);
    auto* v = qobject_cast<const QIntValidator*>(W<QLineEdit>(name)->validator());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->bottom(), 0);
    EXPECT_EQ(v->top(), 9999);
  }
}

// Every navigation button gets the same styling, checked one by one.
TEST_F(SetupFrame, ConstructionStylesTheNavigationAndStartsTheRepeatingTimer) {
  Build();
  for (const char* name : kNavButtons) {
    SCOPED_TRACE(name);
    auto* b = W<NavButton>(name);
    EXPECT_EQ(b->font().pixelSize(), 16);
    EXPECT_EQ(b->paddingLeft(), 0);
    EXPECT_EQ(b->textAlign(), NavButton::TextAlign_Center);
    EXPECT_FALSE(b->showTriangle());
    EXPECT_EQ(b->linePosition(), NavButton::LinePosition_Bottom);
    EXPECT_EQ(b->normalTextColor(), QColor("#000000"));
    EXPECT_EQ(b->checkTextColor(), QColor("#000000"));
    const QGradient* checked = b->checkBgBrush().gradient();
    ASSERT_NE(checked, nullptr);
    EXPECT_EQ(checked->stops(), (QGradientStops{{0, QColor("#eefef2")}, {0.5, QColor("#eeeef2")}, {1, QColor("#efeff2")}}));
    const QGradient* hover = b->hoverBgBrush().gradient();
    ASSERT_NE(hover, nullptr);
    EXPECT_EQ(hover->stops(), (QGradientStops{{0, QColor("#eeeef2")}, {0.5, QColor("#eeeef2")}, {1, QColor("#eeeef2")}}));
    ASSERT_NE(b->normalBgBrush().gradient(), nullptr);
    EXPECT_EQ(b->normalBgBrush().gradient()->stops().size(), 3);
  }
  // Direct children only, so timers owned by child widgets are not counted; exactly one must
  // exist.
  const QList<QTimer*> timers = dlg->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(timers.size(), 1);
  // Fires every 3000 ms and keeps repeating; it is running already after Build().
  EXPECT_EQ(timers[0]->interval(), 3000);
  EXPECT_TRUE(timers[0]->isActive());
  EXPECT_FALSE(timers[0]->isSingleShot());
}

TEST_F(SetupFrame, AdvancedLabelsTakeTheirHelpTextsAndAMissingOneIsEmpty) {
  const char* const labels[] = {"label",          "label_2",        "label_3",        "YHomelabel_2",
                                "YHomelabel",     "WMulPaslabel_4", "label_8",        "label_9",
                                "label_10",       "label_11",       "label_12",       "WMulPaslabel_7",
                                "YHomelabel_3",   "WMulPaslabel",   "WMulPaslabel_2", "WMulPaslabel_5",
                                "WMulPaslabel_6", "WMulPaslabel_3"};
  // The settings texts of the help file, in the labels' order; the one for
  // "跳白" is missing from the file.
  for (int i = 0; i < 18; ++i) HelpTextTable[41 + i] = QString("help %1").arg(41 + i);
  // Entry 47 is 41 + 6, the seventh label, "label_8"; that is why i == 6 expects an empty tooltip.
  HelpTextTable[47].clear();
  Build();
  QWidget* advanced = W<QWidget>("stackedWidgetPage2");
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(labels[i]);
    QLabel* label = NamedChild<QLabel>(advanced, labels[i]);
    ASSERT_NE(label, nullptr);
    // Label i takes text 41 + i, e.g. "WMulPaslabel_4" (i = 5) gets "help 46".
    EXPECT_EQ(label->toolTip(), i == 6 ? QString() : QString("help %1").arg(41 + i));
  }
}

TEST_F(SetupFrame, EachButtonShowsItsPageAndTakesTheCheckMark) {
  struct Case {
    const char* button;
    int page;
  };
  // The last two cases click baseSetBtn twice; clicking the checked button must not uncheck it.
  const Case cases[] = {{"advancSetBtn", kAdvanced}, {"tmptureBtn", kTemperature}, {"cleanBtn", kCleaning},
                        {"shieldedOrificeBtn", kMasking}, {"ipsetBtn", kIp}, {"ipsetBtn_2", kVendor},
                        {"baseSetBtn", kBase}, {"baseSetBtn", kBase}};  // the checked one again stays checked
  Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    W<QPushButton>(c.button)->click();
    EXPECT_EQ(Page(), c.page);
    EXPECT_EQ(Checked(), std::vector<std::string>{c.button});
  }
  // Switching pages never resets the masking page's inner stack from index 1.
  EXPECT_EQ(NamedChild<QStackedWidget>(W<QWidget>("page"), "machismStackedWidget")->currentIndex(), 1);
}

TEST_F(SetupFrame, AdvancedButtonRefreshesAndShowsTheWhiteGroupOnlyForLayoutsWithWhite) {
  Build();
  QSignalSpy refreshes(dlg.get(), &SetupDlg::refreshAllSignal);
  auto* channels = W<QComboBox>("channelconf");
  // The layout combo offers 11 entries, indices 0 to 10.
  ASSERT_EQ(channels->count(), 11);
  // Runs from 10 down to 0, so each index is a real change from the one before.
  for (int index = 10; index >= 0; --index) {
    SCOPED_TRACE(index);
    channels->setCurrentIndex(index);
    // Leaving the advanced page first makes each advanced click a fresh page change.
    W<QPushButton>("ipsetBtn")->click();
    W<QPushButton>("advancSetBtn")->click();
    EXPECT_EQ(Page(), kAdvanced);
    // Only indices 0, 9 and 10 hide the white group; indices 1 to 8 show it.
    EXPECT_EQ(Hidden("groupBox_3"), index == 0 || index == 9 || index == 10);
  }
  // At least one refresh per advanced click; more may come from the combo changes, hence GE.
  EXPECT_GE(refreshes.count(), 11);
}

TEST_F(SetupFrame, SlashActsAsTheBaseButton) {
  BuildShown();
  W<QPushButton>("ipsetBtn")->click();
  Key(Qt::Key_Slash, Qt::NoModifier);
  // Polls for up to 60 s rather than checking at once, since the key's effect may arrive through
  // the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Page() == kBase; }, 60000)) << Page();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Checked() == std::vector<std::string>{"baseSetBtn"}; }));
}

TEST_F(SetupFrame, BaseButtonInUvLampModeTwoReadsTheCarriageAndShowsTheLampPage) {
  // Only this test, among those sending UPDATE_PARA here, starts a board before the dialog exists.
  StartBoard(1);
  // The sub-mode-14 reply from byte 4: its sub-keys, 52 bytes of carriage
  // configuration, then the 16-bit carriage height.
  std::vector<uint8_t> reply = {237, 171};
  // Bytes 0x40, 0x41, … are all distinct, so a copy landing at the wrong offset fails the
  // comparison.
  for (int i = 0; i < 52; ++i) reply.push_back(static_cast<uint8_t>(0x40 + i));
  // 0x10, 0x27 little-endian is 10000.
  reply.insert(reply.end(), {0x10, 0x27});
  // The reply key is the sub-keys as one little-endian word: 237 | 171 << 8 = 0xABED.
  board->SetUpdateParaReply(static_cast<uint16_t>(237 | 171 << 8), reply);
  BuildShown();
  // Set after the build, so only the base button's handler sees UV mode two.
  gUVMode2Active = 1;
  W<QPushButton>("ipsetBtn")->click();
  Key(Qt::Key_Slash, Qt::NoModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Page() == kUvLamp; }, 60000)) << Page();
  EXPECT_EQ(UpdateKeys(), (std::vector<std::pair<int, int>>{{237, 171}}));
  const std::vector<uint8_t> frame = board->FramesWithCode(NET_CMD_UPDATE_PARA).at(0).head;
  // Frame bytes 6 and 7 carry 3 and 0 after the sub-keys.
  EXPECT_EQ(frame[6], 3);
  EXPECT_EQ(frame[7], 0);
  // Reply bytes 2 to 53, the 52 configuration bytes after the two sub-keys, must land in the page
  // copy.
  EXPECT_EQ(std::vector<uint8_t>(PcAlignPara.m_CarConfig, PcAlignPara.m_CarConfig + 52),
            std::vector<uint8_t>(reply.begin() + 2, reply.begin() + 54));
}

TEST_F(SetupFrame, BaseButtonInUvLampModeTwoShowsTheLampPageEvenWhenTheReadBackFails) {
  Build();
  {
    // The guard scopes the direct edits of the setup records.
    SetupRecordGuard guard;
    // The record copy is filled with 0x5A and the page copy zeroed, so the check below can tell
    // which one was used.
    std::memset(UI_CurSetting.m_CarConfig, 0x5A, sizeof UI_CurSetting.m_CarConfig);
    std::memset(PcAlignPara.m_CarConfig, 0, sizeof PcAlignPara.m_CarConfig);
  }
  gUVMode2Active = 1;
  W<QPushButton>("baseSetBtn")->click();  // nothing listens: the read-back fails
  EXPECT_EQ(Page(), kUvLamp);
  // With no reply, the page copy falls back to the record copy, all 0x5A.
  EXPECT_EQ(std::vector<uint8_t>(PcAlignPara.m_CarConfig, PcAlignPara.m_CarConfig + 52),
            std::vector<uint8_t>(52, 0x5A));
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SetupFrame, CtrlERevealsTheVendorWidgetsAfterThePasswordAndTheNextHidesThem) {
  // Runs once without the new records and once with them; groupBox_NewPara must follow the flag.
  for (int newPara : {0, 1}) {
    SCOPED_TRACE(newPara);
    gIsNewParaDataFlag2 = newPara;
    BuildShown();
    W<QPushButton>("ipsetBtn_2")->click();
    {
      ModalDriver driver;
      Answer(driver, "82049");
      Key(Qt::Key_E, Qt::ControlModifier);
      // 0 means the password window came up and the answer was delivered.
      EXPECT_EQ(driver.Pending(), 0u);
    }
    EXPECT_EQ(gVendorWidgetsShown, 1);
    for (const char* name : kVendorWidgets) EXPECT_FALSE(Hidden(name)) << name;
    EXPECT_TRUE(Hidden("groupBox_ExternalSetting"));
    // The new-parameter group shows only when gIsNewParaDataFlag2 is 1.
    EXPECT_EQ(Hidden("groupBox_NewPara"), newPara == 0);
    {
      ModalDriver driver;  // no window may come up now
      CloseAny(driver);
      Key(Qt::Key_E, Qt::ControlModifier);
      // 1 means no window came up: hiding needs no password.
      EXPECT_EQ(driver.Pending(), 1u);
    }
    EXPECT_EQ(gVendorWidgetsShown, 0);
    for (const char* name : kVendorWidgets) EXPECT_TRUE(Hidden(name)) << name;
    EXPECT_TRUE(Hidden("groupBox_NewPara"));
    EXPECT_TRUE(boxes.isEmpty());
    // Destroys the dialog so the next pass builds a fresh one under the new flag.
    dlg.reset();
  }
}

TEST_F(SetupFrame, AWrongPasswordChangesNothingAndTheNextCtrlEAsksAgain) {
  BuildShown();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    ModalDriver driver;
    Answer(driver, "12345");
    Key(Qt::Key_E, Qt::ControlModifier);
    // 0 pending shows the window came up on each attempt, so a refused password is not remembered.
    EXPECT_EQ(driver.Pending(), 0u);
    EXPECT_EQ(gVendorWidgetsShown, 0);
    EXPECT_EQ(g_passwordOk, 0);
    for (const char* name : kVendorWidgets) EXPECT_TRUE(Hidden(name)) << name;
  }
}

TEST_F(SetupFrame, OtherKeysDoNothing) {
  StartBoard(2);
  // If a wrong key did start the query, this answer would show cleanBtn and the check below would
  // catch it.
  second->SetParaItem(109, {1, 0, 0, 0});
  BuildShown();
  W<QPushButton>("ipsetBtn_2")->click();
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
  };
  const Case cases[] = {
      {"Ctrl+Shift+E", Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier},
      {"Ctrl+Alt+F", Qt::Key_F, Qt::ControlModifier | Qt::AltModifier},
      {"E", Qt::Key_E, Qt::NoModifier},
      {"F", Qt::Key_F, Qt::NoModifier},
      {"Escape", Qt::Key_Escape, Qt::NoModifier},
      {"Enter", Qt::Key_Enter, Qt::NoModifier},
      {"Return", Qt::Key_Return, Qt::NoModifier},
  };
  ModalDriver driver;  // a password window would be closed here
  CloseAny(driver);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Key(c.key, c.mods);
    EXPECT_TRUE(dlg->isVisible());
    // Escape, Enter and Return neither accept nor reject the dialog.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(Page(), kVendor);
    EXPECT_EQ(gVendorWidgetsShown, 0);
    EXPECT_TRUE(Hidden("cleanBtn"));
  }
  EXPECT_EQ(driver.Pending(), 1u);
  // None of these keys sends any frame.
  EXPECT_TRUE(board->Frames().empty());
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SetupFrame, CtrlFAsksTheBoardForTheCleaningFunction) {
  struct Case {
    const char* what;
    std::vector<uint8_t> answer;  // first data word of the item's reply; empty: the board stays silent
    bool shown;
  };
  const Case cases[] = {
      {"answers 1", {1, 0, 0, 0}, true},
      {"answers 0", {0, 0, 0, 0}, false},
      {"answers 2", {2, 0, 0, 0}, false},
      {"silent", {}, false},
  };
  // Each case starts its own board with a fresh k.
  int k = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    StartBoard(k++);
    if (c.answer.empty())
      board->Script({161}, simboard::Reply::Silent(), -1);
    else
      second->SetParaItem(109, c.answer);
    BuildShown();
    Key(Qt::Key_F, Qt::ControlModifier);
    // Exactly one request, for item 109 with no data.
    EXPECT_EQ(ItemRequests(), (std::vector<std::pair<uint32_t, uint32_t>>{{109, 0}}));
    EXPECT_EQ(Hidden("cleanBtn"), !c.shown);
    // Any answer other than 1, and silence, gives the no-cleaning box; an answer of 1 gives none.
    EXPECT_EQ(boxes, c.shown ? QStringList() : QStringList{kNoCleaning});
    if (c.shown) {
      // The second press hides it again without asking.
      Key(Qt::Key_F, Qt::ControlModifier);
      EXPECT_TRUE(Hidden("cleanBtn"));
      // Still one request: hiding does not query the board.
      EXPECT_EQ(ItemRequests().size(), 1u);
      EXPECT_TRUE(boxes.isEmpty());
    }
    // Every frame the second channel received passed its CRC check.
    EXPECT_EQ(second->BadCrcFrames(), 0);
    // The dialog is destroyed before its board stops, then the next case starts anew.
    dlg.reset();
    board->Stop();
  }
}

TEST_F(SetupFrame, TheNoCleaningMessageInEnglish) {
  StartBoard(5);
  second->SetParaItem(109, {0, 0, 0, 0});
  // The English guard switches the dialog's texts, so the same result comes out in English.
  testgui::English english;
  BuildShown();
  Key(Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(boxes, QStringList{"There is no cleaning function in this version!"});
}

TEST_F(SetupFrame, WhileTheBoardIsSilentTheWindowRunsAndNoSecondExchangeStarts) {
  // The second channel's own reply wait, so the board's silence lasts.
  ScaleSecondChannelTimingForTests(1.0);
  StartBoard(3);
  board->Script({161}, simboard::Reply::Silent(), -1);
  BuildShown();
  // With UV mode two on, the base button would try its read-back; the check below expects it
  // refused.
  gUVMode2Active = 1;
  bool fired = false;
  bool runningWhenFired = false;
  // A zero-delay timer runs only when the event loop turns, which happens only while the query
  // waits on the board.
  QTimer::singleShot(0, dlg.get(), [&] {
    fired = true;
    runningWhenFired = BoardActionRunning();
    // A second Ctrl+F is dropped, and the base button's read-back is
    // refused while the query runs.
    Key(Qt::Key_F, Qt::ControlModifier);
    W<QPushButton>("baseSetBtn")->click();
  });
  Key(Qt::Key_F, Qt::ControlModifier);
  // Firing at all proves the window kept handling events during the wait.
  EXPECT_TRUE(fired);
  EXPECT_TRUE(runningWhenFired);
  // The nested Ctrl+F added no second request.
  EXPECT_EQ(ItemRequests().size(), 1u);
  // The refused read-back sent no UPDATE_PARA.
  EXPECT_TRUE(UpdateKeys().empty());
  EXPECT_EQ(boxes, QStringList{kNoCleaning});
  EXPECT_TRUE(Hidden("cleanBtn"));
}

TEST_F(SetupFrame, IpPageChecksTheIpButtonAndLeavesTheOthersButTheFirstThree) {
  Build();
  W<QPushButton>("advancSetBtn")->click();
  // Checked by hand to see that ShowIpSetPage clears it along with baseSetBtn.
  W<QPushButton>("ipsetBtn_2")->setChecked(true);
  dlg->ShowIpSetPage();
  EXPECT_EQ(Page(), kIp);
  // ipsetBtn is set and advancSetBtn is left checked, in Checked()'s order.
  EXPECT_EQ(Checked(), (std::vector<std::string>{"ipsetBtn", "advancSetBtn"}));
}

TEST_F(SetupFrame, RefreshSignalAndTheInkPercentEvent) {
  Build();
  QSignalSpy refreshes(dlg.get(), &SetupDlg::refreshAllSignal);
  dlg->EmitRefreshAll();
  EXPECT_EQ(refreshes.count(), 1);
  const int page = Page();
  // Saving the ink percent emits no refresh and leaves the page alone.
  dlg->SaveInkPercent();
  EXPECT_EQ(refreshes.count(), 1);
  EXPECT_EQ(Page(), page);
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(SetupFrame, HeadParametersGoOutAsSubModeThreeAndTheResultSaysWhetherTheJobSucceeded) {
  Build();
  // Before any board is started the send fails and returns false.
  EXPECT_FALSE(dlg->ApplyAndSendHeadPara());  // nothing listens
  StartBoard(4);
  EXPECT_TRUE(dlg->ApplyAndSendHeadPara());
  // One UPDATE_PARA with sub-keys 205, 254 went out.
  EXPECT_EQ(UpdateKeys(), (std::vector<std::pair<int, int>>{{205, 254}}));
  board->Script({NET_CMD_UPDATE_PARA}, simboard::Reply::Silent(), -1);
  // With the board silent, the job fails and returns false, and no box appears.
  EXPECT_FALSE(dlg->ApplyAndSendHeadPara());
  EXPECT_TRUE(boxes.isEmpty());
}

}  // namespace
