// The xlsx reader against workbooks written here with minizip from the
// XML a spreadsheet program stores.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>

#include "tests/support/test_env.h"
#include "tests/support/xlsx_writer.h"
#include "ui/device/xlsx/document.h"
#include "ui/device/xlsx/zip_package.h"

namespace {
using QXlsx::Cell;
using QXlsx::Document;
using QXlsx::Format;
using QXlsx::Worksheet;
using testxlsx::Sheet;

// Every workbook goes to the shared temporary directory, so reusing a name overwrites the earlier
// file.
QString PathFor(const char* name) { return QDir(QString::fromStdString(testenv::TempDir())).filePath(name); }

// A failed zip write is recorded as a test failure, but the path is still returned, so the caller
// goes on and fails on a document without sheets.
QString Write(const std::vector<testxlsx::Part>& parts, const char* name = "book.xlsx") {
  const QString path = PathFor(name);
  EXPECT_TRUE(testxlsx::WriteZip(path, parts));
  return path;
}

// Gives null when the workbook has no sheets or when its first sheet is not a worksheet, such as a
// chart sheet.
Worksheet* First(const Document& doc) {
  if (doc.sheetNames().isEmpty()) return nullptr;
  return dynamic_cast<Worksheet*>(doc.sheet(doc.sheetNames().first()));
}

// Entry 0 is plain text. Entry 1 has two runs that read as one string, with the phonetic guide
// left out and the preserved double space kept. Entry 2 holds escaped markup and non-Latin text.
// There is no entry 3.
const QByteArray kDocSharedStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
    "<si><t>E102</t></si>"
    "<si><r><rPr><b/></rPr><t>Head </t></r><r><t xml:space=\"preserve\">temp  high</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>PHONETIC</t></rPh></si>"
    "<si><t>&lt;ok&gt; &amp; 中文</t></si>"
    "</sst>";

// Number formats: 14 and 21/22 are built-in date and time formats, 164 a
// date of the workbook's own, 165 and 166 numbers whose codes hold date
// letters only inside quotes, brackets or escapes.
const QByteArray kDocStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"[Red]0.00;&quot;days&quot;\\h0\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><color theme=\"1\"/><name val=\"Calibri\"/></font>"
    "<font><b/><i val=\"0\"/><sz val=\"14\"/><color rgb=\"FFFF0000\"/><name val=\"Arial\"/></font></fonts>"
    "<fills count=\"4\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill>"
    "<fill><patternFill patternType=\"darkGrid\"><fgColor rgb=\"FF000000\"/><bgColor rgb=\"FF00FF00\"/></patternFill></fill>"
    "</fills>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\"/></cellStyleXfs>"
    "<cellXfs count=\"9\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\"/>"                              // 0 plain
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\"/>"                             // 1 date
    "<xf numFmtId=\"22\" fontId=\"0\" fillId=\"0\"/>"                             // 2 date and time
    "<xf numFmtId=\"21\" fontId=\"0\" fillId=\"0\"/>"                             // 3 time
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\"/>"                            // 4 own date
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\"/>"                            // 5 own number
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\"/>"                            // 6 elapsed hours
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" applyFont=\"1\"><alignment horizontal=\"center\"/></xf>"  // 7
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"3\"><alignment horizontal=\"centerContinuous\" vertical=\"top\"/></xf>"  // 8
    "</cellXfs>"
    "<dxfs count=\"1\"><dxf><font><b/></font><fill><patternFill><bgColor rgb=\"FF0000FF\"/></patternFill></fill></dxf></dxfs>"
    "</styleSheet>";

// Describes one cell: its XML inside row 1, what the sheet's read gives, what the cell stores, and
// the type it reports.
struct ValueCase {
  const char* cellXml;
  // What Worksheet::read returns. Under a date or time number format, this is a date, time or
  // date-time made from the stored serial.
  QVariant read;
  // The cell's own value, which keeps the serial number even where read gives a date.
  QVariant stored;
  Cell::CellType type;
};

// Each case writes its own workbook with the shared strings and styles above, then checks the
// single cell at A1.
TEST(XlsxDocument, ReadsEveryKindOfCellValue) {
  // Serial 45000 is 15 March 2023, its .25 adds 06:00 under style 2, and 0.5 alone is noon under
  // style 3. Under style 4, 1 is 1 January 1900 and 61 is 1 March 1900, while 60, which would be
  // 29 February 1900, and -1 stay numbers. Style 5 stays a number, and style 6's elapsed hours
  // read as a date. An out-of-range string index, unparsable text and a style-only cell give an
  // invalid value but keep their type.
  const std::vector<ValueCase> cases = {
      {"<c r=\"A1\" t=\"s\"><v>0</v></c>", QString("E102"), QString("E102"), Cell::SharedStringType},
      {"<c r=\"A1\" t=\"s\"><v>1</v></c>", QString("Head temp  high"), QString("Head temp  high"),
       Cell::SharedStringType},
      {"<c r=\"A1\" t=\"s\"><v>2</v></c>", QString("<ok> & 中文"), QString("<ok> & 中文"), Cell::SharedStringType},
      {"<c r=\"A1\" t=\"s\"><v>3</v></c>", QVariant(), QVariant(), Cell::SharedStringType},
      {"<c r=\"A1\" t=\"inlineStr\"><is><r><t>in</t></r><r><t>line</t></r></is></c>", QString("inline"),
       QString("inline"), Cell::InlineStringType},
      {"<c r=\"A1\"><v>42</v></c>", 42.0, 42.0, Cell::NumberType},
      {"<c r=\"A1\" t=\"n\" s=\"0\"><v>1.5</v></c>", 1.5, 1.5, Cell::NumberType},
      {"<c r=\"A1\" t=\"b\"><v>1</v></c>", true, true, Cell::BooleanType},
      {"<c r=\"A1\" t=\"b\"><v>0</v></c>", false, false, Cell::BooleanType},
      {"<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", QString("#N/A"), QString("#N/A"), Cell::ErrorType},
      {"<c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>cached</v></c>", QString("cached"), QString("cached"),
       Cell::StringType},
      {"<c r=\"A1\"><f>SUM(B1:B9)</f><v>7</v></c>", 7.0, 7.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"1\"><v>45000</v></c>", QDate(2023, 3, 15), 45000.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"2\"><v>45000.25</v></c>", QDateTime(QDate(2023, 3, 15), QTime(6, 0)), 45000.25,
       Cell::NumberType},
      {"<c r=\"A1\" s=\"3\"><v>0.5</v></c>", QTime(12, 0), 0.5, Cell::NumberType},
      {"<c r=\"A1\" s=\"4\"><v>1</v></c>", QDate(1900, 1, 1), 1.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"4\"><v>59</v></c>", QDate(1900, 2, 28), 59.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"4\"><v>60</v></c>", 60.0, 60.0, Cell::NumberType},  // 29 Feb 1900 never was
      {"<c r=\"A1\" s=\"4\"><v>61</v></c>", QDate(1900, 3, 1), 61.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"4\"><v>-1</v></c>", -1.0, -1.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"5\"><v>45000</v></c>", 45000.0, 45000.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"6\"><v>45000</v></c>", QDate(2023, 3, 15), 45000.0, Cell::NumberType},
      {"<c r=\"A1\" s=\"99\"><v>45000</v></c>", 45000.0, 45000.0, Cell::NumberType},  // no such style
      {"<c r=\"A1\"><v>not a number</v></c>", QVariant(), QVariant(), Cell::NumberType},
      {"<c r=\"A1\" s=\"7\"/>", QVariant(), QVariant(), Cell::NumberType},
  };
  // n gives each case its own file name, so no document reads a file written for another case.
  int n = 0;
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.cellXml);
    const QString path = Write(testxlsx::Workbook({{"S", QByteArray("<row r=\"1\">") + c.cellXml + "</row>"}},
                                                  kDocSharedStrings, kDocStyles),
                               qPrintable(QString("v%1.xlsx").arg(n++)));
    Document doc(path);
    Worksheet* sheet = First(doc);
    ASSERT_NE(sheet, nullptr);
    // The cell object must exist even when its value is invalid, as for the style-only cell.
    const Cell* cell = sheet->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(sheet->read(1, 1), c.read);
    EXPECT_EQ(cell->value(), c.stored);
    EXPECT_EQ(cell->cellType(), c.type);
    // isDateTime must agree with the type read returned. Serials 60 and -1 under date style 4 read
    // as numbers, so they report false.
    const int t = c.read.userType();
    EXPECT_EQ(cell->isDateTime(), t == QMetaType::QDate || t == QMetaType::QTime || t == QMetaType::QDateTime);
  }
}

