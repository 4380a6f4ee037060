/*
 * Format keeps its fields in one FormatData behind a QSharedDataPointer, so copies share the
 * block, and a setter detaches it before writing so other copies keep their values.
 * setNumberFormat works out once whether numbers are dates or times, either from the built-in id
 * ranges or by scanning the code with IsDateTimeFormatCode, and isDateTimeFormat returns that
 * stored answer.
 */
#include "ui/device/xlsx/format.h"

#include <QSharedData>

namespace QXlsx {

class FormatData : public QSharedData {
 public:
  // Raised by either font setter, so a format that only sets a colour still counts as having font
  // data.
  bool hasFont = false;
  QFont font;
  QColor fontColor;
  QColor background;
  Format::HorizontalAlignment horizontal = Format::AlignHGeneral;
  Format::VerticalAlignment vertical = Format::AlignBottom;
  int numberFormatIndex = 0;
  QString numberFormat;
  // Set by setNumberFormat; for example, id 14 with no code gives true, and id 2 with no code
  // gives false.
  bool dateTime = false;
};

Format::Format() : d(new FormatData) {}
Format::Format(const Format& other) = default;
Format& Format::operator=(const Format& other) = default;
Format::~Format() = default;

bool Format::hasFontData() const { return d->hasFont; }
QFont Format::font() const { return d->font; }
void Format::setFont(const QFont& font) {
  d->font = font;
  d->hasFont = true;
}
QColor Format::fontColor() const { return d->fontColor; }
void Format::setFontColor(const QColor& color) {
  d->fontColor = color;
  d->hasFont = true;
}

QColor Format::patternBackgroundColor() const { return d->background; }
void Format::setPatternBackgroundColor(const QColor& color) { d->background = color; }

Format::HorizontalAlignment Format::horizontalAlignment() const { return d->horizontal; }
void Format::setHorizontalAlignment(HorizontalAlignment alignment) { d->horizontal = alignment; }
Format::VerticalAlignment Format::verticalAlignment() const { return d->vertical; }
void Format::setVerticalAlignment(VerticalAlignment alignment) { d->vertical = alignment; }

int Format::numberFormatIndex() const { return d->numberFormatIndex; }
QString Format::numberFormat() const { return d->numberFormat; }
void Format::setNumberFormat(int index, const QString& code) {
  d->numberFormatIndex = index;
  d->numberFormat = code;
  // The built-in date and time formats are 14 to 22 and 45 to 47; a
  // workbook's own code is read for date and time letters.
  d->dateTime = code.isEmpty() ? (index >= 14 && index <= 22) || (index >= 45 && index <= 47)
                               : IsDateTimeFormatCode(code);
}
bool Format::isDateTimeFormat() const { return d->dateTime; }

// Walks the code once and skips the parts that cannot hold date letters. For example, General and
// [Red]0.00 give false, yyyy-mm-dd stops at the y and gives true, and "days" 0 gives false. An
// unclosed quote or bracket returns false at once, even if letters follow it.
bool IsDateTimeFormatCode(const QString& code) {
  for (int i = 0; i < code.size(); ++i) {
    const QChar ch = code.at(i);
    if (ch == '"') {  // quoted text up to the closing quote
      const int end = code.indexOf('"', i + 1);
      if (end < 0) return false;
      i = end;
    } else if (ch == '[') {  // colour, condition or elapsed-time bracket
      const int end = code.indexOf(']', i + 1);
      if (end < 0) return false;
      i = end;
    } else if (ch == '\\' || ch == '_' || ch == '*') {  // the next character is literal
      ++i;
    } else {
      switch (ch.toLower().unicode()) {
        case 'd':
        case 'm':
        case 'y':
        case 'h':
        case 's':
          return true;
        default:
          break;
      }
    }
  }
  return false;
}

}  // namespace QXlsx
