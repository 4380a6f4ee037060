// Five option dialogs that exist as empty frames: each has its form's size
// and title and nothing else yet.
#pragma once
#include <QDialog>

namespace Ui {
class AlignoptDlg;
class FileoptDlg;
class MaintainoptDlg;
class OtheroptDlg;
class PrintoptDlg;
}  // namespace Ui

class AlignoptDlg : public QDialog {
  Q_OBJECT
 public:
  explicit AlignoptDlg(QWidget* parent = nullptr);
  ~AlignoptDlg() override;

 private:
  Ui::AlignoptDlg* ui;
};

class FileoptDlg : public QDialog {
  Q_OBJECT
 public:
  explicit FileoptDlg(QWidget* parent = nullptr);
  ~FileoptDlg() override;

 private:
  Ui::FileoptDlg* ui;
};

class MaintainoptDlg : public QDialog {
  Q_OBJECT
 public:
  explicit MaintainoptDlg(QWidget* parent = nullptr);
  ~MaintainoptDlg() override;

 private:
  Ui::MaintainoptDlg* ui;
};

class OtheroptDlg : public QDialog {
  Q_OBJECT
 public:
  explicit OtheroptDlg(QWidget* parent = nullptr);
  ~OtheroptDlg() override;

 private:
  Ui::OtheroptDlg* ui;
};

class PrintoptDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PrintoptDlg(QWidget* parent = nullptr);
  ~PrintoptDlg() override;

 private:
  Ui::PrintoptDlg* ui;
};
