// Reading a workbook: xl/workbook.xml names the sheets and points at their
// parts through xl/_rels/workbook.xml.rels; xl/sharedStrings.xml and
// xl/styles.xml hold the texts and formats the cells refer to by number.
#include "ui/device/xlsx/document.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QUrl>
#include <QXmlStreamReader>

#include "ui/device/xlsx/zip_package.h"

namespace QXlsx {

namespace {

enum class Status { Ok, Refused };

// Steps onto the root element. A part with a DTD is refused: a workbook
// needs none, and entity declarations are how XML is made to explode.
bool EnterRoot(QXmlStreamReader& xml, Status* status) {
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::DTD) {
      *status = Status::Refused;
      return false;
    }
    if (token == QXmlStreamReader::StartElement) return true;
  }
  return false;
}

bool Is(const QXmlStreamReader& xml, const char* localName) {
  return xml.name() == QLatin1String(localName);
}

// Runs `read` on each child element of that local name; `read` consumes
// the element. Other children are skipped.
template <typename Read>
void ForEachChild(QXmlStreamReader& xml, const char* localName, Read read) {
  while (xml.readNextStartElement()) {
    if (Is(xml, localName))
      read();
    else
      xml.skipCurrentElement();
  }
}

// An attribute by local name, whatever its prefix.
QString Attribute(const QXmlStreamReader& xml, const char* localName) {
  const QXmlStreamAttributes attributes = xml.attributes();
  for (const QXmlStreamAttribute& a : attributes)
    if (a.name() == QLatin1String(localName)) return a.value().toString();
  return {};
}

int IntAttribute(const QXmlStreamReader& xml, const char* localName, int fallback) {
  bool ok = false;
  const int v = Attribute(xml, localName).toInt(&ok);
  return ok ? v : fallback;
}

// An on/off attribute or element ("1", "true"; absent means `fallback`).
bool BoolAttribute(const QXmlStreamReader& xml, const char* localName, bool fallback) {
  const QString v = Attribute(xml, localName);
  if (v.isNull()) return fallback;
  return v == QLatin1String("1") || v == QLatin1String("true");
}

// A colour given as rgb="AARRGGBB" or "RRGGBB"; theme and indexed colours
// give none.
QColor ColorAttribute(const QXmlStreamReader& xml) {
  const QString rgb = Attribute(xml, "rgb");
  if (rgb.size() != 8 && rgb.size() != 6) return {};
  bool ok = false;
  const uint value = rgb.right(6).toUInt(&ok, 16);
  if (!ok) return {};
  return QColor(QRgb(value));
}

