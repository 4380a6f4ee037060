#include "ui/printlist/prn_previews.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/pipeline/prn_file.h"
#include "engine/settings/log.h"
#include "platform/checked_write.h"
#include "platform/hand_over.h"
#include "ui/mainwindow/main_dlg.h"

namespace {

// Ink coverage of the dot values 0 to 3, in per cent.
constexpr int kCoverage[4] = {0, 33, 66, 99};

// One colour channel by the dot value of its plane and of the black plane:
// (100 - coverage) x 255 x (100 - black coverage) / 10000, truncated.
struct ChannelTable {
  int value[4][4];
  constexpr ChannelTable() : value() {
    for (int v = 0; v < 4; ++v)
      for (int k = 0; k < 4; ++k) value[v][k] = (100 - kCoverage[v]) * 255 * (100 - kCoverage[k]) / 10000;
  }
};
constexpr ChannelTable kChannel;

int DotValue(uint8_t byte, uint64_t dot) { return byte >> (6 - 2 * (dot % 4)) & 3; }

// The colour of dot `dot` from the bytes holding it in planes 0 to 3
// (yellow, magenta, cyan, black).
void DotColour(const uint8_t* planeBytes[4], uint64_t dot, int* r, int* g, int* b) {
  const int k = DotValue(*planeBytes[3], dot);
  *r = kChannel.value[DotValue(*planeBytes[2], dot)][k];
  *g = kChannel.value[DotValue(*planeBytes[1], dot)][k];
  *b = kChannel.value[DotValue(*planeBytes[0], dot)][k];
}

// Whether a picture can be drawn from this header over a file of this size:
// both resolutions set, the four colour planes there, every dot of a row
// inside its plane, and every announced row inside the file.
bool Drawable(const PrnJobHeader& h, uint64_t fileSize) {
  if (h.XDPI == 0 || h.YDPI == 0 || h.Colors < 4) return false;
  if (uint64_t{h.Width} > uint64_t{h.BytesPerLine} * 4) return false;
  if (fileSize < kPrnHeaderBytes) return false;
  const uint64_t rowBytes = uint64_t{h.Colors} * h.BytesPerLine;
  return rowBytes == 0 || h.Height <= (fileSize - kPrnHeaderBytes) / rowBytes;
}

bool ReadHeader(QFile& file, PrnJobHeader* header) {
  uint8_t bytes[kPrnHeaderBytes];
  if (file.read(reinterpret_cast<char*>(bytes), sizeof bytes) != static_cast<qint64>(sizeof bytes)) return false;
  *header = Zorn_PrnHeaderFromBytes(bytes);
  return true;
}

// Rounds halves away from zero and clamps to 0 .. last.
uint64_t NearestIndex(double x, uint64_t last) {
  const double r = std::round(x);
  if (!(r > 0)) return 0;
  return r >= static_cast<double>(last) ? last : static_cast<uint64_t>(r);
}

}  // namespace

// --- PrnToImage ----------------------------------------------------------------

PrnToImage::PrnToImage() : QObject(nullptr), m_thread(new QThread) {
  moveToThread(m_thread);
  // Handed over on the worker's thread as it ends, taken once wait() has
  // returned: wait() orders the thread's work before the delete through
  // Qt's lock, which the race checker cannot see.
  connect(m_thread, &QThread::finished, m_thread, [this] { platform::HandOver(this); }, Qt::DirectConnection);
  m_thread->start(QThread::InheritPriority);
  connect(this, &PrnToImage::StartConvertToImage, this, &PrnToImage::ConvertToImage);
}

PrnToImage::~PrnToImage() {
  m_quit = true;
  m_thread->quit();
  m_thread->wait();
  platform::TakeOver(this);
  delete m_thread;
}

bool PrnToImage::getBit(uint8_t byte, int n) { return (byte >> (7 - n)) & 1; }

void PrnToImage::setBit(uint8_t* buffer, int n, bool on) {
  const uint8_t mask = static_cast<uint8_t>(0x80u >> (n % 8));
  if (on)
    buffer[n / 8] |= mask;
  else
    buffer[n / 8] &= static_cast<uint8_t>(~mask);
}

void PrnToImage::ConvertToImage(QString fileName, double quality) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    emit CannotConvertToImage();
    return;
  }
  if (file.size() / 1048576 > m_sizeLimit.load()) {
    emit CannotConvertToImage();
    return;
  }
  const QDateTime modified = QFileInfo(fileName).lastModified();
  const auto cached = m_images.constFind(fileName);
  if (cached != m_images.constEnd() && !cached->isNull() && m_times.value(fileName) == modified) {
    emit Finish(cached->copy());
    return;
  }
  QImage picture;
  const bool drawn = render(file, quality, &picture);
  file.close();
  if (!drawn) {
    if (!m_quit) emit CannotConvertToImage();
    return;
  }
  m_images.insert(fileName, picture);
  m_times.insert(fileName, modified);
  emit Finish(picture.copy());
}