// The last argument to Workbook marks a workbook that counts from 1904. Serial 43538 is 45000 less
// the 1462 days between the two counts, again 15 March 2023, and serial 60 is 1 March 1904, since
// 1904 has a 29 February.
TEST(XlsxDocument, CountsDaysFrom1904WhenTheWorkbookSaysSo) {
  const QString path = Write(testxlsx::Workbook(
      {{"S", "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>43538</v></c><c r=\"B1\" s=\"1\"><v>60</v></c></row>"}}, {},
      kDocStyles, true));
  Document doc(path);
  Worksheet* sheet = First(doc);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->read(1, 1), QVariant(QDate(2023, 3, 15)));
  EXPECT_EQ(sheet->read(1, 2), QVariant(QDate(1904, 3, 1)));
}

// Sheet names keep the workbook's order with the chart sheet among them. The chart sheet is found
// by name but is not a Worksheet.
TEST(XlsxDocument, ListsSheetsInWorkbookOrderAndTellsChartSheets) {
  const QString path = Write(testxlsx::Workbook({{"Codes", testxlsx::TextRow(1, {"a"})},
                                                 {"Chart1", {}, true},
                                                 {"More", testxlsx::TextRow(2, {"", "b"})}}));
  Document doc(path);
  EXPECT_EQ(doc.sheetNames(), QStringList({"Codes", "Chart1", "More"}));
  EXPECT_EQ(doc.sheet("Chart1")->sheetType(), QXlsx::AbstractSheet::ST_ChartSheet);
  EXPECT_EQ(dynamic_cast<Worksheet*>(doc.sheet("Chart1")), nullptr);
  auto* more = dynamic_cast<Worksheet*>(doc.sheet("More"));
  ASSERT_NE(more, nullptr);
  // The second sheet's value lands in B2, so "More" is read from its own part and not from the
  // first sheet's.
  EXPECT_EQ(more->read(2, 2), QVariant(QString("b")));
  // An unknown name gives null.
  EXPECT_EQ(doc.sheet("Nope"), nullptr);
}

