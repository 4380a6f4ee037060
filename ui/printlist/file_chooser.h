// The file chooser page: a folder tree opened down to the desktop, the
// PRN/PRT files of the clicked folder as a grid of file entries, an
// information panel read from a file's header, and the folders expanded in
// the tree, written to ./OPENHISTORY.ini when the chooser goes. A chosen
// file is announced through addChoiceFile. GUI thread only.
#pragma once
#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class QFileSystemModel;

namespace Ui {
class addPrnFiles;
}

class addPrnFiles : public QDialog {
  Q_OBJECT

 public:
  explicit addPrnFiles(QWidget* parent = nullptr);
  ~addPrnFiles() override;
  addPrnFiles(const addPrnFiles&) = delete;
  addPrnFiles& operator=(const addPrnFiles&) = delete;

  // Fills the information panel from the header of a .prn/.prt file (any
  // letter case); other files leave it as it is.
  void showPrnInfo(const QString& path);

 signals:
  void addChoiceFile(QString name);

 private slots:
  void on_listFileTreeView_clicked(const QModelIndex& index);
  void on_hideInfoBtn_clicked(bool checked);
  void on_listFileTreeView_doubleClicked(const QModelIndex& index);

 private:
  void fillGrid(const QString& folder, const QStringList& files);
  void openTreeAtDesktop();

  QFileSystemModel* m_fileModel = nullptr;
  Ui::addPrnFiles* ui;
  QStringList m_openFolders;  // in the order the folders were expanded
};
