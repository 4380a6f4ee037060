// The page-based main dialog: a frameless front panel with a title strip
// and three tabs (print settings, advanced settings, calibration). It is
// one hidden process-wide instance; the other windows mirror the values
// they show into its widget registry by page and widget key, and every
// action on its widgets becomes a JSON UI event on MainDialogEventSignal.
#pragma once
#include <QJsonArray>
#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <string>
#include <vector>

// Callers get the keys through this header: in the window areas that run
// automatic uic, a direct include of a ui_*.h header that is no form fails.
#include "ui/pages/ui_keys.h"
#include "ui/pages/ui_registry.h"

class QAction;
class QMenu;
class QMouseEvent;
class AlignColorProcess;
class AlignAdvance;

namespace Ui {
class MainDialog;
}

class MainDialog : public QMainWindow {
  Q_OBJECT
 public:
  // The one dialog of the process, built hidden and without a parent on
  // the first call (GUI thread only, after the application object exists).
  static MainDialog* instance();
  // Start-up calls this once the event loop has returned, before the
  // application object goes: no widget of the dialog outlives it.
  static void destroyInstance();

  // Writes into the registry: apply a value to the widget registered under
  // (page, key) by the widget's kind; an unknown page or key changes nothing.
  void refreshUi(std::string widgetKey, QVariant value, std::string pageName);
  void refreshUiBool(std::string widgetKey, bool value, std::string pageName);
  void refreshUiDouble(std::string widgetKey, double value, std::string pageName);

  // Reads from the registry; `valueKind` 0 integer, 1 double, 3 text. `out`
  // stays as it was where the widget's kind does not give that value.
  void readUiValue(std::string widgetKey, QVariant& out, int valueKind, std::string pageName);
  void readUiInt(std::string widgetKey, int& out, std::string pageName);
  void readUiDouble(std::string widgetKey, double& out, std::string pageName);
  void readUiString(std::string widgetKey, QString& out, std::string pageName);

  // Element `index` of a JSON array into a label's text (type 0) or a combo
  // box's index (type 2).
  void applyJsonItem(int type, QWidget* widget, int index, QJsonArray array);
  void applyUiJson(std::string jsonText);
  void bringToFront();

  // True while refreshUi applies a value, so a receiver of
  // MainDialogEventSignal can tell a mirrored write from an operator's edit.
  bool isMirroring() const { return m_mirroringDepth > 0; }

  // Fills eight print-setting combo boxes with fixed choices.
  void fillComboItems();

  // Tests: the pushes since the last clear, in order, kept only while a
  // test has asked for them (a running program pushes several values a
  // second and keeps none).
  struct Push {
    std::string key;
    QVariant value;
    std::string page;
  };
  static void recordPushesForTests(bool on);
  const std::vector<Push>& pushesForTests() const { return m_pushes; }
  void clearPushesForTests() { m_pushes.clear(); }

 signals:
  void MainDialogEventSignal(std::string json_str);

