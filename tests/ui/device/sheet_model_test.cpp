// The worksheet table model, on sheets read from workbooks written here
// and on sheets filled in memory.
#include <gtest/gtest.h>

#include <QBrush>
#include <QDate>
#include <QDir>
#include <QSignalSpy>
#include <QTableView>

#include "tests/support/test_env.h"
#include "tests/support/xlsx_writer.h"
#include "ui/device/xlsx/document.h"
#include "ui/device/xlsx/sheet_model.h"

namespace {
using QXlsx::Format;
using QXlsx::SheetModel;
using QXlsx::Worksheet;

// An empty sheet gives zero rows and columns. Once cells fill B3:D5, the model counts 5 rows and 4
// columns, because its range always starts at A1 and not at the first used cell.
TEST(SheetModel, CountsFromA1ToTheLastUsedCell) {
  Worksheet sheet("S");
  SheetModel empty(&sheet);
  EXPECT_EQ(empty.rowCount(), 0);
  EXPECT_EQ(empty.columnCount(), 0);

  // Each cell at (row, column), both 1-based, holds row*10+column, so B3 holds 32 and D5 holds 54.
  for (int row = 3; row <= 5; ++row)
    for (int column = 2; column <= 4; ++column) ASSERT_TRUE(sheet.write(row, column, row * 10 + column));
  SheetModel model(&sheet);
  EXPECT_EQ(model.sheet(), &sheet);
  EXPECT_EQ(model.rowCount(), 5);
  EXPECT_EQ(model.columnCount(), 4);
  // Model indices are 0-based, so index(2, 1) is sheet row 3, column 2. A number written as an int
  // reads back as a double.
  EXPECT_EQ(model.data(model.index(2, 1)), QVariant(32.0));  // B3
  EXPECT_EQ(model.data(model.index(4, 3)), QVariant(54.0));  // D5
  // A1 lies above the used rows, D2 is inside the used columns but above the rows, and A4 is left
  // of the used columns. None of them has a cell, so every role gives an invalid QVariant.
  for (const QModelIndex& blank : {model.index(0, 0), model.index(1, 3), model.index(3, 0)}) {
    for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::TextAlignmentRole, Qt::FontRole})
      EXPECT_FALSE(model.data(blank, role).isValid()) << blank.row() << "," << blank.column() << " " << role;
    EXPECT_EQ(int(model.flags(blank)), 35);  // editable even where there is no cell
  }
  // An invalid index has no flags and no data, unlike a blank position inside the range.
  EXPECT_EQ(int(model.flags(QModelIndex())), 0);
  EXPECT_FALSE(model.data(QModelIndex()).isValid());
}

// Horizontal headers are column letters. After Z come two letters, so section 26 is AA. The 26
// one-letter and 676 two-letter names use up sections 0 to 701, so 702 is AAA, and 16383, the last
// column, is XFD.
TEST(SheetModel, HeadersAreColumnLettersAndRowNumbers) {
  Worksheet sheet("S");
  SheetModel model(&sheet);
  const std::vector<std::pair<int, const char*>> letters = {
      {0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
  for (const auto& [section, text] : letters)
    EXPECT_EQ(model.headerData(section, Qt::Horizontal), QVariant(QString(text))) << section;
  // Vertical headers are the 1-based row number as text, and a section needs no cell to have one.
  for (int section : {0, 1, 2, 99})
    EXPECT_EQ(model.headerData(section, Qt::Vertical).toString(), QString::number(section + 1));
  // Header text comes only for the display role.
  EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Vertical, Qt::FontRole).isValid());
}

// The style sheet holds two cell formats: 0 with number format 0, and 1 with built-in date format
// 14. The same serial 45000 shows as 15 March 2023 in A1, which uses style 1, and as a plain
// number in B1, which has no style.
TEST(SheetModel, ShowsADateAsADateAndNumbersAsStored) {
  const QByteArray styles =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/></cellXfs></styleSheet>";
  const QString path = QDir(QString::fromStdString(testenv::TempDir())).filePath("dates.xlsx");
  ASSERT_TRUE(testxlsx::WriteZip(
      path, testxlsx::Workbook({{"S", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45000</v></c>"
                                      "<c r=\"B1\"><v>45000</v></c></row>"}},
                               {}, styles)));
  QXlsx::Document doc(path);
  auto* sheet = dynamic_cast<Worksheet*>(doc.sheet("S"));
  ASSERT_NE(sheet, nullptr);
  SheetModel model(sheet);
  EXPECT_EQ(model.data(model.index(0, 0)), QVariant(QDate(2023, 3, 15)));
  // The edit role yields the date too, so an editor starts from the date rather than the serial.
  EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole), QVariant(QDate(2023, 3, 15)));
  EXPECT_EQ(model.data(model.index(0, 1)), QVariant(45000.0));
}

