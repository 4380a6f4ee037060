// The error-code table viewer, on workbooks written into the test's
// working folder as ./About/errCodeTable.xlsx.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTranslator>

#include "app/startup.h"
#include "tests/support/test_env.h"
#include "tests/support/xlsx_writer.h"
#include "ui/device/error_code_viewer.h"
#include "ui/device/xlsx/cell.h"
#include "ui/device/xlsx/zip_package.h"
#include "tests/support/gui/qstring_print.h"

namespace {
using testxlsx::Sheet;
using testxlsx::TextRow;

// Writes the workbook to About/errCodeTable.xlsx under the current directory, creating the folder
// if needed. An ASSERT failure here returns only from this helper, not from the calling test.
void WriteTable(const std::vector<testxlsx::Part>& parts) {
  ASSERT_TRUE(QDir().mkpath("About"));
  ASSERT_TRUE(testxlsx::WriteZip(QDir::current().absoluteFilePath("About/errCodeTable.xlsx"), parts));
}

// Finds the table by its object name; the result is null if the form has no such child.
QTableWidget* Table(TestExcel& viewer) { return viewer.findChild<QTableWidget*>("tableWidget"); }

// Header labels as shown (numbers where a column has no label).
QStringList Headers(QTableWidget* table) {
  // A column without a label reports its 1-based number as header data, which is how "3" appears
  // for an empty header cell.
  QStringList labels;
  for (int c = 0; c < table->columnCount(); ++c)
    labels << table->model()->headerData(c, Qt::Horizontal).toString();
  return labels;
}

// Item texts row by row, "-" where a position has no item.
std::vector<QStringList> Cells(QTableWidget* table) {
  // "-" marks a position with no item at all, which an item holding empty text would not produce.
  std::vector<QStringList> rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < table->columnCount(); ++c) row << (table->item(r, c) ? table->item(r, c)->text() : "-");
    rows.push_back(row);
  }
  return rows;
}

std::vector<int> VisibleRows(QTableWidget* table) {
  std::vector<int> rows;
  for (int r = 0; r < table->rowCount(); ++r)
    if (!table->isRowHidden(r)) rows.push_back(r);
  return rows;
}

// Entry 1 is split into two runs, "Mean" and "ing", which the viewer must join into "Meaning".
// Entry 2 keeps a double space that the search cases rely on.
const QByteArray kSharedStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<si><t>Code</t></si><si><r><t>Mean</t></r><r><t>ing</t></r></si><si><t>HEAD Temp  High</t></si></sst>";
// Style 1 uses the built-in number format 14, a date format, so cell D2 (s="1", value 45000) shows
// as the date 2023-03-15.
const QByteArray kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";

// Row 1: Code, Meaning (shared), an empty header cell, Since, Fixed.
// Rows 2 to 4: texts, numbers, a boolean and a date.
const QByteArray kCodes =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
    "<c r=\"D1\" t=\"inlineStr\"><is><t>Since</t></is></c><c r=\"E1\" t=\"inlineStr\"><is><t>Fixed</t></is></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>42</v></c><c r=\"B2\" t=\"s\"><v>2</v></c><c r=\"C2\"><v>1.5</v></c>"
    "<c r=\"D2\" s=\"1\"><v>45000</v></c><c r=\"E2\" t=\"b\"><v>1</v></c></row>"
    "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>E7</t></is></c><c r=\"B3\" t=\"inlineStr\"><is><t>paper out</t></is></c></row>"
    "<row r=\"4\"><c r=\"A4\" t=\"inlineStr\"><is><t>e102</t></is></c><c r=\"B4\" t=\"inlineStr\"><is><t>Head Code mismatch</t></is></c>"
    "<c r=\"C4\" t=\"inlineStr\"><is><t>x  y</t></is></c></row>";

