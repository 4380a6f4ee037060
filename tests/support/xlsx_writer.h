// Writes xlsx workbooks for tests with minizip: the parts are given as the
// XML text a spreadsheet program would store, so the reader is checked
// against the file format, not against an encoder of ours.
#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>
#include <zip.h>

namespace testxlsx {

struct Part {
  QString name;
  QByteArray bytes;
};

// Stores the parts deflated in a new zip file.
inline bool WriteZip(const QString& path, const std::vector<Part>& parts) {
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const Part& part : parts) {
    zip_fileinfo info{};
    ok = ok &&
         zipOpenNewFileInZip64(zip, part.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0,
                               nullptr, Z_DEFLATED, 1, 0) == ZIP_OK &&
         zipWriteInFileInZip(zip, part.bytes.constData(), unsigned(part.bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

struct Sheet {
  QString name;
  QByteArray sheetData;  // the <row> elements, or a whole part when `whole`
  bool chart = false;
  bool whole = false;
};

// The parts of a workbook of these sheets, in order, with optional shared
// strings and styles parts.
inline std::vector<Part> Workbook(const std::vector<Sheet>& sheets, const QByteArray& sharedStrings = {},
                                  const QByteArray& styles = {}, bool date1904 = false) {
  const QByteArray ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const QByteArray rns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<workbook xmlns=\"" +
                        ns + "\" xmlns:r=\"" + rns + "\">";
  if (date1904) workbook += "<workbookPr date1904=\"1\"/>";
  workbook += "<sheets>";
  QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships "
                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  std::vector<Part> parts;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const QByteArray n = QByteArray::number(qulonglong(i + 1));
    const Sheet& s = sheets[i];
    workbook += "<sheet name=\"" + s.name.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    const QByteArray kind = s.chart ? "chartsheet" : "worksheet";
    const QByteArray target = (s.chart ? "chartsheets/sheet" : "worksheets/sheet") + n + ".xml";
    rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rns + "/" + kind + "\" Target=\"" + target + "\"/>";
    QByteArray body = s.whole ? s.sheetData
                      : s.chart ? "<chartsheet xmlns=\"" + ns + "\"><drawing r:id=\"rId1\" xmlns:r=\"" + rns +
                                      "\"/></chartsheet>"
                                : "<worksheet xmlns=\"" + ns + "\"><sheetData>" + s.sheetData +
                                      "</sheetData></worksheet>";
    parts.push_back({"xl/" + QString::fromUtf8(target), body});
  }
  workbook += "</sheets></workbook>";
  rels += "</Relationships>";
  parts.push_back({"[Content_Types].xml",
                   "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"});
  parts.push_back({"xl/workbook.xml", workbook});
  parts.push_back({"xl/_rels/workbook.xml.rels", rels});
  if (!sharedStrings.isEmpty()) parts.push_back({"xl/sharedStrings.xml", sharedStrings});
  if (!styles.isEmpty()) parts.push_back({"xl/styles.xml", styles});
  return parts;
}

// A row of inline-string cells from column A on; empty texts leave their
// cell out.
inline QByteArray TextRow(int row, const std::vector<QString>& texts) {
  QByteArray xml = "<row r=\"" + QByteArray::number(row) + "\">";
  for (size_t c = 0; c < texts.size(); ++c) {
    if (texts[c].isEmpty()) continue;
    xml += "<c r=\"" + QByteArray(1, char('A' + c)) + QByteArray::number(row) + "\" t=\"inlineStr\"><is><t>" +
           texts[c].toHtmlEscaped().toUtf8() + "</t></is></c>";
  }
  return xml + "</row>";
}

}  // namespace testxlsx