// The dimension element claims A1, but the range is taken from the cells: C3 sets the first row,
// B4 the first column, and D5, which has only a style, the last row and column.
TEST(XlsxDocument, DimensionComesFromTheCellsNotFromTheSheetsOwnClaim) {
  const QByteArray part =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><dimension ref=\"A1\"/>"
      "<sheetData><row r=\"3\"><c r=\"C3\"><v>1</v></c></row><row r=\"4\"><c r=\"B4\"><v>2</v></c></row>"
      "<row r=\"5\"><c r=\"D5\" s=\"0\"/></row></sheetData></worksheet>";
  Document doc(Write(testxlsx::Workbook({{"S", part, false, true}})));
  Worksheet* sheet = First(doc);
  ASSERT_NE(sheet, nullptr);
  const QXlsx::CellRange range = sheet->dimension();
  EXPECT_EQ(range.firstRow(), 3);
  EXPECT_EQ(range.firstColumn(), 2);
  EXPECT_EQ(range.lastRow(), 5);
  EXPECT_EQ(range.lastColumn(), 4);
  EXPECT_EQ(range.rowCount(), 3);
  EXPECT_EQ(range.columnCount(), 3);
  // A1 lies outside the used cells and has no cell object.
  EXPECT_EQ(sheet->cellAt(1, 1), nullptr);
}

// A row without r follows the row before it, starting at 1. A cell without r takes the column
// after the cell before it, or column A when first in its row, so the cell after C2 lands in D2.
TEST(XlsxDocument, CellsWithoutReferencesFollowTheOneBefore) {
  Document doc(Write(testxlsx::Workbook(
      {{"S", "<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"C2\"><v>3</v></c><c><v>4</v></c></row>"}})));
  Worksheet* sheet = First(doc);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->read(1, 1), QVariant(1.0));
  EXPECT_EQ(sheet->read(1, 2), QVariant(2.0));
  EXPECT_EQ(sheet->read(2, 3), QVariant(3.0));
  EXPECT_EQ(sheet->read(2, 4), QVariant(4.0));
}

