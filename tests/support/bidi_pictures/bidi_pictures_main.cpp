// lumora_bidi_pictures OUT-FOLDER: draws the two pictures of the
// bidirectional calibration page from our own bidirectional pattern
// (number 2, both heads, K, large dots): "bidicorrect.png", the print of an
// aligned printer, and "bidiincorrect.png", the same print with the second
// swath three dots off, as a printer that needs a correction prints it.
//
// Each picture is 120 x 400: one strip per column of the pattern, "+9" at
// the top to "-9" at the bottom; a strip shows the column's label and its
// vernier marks dot for dot, the first swath's in the upper box and the
// second swath's (printed in the other direction) in the lower box. Where
// the two boxes' bar and marker line up is the column the operator reads.
// The pictures are committed under resources/images; run this again only
// when the pattern changes.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <string>

#include "engine/patterns/pattern_line.h"
#include "tests/support/pattern_png.h"

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 400;
constexpr int kColumns = 19;
constexpr int kStrip = 21;       // 19 strips of 21 rows: 399
constexpr int kLabelWidth = 28;  // the label's part of a strip
constexpr int kBoxRows = 8;      // each box shows its marks 8 rows high
constexpr int kPlane = 3;        // K, the base colour the pictures use
// The window of a column shown, in dots from the column's first dot: the
// bar lies at 32 to 39 and the marker at 75, each moved by up to 9 dots in
// the second swath (and 3 more in the incorrect print).
constexpr int kWindowFirstDot = 18;
constexpr int kWindowDots = kWidth - kLabelWidth - 2;
// A row of each swath inside the marks: rows 180 to 359 of a swath are the
// left head's, the marks start 60 rows into them.
constexpr uint32_t kFirstSwathRow = 180 + 70;
constexpr uint32_t kSecondSwathRow = 360 + 180 + 70;

const char* const kLabels[kColumns] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", "0",
                                       "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};

QColor DotColour(int value) {
  static const QColor colours[4] = {Qt::white, QColor(190, 190, 190), QColor(96, 96, 96), Qt::black};
  return colours[value & 3];
}

// One box: the marks of `row` from `firstDot` on, `offset` dots moved.
void DrawBox(QImage* picture, const patternpng::PatternRaster& raster, uint32_t row, int64_t firstDot,
             int offset, int top) {
  for (int x = 0; x < kWindowDots; ++x) {
    const QColor c = DotColour(raster.Dot(kPlane, row, firstDot + x - offset));
    for (int y = 0; y < kBoxRows; ++y) picture->setPixelColor(kLabelWidth + 1 + x, top + y, c);
  }
  QPainter painter(picture);
  painter.setPen(QColor(150, 150, 150));
  painter.drawRect(kLabelWidth, top - 1, kWindowDots + 1, kBoxRows + 1);
}

QImage Picture(const patternpng::PatternRaster& raster, int secondSwathOffset) {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  const int64_t pitchDots = 4 * int64_t{raster.BytesPerLine() / kColumns};
  for (int i = 0; i < kColumns; ++i) {
    const int top = i * kStrip;
    const int64_t firstDot = i * pitchDots + kWindowFirstDot;
    DrawBox(&picture, raster, kFirstSwathRow, firstDot, 0, top + 2);
    DrawBox(&picture, raster, kSecondSwathRow, firstDot, secondSwathOffset, top + 2 + kBoxRows + 2);
    QPainter painter(&picture);
    QFont font("DejaVu Sans");
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, top, kLabelWidth - 3, kStrip), Qt::AlignRight | Qt::AlignVCenter, kLabels[i]);
  }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  // The labels need fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumora_bidi_pictures OUT-FOLDER\n");
    return 2;
  }
  gBaseColorPlane.store(kPlane);
  gBaseDotSize.store(kDotLarge);
  patternpng::PatternRaster raster;
  std::string why;
  if (!patternpng::DrawPatternRaster(2, patternpng::BothHeads(), &raster, &why)) {
    std::fprintf(stderr, "bidi pictures: pattern 2 not drawn: %s\n", why.c_str());
    return 1;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const struct {
    const char* name;
    int offset;
  } pictures[] = {{"bidicorrect.png", 0}, {"bidiincorrect.png", 3}};
  for (const auto& p : pictures) {
    const QString path = out.filePath(p.name);
    if (!Picture(raster, p.offset).save(path, "PNG")) {
      std::fprintf(stderr, "bidi pictures: cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
