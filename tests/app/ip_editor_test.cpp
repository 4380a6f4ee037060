/*
 * Tests QIPLineEdit, an address editor built from four child QLineEdit fields. setText accepts
 * only a complete dotted address and otherwise keeps the old value, while text() joins whatever
 * the fields hold with dots, unchecked. The key cases fill the fields one by one, put focus and
 * cursor in one field, send a single key, then read back which field has focus and the joined
 * text. The window is shown and activated first, because focus can only be observed in an active
 * window.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "app/ip_line_edit.h"

namespace {

struct SetCase {
  const char* given;
  const char* text;  // what text() gives after setText on 1.2.3.4
};

TEST(IpEditor, SetTextTakesOnlyCompleteDottedAddresses) {
  for (const SetCase& c : {SetCase{"192.168.1.10", "192.168.1.10"}, SetCase{"010.001.000.255", "010.001.000.255"},
                           SetCase{"192.168.1", "1.2.3.4"}, SetCase{"192.168.1.256", "1.2.3.4"},
                           SetCase{"192.168.1.1.5", "1.2.3.4"}, SetCase{" 192.168.1.1", "1.2.3.4"},
                           SetCase{"192.168.1.1 ", "1.2.3.4"}, SetCase{"", "1.2.3.4"},
                           SetCase{"a.b.c.d", "1.2.3.4"}}) {
    QIPLineEdit edit;
    edit.setText("1.2.3.4");
    edit.setText(c.given);
    EXPECT_EQ(edit.text(), c.text) << c.given;
  }
}

// With nothing set, the four empty fields still join to "...". Clearing field 2 afterwards gives
// "192.168..1", which shows text() applies no check. indexOfField returns a field's position and
// -1 for a widget that is not one of the fields.
TEST(IpEditor, TextJoinsTheFieldsUnchecked) {
  QIPLineEdit edit;
  EXPECT_EQ(edit.text(), "...");
  auto fields = edit.findChildren<QLineEdit*>();
  ASSERT_EQ(fields.size(), 4);
  edit.setText("192.168.0.1");
  fields[2]->clear();
  EXPECT_EQ(edit.text(), "192.168..1");
  EXPECT_EQ(edit.indexOfField(fields[3]), 3);
  EXPECT_EQ(edit.indexOfField(&edit), -1);
}

// A key typed into field `from` (cursor at `cursor`, -1 for the end):
// which field has the focus afterwards and what the fields hold.
struct KeyCase {
  const char* start;
  int from;
  int cursor;
  bool selectAll;
  Qt::Key key;
  int focus;
  const char* text;
};

class IpEditorKeys : public ::testing::TestWithParam<KeyCase> {};

// The fields are filled through the base QLineEdit::setText, one by one, so partial starts such as
// "..." or "1..3.4" can be set up directly. A cursor of -1 puts the cursor after the field's last
// character.
TEST_P(IpEditorKeys, MoveAndEditAsTheRulesSay) {
  const KeyCase& c = GetParam();
  QIPLineEdit edit;
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  edit.activateWindow();
  auto fields = edit.findChildren<QLineEdit*>();
  const QStringList parts = QString(c.start).split('.');
  for (int i = 0; i < 4; ++i) fields[i]->QLineEdit::setText(parts[i]);
  fields[c.from]->setFocus();
  fields[c.from]->setCursorPosition(c.cursor < 0 ? fields[c.from]->text().size() : c.cursor);
  if (c.selectAll) fields[c.from]->selectAll();
  QTest::keyClick(fields[c.from], c.key);
  // Stays -1 when no field has focus, so losing focus altogether fails the check.
  int focus = -1;
  for (int i = 0; i < 4; ++i)
    if (fields[i]->hasFocus()) focus = i;
  EXPECT_EQ(focus, c.focus);
  EXPECT_EQ(edit.text(), c.text);
}

// Traced from the cases: a period or Right at the end of a field moves to the next field, but not
// from the last field or mid-text. Backspace or Left at position 0 moves back without deleting. A
// digit that would exceed 255 ("2551", "265") is dropped and focus moves on. Otherwise digits
// insert while the value stays in range ("025", "010", "199"), but "000" is refused. Typing over a
// full selection replaces it ("7"), and a letter changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, IpEditorKeys,
    ::testing::Values(KeyCase{"...", 0, 0, false, Qt::Key_Period, 1, "..."},
                      KeyCase{"1..3.4", 0, -1, false, Qt::Key_Period, 1, "1..3.4"},
                      KeyCase{"12.5..", 0, 1, false, Qt::Key_Period, 0, "12.5.."},   // not at the end
                      KeyCase{"1.2.3.4", 3, -1, false, Qt::Key_Period, 3, "1.2.3.4"},  // last field
                      KeyCase{"1.2.3.4", 1, 0, false, Qt::Key_Backspace, 0, "1.2.3.4"},
                      KeyCase{"1...", 1, 0, false, Qt::Key_Backspace, 0, "1..."},
                      KeyCase{"1.2.3.4", 0, 0, false, Qt::Key_Left, 0, "1.2.3.4"},
                      KeyCase{"1.2.3.4", 2, 0, false, Qt::Key_Left, 1, "1.2.3.4"},
                      KeyCase{"1.2.3.4", 3, -1, false, Qt::Key_Right, 3, "1.2.3.4"},
                      KeyCase{"1.2.3.4", 1, -1, false, Qt::Key_Right, 2, "1.2.3.4"},
                      KeyCase{"255.2.3.4", 0, -1, false, Qt::Key_1, 1, "255.2.3.4"},
                      KeyCase{"26.2.3.4", 0, -1, false, Qt::Key_5, 1, "26.2.3.4"},
                      KeyCase{"25.2.3.4", 0, 0, false, Qt::Key_0, 0, "025.2.3.4"},
                      KeyCase{"01.2.3.4", 0, -1, false, Qt::Key_0, 0, "010.2.3.4"},
                      KeyCase{"00.2.3.4", 0, -1, false, Qt::Key_0, 0, "00.2.3.4"},
                      KeyCase{"19.2.3.4", 0, -1, false, Qt::Key_9, 0, "199.2.3.4"},
                      KeyCase{"255.2.3.4", 0, -1, true, Qt::Key_7, 0, "7.2.3.4"},
                      KeyCase{"1.2.3.4", 0, -1, false, Qt::Key_A, 0, "1.2.3.4"}));

}  // namespace