// The picture of an open job (null for a job under an inch wide or tall);
// false when it cannot be drawn or the worker is quitting.
bool PrnToImage::render(QFile& file, double quality, QImage* picture) {
  PrnJobHeader h{};
  if (!ReadHeader(file, &h) || !Drawable(h, static_cast<uint64_t>(file.size()))) return false;
  const double widthIn = static_cast<double>(h.Width) / h.XDPI;
  const double heightIn = static_cast<double>(h.Height) / h.YDPI;
  const double w = std::trunc(std::log(widthIn) * 1300 * quality);
  const double hgt = std::trunc(std::log(heightIn) * 1300 * quality);
  QImage work;
  if (w >= 1 && hgt >= 1) {
    if (w > INT_MAX || hgt > INT_MAX) return false;
    work = QImage(static_cast<int>(w), static_cast<int>(hgt), QImage::Format_RGB32);
    if (work.isNull()) return false;  // too large to allocate
  }
  // A job under an inch wide or tall has no working size: its picture is
  // null.
  const int W = work.width();
  const int H = work.height();
  const double xStep = W ? h.Width / static_cast<double>(W) : 0.0;
  const double yStep = H ? h.Height / static_cast<double>(H) : 0.0;
  const uint64_t rowBytes = uint64_t{h.Colors} * h.BytesPerLine;
  for (int i = 0; i < H; ++i) {
    if (m_quit) return false;
    const uint64_t sy = NearestIndex(i * yStep, h.Height - 1);
    uchar* row = file.map(static_cast<qint64>(kPrnHeaderBytes + sy * rowBytes), static_cast<qint64>(rowBytes));
    if (!row) return false;  // the file shrank under us
    auto* line = reinterpret_cast<QRgb*>(work.scanLine(i));
    for (int j = 0; j < W; ++j) {
      const uint64_t sx = NearestIndex(j * xStep, h.Width - 1);
      const uint8_t* planes[4];
      for (int k = 0; k < 4; ++k) planes[k] = row + uint64_t{static_cast<uint32_t>(k)} * h.BytesPerLine + sx / 4;
      int r, g, b;
      DotColour(planes, sx, &r, &g, &b);
      line[j] = qRgb(r, g, b);
    }
    file.unmap(row);
    emit UpdateProgress((i + 1) * (1.0 / H));
  }
  const int hf = static_cast<int>(std::max(0.0, std::trunc(130 * std::log(heightIn))));
  const int wf = static_cast<int>(std::max(0.0, std::trunc(hf * (widthIn / heightIn))));
  *picture = work.scaled(wf, hf, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return true;
}

// --- prnToBmp ------------------------------------------------------------------

std::FILE* prnToBmp::openPrnHeader(const QByteArray& path, uint8_t header[48]) {
  std::FILE* f = std::fopen(path.constData(), "rb");
  if (!f) return nullptr;
  if (std::fread(header, 1, kPrnHeaderBytes, f) != kPrnHeaderBytes) {
    std::printf("size isn't right\n");
    std::fclose(f);
    return nullptr;
  }
  const PrnJobHeader h = Zorn_PrnHeaderFromBytes(header);
  if (h.Signature != kPrnMagicNative && h.Signature != kPrnMagicZelk) {
    std::fclose(f);
    return nullptr;
  }
  return f;
}

prnToBmp::Sampling prnToBmp::samplingOf(uint64_t fileBytes, uint32_t ydpi) {
  const uint64_t mib = fileBytes / 1024 / 1024;
  Sampling s{};
  s.step = mib > 500 && mib < 1500 ? 19 : mib > 1500 ? 23 : 1;
  // Rows are thinned by the resolution's multiple of 360 or 300 dpi; a
  // resolution of neither (or none) takes every step-th row.
  s.rowFactor = 1;
  if (ydpi != 0 && ydpi % 360 == 0)
    s.rowFactor = ydpi / 360;
  else if (ydpi != 0 && ydpi % 300 == 0)
    s.rowFactor = ydpi / 300;
  return s;
}

void prnToBmp::readPrn(QString path) {
  // A picture saved beside the job earlier.
  QString name = path;
  if (name.contains(".prn")) {
    name.replace(".prn", ".png");
    if (QFile::exists(name)) {
      emit getPic(QImage(name));
      return;
    }
  }
  if (name.contains(".prt")) {
    name.replace(".prt", ".png");
    if (QFile::exists(name)) {
      emit getPic(QImage(name));
      return;
    }
  }
  if (path.isEmpty()) {
    emit erroCode("The file is empty");
    return;
  }
  uint8_t bytes[kPrnHeaderBytes];
  std::FILE* headerFile = openPrnHeader(QFile::encodeName(path), bytes);
  if (!headerFile) {
    emit erroCode("File header failure");
    return;
  }
  std::fclose(headerFile);
  const PrnJobHeader h = Zorn_PrnHeaderFromBytes(bytes);

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    emit erroCode("File header failure");
    return;
  }
  const uint64_t size = static_cast<uint64_t>(file.size());
  const uint64_t rowBytes = uint64_t{h.Colors} * h.BytesPerLine;
  // rowBytes x Height cannot overflow: rowBytes < 2^48 is tested first.
  const bool complete = size >= kPrnHeaderBytes && (rowBytes == 0 ? size == kPrnHeaderBytes
                                                                     : (size - kPrnHeaderBytes) % rowBytes == 0 &&
                                                                           (size - kPrnHeaderBytes) / rowBytes == h.Height);
  if (!complete) {
    emit erroCode("Incomplete file");
    return;
  }
  if (!Drawable(h, size) || h.Width < 4 || h.Height == 0) {
    emit erroCode("File header failure");
    return;
  }

  const Sampling sampling = samplingOf(size, h.YDPI);
  const uint64_t step = sampling.step;
  const uint64_t rowStep = step * sampling.rowFactor;
  const uint64_t byteLimit = std::min<uint64_t>(h.BytesPerLine, h.Width / 4);
  const uint64_t bytesTaken = (byteLimit + step - 1) / step;
  const uint64_t rowsTaken = (uint64_t{h.Height} + rowStep - 1) / rowStep;
  if (bytesTaken * 4 > INT_MAX || rowsTaken > INT_MAX) {
    emit erroCode("File header failure");
    return;
  }
  QImage image(static_cast<int>(bytesTaken * 4), static_cast<int>(rowsTaken), QImage::Format_RGB888);
  if (image.isNull()) {
    emit erroCode("File header failure");
    return;
  }
  image.fill(Qt::white);
  for (uint64_t t = 0; t < rowsTaken; ++t) {
    if (m_quit) return;
    const uint64_t rowIndex = t * rowStep;
    uchar* row = file.map(static_cast<qint64>(kPrnHeaderBytes + rowIndex * rowBytes), static_cast<qint64>(rowBytes));
    if (!row) {
      emit erroCode("Incomplete file");
      return;
    }
    uchar* pixel = image.scanLine(static_cast<int>(t));
    for (uint64_t b = 0; b < byteLimit; b += step) {
      const uint8_t* planes[4];
      for (int k = 0; k < 4; ++k) planes[k] = row + uint64_t{static_cast<uint32_t>(k)} * h.BytesPerLine + b;
      for (uint64_t d = 0; d < 4; ++d) {
        int r, g, bl;
        DotColour(planes, d, &r, &g, &bl);
        *pixel++ = static_cast<uchar>(r);
        *pixel++ = static_cast<uchar>(g);
        *pixel++ = static_cast<uchar>(bl);
      }
    }
    file.unmap(row);
  }
  file.close();

  const int w = image.width();
  const int ht = image.height();
  const QSize box = w > ht ? QSize(w / ht * 550, 550) : QSize(550, ht / w * 550);
  const QImage result = makeAlphaImage(image.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
  emit getPic(result);
  // Only a true sibling name is written: a path without ".prn" or ".prt"
  // names the job itself.
  if (name != path) {
    // Encoded in memory first (in the format its suffix names, as a save
    // by file name would), so the picture reaches the disk whole or not at
    // all: a cut-off picture would stand in for the preview from then on.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, QFileInfo(name).suffix().toLower().toLatin1());
    if (writer.write(result)) platform::WriteFileAtomically(name, encoded);
  }
}

// --- Prn2Rgb -------------------------------------------------------------------

Prn2Rgb::Prn2Rgb(QObject* parent) : QObject(parent), m_thread(new QThread(this)), m_worker(new prnToBmp) {
  connect(this, SIGNAL(ToThread(QString)), m_worker, SLOT(readPrn(QString)));
  connect(m_worker, SIGNAL(getPic(QImage)), this, SLOT(onGetPic(QImage)));
  connect(m_worker, SIGNAL(erroCode(QString)), this, SLOT(onErroCode(QString)));
  m_worker->moveToThread(m_thread);
  m_thread->start(QThread::InheritPriority);
}

Prn2Rgb::~Prn2Rgb() {
  m_worker->quit();
  if (m_thread->isRunning()) {
    m_thread->quit();
    m_thread->wait();
  }
  delete m_thread;
  delete m_worker;
}

void Prn2Rgb::onGetPic(QImage pic) {
  LogPrintf("onGetPic pic size:%d\n", pic.width());
  emit gotPic(pic);
}

void Prn2Rgb::onErroCode(QString erroInfo) { emit gotErroCode(erroInfo); }

// --- ShowProgressThread --------------------------------------------------------

ShowProgressThread::ShowProgressThread(void* owner) : QThread(nullptr), m_owner(owner) {}

QImage ShowProgressThread::grayRows(const QString& path, int rows) { return makeGrayImage(path, rows); }
