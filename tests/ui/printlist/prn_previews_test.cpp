// The PRN preview workers on their threads: sizes, colours, the cache, the
// size limit, the older renderer's sibling pictures and sampling, files
// that break their header's promises, and the workers' end with the window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <memory>
#include <string>

#include "tests/support/full_folder.h"
#include "tests/support/prn_header_bytes.h"
#include "tests/support/test_env.h"
#include "ui/mainwindow/main_dlg.h"
#include "ui/printlist/prn_previews.h"

namespace {

// The 48-byte header (written out field by field by the test support).
std::string PreviewHeader(uint32_t xdpi, uint32_t ydpi, uint32_t bpl, uint32_t height, uint32_t width, uint16_t colors) {
  return testprn::HeaderBytes(xdpi, ydpi, bpl, height, width, colors);
}

// A job whose every plane k byte is planeByte[k] (4 dots of one value).
std::string Uniform(uint32_t dpi, uint32_t widthIn, uint32_t heightIn, uint16_t colors,
                    const std::vector<uint8_t>& planeByte) {
  // Four 2-bit dots fit in a byte, so each plane row takes the width divided by four, rounded up;
  // at 10 dpi a 10-inch job is 100 dots wide and needs 25 bytes.
  const uint32_t width = dpi * widthIn, height = dpi * heightIn, bpl = (width + 3) / 4;
  std::string s = PreviewHeader(dpi, dpi, bpl, height, width, colors);
  std::string line;
  // One row holds every plane's bytes back to back, in plane order; planes with no entry in
  // planeByte are filled with zero.
  for (uint16_t k = 0; k < colors; ++k) line += std::string(bpl, static_cast<char>(k < planeByte.size() ? planeByte[k] : 0));
  // Every row is the same, so a 10 x 10 inch job at 10 dpi with four colours adds 100 rows of 100
  // bytes after the header.
  for (uint32_t r = 0; r < height; ++r) s += line;
  return s;
}

// A byte of four dots of value v.
uint8_t Dots(int v) { return static_cast<uint8_t>(v << 6 | v << 4 | v << 2 | v); }

// The worker is given a path, so the file is written into the current directory and its absolute
// path is returned.
QString PreviewWrite(const std::string& name, const std::string& bytes) {
  testenv::WriteFile(name, bytes);
  return QDir::current().absoluteFilePath(QString::fromStdString(name));
}

// A sparse file of `size` bytes starting with `head`.
QString Sparse(const std::string& name, const std::string& head, int64_t size) {
  const QString path = PreviewWrite(name, head);
  // Extending the file with truncate leaves a hole, so multi-GiB sizes take no real disk space;
  // EXPECT is used because an ASSERT cannot return a value.
  EXPECT_EQ(::truncate(name.c_str(), size), 0);
  return path;
}

// One request to a renderer; what came back.
struct Outcome {
  bool finished = false;
  bool refused = false;
  QImage picture;
  std::vector<double> progress;
};

class Previews : public ::testing::Test {
 protected:
  // The lambdas write into out through a reference, and receiver is destroyed on return, which
  // ends the connections so a late signal cannot reach a dead Outcome; the loop keeps processing
  // events because the worker's signals come back from its own thread.
  Outcome Convert(const QString& path, double quality) {
    Outcome out;
    QObject receiver;
    QObject::connect(&worker, &PrnToImage::Finish, &receiver, [&out](QImage pic) {
      out.finished = true;
      out.picture = pic;
    });
    QObject::connect(&worker, &PrnToImage::CannotConvertToImage, &receiver, [&out] { out.refused = true; });
    QObject::connect(&worker, &PrnToImage::UpdateProgress, &receiver, [&out](double done) { out.progress.push_back(done); });
    emit worker.StartConvertToImage(path, quality);
    EXPECT_TRUE(testenv::WaitUntil([&out] {
      QApplication::processEvents();
      return out.finished || out.refused;
    }));
    return out;
  }
  // A single worker serves every Convert call in a test, so its cache carries over from one call
  // to the next.
  PrnToImage worker;
};

TEST_F(Previews, TheWorkingAndDeliveredSizesFollowTheJobsInches) {
  struct Case {
    uint32_t widthIn, heightIn;
    double quality;
    int workRows;  // progress reports
    QSize size;
  };
  const Case cases[] = {
      {10, 10, 0.3, 898, {299, 299}},
      {10, 10, 0.1, 299, {299, 299}},
      {20, 10, 0.3, 898, {598, 299}},
      {10, 1, 0.3, 0, {0, 0}},  // one inch tall: null
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case gets its own file name, so the worker's cache is never hit here.
    const QString path = PreviewWrite("s" + std::to_string(n++) + ".prn", Uniform(10, c.widthIn, c.heightIn, 4, {}));
    const Outcome out = Convert(path, c.quality);
    ASSERT_TRUE(out.finished) << c.widthIn << "x" << c.heightIn;
    EXPECT_EQ(out.picture.size(), c.size);
    // The picture is null exactly when no rows were worked, as in the one-inch-tall case.
    EXPECT_EQ(out.picture.isNull(), c.workRows == 0);
    ASSERT_EQ(static_cast<int>(out.progress.size()), c.workRows);
    if (c.workRows) {
      // Progress is the fraction of rows done, so with 299 rows the first report is 1/299 and the
      // last is 1.0.
      EXPECT_DOUBLE_EQ(out.progress.front(), 1.0 / c.workRows);
      EXPECT_DOUBLE_EQ(out.progress.back(), 1.0);
    }
  }
}

TEST_F(Previews, DotColoursComeFromTheFirstFourPlanes) {
  struct Case {
    uint16_t colors;
    std::vector<uint8_t> planes;
    QRgb colour;
  };
  const Case cases[] = {
      {4, {}, qRgb(255, 255, 255)},
      {4, {0, 0, 0, Dots(3)}, qRgb(2, 2, 2)},
      {4, {0, 0, Dots(2), 0}, qRgb(86, 255, 255)},
      {4, {Dots(1), 0, 0, 0}, qRgb(255, 255, 170)},
      {4, {0, Dots(3), 0, Dots(1)}, qRgb(170, 1, 170)},
      {6, {0, 0, 0, 0, Dots(3), Dots(3)}, qRgb(255, 255, 255)},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each job is 10 x 10 inches at 10 dpi, filled with one value per plane, so every pixel should
    // show the same colour.
    const QString path = PreviewWrite("c" + std::to_string(n++) + ".prn", Uniform(10, 10, 10, c.colors, c.planes));
    const Outcome out = Convert(path, 0.1);
    ASSERT_TRUE(out.finished) << n;
    EXPECT_EQ(out.picture.pixel(0, 0), c.colour) << n;
    // The row at 298 is the last one of a 299-row picture, so this checks that the colour holds
    // down to the bottom edge.
    EXPECT_EQ(out.picture.pixel(150, 298), c.colour) << n;
  }
}

TEST_F(Previews, AnUnchangedFileComesFromTheCacheAndAChangedOneIsWorkedAgain) {
  const QString path = PreviewWrite("cache.prn", Uniform(10, 10, 10, 4, {Dots(1)}));
  const Outcome first = Convert(path, 0.1);
  ASSERT_TRUE(first.finished);
  // The first conversion works all 299 rows, and each row reports progress once.
  EXPECT_EQ(first.progress.size(), 299u);
  const Outcome again = Convert(path, 0.1);
  ASSERT_TRUE(again.finished);
  // The cached answer sends no progress at all and returns the same picture.
  EXPECT_TRUE(again.progress.empty());
  EXPECT_EQ(again.picture, first.picture);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file is opened only so that its modification time can be moved back an hour; the block
    // closes it before the next conversion.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
  }
  const Outcome changed = Convert(path, 0.1);
  // The changed time alone, with the contents the same, is enough to make the worker render the
  // file again.
  EXPECT_EQ(changed.progress.size(), 299u);
}

