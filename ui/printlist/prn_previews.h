// The PRN preview workers: small colour pictures of a job drawn from its
// own raster planes (2-bit dots, planes 0 to 3 as yellow, magenta, cyan and
// black), worked on threads of their own so the window stays responsive
// while a file of several gigabytes is sampled.
//
// PrnToImage answers a StartConvertToImage request with Finish (or
// CannotConvertToImage) and keeps each picture with the file's
// last-modified time, so an unchanged file is not worked again. Prn2Rgb with
// its prnToBmp is the older renderer that keeps its pictures as ".png"
// files beside the jobs; the window holds it, nothing asks it.
//
// Neither reads beyond the file or the mapped row: a header whose promises
// the file or its planes cannot keep is refused before anything is mapped.
#pragma once
#include <QImage>
#include <QMap>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <cstdint>
#include <cstdio>

class QFile;
class QThread;

class PrnToImage : public QObject {
  Q_OBJECT
 public:
  PrnToImage();
  // Asks the worker thread to quit and joins it (a picture being worked
  // stops at its next row).
  ~PrnToImage() override;
  PrnToImage(const PrnToImage&) = delete;
  PrnToImage& operator=(const PrnToImage&) = delete;

  // Files larger than this many MiB are refused (10240 at first).
  void setSizeLimit(int mebibytes) { m_sizeLimit = mebibytes; }
  // Bit n of a byte, counted from the most significant bit.
  static bool getBit(uint8_t byte, int n);
  // Sets or clears bit n of a buffer, most significant bit of byte 0 first.
  static void setBit(uint8_t* buffer, int n, bool on);

 signals:
  void StartConvertToImage(QString fileName, double quality);
  void CannotConvertToImage();
  void UpdateProgress(double done);
  void Finish(QImage pic);

 public slots:
  void ConvertToImage(QString fileName, double quality);

 private:
  bool render(QFile& file, double quality, QImage* picture);

  QThread* m_thread;
  std::atomic<int> m_sizeLimit{10240};
  std::atomic<bool> m_quit{false};
  QMap<QString, QImage> m_images;
  QMap<QString, QDateTime> m_times;
};

class prnToBmp : public QObject {
  Q_OBJECT
 public:
  prnToBmp() = default;
  // Opens the file and reads its 48-byte header; the open file, or null for
  // a short header or a magic other than 0x5555 and "zelk".
  static std::FILE* openPrnHeader(const QByteArray& path, uint8_t header[48]);
  // A picture being worked stops at its next row.
  void quit() { m_quit = true; }

  // How a file of this size and vertical resolution is thinned: every
  // step-th byte of every (step x rowFactor)-th row.
  struct Sampling {
    uint64_t step;
    uint64_t rowFactor;
  };
  static Sampling samplingOf(uint64_t fileBytes, uint32_t ydpi);

 signals:
  void theData(QString data);
  void getPic(QImage pic);
  void erroCode(QString erroInfo);

 public slots:
  void readPrn(QString path);

 private:
  std::atomic<bool> m_quit{false};
};

class Prn2Rgb : public QObject {
  Q_OBJECT
 public:
  explicit Prn2Rgb(QObject* parent);
  ~Prn2Rgb() override;
  Prn2Rgb(const Prn2Rgb&) = delete;
  Prn2Rgb& operator=(const Prn2Rgb&) = delete;

 signals:
  void ToThread(QString path);
  void gotPic(QImage pic);
  void gotErroCode(QString erroInfo);

 public slots:
  void onGetPic(QImage pic);
  void onErroCode(QString erroInfo);

 private:
  QThread* m_thread;
  prnToBmp* m_worker;
};

// A thread class with nothing to run and a greyscale routine.
class ShowProgressThread : public QThread {
  Q_OBJECT
 public:
  explicit ShowProgressThread(void* owner);
  // The picture at `path` in ARGB32 with its first `rows` rows grey; never
  // past its last row.
  static QImage grayRows(const QString& path, int rows);

 signals:
  void ShowProgressSignal(QImage pic);

 protected:
  void run() override {}

 private:
  void* m_owner;
};