// Style 7 takes font 1 and solid fill 2, and style 8 takes the default font and dark grid fill 3.
// C1 uses style 0 and D1 has no style. The cell style format with font 1 and fill 2 does not reach
// style 0.
TEST(XlsxDocument, ReadsFontsFillsAndAlignment) {
  Document doc(Write(testxlsx::Workbook(
      {{"S", "<row r=\"1\"><c r=\"A1\" s=\"7\"><v>1</v></c><c r=\"B1\" s=\"8\"><v>1</v></c>"
             "<c r=\"C1\" s=\"0\"><v>1</v></c><c r=\"D1\"><v>1</v></c></row>"}},
      {}, kDocStyles)));
  Worksheet* sheet = First(doc);
  ASSERT_NE(sheet, nullptr);
  const Format bold = sheet->cellAt(1, 1)->format();
  ASSERT_TRUE(bold.hasFontData());
  EXPECT_TRUE(bold.font().bold());
  EXPECT_FALSE(bold.font().italic());
  EXPECT_EQ(bold.font().family(), "Arial");
  EXPECT_EQ(bold.font().pointSizeF(), 14.0);
  EXPECT_EQ(bold.fontColor(), QColor(255, 0, 0));
  EXPECT_EQ(bold.patternBackgroundColor(), QColor(255, 255, 0));  // the solid fill's colour
  EXPECT_EQ(bold.horizontalAlignment(), Format::AlignHCenter);
  EXPECT_EQ(bold.verticalAlignment(), Format::AlignBottom);

  const Format grid = sheet->cellAt(1, 2)->format();
  EXPECT_FALSE(grid.hasFontData());  // the workbook's default font
  EXPECT_EQ(grid.patternBackgroundColor(), QColor(0, 255, 0));  // behind the pattern
  // Horizontal centerContinuous in the XML reads as AlignHMerge, and vertical top as AlignTop.
  EXPECT_EQ(grid.horizontalAlignment(), Format::AlignHMerge);
  EXPECT_EQ(grid.verticalAlignment(), Format::AlignTop);

  // An explicit style 0 and no style at all read the same: no font data, invalid colours, general
  // horizontal and bottom vertical alignment.
  for (int column : {3, 4}) {
    const Format plain = sheet->cellAt(1, column)->format();
    EXPECT_FALSE(plain.hasFontData());
    EXPECT_FALSE(plain.fontColor().isValid());
    EXPECT_FALSE(plain.patternBackgroundColor().isValid());
    EXPECT_EQ(plain.horizontalAlignment(), Format::AlignHGeneral);
    EXPECT_EQ(plain.verticalAlignment(), Format::AlignBottom);
  }
}

// Rows and columns are 1-based and capped at kMaxRows and kMaxColumns. Each refused write leaves
// the sheet without a valid dimension.
TEST(XlsxDocument, WritesInMemoryWithinTheSheetsLimitsOnly) {
  Worksheet sheet("S");
  EXPECT_FALSE(sheet.dimension().isValid());
  for (const auto& [row, column] : std::vector<std::pair<int, int>>{
           {0, 1}, {1, 0}, {-1, 1}, {QXlsx::kMaxRows + 1, 1}, {1, QXlsx::kMaxColumns + 1}}) {
    EXPECT_FALSE(sheet.write(row, column, "x")) << row << "," << column;
  }
  EXPECT_FALSE(sheet.dimension().isValid());
  EXPECT_TRUE(sheet.write(QXlsx::kMaxRows, QXlsx::kMaxColumns, 5));
  EXPECT_TRUE(sheet.write(2, 3, "text"));
  EXPECT_TRUE(sheet.write(2, 4, true));
  EXPECT_TRUE(sheet.write(2, 5, QDate(2024, 1, 31)));
  EXPECT_EQ(sheet.read(QXlsx::kMaxRows, QXlsx::kMaxColumns), QVariant(5.0));
  EXPECT_EQ(sheet.read(2, 3), QVariant(QString("text")));
  // A string written in memory becomes a plain string cell rather than a shared or inline one.
  EXPECT_EQ(sheet.cellAt(2, 3)->cellType(), Cell::StringType);
  EXPECT_EQ(sheet.read(2, 4), QVariant(true));
  // A QDate written in memory makes a date-time cell that reads back as the same date.
  EXPECT_TRUE(sheet.cellAt(2, 5)->isDateTime());
  EXPECT_EQ(sheet.read(2, 5), QVariant(QDate(2024, 1, 31)));
  // The range runs from the cell written at (2, 3) to the one at the limits, and the refused
  // writes do not widen it.
  const QXlsx::CellRange range = sheet.dimension();
  EXPECT_EQ(range.firstRow(), 2);
  EXPECT_EQ(range.firstColumn(), 3);
  EXPECT_EQ(range.lastRow(), QXlsx::kMaxRows);
  EXPECT_EQ(range.lastColumn(), QXlsx::kMaxColumns);
}