// The text of a shared or inline string: plain text, or rich-text runs
// joined; phonetic runs are not part of the text.
QString ReadRichText(QXmlStreamReader& xml) {
  QString text;
  while (xml.readNextStartElement()) {
    if (Is(xml, "t")) {
      text += xml.readElementText();
    } else if (Is(xml, "r")) {
      while (xml.readNextStartElement()) {
        if (Is(xml, "t"))
          text += xml.readElementText();
        else
          xml.skipCurrentElement();
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  return text;
}

struct Relationship {
  QString type;
  QString part;
};

// The workbook's relationships by id, with targets as part names.
Status ReadRelationships(const QByteArray& bytes, QHash<QString, Relationship>* rels) {
  QXmlStreamReader xml(bytes);
  Status status = Status::Ok;
  if (!EnterRoot(xml, &status)) return status;
  while (xml.readNextStartElement()) {
    if (Is(xml, "Relationship") && Attribute(xml, "TargetMode") != QLatin1String("External")) {
      QString target = QUrl::fromPercentEncoding(Attribute(xml, "Target").toUtf8());
      target = target.startsWith('/') ? target.mid(1) : QStringLiteral("xl/") + target;
      target = QDir::cleanPath(target);
      if (!target.isEmpty() && !target.startsWith(QLatin1String("..")))
        rels->insert(Attribute(xml, "Id"), {Attribute(xml, "Type"), target});
    }
    xml.skipCurrentElement();
  }
  return status;
}

struct SheetEntry {
  QString name;
  QString relId;
};

Status ReadWorkbookPart(const QByteArray& bytes, std::vector<SheetEntry>* sheets, bool* date1904) {
  QXmlStreamReader xml(bytes);
  Status status = Status::Ok;
  if (!EnterRoot(xml, &status)) return status;
  while (xml.readNextStartElement()) {
    if (Is(xml, "workbookPr")) {
      *date1904 = BoolAttribute(xml, "date1904", false);
      xml.skipCurrentElement();
    } else if (Is(xml, "sheets")) {
      while (xml.readNextStartElement()) {
        // r:id is the one attribute named "id" that has a namespace.
        QString relId;
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute& a : attributes)
          if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) relId = a.value().toString();
        if (Is(xml, "sheet")) sheets->push_back({Attribute(xml, "name"), relId});
        xml.skipCurrentElement();
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  return status;
}

Status ReadSharedStrings(const QByteArray& bytes, QStringList* strings) {
  QXmlStreamReader xml(bytes);
  Status status = Status::Ok;
  if (!EnterRoot(xml, &status)) return status;
  ForEachChild(xml, "si", [&] { strings->append(ReadRichText(xml)); });
  return status;
}

struct FontEntry {
  QFont font;
  QColor color;
};

FontEntry ReadFont(QXmlStreamReader& xml) {
  FontEntry entry;
  while (xml.readNextStartElement()) {
    if (Is(xml, "b")) {
      entry.font.setBold(BoolAttribute(xml, "val", true));
    } else if (Is(xml, "i")) {
      entry.font.setItalic(BoolAttribute(xml, "val", true));
    } else if (Is(xml, "u")) {
      entry.font.setUnderline(Attribute(xml, "val") != QLatin1String("none"));
    } else if (Is(xml, "strike")) {
      entry.font.setStrikeOut(BoolAttribute(xml, "val", true));
    } else if (Is(xml, "sz")) {
      const double size = Attribute(xml, "val").toDouble();
      if (size > 0 && size < 410) entry.font.setPointSizeF(size);
    } else if (Is(xml, "name")) {
      entry.font.setFamily(Attribute(xml, "val"));
    } else if (Is(xml, "color")) {
      entry.color = ColorAttribute(xml);
    }
    xml.skipCurrentElement();
  }
  return entry;
}

// The colour that fills the cell: the pattern's colour for a solid fill,
// the colour behind the pattern for the others.
QColor ReadFill(QXmlStreamReader& xml) {
  QColor color;
  while (xml.readNextStartElement()) {
    if (!Is(xml, "patternFill")) {
      xml.skipCurrentElement();
      continue;
    }
    const QString pattern = Attribute(xml, "patternType");
    const bool solid = pattern == QLatin1String("solid");
    const bool none = pattern.isEmpty() || pattern == QLatin1String("none");
    while (xml.readNextStartElement()) {
      if (!none && ((solid && Is(xml, "fgColor")) || (!solid && Is(xml, "bgColor"))))
        color = ColorAttribute(xml);
      xml.skipCurrentElement();
    }
  }
  return color;
}

Format::HorizontalAlignment Horizontal(const QString& v) {
  static const QHash<QString, Format::HorizontalAlignment> values = {
      {"left", Format::AlignLeft},         {"center", Format::AlignHCenter},
      {"right", Format::AlignRight},       {"fill", Format::AlignHFill},
      {"justify", Format::AlignHJustify},  {"centerContinuous", Format::AlignHMerge},
      {"distributed", Format::AlignHDistributed}};
  return values.value(v, Format::AlignHGeneral);
}

Format::VerticalAlignment Vertical(const QString& v) {
  static const QHash<QString, Format::VerticalAlignment> values = {
      {"top", Format::AlignTop},
      {"center", Format::AlignVCenter},
      {"justify", Format::AlignVJustify},
      {"distributed", Format::AlignVDistributed}};
  return values.value(v, Format::AlignBottom);
}

// The cell formats (cellXfs) in order, with their fonts, fills and number
// formats resolved. Font 0 is the workbook's default font, which a view's
// own font stands for, so a format that uses it has no font data.
Status ReadStyles(const QByteArray& bytes, std::vector<Format>* formats) {
  QXmlStreamReader xml(bytes);
  Status status = Status::Ok;
  if (!EnterRoot(xml, &status)) return status;
  QHash<int, QString> numberFormats;
  std::vector<FontEntry> fonts;
  std::vector<QColor> fills;
  while (xml.readNextStartElement()) {
    if (Is(xml, "numFmts")) {
      while (xml.readNextStartElement()) {
        if (Is(xml, "numFmt"))
          numberFormats.insert(IntAttribute(xml, "numFmtId", -1), Attribute(xml, "formatCode"));
        xml.skipCurrentElement();
      }
    } else if (Is(xml, "fonts")) {
      ForEachChild(xml, "font", [&] { fonts.push_back(ReadFont(xml)); });
    } else if (Is(xml, "fills")) {
      ForEachChild(xml, "fill", [&] { fills.push_back(ReadFill(xml)); });
    } else if (Is(xml, "cellXfs")) {
      while (xml.readNextStartElement()) {
        if (!Is(xml, "xf")) {
          xml.skipCurrentElement();
          continue;
        }
        Format format;
        const int numFmt = IntAttribute(xml, "numFmtId", 0);
        format.setNumberFormat(numFmt, numberFormats.value(numFmt));
        const int fontId = IntAttribute(xml, "fontId", 0);
        if (fontId > 0 && size_t(fontId) < fonts.size()) {
          format.setFont(fonts[size_t(fontId)].font);
          if (fonts[size_t(fontId)].color.isValid()) format.setFontColor(fonts[size_t(fontId)].color);
        }
        const int fillId = IntAttribute(xml, "fillId", 0);
        if (fillId >= 0 && size_t(fillId) < fills.size() && fills[size_t(fillId)].isValid())
          format.setPatternBackgroundColor(fills[size_t(fillId)]);
        while (xml.readNextStartElement()) {
          if (Is(xml, "alignment")) {
            format.setHorizontalAlignment(Horizontal(Attribute(xml, "horizontal")));
            format.setVerticalAlignment(Vertical(Attribute(xml, "vertical")));
          }
          xml.skipCurrentElement();
        }
        formats->push_back(format);
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  return status;
}

struct SharedParts {
  QStringList strings;
  std::vector<Format> formats;
};

// One <c> element: its value by type, its format by style number.
void ReadCell(QXmlStreamReader& xml, const SharedParts& shared, int row, int column, Worksheet* sheet) {
  const QString type = Attribute(xml, "t");
  const int style = IntAttribute(xml, "s", -1);
  QString v;
  QString inlineText;
  bool hasInline = false;
  while (xml.readNextStartElement()) {
    if (Is(xml, "v")) {
      v = xml.readElementText();
    } else if (Is(xml, "is")) {
      inlineText = ReadRichText(xml);
      hasInline = true;
    } else {
      xml.skipCurrentElement();  // a formula: its cached result is in <v>
    }
  }
  if (xml.hasError() || row == 0) return;

  QVariant value;
  Cell::CellType cellType = Cell::NumberType;
  if (type == QLatin1String("s")) {
    cellType = Cell::SharedStringType;
    bool ok = false;
    const int index = v.toInt(&ok);
    if (ok && index >= 0 && index < shared.strings.size()) value = shared.strings.at(index);
  } else if (type == QLatin1String("inlineStr")) {
    cellType = Cell::InlineStringType;
    value = hasInline ? inlineText : v;
  } else if (type == QLatin1String("str")) {
    cellType = Cell::StringType;
    value = v;
  } else if (type == QLatin1String("b")) {
    cellType = Cell::BooleanType;
    if (!v.isEmpty()) value = (v.trimmed() == QLatin1String("1") || v.trimmed() == QLatin1String("true"));
  } else if (type == QLatin1String("e")) {
    cellType = Cell::ErrorType;
    value = v;
  } else if (type == QLatin1String("d")) {
    const QDateTime date = QDateTime::fromString(v.trimmed(), Qt::ISODate);
    if (date.isValid()) value = date;
  } else if (!v.isEmpty()) {
    bool ok = false;
    const double number = v.trimmed().toDouble(&ok);
    if (ok) value = number;
  }
  const Format format =
      style >= 0 && size_t(style) < shared.formats.size() ? shared.formats[size_t(style)] : Format();
  sheet->setCell(row, column, Cell(value, cellType, format, sheet->date1904()));
}

// The cells of a worksheet part. Cells without a reference follow the one
// before; a cell outside the sheet's limits is left out.
Status ReadWorksheetPart(const QByteArray& bytes, const SharedParts& shared, Worksheet* sheet) {
  QXmlStreamReader xml(bytes);
  Status status = Status::Ok;
  if (!EnterRoot(xml, &status)) return status;
  while (xml.readNextStartElement()) {
    if (!Is(xml, "sheetData")) {
      xml.skipCurrentElement();
      continue;
    }
    qint64 rowNumber = 0;
    while (xml.readNextStartElement()) {
      if (!Is(xml, "row")) {
        xml.skipCurrentElement();
        continue;
      }
      bool ok = false;
      const QString r = Attribute(xml, "r");
      const qint64 given = r.toLongLong(&ok);
      rowNumber = r.isNull() ? rowNumber + 1 : ok ? given : 0;
      const int row = rowNumber >= 1 && rowNumber <= kMaxRows ? int(rowNumber) : 0;
      if (row == 0) rowNumber = qint64(kMaxRows) + 1;  // rows after it are out too
      int column = 0;
      while (xml.readNextStartElement()) {
        if (!Is(xml, "c")) {
          xml.skipCurrentElement();
          continue;
        }
        const QString ref = Attribute(xml, "r");
        int cellRow = row;
        int cellColumn = column + 1;
        if (!ref.isNull() && !ParseCellReference(ref, &cellRow, &cellColumn)) cellRow = 0;
        if (cellColumn > kMaxColumns) cellRow = 0;
        column = cellColumn;
        ReadCell(xml, shared, cellRow, cellColumn, sheet);
      }
    }
  }
  return status;
}

// Reads the workbook into `sheets`; false when it is not a readable
// workbook or a part is refused.
bool ReadWorkbook(const QString& fileName, std::vector<std::unique_ptr<AbstractSheet>>* sheets) {
  ZipPackage zip(fileName);
  if (!zip.isOpen()) return false;
  QByteArray bytes;
  if (zip.read(QStringLiteral("xl/workbook.xml"), &bytes) != ZipPackage::Result::Read) return false;
  std::vector<SheetEntry> entries;
  bool date1904 = false;
  if (ReadWorkbookPart(bytes, &entries, &date1904) != Status::Ok) return false;
  if (zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"), &bytes) != ZipPackage::Result::Read)
    return false;
  QHash<QString, Relationship> rels;
  if (ReadRelationships(bytes, &rels) != Status::Ok) return false;

  // Texts and styles are optional parts; present, they must be readable.
  SharedParts shared;
  ZipPackage::Result result = zip.read(QStringLiteral("xl/sharedStrings.xml"), &bytes);
  if (result == ZipPackage::Result::Refused) return false;
  if (result == ZipPackage::Result::Read && ReadSharedStrings(bytes, &shared.strings) != Status::Ok)
    return false;
  result = zip.read(QStringLiteral("xl/styles.xml"), &bytes);
  if (result == ZipPackage::Result::Refused) return false;
  if (result == ZipPackage::Result::Read && ReadStyles(bytes, &shared.formats) != Status::Ok) return false;

  for (const SheetEntry& entry : entries) {
    const auto rel = rels.constFind(entry.relId);
    if (rel == rels.constEnd()) continue;
    if (rel->type.endsWith(QLatin1String("/chartsheet"))) {
      sheets->push_back(std::make_unique<Chartsheet>(entry.name));
    } else if (rel->type.endsWith(QLatin1String("/worksheet"))) {
      auto sheet = std::make_unique<Worksheet>(entry.name, date1904);
      result = zip.read(rel->part, &bytes);
      if (result == ZipPackage::Result::Refused) return false;
      if (result == ZipPackage::Result::Read && ReadWorksheetPart(bytes, shared, sheet.get()) != Status::Ok)
        return false;
      sheets->push_back(std::move(sheet));
    }
  }
  return true;
}

}  // namespace

Document::Document(const QString& xlsxName, QObject* parent) : QObject(parent) {
  if (!ReadWorkbook(xlsxName, &sheets_)) sheets_.clear();
}

Document::~Document() = default;

QStringList Document::sheetNames() const {
  QStringList names;
  for (const auto& sheet : sheets_) names.append(sheet->sheetName());
  return names;
}

AbstractSheet* Document::sheet(const QString& sheetName) const {
  for (const auto& sheet : sheets_)
    if (sheet->sheetName() == sheetName) return sheet.get();
  return nullptr;
}

}  // namespace QXlsx