// Each case pairs a cell's horizontal and vertical alignment with the Qt flags the model gives for
// the text alignment role, where 0 means no flag at all.
TEST(SheetModel, MapsAlignmentFontAndColours) {
  struct Case {
    Format::HorizontalAlignment h;
    Format::VerticalAlignment v;
    int qt;
  };
  // Fill, merge, distributed and general horizontal alignments add no horizontal flag, and
  // vertical distributed adds no vertical flag. Justify in both directions yields only
  // Qt::AlignJustify.
  const std::vector<Case> cases = {
      {Format::AlignHCenter, Format::AlignBottom, Qt::AlignHCenter | Qt::AlignBottom},
      {Format::AlignLeft, Format::AlignTop, Qt::AlignLeft | Qt::AlignTop},
      {Format::AlignRight, Format::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter},
      {Format::AlignHJustify, Format::AlignVJustify, Qt::AlignJustify},
      {Format::AlignHGeneral, Format::AlignVDistributed, 0},
      {Format::AlignHFill, Format::AlignBottom, Qt::AlignBottom},
      {Format::AlignHMerge, Format::AlignTop, Qt::AlignTop},
      {Format::AlignHDistributed, Format::AlignVCenter, Qt::AlignVCenter},
  };
  Worksheet sheet("S");
  SheetModel model(&sheet);
  // Each case overwrites A1 on the same sheet. The model was built while the sheet was empty yet
  // still finds A1, so it reads the sheet's range and cells at each call.
  for (const Case& c : cases) {
    Format format;
    format.setHorizontalAlignment(c.h);
    format.setVerticalAlignment(c.v);
    ASSERT_TRUE(sheet.write(1, 1, "x", format));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole), QVariant(c.qt)) << c.h << "," << c.v;
  }

  // A format that only centres: HCenter with the bottom every cell has,
  // and no font, so the view's own applies.
  Format centred;
  centred.setHorizontalAlignment(Format::AlignHCenter);
  ASSERT_TRUE(sheet.write(1, 1, "x", centred));
  const QModelIndex a1 = model.index(0, 0);
  EXPECT_EQ(model.data(a1, Qt::TextAlignmentRole), QVariant(int(Qt::AlignHCenter | Qt::AlignBottom)));
  // This format sets no font, colour or fill, so these roles stay invalid and the view falls back
  // to its own.
  for (int role : {Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole, Qt::ToolTipRole, Qt::DecorationRole})
    EXPECT_FALSE(model.data(a1, role).isValid()) << role;

  // Font, font colour and pattern background colour come back as the same font, a foreground brush
  // and a background brush of those colours.
  Format styled;
  QFont font("Arial", 14);
  font.setBold(true);
  styled.setFont(font);
  styled.setFontColor(QColor(255, 0, 0));
  styled.setPatternBackgroundColor(QColor(255, 255, 0));
  ASSERT_TRUE(sheet.write(1, 1, "x", styled));
  EXPECT_EQ(model.data(a1, Qt::FontRole).value<QFont>(), font);
  EXPECT_EQ(model.data(a1, Qt::ForegroundRole).value<QBrush>(), QBrush(QColor(255, 0, 0)));
  EXPECT_EQ(model.data(a1, Qt::BackgroundRole).value<QBrush>(), QBrush(QColor(255, 255, 0)));
}

// The model is attached to a shown view so that the edit also passes through a live view's
// connection to dataChanged.
TEST(SheetModel, AnEditReachesTheSheetAndTheView) {
  Worksheet sheet("S");
  ASSERT_TRUE(sheet.write(2, 2, "old"));
  SheetModel model(&sheet);
  QTableView view;
  view.setModel(&model);
  view.show();
  QSignalSpy changed(&model, &SheetModel::dataChanged);

  // B2 is model index (1, 1), and the write lands in the sheet at (2, 2). dataChanged names B2 as
  // both its first and its last index.
  const QModelIndex b2 = model.index(1, 1);
  EXPECT_TRUE(model.setData(b2, "new"));
  EXPECT_EQ(sheet.read(2, 2), QVariant(QString("new")));
  EXPECT_EQ(model.data(b2), QVariant(QString("new")));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>(), b2);
  EXPECT_EQ(changed.at(0).at(1).value<QModelIndex>(), b2);

  // A blank position inside the range takes the write and creates its cell.
  const QModelIndex a1 = model.index(0, 0);
  EXPECT_TRUE(model.setData(a1, 7));
  // An int written through the model reads back as a double, as cells written on the sheet do.
  EXPECT_EQ(model.data(a1), QVariant(7.0));
  EXPECT_EQ(changed.count(), 2);

  // Only the edit role writes, and only at a valid index.
  EXPECT_FALSE(model.setData(b2, "no", Qt::DisplayRole));
  EXPECT_FALSE(model.setData(QModelIndex(), "no"));
  // The refused writes leave B2 as it was and emit nothing, so the count stays at 2.
  EXPECT_EQ(sheet.read(2, 2), QVariant(QString("new")));
  EXPECT_EQ(changed.count(), 2);
}

// One cell at the last row and column makes the model span the sheet's whole limit.
TEST(SheetModel, AWriteOutsideTheSheetsLimitsIsRefusedAndChangesNothing) {
  Worksheet sheet("S");
  ASSERT_TRUE(sheet.write(QXlsx::kMaxRows, QXlsx::kMaxColumns, 1));
  SheetModel model(&sheet);
  EXPECT_EQ(model.rowCount(), QXlsx::kMaxRows);
  EXPECT_EQ(model.columnCount(), QXlsx::kMaxColumns);
  // The model has no index past the last row or column; the sheet refuses
  // such a write and keeps its range.
  EXPECT_FALSE(model.index(QXlsx::kMaxRows, 0).isValid());
  EXPECT_FALSE(sheet.write(QXlsx::kMaxRows + 1, 1, 2));
  EXPECT_FALSE(sheet.write(1, QXlsx::kMaxColumns + 1, 2));
  EXPECT_EQ(model.rowCount(), QXlsx::kMaxRows);
  EXPECT_EQ(model.columnCount(), QXlsx::kMaxColumns);
  // The model's last index, (kMaxRows - 1, kMaxColumns - 1), maps to the sheet's last 1-based
  // cell, and a write there is taken.
  EXPECT_TRUE(model.setData(model.index(QXlsx::kMaxRows - 1, QXlsx::kMaxColumns - 1), 3));
  EXPECT_EQ(sheet.read(QXlsx::kMaxRows, QXlsx::kMaxColumns), QVariant(3.0));
}

}  // namespace
