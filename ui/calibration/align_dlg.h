// The calibration dialog, page 1 of the main window: all seven calibration
// pages at once, each in its titled group, in two columns inside one
// scroll area. It keeps no values of its own; it refreshes the pages and
// passes the page-based dialog's commands on to them.
#pragma once
#include <QDialog>

class AlignBidiDlg;
class AlignScrollBaseSetup;
class AlignScrollChannelalign;
class AlignScrollHorispacing;
class AlignScrollMechanism;
class AlignScrollStepalign;
class AlignScrollVertspacing;

namespace Ui {
class AlignDlg;
}

class AlignDlg : public QDialog {
  Q_OBJECT
 public:
  explicit AlignDlg(QWidget* parent = nullptr);
  ~AlignDlg() override;

  // Reloads the pages from the settings records (all but the mechanism
  // page, which has nothing to reload). The flag goes to the pages, which
  // do not use it.
  void RefreshPages(bool flag);
  // Greys out (true) or restores (false) every page at once.
  void SetDisabled(bool disabled);
  // The base set-up indexes the last refresh found.
  void GetBaseSetup(int* colorIndex, int* dotIndex);

  // The page-based dialog's commands, each handed unchanged to its page.
  void StoreBaseSetup(int colorIndex, int dotIndex);
  void BaseColorChanged(int index);
  void StepAlignPattern();
  void SaveStepAlign();
  void StepParaTypeChanged(int index);
  void StepAlignNumberChanged(double value);
  void CalibrateValueChanged(double value);
  void HoriLineTest(int num);
  void VertSurfaceTest(int num);
  void VertTest1(int num);
  void AdvBihiTest(int num);
  void BidiPattern();
  void SaveBidi();
  void BidiNumberChanged(double value);
  void HoriSpacingLeftPattern();
  void HoriSpacingRightPattern();
  void HoriSpacingLeftChanged(double value);
  void HoriSpacingRightChanged(double value);
  void SaveHoriSpacing();
  void VertSpacingPattern();
  void VertSpacingPattern2();
  void VertSpacingPattern3();
  void SaveVertSpacing();
  void SaveVertSpacing2();
  void SaveVertSpacing3();
  void VertSpacingChanged(int value);
  void VertSpacingChanged2(double value);
  void VertSpacingChanged3(double value);
  void LeftAlignPattern();
  void RightAlignPattern();
  void SaveChannelAlign();
  void SetAlignValue(int mode, int value);

 private:
  Ui::AlignDlg* ui;
  AlignScrollBaseSetup* m_baseSetup;
  AlignScrollChannelalign* m_channelAlign;
  AlignScrollHorispacing* m_horiSpacing;
  AlignScrollStepalign* m_stepAlign;
  AlignScrollVertspacing* m_vertSpacing;
  AlignScrollMechanism* m_mechanism;
  AlignBidiDlg* m_bidi;
};