TEST_F(Previews, FilesBeyondTheSizeLimitOrBreakingTheirHeaderAreRefused) {
  const std::string header = PreviewHeader(10, 10, 25, 100, 100, 4);
  struct Case {
    const char* name;
    std::string bytes;
    int64_t sparseSize;  // 0: as written
    double quality;
    bool refused;
  };
  const Case cases[] = {
      {"limit.prn", header, int64_t{10241} * 1048576, 0.1, true},
      {"under.prn", header, int64_t{10240} * 1048576 + 1048575, 0.1, false},
      {"truncated.prn", header + std::string(100 * 25 * 4 - 1, '\0'), 0, 0.1, true},
      {"shorthead.prn", header.substr(0, 40), 0, 0.1, true},
      {"zeroy.prn", PreviewHeader(10, 0, 25, 100, 100, 4) + std::string(10000, '\0'), 0, 0.1, true},
      {"zerox.prn", PreviewHeader(0, 10, 25, 100, 100, 4) + std::string(10000, '\0'), 0, 0.1, true},
      {"narrow.prn", PreviewHeader(10, 10, 20, 100, 100, 4) + std::string(8000, '\xFF'), 0, 0.1, true},
      {"three.prn", PreviewHeader(10, 10, 25, 100, 100, 3) + std::string(7500, '\xFF'), 0, 0.1, true},
      {"huge.prn", Uniform(10, 10, 10, 4, {}), 0, 1e6, true},
  };
  for (const Case& c : cases) {
    const QString path = c.sparseSize ? Sparse(c.name, c.bytes, c.sparseSize) : PreviewWrite(c.name, c.bytes);
    const Outcome out = Convert(path, c.quality);
    EXPECT_EQ(out.refused, c.refused) << c.name;
    EXPECT_EQ(out.finished, !c.refused) << c.name;
    // The files are removed so that the multi-GiB sparse ones do not stay in the folder.
    QFile::remove(path);
  }
  EXPECT_TRUE(Convert(QDir::current().absoluteFilePath("missing.prn"), 0.3).refused);
}

