// The base set-up page: the colour plane and dot size the calibration
// patterns draw their marks in. The boxes drive the pattern globals at once;
// the save makes the choice permanent in the mode block of printcfg.cfg,
// from where every refresh (and so every start) takes it back.
#pragma once
#include <QDialog>

namespace Ui {
class AlignScrollBaseSetup;
}

class AlignScrollBaseSetup : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollBaseSetup(QWidget* parent = nullptr);
  ~AlignScrollBaseSetup() override;

  // Selects the stored choice. The flag is not used.
  void RefreshPage(bool flag);

  // The page-based dialog's commands.
  // Stores the choice given by box indexes, as the save does; the boxes and
  // the pattern globals stay as they are.
  void StoreBaseSetup(int colorIndex, int dotIndex);
  // The indexes the last refresh selected for the stored choice.
  void GetBaseSetup(int* colorIndex, int* dotIndex) const;
  void BaseColorChanged(int index);

 private slots:
  void on_savebasesetuppushButton_clicked();
  void on_basecolorcomboBox_currentIndexChanged(int index);
  void on_basedotcomboBox_currentIndexChanged(int index);

 private:
  Ui::AlignScrollBaseSetup* ui;
  int m_baseColorIndex = 0;
  int m_baseDotIndex = 0;
};
