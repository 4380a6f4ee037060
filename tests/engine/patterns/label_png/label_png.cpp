// Draws the pattern labels into raster lines the way the pattern generators
// do and writes them as a PNG, one pixel a dot and two pixel rows a raster
// line (the labels are drawn at 360 x 180 dpi), medium dots black. A second
// PNG holds the same picture turned by 180 degrees, where the labels read
// upright.
//
// usage: lumora_label_png OUT.png   (also writes OUT-turned.png)
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/settings/job_record.h"

namespace {

constexpr int kBytes = 300;  // 1,200 dots a line
using Draw = std::function<void(PatternLine, int)>;

struct Raster {
  std::vector<std::vector<uint8_t>> lines;
  // `count` raster lines, each drawn by `draw` with its line number.
  void Block(int count, const Draw& draw) {
    for (int n = 0; n < count; ++n) {
      std::vector<uint8_t> line(kBytes, 0);
      draw(PatternLine(line.data(), kBytes), n);
      lines.push_back(std::move(line));
    }
  }
  void Space(int count) { Block(count, [](PatternLine, int) {}); }
};

QImage ToImage(const Raster& r) {
  QImage img(4 * kBytes, 2 * static_cast<int>(r.lines.size()), QImage::Format_RGB32);
  static const QRgb kColour[4] = {qRgb(255, 255, 255), qRgb(200, 200, 255), qRgb(0, 0, 0), qRgb(255, 0, 0)};
  for (size_t y = 0; y < r.lines.size(); ++y)
    for (int d = 0; d < 4 * kBytes; ++d) {
      const QRgb c = kColour[r.lines[y][d / 4] >> (6 - 2 * (d % 4)) & 3];
      img.setPixel(d, static_cast<int>(2 * y), c);
      img.setPixel(d, static_cast<int>(2 * y + 1), c);
    }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumora_label_png OUT.png\n");
    return 2;
  }
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  static const char* const kChannels[] = {"CH0", "CH1", "CH2", "CH3", "CH4",  "CH5",
                                          "CH6", "CH7", "CH8", "CH9", "CH10", "CH11"};
  static const char* const kScale[] = {"+9", "+8", "+7", "+6", "+5", "+4", "+3", "+2", "+1", " 0",
                                       "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8", "-9"};
  Raster r;
  r.Space(8);

  // Pattern glyph text at 360 x 180 (cells of 16 dots by 16 lines).
  BuildPatternGlyphs(360, 180);
  r.Block(16, [](PatternLine l, int n) { DrawScaleLabels9(l, n, 8, 0, 15, 5, 360, 180); });
  r.Space(8);
  r.Block(16, [](PatternLine l, int n) {
    for (int i = 0; i < 12; ++i) DrawPatternText(l, n, 8 + 24 * i, 0, kChannels[i], 5, 360, 180);
  });
  r.Space(8);
  r.Block(64, [](PatternLine l, int n) {
    DrawPatternText(l, n, 8, 0, "H1", 5, 360, 180);
    DrawPatternText(l, n, 28, 0, "H2", 5, 360, 180);
    DrawPatternText(l, n, 48, 0, ">>", 9, 360, 180);
    DrawPatternText(l, n, 68, 0, "<<", 9, 360, 180);
    DrawPatternText(l, n, 88, 0, "ch:", 9, 360, 180);
  });
  r.Space(8);
  JobProp job{};
  job.XDPI = 360;
  job.YDPI = 180;
  job.PaperWidth = 1715932989;  // 2024-05-17 08-03-09 UTC
  r.Block(16, [&job](PatternLine l, int n) { DrawDateStamp(l, n, 8, 0, job); });
  r.Space(16);

  // The label font at its printing size (48 x 23), bilinear.
  g_labelFont.SetResolution(360, 180, kResampleBilinear);
  g_labelFontCubic.SetResolution(360, 180, kResampleBicubic);
  for (int half = 0; half < 2; ++half) {
    r.Block(23, [half](PatternLine l, int n) {
      for (int i = 0; i < 10; ++i) {
        const int k = 10 * half + i;
        if (k < 19) g_labelFont.DrawText(l, n, 20 + 116 * i, 0, kScale[k], 4);
      }
    });
    r.Space(8);
  }
  for (int half = 0; half < 2; ++half) {
    r.Block(23, [half](PatternLine l, int n) {
      for (int i = 0; i < 6; ++i) g_labelFont.DrawText(l, n, 20 + 196 * i, 0, kChannels[6 * half + i], 0);
    });
    r.Space(8);
  }
  r.Block(23, [](PatternLine l, int n) {
    g_labelFont.DrawText(l, n, 20, 0, "H1", 4);
    g_labelFont.DrawText(l, n, 140, 0, "H2", 4);
    g_labelFont.DrawText(l, n, 260, 0, ">>", 4);  // not in the font: blank cells
    g_labelFont.DrawText(l, n, 380, 0, "<<", 4);
    g_labelFontCubic.DrawText(l, n, 560, 0, "H1", 4);  // bicubic
    g_labelFontCubic.DrawText(l, n, 680, 0, "H2", 4);
  });
  r.Space(8);

  const QImage img = ToImage(r);
  const QString out = QString::fromLocal8Bit(argv[1]);
  QString turned = out;
  turned.replace(QStringLiteral(".png"), QStringLiteral("-turned.png"));
  if (!img.save(out, "PNG") || !img.mirrored(true, true).save(turned, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
