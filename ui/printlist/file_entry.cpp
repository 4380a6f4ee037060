/*
 * Implements the grid cell for one print file, which keeps the file's path for the chooser and
 * shows its name and a preview. Also holds the shared check that a chosen file opens for reading
 * before it is announced and the operator is told the outcome.
 */
#include "ui/printlist/file_entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include "app/message_box.h"
#include "ui_file_entry.h"

prnItems::prnItems(QWidget* parent) : QDialog(parent), ui(new Ui::prnItems) { ui->setupUi(this); }

prnItems::~prnItems() { delete ui; }

void prnItems::setFileName(const QString& name) { ui->fileNameLabel->setText(name); }

void prnItems::setFilePath(const QString& path) { m_filePath = path; }

QString prnItems::getFilePath() const { return m_filePath; }

void prnItems::setPreviewImage(const QString& imagePath) {
  ui->displayLabel->clear();
  QImageReader reader(imagePath);
  // The content decides the format, so an image whose suffix does not match its data still loads.
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  const int side = ui->displayLabel->height();
  const QImage fitted =
      image.isNull() ? image : image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
  ui->displayLabel->setPixmap(QPixmap::fromImage(fitted, Qt::AutoColor));
}

void prnItems::on_addFileBtn_clicked() {
  const QString path = m_filePath;
  AnnounceChosenFile(path, "prnItems", [this, &path] { emit onAddCurentFile(path); });
}

void AnnounceChosenFile(const QString& path, const char* context,
                        const std::function<void()>& announce) {
  // A file that cannot be read would only fail later, in the print list.
  QFile file(path);
  const bool readable = file.open(QIODevice::ReadOnly);
  file.close();
  if (readable) announce();
  // The message appears in both outcomes, after the announcement when there is one.
  const char* outcome = readable ? "添加成功" : "添加失败";
  ShowMessageBox(path + "\n" + QCoreApplication::translate(context, outcome),
                 QCoreApplication::translate(context, "提示"));
}