TEST(TestExcel, FormAndTableSettings) {
  InitLumoraResources();
  QTranslator english;
  ASSERT_TRUE(english.load(":/qt/etc/en_us.qm"));
  // The translator is installed only while the viewer is built, which is when the button texts are
  // set.
  qApp->installTranslator(&english);
  TestExcel viewer;
  qApp->removeTranslator(&english);
  EXPECT_EQ(viewer.objectName(), "TestExcel");
  EXPECT_EQ(viewer.windowTitle(), "Lumor");
  EXPECT_EQ(viewer.size(), QSize(555, 493));
  EXPECT_FALSE(viewer.windowIcon().isNull());
  auto* search = viewer.findChild<QPushButton*>("searchBtn");
  auto* revoke = viewer.findChild<QPushButton*>("revokeBtn");
  ASSERT_TRUE(search && revoke && viewer.findChild<QLineEdit*>("lineEdit"));
  EXPECT_EQ(search->text(), "Search");
  EXPECT_EQ(revoke->text(), "Undo search");
  EXPECT_TRUE(search->isCheckable());
  QTableWidget* table = Table(viewer);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->horizontalHeader()->font().bold());
  EXPECT_EQ(table->horizontalHeader()->defaultSectionSize(), 150);
  EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
  EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(TestExcel, LoadsEveryRowBelowTheHeaderWithLabelsOverTheirOwnColumns) {
  WriteTable(testxlsx::Workbook({{"Codes", kCodes}}, kSharedStrings, kStyles));
  TestExcel viewer;
  QTableWidget* table = Table(viewer);
  // Row 1 becomes the header, leaving 3 table rows; columns A to E give 5. The boolean cell E2
  // (value 1) shows as "true".
  EXPECT_EQ(table->rowCount(), 3);
  EXPECT_EQ(table->columnCount(), 5);
  // The empty header cell C1 leaves column 3 its number.
  EXPECT_EQ(Headers(table), QStringList({"Code", "Meaning", "3", "Since", "Fixed"}));
  const std::vector<QStringList> expected = {
      {"42", "HEAD Temp  High", "1.5", "2023-03-15", "true"},
      {"E7", "paper out", "-", "-", "-"},
      {"e102", "Head Code mismatch", "x  y", "-", "-"},
  };
  EXPECT_EQ(Cells(table), expected);
  EXPECT_EQ(table->item(0, 0)->type(), int(QTableWidgetItem::Type));
}

TEST(TestExcel, ASheetUsedFromB3OnLosesNoCell) {
  QByteArray rows;
  for (int row = 3; row <= 5; ++row) {
    rows += "<row r=\"" + QByteArray::number(row) + "\">";
    for (char column : {'B', 'C', 'D'})
      rows += QByteArray("<c r=\"") + column + QByteArray::number(row) + "\" t=\"inlineStr\"><is><t>" + column +
              QByteArray::number(row) + "</t></is></c>";
    rows += "</row>";
  }
  WriteTable(testxlsx::Workbook({{"S", rows}}));
  TestExcel viewer;
  QTableWidget* table = Table(viewer);
  // Row 1 has no cells, so the headers stay numbered. Table rows are sheet rows 2 to 5, and column
  // A stays empty, so no cell shifts left or up.
  const std::vector<QStringList> expected = {
      {"-", "-", "-", "-"},
      {"-", "B3", "C3", "D3"},
      {"-", "B4", "C4", "D4"},
      {"-", "B5", "C5", "D5"},
  };
  EXPECT_EQ(Cells(table), expected);
  EXPECT_EQ(Headers(table), QStringList({"1", "2", "3", "4"}));
}

TEST(TestExcel, AHeaderOnlySheetGivesLabelledColumnsAndNoRows) {
  WriteTable(testxlsx::Workbook({{"S", TextRow(1, {"Code", "Meaning"})}}));
  TestExcel viewer;
  EXPECT_EQ(Table(viewer)->rowCount(), 0);
  EXPECT_EQ(Headers(Table(viewer)), QStringList({"Code", "Meaning"}));
}

// The chart sheet is skipped. The second worksheet sets the counts to 2 rows and 2 columns, which
// drops the Note column. Its non-empty cells, "uno", "F2" and "Text", replace earlier ones, while
// its empty cells keep the first sheet's "E1", "two" and "Code".
TEST(TestExcel, LaterWorksheetsSetTheCountsAndOverwriteTheirNonEmptyCells) {
  const QByteArray first = TextRow(1, {"Code", "Meaning", "Note"}) + TextRow(2, {"E1", "one", "n1"}) +
                           TextRow(3, {"E2", "two", "n2"}) + TextRow(4, {"E3", "three", "n3"});
  const QByteArray second = TextRow(1, {"", "Text"}) + TextRow(2, {"", "uno"}) + TextRow(3, {"F2", ""});
  WriteTable(testxlsx::Workbook({{"First", first}, {"Chart", {}, true}, {"Second", second}}));
  TestExcel viewer;
  QTableWidget* table = Table(viewer);
  const std::vector<QStringList> expected = {
      {"E1", "uno"},
      {"F2", "two"},
  };
  EXPECT_EQ(Cells(table), expected);
  EXPECT_EQ(Headers(table), QStringList({"Code", "Text"}));
}

