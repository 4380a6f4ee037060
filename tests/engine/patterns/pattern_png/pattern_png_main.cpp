// Writes one PNG per colour plane of a calibration pattern, drawn by the
// pattern job's own feeder and generators, for a look by eye.
//
// usage: lumora_pattern_png ID OUT-PREFIX [options]
//   --heads 1|2     printing heads (default 2)
//   --head 1|2      with one head: the left (1) or the right (2)
//   --count N       repeat count of the mechanism patterns (default 3)
//   --res I         resolution index (default 1)
//   --wcseq V       stored white-function order word (default 0)
//   --plane P       base colour plane (default 3)
//   --enc 0|1       encoder type (default 1: 360-dpi based)
//   --qx            a board identified "QX"
//   --turned        pictures turned by 180 degrees (labels upright)
//   --paper T0,T1,...  also the swaths as they land on paper, swath s
//                   starting T<s> rows down: OUT-PREFIX-paper-plane<P>.png,
//                   and all planes at once: OUT-PREFIX-paper-all.png
// Writes OUT-PREFIX-plane0.png to OUT-PREFIX-plane5.png and a summary line
// on standard error.
#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/patterns/pattern_line.h"
#include "tests/support/pattern_png.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: lumora_pattern_png ID OUT-PREFIX [--heads 1|2] [--head 1|2] [--count N] "
                         "[--res I] [--wcseq V] [--plane P] [--enc 0|1] [--qx] [--turned] [--paper T0,T1,...]\n");
    return 2;
  }
  const int id = std::atoi(argv[1]);
  const std::string prefix = argv[2];
  int heads = 2, head = 1;
  bool turned = false, qx = false;
  PatternParams request;
  int32_t wcseq = 0;
  uint8_t enc = 1;
  std::vector<int64_t> paper;
  for (int i = 3; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    if (!std::strcmp(a, "--turned")) { turned = true; continue; }
    if (!std::strcmp(a, "--qx")) { qx = true; continue; }
    if (!std::strcmp(a, "--heads")) heads = std::atoi(v);
    else if (!std::strcmp(a, "--head")) head = std::atoi(v);
    else if (!std::strcmp(a, "--count")) request.count = static_cast<uint8_t>(std::atoi(v));
    else if (!std::strcmp(a, "--res")) request.resolutionIndex = static_cast<uint8_t>(std::atoi(v));
    else if (!std::strcmp(a, "--wcseq")) wcseq = std::atoi(v);
    else if (!std::strcmp(a, "--plane")) gBaseColorPlane = static_cast<uint8_t>(std::atoi(v));
    else if (!std::strcmp(a, "--enc")) enc = static_cast<uint8_t>(std::atoi(v));
    else if (!std::strcmp(a, "--paper"))
      for (const char* p = v; *p;) {
        char* end = nullptr;
        const long long top = std::strtoll(p, &end, 10);
        if (end == p) break;
        paper.push_back(top);
        p = *end == ',' ? end + 1 : end;
      }
    else {
      std::fprintf(stderr, "unknown option %s\n", a);
      return 2;
    }
    ++i;
  }
  patternpng::PatternRenderSetup setup =
      heads == 1 ? patternpng::OneHead(static_cast<uint8_t>(head)) : patternpng::BothHeads();
  setup.context.request = request;
  setup.context.wcseq = wcseq;
  setup.context.boardQX = qx;
  setup.encType = enc;
  // The pattern job's log lines echo to standard output; only the summary
  // below is wanted there.
  std::fflush(stdout);
  if (!std::freopen("/dev/null", "w", stdout)) std::fprintf(stderr, "log lines stay on standard output\n");
  patternpng::PatternRaster raster;
  std::string why;
  if (id < 0 || id > 255 || !patternpng::DrawPatternRaster(static_cast<uint8_t>(id), setup, &raster, &why)) {
    std::fprintf(stderr, "pattern %d: %s\n", id, why.empty() ? "not a pattern number" : why.c_str());
    return 1;
  }
  std::string error;
  if (!patternpng::WritePlanePngs(raster, prefix, turned, &error)) {
    std::fprintf(stderr, "cannot write %s\n", error.c_str());
    return 1;
  }
  for (size_t p = 0; !paper.empty() && p < raster.planes.size(); ++p) {
    const std::string path = prefix + "-paper-plane" + std::to_string(p) + ".png";
    if (!patternpng::PaperImage(raster, static_cast<int>(p), paper, turned).save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!paper.empty()) {
    const std::string path = prefix + "-paper-all.png";
    if (!patternpng::PaperImage(raster, std::vector<int>{0, 1, 2, 3, 4, 5}, paper, turned)
             .save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "pattern %d: %u x %u dots, %u swaths of %u rows, %u x %u dpi\n", id, raster.job.Width, raster.rows,
              raster.swaths, raster.nozzles, raster.job.XDPI, raster.job.YDPI);
  return 0;
}