// ---------------------------------------------------------------------------
// The workbook is outside input

QByteArray Zipped(const std::vector<testxlsx::Part>& parts) {
  // Every call writes to the same tmp.xlsx and returns its bytes. Later calls overwrite the file
  // but not bytes already returned.
  const QString path = Write(parts, "tmp.xlsx");
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// Writes the bytes exactly as given, so a case can put any content under the .xlsx name.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A document type declaration with nested entities, each lol2 standing for ten lol. Prefixed to a
// part, it makes the reader refuse that part.
const QByteArray kLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
    "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]>";

// Each case writes its bytes to broken.xlsx and expects a document with no sheets. A missing file
// gives the same.
TEST(XlsxDocument, BrokenOrRefusedWorkbooksHaveNoSheets) {
  const std::vector<testxlsx::Part> good = testxlsx::Workbook({{"S", testxlsx::TextRow(1, {"a"})}});
  // goodBytes is read before later Zipped calls overwrite tmp.xlsx. The block below opens tmp.xlsx
  // while it still holds the good workbook, to show the unbroken case reads.
  const QByteArray goodBytes = Zipped(good);
  {
    Document doc(PathFor("tmp.xlsx"));
    ASSERT_EQ(doc.sheetNames(), QStringList({"S"}));
  }
  // Copies the good parts, replaces the named part's bytes, and zips the result.
  auto with = [&](const QString& name, const QByteArray& bytes) {
    std::vector<testxlsx::Part> parts = good;
    for (auto& p : parts)
      if (p.name == name) p.bytes = bytes;
    return Zipped(parts);
  };
  // The inline string uses lol2, so reading it would need the declared entities.
  const QByteArray sheetWithDtd = kLaughs +
                                  "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                  "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&lol2;</t></is></c>"
                                  "</row></sheetData></worksheet>";
  const QByteArray stylesWithDtd = kLaughs + "<styleSheet/>";
  std::vector<testxlsx::Part> withStyles = good;
  // styles.xml is added as a new part rather than replacing one.
  withStyles.push_back({"xl/styles.xml", stylesWithDtd});
  std::vector<testxlsx::Part> noWorkbook = good;
  noWorkbook.erase(std::remove_if(noWorkbook.begin(), noWorkbook.end(),
                                  [](const testxlsx::Part& p) { return p.name == "xl/workbook.xml"; }),
                   noWorkbook.end());

  // The first four cases break the archive itself: bytes that only start like a zip, no bytes,
  // half an archive, and one missing its last ten bytes. The others are valid archives with a
  // missing, garbled or refused part.
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"not a zip", "PK\3\4 this is not a zip archive at all"},
      {"empty file", ""},
      {"truncated zip", goodBytes.left(goodBytes.size() / 2)},
      {"zip cut before its directory end", goodBytes.left(goodBytes.size() - 10)},
      {"no workbook part", Zipped(noWorkbook)},
      {"workbook not XML", with("xl/workbook.xml", "\x01\x02 garbage")},
      {"sheet part with a DTD", with("xl/worksheets/sheet1.xml", sheetWithDtd)},
      {"styles part with a DTD", Zipped(withStyles)},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    const QString path = PathFor("broken.xlsx");
    WriteBytes(path, bytes);
    Document doc(path);
    EXPECT_TRUE(doc.sheetNames().isEmpty());
  }
  // A path with no file behind it is treated like a broken workbook.
  Document missing(PathFor("no-such.xlsx"));
  EXPECT_TRUE(missing.sheetNames().isEmpty());
}