// The older renderer on its thread.
struct BmpOutcome {
  QImage picture;
  QString error;
  bool answered = false;
};

// Both signals mark the request as answered; a request with an empty path is used below as a
// barrier, because it answers only after the work before it has finished.
BmpOutcome ReadPrn(Prn2Rgb& renderer, const QString& path) {
  BmpOutcome out;
  QObject receiver;
  QObject::connect(&renderer, &Prn2Rgb::gotPic, &receiver, [&out](QImage pic) {
    out.picture = pic;
    out.answered = true;
  });
  QObject::connect(&renderer, &Prn2Rgb::gotErroCode, &receiver, [&out](QString e) {
    out.error = e;
    out.answered = true;
  });
  emit renderer.ToThread(path);
  EXPECT_TRUE(testenv::WaitUntil([&out] {
    QApplication::processEvents();
    return out.answered;
  }));
  return out;
}

TEST(PrnToBmp, ThePictureIsSavedBesideTheJobAndReusedButNeverOverTheJob) {
  QObject owner;
  Prn2Rgb renderer(&owner);
  // 100 x 200 dots, magenta on its upper half.
  std::string job = PreviewHeader(10, 720, 25, 200, 100, 4);
  for (int r = 0; r < 200; ++r)
    for (int k = 0; k < 4; ++k) job += std::string(25, static_cast<char>(k == 1 && r < 100 ? Dots(3) : 0));
  // A 150-character name checks that the sibling picture is still saved for a long file name.
  const std::string longName = std::string(150, 'n') + ".prn";
  for (const std::string& name : {std::string("job.prn"), longName}) {
    const QString path = PreviewWrite(name, job);
    const BmpOutcome out = ReadPrn(renderer, path);
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    // 100 bytes wide by 100 rows taken (row factor 2), fitted to 550 x 550,
    // white made transparent.
    EXPECT_EQ(out.picture.size(), QSize(550, 550));
    EXPECT_EQ(out.picture.pixel(10, 10), qRgba(255, 2, 255, 255));
    EXPECT_EQ(qAlpha(out.picture.pixel(10, 500)), 0);
    // The picture is saved after it is delivered; the next request's answer
    // comes once that is done.
    ReadPrn(renderer, "");
    QString png = path;
    // The sibling picture's path is the job path with ".prn" replaced by ".png".
    png.replace(".prn", ".png");
    EXPECT_TRUE(QFile::exists(png)) << name;
  }
  // The sibling picture is delivered without reading the job.
  QImage mark(3, 2, QImage::Format_RGB32);
  mark.fill(Qt::red);
  ASSERT_TRUE(mark.save("marked.png"));
  // The contents "not a job" would fail as a job, so the 3 x 2 answer can only come from
  // marked.png; a ".prt" job maps to the same picture.
  EXPECT_EQ(ReadPrn(renderer, PreviewWrite("marked.prn", "not a job")).picture.size(), QSize(3, 2));
  EXPECT_EQ(ReadPrn(renderer, PreviewWrite("marked.prt", "not a job")).picture.size(), QSize(3, 2));
  // A job named without ".prn" or ".prt" is drawn but left as it is.
  const QString bare = PreviewWrite("job.bin", job);
  EXPECT_EQ(ReadPrn(renderer, bare).picture.size(), QSize(550, 550));
  ReadPrn(renderer, "");
  // The empty request first waits out any save, and only then are the job's bytes compared.
  EXPECT_TRUE(testenv::ReadFile("job.bin") == job) << "the job file was rewritten";
}

