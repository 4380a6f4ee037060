#include "ui/printlist/prn_previews.h"

#include "engine/settings/log.h"

PrnToImage::PrnToImage() : QObject(nullptr) {
  connect(this, &PrnToImage::StartConvertToImage, this, &PrnToImage::ConvertToImage);
}

PrnToImage::~PrnToImage() = default;

void PrnToImage::ConvertToImage(QString, double) {}

Prn2Rgb::Prn2Rgb(QObject* parent) : QObject(parent) {}

Prn2Rgb::~Prn2Rgb() = default;

void Prn2Rgb::onGetPic(QImage pic) {
  LogPrintf("onGetPic pic size:%d\n", pic.width());
  emit gotPic(pic);
}

void Prn2Rgb::onErroCode(QString erroInfo) { emit gotErroCode(erroInfo); }
