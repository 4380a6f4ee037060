// A cell's look as a workbook's styles give it: font, font colour, the
// colour behind the cell, alignment and number format. Copies share their
// data, so every cell of a style costs one pointer.
#pragma once
#include <QColor>
#include <QFont>
#include <QSharedDataPointer>
#include <QString>

namespace QXlsx {

class FormatData;

class Format {
 public:
  enum HorizontalAlignment {
    AlignHGeneral,
    AlignLeft,
    AlignHCenter,
    AlignRight,
    AlignHFill,
    AlignHJustify,
    AlignHMerge,
    AlignHDistributed,
  };
  enum VerticalAlignment {
    AlignTop,
    AlignVCenter,
    AlignBottom,  // what a cell shows when its style sets none
    AlignVJustify,
    AlignVDistributed,
  };

  Format();
  Format(const Format& other);
  Format& operator=(const Format& other);
  ~Format();

  // True once a font or a font colour has been set.
  bool hasFontData() const;
  QFont font() const;
  void setFont(const QFont& font);
  QColor fontColor() const;
  void setFontColor(const QColor& color);

  // The colour that fills the cell (invalid when the style fills nothing).
  QColor patternBackgroundColor() const;
  void setPatternBackgroundColor(const QColor& color);

  HorizontalAlignment horizontalAlignment() const;
  void setHorizontalAlignment(HorizontalAlignment alignment);
  VerticalAlignment verticalAlignment() const;
  void setVerticalAlignment(VerticalAlignment alignment);

  // The number format: its id and, for a workbook's own formats, its code.
  int numberFormatIndex() const;
  QString numberFormat() const;
  void setNumberFormat(int index, const QString& code = QString());
  // True when numbers in this format are dates or times.
  bool isDateTimeFormat() const;

 private:
  QSharedDataPointer<FormatData> d;
};

// True for a number format code that shows a date or a time: it has d, m,
// y, h or s (either case) outside quoted text, brackets and escaped
// characters.
bool IsDateTimeFormatCode(const QString& code);

}  // namespace QXlsx