TEST(XlsxDocument, APartLargerThanTheCapIsRefusedAndNothingLandsOnDisk) {
  // Within the cap the part reads; one byte over, it is refused.
  QByteArray big = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                   "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData></worksheet>";
  // The sheet XML is padded with spaces to exactly kMaxPartBytes. The next workbook differs only
  // by one more byte.
  const int head = big.size();
  big.resize(int(QXlsx::kMaxPartBytes));
  std::fill(big.begin() + head, big.end(), ' ');
  const QString atCap = Write(testxlsx::Workbook({{"S", big, false, true}}), "atcap.xlsx");
  big.append(' ');
  const QString overCap = Write(testxlsx::Workbook({{"S", big, false, true}}), "overcap.xlsx");
  // Frees the buffer, then lists the temporary directory so that any file the reader extracts
  // would show up in the later comparison.
  big.clear();
  const QStringList before = QDir(QString::fromStdString(testenv::TempDir())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

  {
    Document doc(atCap);
    ASSERT_NE(First(doc), nullptr);
    EXPECT_EQ(First(doc)->read(1, 1), QVariant(1.0));
  }
  // The over-cap document is still open when the directory is listed again, so the reader leaves
  // no file behind even while holding it.
  Document refused(overCap);
  EXPECT_TRUE(refused.sheetNames().isEmpty());
  EXPECT_EQ(QDir(QString::fromStdString(testenv::TempDir())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// Each case gives a sheet whose XML breaks, and cells read before the break must be kept.
TEST(XlsxDocument, MalformedSheetsKeepWhatCameBeforeTheBreak) {
  struct Case {
    const char* what;
    QByteArray rows;
    std::vector<std::pair<int, int>> present;
  };
  // Cut off mid-attribute, A1 and B2 stay. With a mismatched closing tag, A2 is lost and the range
  // ends at A1. Among the out-of-range and malformed references, XFD1 and the first and last cells
  // of row 1048576 stay, and nothing widens the range past row 1048576 or column 16384.
  const std::vector<Case> cases = {
      {"broken off", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"B2\"><v>2</v></c><c r=",
       {{1, 1}, {2, 2}}},
      {"mismatched tags", "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</c></row>",
       {{1, 1}}},
      {"references beyond the sheet",
       "<row r=\"1\"><c r=\"A99999999999\"><v>1</v></c><c r=\"XFE1\"><v>1</v></c><c r=\"AAAA1\"><v>1</v></c>"
       "<c r=\"A0\"><v>1</v></c><c r=\"1A\"><v>1</v></c><c r=\"$A$1\"><v>1</v></c><c r=\"XFD1\"><v>1</v></c></row>"
       "<row r=\"99999999999999999999\"><c><v>1</v></c></row><row r=\"1048577\"><c><v>1</v></c></row>"
       "<row><c><v>1</v></c></row>"
       "<row r=\"1048576\"><c><v>1</v></c><c r=\"XFD1048576\"><v>1</v></c><c><v>1</v></c></row>",
       {{1, 16384}, {1048576, 1}, {1048576, 16384}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc(Write(testxlsx::Workbook({{"S", c.rows}}), qPrintable(QString("m%1.xlsx").arg(n++))));
    Worksheet* sheet = First(doc);
    ASSERT_NE(sheet, nullptr);
    // Only the listed cells are checked for presence.
    for (const auto& [row, column] : c.present) EXPECT_NE(sheet->cellAt(row, column), nullptr) << row << "," << column;
    const QXlsx::CellRange range = sheet->dimension();
    // The last row comes from the last listed pair and the last column from the largest listed
    // column, so each list must end with its highest row.
    EXPECT_EQ(range.lastRow(), c.present.back().first);
    EXPECT_EQ(range.lastColumn(), std::max_element(c.present.begin(), c.present.end(),
                                                   [](auto a, auto b) { return a.second < b.second; })->second);
  }
}

}  // namespace
