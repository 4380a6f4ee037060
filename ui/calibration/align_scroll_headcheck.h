// The nozzle check page: prints the nozzle check pattern and tells the
// operator how to judge it (complete: the nozzles are in order; broken:
// clean the heads, read the manual or call the supplier). Nothing shows it
// yet.
#pragma once
#include <QDialog>

namespace Ui {
class AlignScrollHeadcheck;
}

class AlignScrollHeadcheck : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollHeadcheck(QWidget* parent = nullptr);
  ~AlignScrollHeadcheck() override;

 private slots:
  void on_nozzleTestpushButton_clicked();

 private:
  Ui::AlignScrollHeadcheck* ui;
};