TEST(TestExcel, AMissingBrokenOrRefusedWorkbookGivesAnEmptyTableQuietly) {
  const QByteArray dtd =
      "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e \"E1\">]>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
      TextRow(1, {"Code"}) + TextRow(2, {"&e;"}) + "</sheetData></worksheet>";
  QByteArray oversized = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
                         TextRow(1, {"Code"}) + TextRow(2, {"E1"}) + "</sheetData></worksheet>";
  // The padding makes the part exactly one byte longer than QXlsx::kMaxPartBytes.
  oversized.append(QByteArray(int(QXlsx::kMaxPartBytes) - oversized.size() + 1, ' '));
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"missing", [] {}},
      {"not a zip", [] {
         ASSERT_TRUE(QDir().mkpath("About"));
         testenv::WriteFile("About/errCodeTable.xlsx", "not a workbook");
       }},
      {"a DTD", [&] { WriteTable(testxlsx::Workbook({{"S", dtd, false, true}})); }},
      {"an oversized part", [&] { WriteTable(testxlsx::Workbook({{"S", oversized, false, true}})); }},
      {"chart sheets only", [] { WriteTable(testxlsx::Workbook({{"C1", {}, true}, {"C2", {}, true}})); }},
  };
  // Every case starts by removing the file, so "missing" really has no file and no case sees an
  // earlier case's workbook.
  for (const auto& [what, make] : cases) {
    SCOPED_TRACE(what);
    QFile::remove("About/errCodeTable.xlsx");
    make();
    TestExcel viewer;
    viewer.show();
    QApplication::processEvents();
    EXPECT_EQ(Table(viewer)->rowCount(), 0);
    EXPECT_EQ(Table(viewer)->columnCount(), 0);
    // A failed load must not leave any visible message box.
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(qobject_cast<QMessageBox*>(w) && w->isVisible());
    // Clicking search on an empty table must not crash.
    QTest::mouseClick(viewer.findChild<QPushButton*>("searchBtn"), Qt::LeftButton);  // nothing to filter
  }
}

TEST(TestExcel, SearchShowsRowsWithAMatchingCellAndUndoShowsAll) {
  WriteTable(testxlsx::Workbook({{"Codes", kCodes}}, kSharedStrings, kStyles));
  TestExcel viewer;
  viewer.show();
  QTableWidget* table = Table(viewer);
  auto* edit = viewer.findChild<QLineEdit*>("lineEdit");
  auto* search = viewer.findChild<QPushButton*>("searchBtn");
  auto* revoke = viewer.findChild<QPushButton*>("revokeBtn");
  const std::vector<int> all = {0, 1, 2};
  struct Case {
    QString text;
    std::vector<int> rows;
  };
  // Search is a case-insensitive substring match over the cell texts as displayed, never over
  // headers. It is plain text rather than a pattern, and spaces are not trimmed: "  " matches only
  // "HEAD Temp  High" and "x  y", while " " also matches "paper out". A row shows if any one cell
  // matches; an empty text acts like undo.
  const std::vector<Case> cases = {
      {"no such text", {}},
      {"e102", {2}},           // typed in lower case, stored in lower case
      {"E102", {2}},           // typed in upper case
      {"head temp", {0}},      // stored in mixed case
      {"code", {2}},           // a cell, not the "Code" header
      {"meaning", {}},         // headers are never searched
      {"  ", {0, 2}},          // a run of spaces, untrimmed
      {" ", {0, 1, 2}},
      {"2023-03", {0}},        // the date as shown
      {"e", {0, 1, 2}},        // any one cell of a row
      {"[a-z]+", {}},          // a plain text, not a pattern
      {"", all},               // an empty search is an undo
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    edit->setText(c.text);
    QTest::mouseClick(search, Qt::LeftButton);
    EXPECT_EQ(VisibleRows(table), c.rows);
    EXPECT_EQ(edit->text(), c.text);
    if (c.text.isEmpty()) continue;
    // Undo shows every row again and clears the search text.
    QTest::mouseClick(revoke, Qt::LeftButton);
    EXPECT_EQ(VisibleRows(table), all);
    EXPECT_TRUE(edit->text().isEmpty());
  }
  // The search button's checked look changes nothing about the filter.
  edit->setText("paper");
  QTest::mouseClick(search, Qt::LeftButton);
  // Clicking twice flips the checkable button's state, yet the "paper" filter still shows only row
  // 1.
  const bool checked = search->isChecked();
  QTest::mouseClick(search, Qt::LeftButton);
  EXPECT_NE(search->isChecked(), checked);
  EXPECT_EQ(VisibleRows(table), std::vector<int>({1}));
}

TEST(TestExcel, AFarOutCellDoesNotBlowUpTheTable) {
  WriteTable(testxlsx::Workbook(
      {{"S", TextRow(1, {"Code"}) + TextRow(2, {"E1"}) +
                 "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>far</t></is></c></row>"}}));
  TestExcel viewer;
  QTableWidget* table = Table(viewer);
  // A cell at XFD1048576 caps the columns at QXlsx::kMaxColumns and keeps rows × columns at or
  // below 2^22 = 4194304. The header and the first item stay in place.
  EXPECT_EQ(table->columnCount(), QXlsx::kMaxColumns);
  EXPECT_GT(table->rowCount(), 0);
  EXPECT_LE(qint64(table->rowCount()) * table->columnCount(), qint64(1) << 22);
  EXPECT_EQ(Headers(table).first(), "Code");
  EXPECT_EQ(table->item(0, 0)->text(), "E1");
}

}  // namespace
