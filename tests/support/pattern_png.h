// Pictures of calibration patterns for a look by eye: a pattern number's rows
// are drawn by the pattern job's own settings, feeder and generators into one
// raster per colour plane, which becomes one picture per plane and can be
// written as PNG files. Test support only (QtGui); the engine never links it.
#pragma once
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/patterns/pattern_feed.h"
#include "engine/patterns/pattern_settings.h"
#include "engine/settings/job_record.h"

namespace patternpng {

// The machine and request a pattern is drawn for. `context` is what the
// generators read (nozzle rows of a swath, head choice, colour of each
// channel, stored wcseq, the page's parameters in `context.request`); the
// job settings are taken from it and the fields below.
struct PatternRenderSetup {
  PatternContext context;
  uint8_t encType = 1;          // nonzero: 360-dpi based resolutions
  uint8_t boardPrintMode = 0;   // the board's print level
  uint32_t startTime = 0;       // pattern 1's time stamp, seconds since 1970
  uint32_t maxRows = 0;         // rows drawn per plane at most (0: the whole job)
};

// Both heads printing (360 nozzle rows a swath), or one head (180 rows;
// head 1 the left, 2 the right).
PatternRenderSetup BothHeads();
PatternRenderSetup OneHead(uint8_t head = 1);

// The rows of one pattern job, plane by plane, in the order the feeder
// writes them: swath after swath, nozzle row after nozzle row (the step
// pattern: job line after job line).
struct PatternRaster {
  uint8_t id = 0;
  JobProp job{};
  uint32_t nozzles = 0;  // rows of a swath
  uint32_t swaths = 0;   // swaths of the job (1 for the step pattern)
  uint32_t rows = 0;     // rows held per plane
  std::vector<std::vector<uint8_t>> planes;  // planes[p]: rows x BytesPerLine bytes

  uint32_t BytesPerLine() const { return job.BytesPerLine; }
  // Row `row` of plane `plane` (BytesPerLine bytes), or nullptr.
  const uint8_t* Row(int plane, uint32_t row) const;
  // Row lineNo of swath swathNo.
  const uint8_t* SwathRow(int plane, uint32_t swathNo, uint32_t lineNo) const {
    return Row(plane, swathNo * nozzles + lineNo);
  }
  // The two-bit value of dot `dot` in that row (0 outside the row).
  int Dot(int plane, uint32_t row, int64_t dot) const;
};

// Draws every row of pattern `id` for `setup`: its job settings, its glyphs
// and label fonts scaled as a pattern job scales them, and the feeder's rows.
// False (with the reason in *why) for a number without a job or settings the
// job refuses.
bool DrawPatternRaster(uint8_t id, const PatternRenderSetup& setup, PatternRaster* out, std::string* why = nullptr);

// One plane as a picture: a pixel a dot across, each row repeated XDPI / YDPI
// times (rounded, at least once) so the picture keeps the print's
// proportions; white for no dot, light grey, dark grey and black for small,
// medium and large dots. `turned` rotates it by 180 degrees, the way the
// labels read upright.
QImage PlaneImage(const PatternRaster& raster, int plane, bool turned = false);

// The swaths of one plane as they land on paper: the rows of swath s start
// swathTop[s] rows down (a swath without an entry is left out); where swaths
// overlap, the larger dot value shows. Scale and shades as PlaneImage.
QImage PaperImage(const PatternRaster& raster, int plane, const std::vector<int64_t>& swathTop, bool turned = false);
// The same for several planes at once (the larger dot of any of them), for
// verniers whose two sets print in different planes.
QImage PaperImage(const PatternRaster& raster, const std::vector<int>& planes, const std::vector<int64_t>& swathTop,
                  bool turned = false);

// Writes PlaneImage of every plane to "<prefix>-plane<P>.png". False (with
// the failing path in *error) when a file cannot be written.
bool WritePlanePngs(const PatternRaster& raster, const std::string& prefix, bool turned,
                    std::string* error = nullptr);

}  // namespace patternpng
