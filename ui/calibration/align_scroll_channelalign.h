// The channel registration page: per-channel corrections read off the left
// and the right registration pattern, twelve channels a column, saved to
// the board as the two 32-byte channel alignment blocks.
//
// The page keeps no values: every box edits its byte of PcAlignPara at
// once, and the save button shows while the channel alignment group differs
// from what the board holds (it doubles as the "unsaved" sign). Everything
// it shows is mirrored onto the page-based dialog's "align.color.page".
#pragma once
#include <QDialog>

class QSpinBox;

namespace Ui {
class AlignScrollChannelalign;
}

class AlignScrollChannelalign : public QDialog {
  Q_OBJECT
 public:
  explicit AlignScrollChannelalign(QWidget* parent = nullptr);
  ~AlignScrollChannelalign() override;

  // Loads the boxes from the page values. The flag is not used.
  void RefreshPage(bool flag);

  // The page-based dialog's commands.
  void LeftAlignPattern();
  void RightAlignPattern();
  void SaveChannelAlign();
  // Stores the low byte of `value` as the offset of `mode` (0-15 the left
  // column's slots, 100-115 the right column's; any other mode stores
  // nothing). The boxes show it after the next refresh.
  void SetAlignValue(int mode, int value);

 private slots:
  void AlignValueChangeSlot(int value);
  void on_leftAlignPatternButton_clicked();
  void on_rightAlignPatternButton_clicked();
  void on_saveChannelButton_clicked();

 private:
  // The box of a column's slot (0-15).
  QSpinBox* Box(bool right, int slot) const;
  void UpdateSaveState();
  // Head choice, then pattern 18 or 19.
  void RequestPattern(uint8_t pattern);

  Ui::AlignScrollChannelalign* ui;
};
