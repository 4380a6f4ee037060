// The PRN preview workers as the main window holds them: PrnToImage, asked
// for a preview of a clicked list entry and answering with Finish, and the
// older Prn2Rgb, which nothing asks. Both render nothing yet.
#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class PrnToImage : public QObject {
  Q_OBJECT
 public:
  PrnToImage();
  ~PrnToImage() override;

 signals:
  void StartConvertToImage(QString fileName, double quality);
  void CannotConvertToImage();
  void UpdateProgress(double done);
  void Finish(QImage pic);

 public slots:
  void ConvertToImage(QString fileName, double quality);
};

class Prn2Rgb : public QObject {
  Q_OBJECT
 public:
  explicit Prn2Rgb(QObject* parent);
  ~Prn2Rgb() override;

 signals:
  void ToThread(QString path);
  void gotPic(QImage pic);
  void gotErroCode(QString erroInfo);

 public slots:
  void onGetPic(QImage pic);
  void onErroCode(QString erroInfo);
};