// A picture the disk has no room for is not left half-written beside the
// job, where it would stand in for the preview from then on.
TEST(PrnToBmp, APictureThatCannotBeSavedLeavesNoFile) {
  testenv::FullFolder full(testenv::TempDir() + "/full");
  if (!full.mounted()) GTEST_SKIP() << full.skipReason();
  // Moving into the full folder makes the sibling picture go there; the job is written before the
  // folder is filled, so it exists.
  ASSERT_EQ(::chdir(full.path().c_str()), 0);
  QObject owner;
  Prn2Rgb renderer(&owner);
  std::string job = PreviewHeader(10, 720, 25, 200, 100, 4);
  for (int r = 0; r < 200; ++r)
    for (int k = 0; k < 4; ++k) job += std::string(25, static_cast<char>(k == 1 && r < 100 ? Dots(3) : 0));
  const QString path = PreviewWrite("job.prn", job);
  ASSERT_TRUE(full.Fill());
  // The second round shows that no partial job.png was left to be taken as the preview.
  for (int round = 0; round < 2; ++round) {
    const BmpOutcome out = ReadPrn(renderer, path);
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.picture.size(), QSize(550, 550)) << "round " << round;
    ReadPrn(renderer, "");
    EXPECT_FALSE(QFile::exists("job.png")) << "round " << round;
  }
}

TEST(PrnToBmp, BadFilesGetTheirErrorTexts) {
  QObject owner;
  Prn2Rgb renderer(&owner);
  const std::string body(100 * 25 * 4, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"magic.prn", std::string("BYHX") + PreviewHeader(10, 10, 25, 100, 100, 4).substr(4) + body, "File header failure"},
      {"short.prn", PreviewHeader(10, 10, 25, 100, 100, 4).substr(0, 47), "File header failure"},
      {"long.prn", PreviewHeader(10, 10, 25, 100, 100, 4) + body + "x", "Incomplete file"},
      {"cut.prn", PreviewHeader(10, 10, 25, 100, 100, 4) + body.substr(1), "Incomplete file"},
      {"zeroy.prn", PreviewHeader(10, 0, 25, 100, 100, 4) + body, "File header failure"},
      {"narrow.prn", PreviewHeader(10, 10, 20, 100, 101, 4) + std::string(8000, '\xFF'), "File header failure"},
      {"three.prn", PreviewHeader(10, 10, 25, 100, 100, 3) + std::string(7500, '\xFF'), "File header failure"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadPrn(renderer, PreviewWrite(c.name, c.bytes)).error, c.error) << c.name;
  EXPECT_EQ(ReadPrn(renderer, "").error, "The file is empty");
}

