// One print file in the file chooser's grid: a 200 x 200 preview (a PNG
// of the same name beside the file, when there is one), the file's name
// and an add button that announces the file.
#pragma once
#include <QDialog>
#include <QString>
#include <functional>

namespace Ui {
class prnItems;
}

class prnItems : public QDialog {
  Q_OBJECT

 public:
  explicit prnItems(QWidget* parent = nullptr);
  ~prnItems() override;
  prnItems(const prnItems&) = delete;
  prnItems& operator=(const prnItems&) = delete;

  void setFileName(const QString& name);
  void setFilePath(const QString& path);
  QString getFilePath() const;
  // Shows the picture scaled into the preview square (a picture that does
  // not load leaves the area blank).
  void setPreviewImage(const QString& imagePath);

 signals:
  void onAddCurentFile(QString name);

 private slots:
  void on_addFileBtn_clicked();

 private:
  Ui::prnItems* ui;
  QString m_filePath;
};

// Adds a chosen print file and tells the operator: a file that opens for
// reading is announced through `announce`, then "添加成功" follows; any
// other is not announced and "添加失败" is shown. The texts translate in
// `context`. GUI thread.
void AnnounceChosenFile(const QString& path, const char* context,
                        const std::function<void()>& announce);
