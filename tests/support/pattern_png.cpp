// Pictures of calibration patterns, drawn by the pattern job's own feeder.
#include "tests/support/pattern_png.h"

#include <QString>

#include <algorithm>
#include <mutex>

#include "engine/patterns/bitmap_font.h"
#include "engine/patterns/pattern_glyphs.h"
#include "engine/patterns/pattern_line.h"

namespace patternpng {

namespace {

// The feeder hands its rows to a plain function; this is where they go.
std::mutex gFeedGate;
// The raster being filled. It is set only while gFeedGate is held, and CollectRow dereferences it
// without a check.
PatternRaster* gTarget = nullptr;
// Rows received so far, across all planes together.
uint64_t gWritten = 0;

// Rows arrive with planes interleaved, so the count of rows received so far picks both plane and
// row. With Colors 4 and gWritten 5, the row goes to plane 1 at row index 1. Once the row index
// reaches r.rows (the maxRows cap), it returns -1 instead of len and copies nothing.
int32_t CollectRow(const unsigned char* row, int32_t len) {
  PatternRaster& r = *gTarget;
  const uint32_t colours = r.job.Colors;
  const uint32_t plane = static_cast<uint32_t>(gWritten % colours);
  const uint64_t index = gWritten / colours;
  if (index >= r.rows) return -1;
  std::copy(row, row + len, r.planes[plane].begin() + static_cast<std::ptrdiff_t>(index * r.job.BytesPerLine));
  ++gWritten;
  return len;
}

// Turns a refusal into the reason text for *why. None gives an empty string.
const char* RefusalText(PatternJobRefusal why) {
  switch (why) {
    case PatternJobRefusal::NoGenerator: return "no job for this pattern number";
    case PatternJobRefusal::ZeroWidth: return "a width of 0";
    case PatternJobRefusal::NoResolution: return "no resolution for these parameters";
    case PatternJobRefusal::TooWide: return "a row wider than the pattern row buffer";
    case PatternJobRefusal::None: break;
  }
  return "";
}

}  // namespace

PatternRenderSetup BothHeads() {
  PatternRenderSetup s;
  s.context.nozzles = 360;
  s.context.headSel = 0;
  return s;
}

// Any head other than 2 becomes head 1.
PatternRenderSetup OneHead(uint8_t head) {
  PatternRenderSetup s;
  s.context.nozzles = 180;
  s.context.headSel = head == 2 ? 2 : 1;
  return s;
}

// Rows are stored back to back, BytesPerLine bytes each. A plane or row out of range gives
// nullptr.
const uint8_t* PatternRaster::Row(int plane, uint32_t row) const {
  if (plane < 0 || static_cast<size_t>(plane) >= planes.size() || row >= rows) return nullptr;
  return planes[static_cast<size_t>(plane)].data() + static_cast<size_t>(row) * job.BytesPerLine;
}

// Four two-bit dots per byte, the first in the top bits. Dot 5 is byte 1, shifted right by 6 - 2*1
// = 4.
int PatternRaster::Dot(int plane, uint32_t row, int64_t dot) const {
  const uint8_t* r = Row(plane, row);
  if (!r || dot < 0 || dot >= 4 * int64_t{job.BytesPerLine}) return 0;
  return r[dot / 4] >> (6 - 2 * (dot % 4)) & 3;
}

bool DrawPatternRaster(uint8_t id, const PatternRenderSetup& setup, PatternRaster* out, std::string* why) {
  const PatternContext& ctx = setup.context;
  PatternJobInputs in;
  in.encType = setup.encType;
  in.nozzles = ctx.nozzles;
  in.nozzleYdpi = 180;
  in.boardPrintMode = setup.boardPrintMode;
  in.boardQX = ctx.boardQX;
  in.startTime = setup.startTime;
  in.request = ctx.request;
  PatternJobSettings s;
  const PatternJobRefusal refusal = PatternJobSettingsOf(id, in, &s);
  // Zero nozzles is refused too, because the swath count below divides by it.
  if (refusal != PatternJobRefusal::None || ctx.nozzles == 0) {
    if (why) *why = refusal != PatternJobRefusal::None ? RefusalText(refusal) : "no nozzle rows";
    return false;
  }
  PatternRaster r;
  r.id = id;
  r.job = s.job;
  r.nozzles = ctx.nozzles;
  // Swaths round up: Height 400 at 360 nozzles gives 2 swaths and 720 rows. Pattern 4 keeps
  // exactly Height rows in one swath.
  r.swaths = id == 4 ? 1 : (s.job.Height + ctx.nozzles - 1) / ctx.nozzles;
  uint64_t rows = id == 4 ? uint64_t{s.job.Height} : uint64_t{r.swaths} * ctx.nozzles;
  // Rows past this cap are refused by CollectRow, which returns -1.
  if (setup.maxRows != 0) rows = std::min<uint64_t>(rows, setup.maxRows);
  r.rows = static_cast<uint32_t>(rows);
  // Planes start zeroed, so rows the feeder never writes stay empty.
  r.planes.assign(s.job.Colors, std::vector<uint8_t>(static_cast<size_t>(rows) * s.job.BytesPerLine, 0));

  // As the pattern job scales them before its rows are drawn.
  g_labelFont.SetResolution(360, 180, kResampleBilinear);
  g_labelFontCubic.SetResolution(360, 180, kResampleBicubic);
  BuildPatternGlyphs(static_cast<int>(s.job.XDPI), static_cast<int>(s.job.YDPI));
  {
    // The feeder's callback is a plain function with no context, so the shared gTarget and
    // gWritten are guarded for one drawing at a time.
    std::lock_guard<std::mutex> lock(gFeedGate);
    gTarget = &r;
    gWritten = 0;
    PatternSwathFeed(id, r.job, ctx, CollectRow);
    // Cleared before r is moved out, so no pointer to the local raster is left behind.
    gTarget = nullptr;
  }
  *out = std::move(r);
  return true;
}

namespace {

// Indexed by dot value 0 to 3.
constexpr QRgb kShade[4] = {qRgb(255, 255, 255), qRgb(190, 190, 190), qRgb(90, 90, 90), qRgb(0, 0, 0)};

// Rows repeated so that the picture keeps the print's proportions.
int RowRepeat(const PatternRaster& raster) {
  // YDPI 0 counts as 1 to avoid dividing by zero. XDPI 720 with YDPI 360 gives (720+180)/360 = 2.
  // XDPI 360 with YDPI 720 rounds to 0 and is raised to 1.
  const uint32_t ydpi = raster.job.YDPI ? raster.job.YDPI : 1;
  return std::max<int>(1, static_cast<int>((raster.job.XDPI + ydpi / 2) / ydpi));
}

// A picture of `rows` raster rows, each the larger dot of the raster rows
// that `source` names for it in any of `planes` (none: white).
template <typename Source>
QImage Picture(const PatternRaster& raster, const std::vector<int>& planes, int64_t rows, Source source,
               bool turned) {
  const int repeat = RowRepeat(raster);
  const int width = static_cast<int>(4 * raster.BytesPerLine());
  // At least 1x1, so an empty raster still makes a valid image.
  QImage img(std::max(width, 1), std::max<int>(static_cast<int>(rows) * repeat, 1), QImage::Format_RGB32);
  img.fill(kShade[0]);
  std::vector<uint8_t> dots(static_cast<size_t>(width));
  for (int64_t y = 0; y < rows; ++y) {
    std::fill(dots.begin(), dots.end(), uint8_t{0});
    // Source calls take for each raster row that lands on picture row y. Each call keeps the
    // larger dot across rows and planes.
    source(y, [&](uint32_t row) {
      for (int plane : planes) {
        const uint8_t* bytes = raster.Row(plane, row);
        if (!bytes) continue;
        for (int d = 0; d < width; ++d)
          dots[static_cast<size_t>(d)] =
              std::max<uint8_t>(dots[static_cast<size_t>(d)], bytes[d / 4] >> (6 - 2 * (d % 4)) & 3);
      }
    });
    for (int k = 0; k < repeat; ++k) {
      // Each picture row is written `repeat` times to keep the print's proportions.
      QRgb* px = reinterpret_cast<QRgb*>(img.scanLine(static_cast<int>(y) * repeat + k));
      for (int d = 0; d < width; ++d) px[d] = kShade[dots[static_cast<size_t>(d)]];
    }
  }
  // Mirroring both axes is the 180-degree turn.
  return turned ? img.mirrored(true, true) : img;
}

}  // namespace

QImage PlaneImage(const PatternRaster& raster, int plane, bool turned) {
  return Picture(raster, {plane}, raster.rows, [](int64_t y, auto take) { take(static_cast<uint32_t>(y)); }, turned);
}

QImage PaperImage(const PatternRaster& raster, int plane, const std::vector<int64_t>& swathTop, bool turned) {
  return PaperImage(raster, std::vector<int>{plane}, swathTop, turned);
}

QImage PaperImage(const PatternRaster& raster, const std::vector<int>& planes, const std::vector<int64_t>& swathTop,
                  bool turned) {
  // With one swath, that swath holds all the rows.
  const int64_t swathRows = raster.swaths > 1 ? raster.nozzles : raster.rows;
  int64_t rows = 0;
  // The height reaches the lowest swath bottom: swathTop {0, 300} with 360-row swaths gives 660
  // rows.
  for (size_t s = 0; s < swathTop.size() && s < raster.swaths; ++s) rows = std::max(rows, swathTop[s] + swathRows);
  return Picture(
      raster, planes, rows,
      [&](int64_t y, auto take) {
        for (size_t s = 0; s < swathTop.size() && s < raster.swaths; ++s) {
          const int64_t r = y - swathTop[s];
          // Swath s holds raster rows s*swathRows onward.
          if (r >= 0 && r < swathRows) take(static_cast<uint32_t>(static_cast<int64_t>(s) * swathRows + r));
        }
      },
      turned);
}

// Stops at the first plane that fails to save. Files for earlier planes stay written.
bool WritePlanePngs(const PatternRaster& raster, const std::string& prefix, bool turned, std::string* error) {
  for (size_t p = 0; p < raster.planes.size(); ++p) {
    const std::string path = prefix + "-plane" + std::to_string(p) + ".png";
    if (!PlaneImage(raster, static_cast<int>(p), turned).save(QString::fromStdString(path), "PNG")) {
      if (error) *error = path;
      return false;
    }
  }
  return true;
}

}  // namespace patternpng