TEST(PrnToBmp, LargeFilesAreThinnedByStepAndResolution) {
  constexpr uint64_t kMiB = 1048576;
  struct Case {
    uint64_t bytes;
    uint32_t ydpi;
    uint64_t step, rowFactor;
  };
  const Case cases[] = {
      {600 * kMiB, 360, 19, 1},  {1800 * kMiB, 360, 23, 1}, {1500 * kMiB, 360, 1, 1},
      {500 * kMiB, 360, 1, 1},   {501 * kMiB, 360, 19, 1},  {10 * kMiB, 720, 1, 2},
      {10 * kMiB, 600, 1, 2},    {10 * kMiB, 1800, 1, 5},   {10 * kMiB, 254, 1, 1},
  };
  for (const Case& c : cases) {
    // The table pins the step and row factor that samplingOf returns for each size and vertical
    // resolution.
    const prnToBmp::Sampling s = prnToBmp::samplingOf(c.bytes, c.ydpi);
    EXPECT_EQ(s.step, c.step) << c.bytes / kMiB << " MiB";
    EXPECT_EQ(s.rowFactor, c.rowFactor) << c.ydpi;
  }
  // A 600 MiB job is drawn from every 19th byte of every 19th row.
  QObject owner;
  Prn2Rgb renderer(&owner);
  // 25087 x 25080 = 629,181,960 bytes, just over 600 MiB (629,145,600), which falls in the step-19
  // band.
  const uint32_t bpl = 6270, height = 25087;  // 48 + 25087 x 25080 bytes: 600 MiB
  // The width in dots is bpl x 4, so the rows are exactly full and the header agrees with the file
  // size.
  const QString path = Sparse("big.prn", PreviewHeader(720, 360, bpl, height, bpl * 4, 4),
                              48 + int64_t{height} * 4 * bpl);
  const BmpOutcome out = ReadPrn(renderer, path);
  ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
  // 330 bytes (1320 dots) by 1321 rows, fitted into 550 x 550.
  EXPECT_EQ(out.picture.size(), QSize(1320, 1321).scaled(550, 550, Qt::KeepAspectRatio));
}

TEST(ShowProgressThread, GrayRowsStopsAtThePicturesLastRow) {
  QImage colour(4, 3, QImage::Format_RGB32);
  colour.fill(qRgb(200, 100, 50));
  ASSERT_TRUE(colour.save("c.png"));
  // Ten rows are asked for but the picture has only three, so the result keeps the picture's 4 x 3
  // size.
  const QImage grey = ShowProgressThread::grayRows("c.png", 10);
  ASSERT_EQ(grey.size(), QSize(4, 3));
  EXPECT_EQ(grey.pixel(3, 2), qRgb(124, 124, 124));  // 0.299 x 200 + 0.587 x 100 + 0.114 x 50
}

TEST(PreviewWorkers, EndWithTheWindowEvenWhileAPictureIsWorked) {
  auto window = std::make_unique<MainDlg>();
  // The count is atomic because the destroyed signals are connected with no context object and so
  // run in whichever thread deletes each QThread.
  std::atomic<int> threadsGone{0};
  // The image worker has been moved to its thread, while the older renderer owns its QThread as a
  // child.
  for (QThread* t : {window->m_prnToImage->thread(), window->m_prn2Rgb->findChild<QThread*>()}) {
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->isRunning());
    QObject::connect(t, &QObject::destroyed, [&threadsGone] { ++threadsGone; });
  }
  // A large job at a high quality keeps the worker busy.
  const QString path = Sparse("busy.prn", PreviewHeader(10, 10, 250000, 10000, 1000000, 4),
                              48 + int64_t{10000} * 4 * 250000);
  emit window->m_prnToImage->StartConvertToImage(path, 0.5);
  window.reset();
  // Both threads are already gone right after reset, so destroying the window waits for them and
  // does not leave them running.
  EXPECT_EQ(threadsGone.load(), 2);
}

}  // namespace