 private slots:
  void ImportCfgClicked();
  void ExportCfgClicked();
  void on_printConfigSaveButton_clicked();
  void on_leftMoveButton_pressed();
  void on_connectButton_clicked();
  void on_leftMoveButton_released();
  void on_rightMoveButton_pressed();
  void on_rightMoveButton_released();
  void on_fordMoveButton_pressed();
  void on_fordMoveButton_released();
  void on_backMoveButton_pressed();
  void on_backMoveButton_released();
  void on_nozzleTestButton_clicked();
  void on_NozzleCombox_currentIndexChanged(int index);
  void on_SpeedCombox_currentIndexChanged(int index);
  void on_DirectionCombox_currentIndexChanged(int index);
  void on_SoftLevelCombox_currentIndexChanged(int index);
  void on_softModeCombox_currentIndexChanged(int index);
  void on_printModeCombox_currentIndexChanged(int index);
  void on_highIncrementCombox_currentIndexChanged(int index);
  void on_colorStripCombox_currentIndexChanged(int index);
  void on_colorStripPercentCombox_currentIndexChanged(int index);
  void on_colorStripDistSpinBox_valueChanged(double value);
  void on_colorStripWidthSpinBox_valueChanged(double value);
  void on_patternYOffsetSpinBox_valueChanged(double value);
  void on_patternXOffsetSpinBox_valueChanged(double value);
  void on_autoCleanButton_clicked();
  void on_scraperButton_clicked();
  void on_flashSprayButton_clicked();
  void on_stopFlashSprayButton_clicked();
  void on_manualCleanButton_clicked();
  void on_stopManualCleanButton_clicked();
  void on_tabWidget_tabBarClicked(int index);
  void slot_TransferUiEventHandle(std::string json_str);
  void on_referencePointSaveButton_clicked();
  void on_stepAlignButton_clicked();
  void on_stepAlignAdjustButton_clicked();
  void on_stepAlignCalcButton_clicked();
  void on_stepAlignAdjustCalcButton_clicked();
  void on_JobManagerWidget_tabBarClicked(int index);
  void on_stepAlignParaSaveButton_clicked();
  void on_horizenLineTestButton_clicked();
  void on_verticalPlanTestButton_clicked();
  void on_verticalTestButton_clicked();
  void on_advanceTwoWayButton_clicked();
  void on_horizenSpaceLeftButton_clicked();
  void on_horizenSpaceRightButton_clicked();
  void on_horizenSpaceLeftSpinbox_valueChanged(double value);
  void on_horizenSpaceRightSpinbox_valueChanged(double value);
  void on_horizenSpaceSaveButton_clicked();
  void on_verticalSpacePrintButton_clicked();
  void on_verticalSpaceSaveButton_clicked();
  void on_verticalSpaceSpinBox_valueChanged(double value);
  void on_stepPaperTypeChangedCombox_currentIndexChanged(int index);
  void on_alignFactorSpinBox_valueChanged(double value);
  void on_alignBidiPrintButton_clicked();
  void on_alignBidiSaveButton_clicked();
  void on_alignBidiPrintSpinBox_valueChanged(double value);
  void on_homeMoveButton_clicked();
  void on_whiteColorSettingCombox_currentIndexChanged(int index);
  void on_whiteColorOrderCombox_currentIndexChanged(int index);
  void on_colorStripOutCombox_currentIndexChanged(int index);
  void on_closeWidgetButton_clicked();
  void on_originMoveButton_clicked();
  void on_verticalSpacePrintButton_2_clicked();
  void on_verticalSpacePrintButton_3_clicked();
  void on_verticalSpaceSpinBox_2_valueChanged(double value);
  void on_verticalSpaceSpinBox_3_valueChanged(double value);
  void on_verticalSpaceSaveButton_2_clicked();
  void on_verticalSpaceSaveButton_3_clicked();
  void on_verticalSpaceSpinBox_valueChanged(int value);
  void on_leftMoveButton_clicked();
  void on_rightMoveButton_clicked();
  void on_fordMoveButton_clicked();
  void on_backMoveButton_clicked();
  void on_bigWidgetButton_clicked();
  void on_smallWidgetButton_clicked();
  void on_CalibrateBox_valueChanged(double value);
  void on_baseColorCombox_currentIndexChanged(int index);

 protected:
  // The frameless window is dragged by its title strip.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  explicit MainDialog(QWidget* parent = nullptr);
  ~MainDialog() override;

  // Steps of the constructor.
  void initPages();
  void initMoreMenu();
  void registerMainPageWidgets();
  // Destroys the named widgets of one page and erases their entries.
  void removeHiddenWidgets(std::string pageName, const std::vector<std::string>& widgetKeys);
  // Whether a position in the dialog's coordinates lies in the title strip.
  bool inTitleStrip(const QPoint& pos) const;

  Ui::MainDialog* ui = nullptr;
  UiPageRegistry m_pageRegistry;
  AlignColorProcess* m_colorProcessPage = nullptr;
  AlignAdvance* m_advancedPage = nullptr;
  QPoint m_dragOffset;
  QMenu* m_moreMenu = nullptr;
  QAction* m_importCfgAction = nullptr;
  QAction* m_exportCfgAction = nullptr;
  // Set by a press inside the title strip, cleared on release: only such a
  // press starts a drag.
  bool m_dragging = false;
  int m_mirroringDepth = 0;
  std::vector<Push> m_pushes;
};
