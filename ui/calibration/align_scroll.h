// The calibration index page: the eight calibration procedures as exclusive
// choices, each with when to run it. The page keeps the index of the
// checked choice (0-7) and can be told to check one by index; the window
// that shows it provides the button that goes on. Nothing shows it yet.
#pragma once
#include <QDialog>

class QAbstractButton;
class QButtonGroup;

namespace Ui {
class AlignScroll;
}

class AlignScroll : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScroll(QWidget* parent = nullptr);
  ~AlignScroll() override;

  // Checks the choice of that index (0-7); any other value does nothing.
  void ChangeIndex(int value);

 signals:
  void ChangeIndexSignal(int value);

 private slots:
  void AlignChangeSlot(QAbstractButton* pButton);
  void ChangeIndexSlot(int value);

 private:
  QButtonGroup* m_group;
  int m_currentIndex = 0;
  Ui::AlignScroll* ui;
};
