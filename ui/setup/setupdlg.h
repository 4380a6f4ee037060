// The settings dialog, page 2 of the main window's stack: a row of
// navigation buttons over a stack of pages (basic, advanced, temperature,
// cleaning, nozzle masking, IP, vendor, UV lamp). The frame, its refresh
// and the machine-settings save live in setupdlg.cpp, setupdlg_refresh.cpp
// and setupdlg_save.cpp.
//
// The form connects every on_<object>_<signal> slot by name, so a value the
// code sets into a widget runs that widget's slot when it changes; the
// refresh and the constructor rely on it and block no signals.
#pragma once
#include <QDialog>
#include <QList>
#include <cstddef>
#include <cstdint>

class NavButton;
class QKeyEvent;
class QTimer;

namespace Ui {
class SetupDlg;
}

// 1 when the board takes the new parameter records, as the last successful
// connect found; 0 before the first connect (GUI thread).
extern int gIsNewParaDataFlag2;
// UV lamp mode 2 in force: set by the connect from the UVMode setting on a
// board with option bit 6, and by the UV mode combo (GUI thread).
extern int gUVMode2Active;
// 1 while the vendor widgets that Ctrl+E reveals are shown, else 0 (GUI
// thread; process-wide, never above 1).
extern int gVendorWidgetsShown;

// The texts of voltagetypecomboBox's items, entry i for item i, each
// NUL-terminated: room for 47 board wave entries and the "U" the refresh
// appends. Only the refresh writes it; the advanced save reads the entry at
// the combo's index.
constexpr int kVoltageTypeSlots = 48;
constexpr int kVoltageTypeSlotBytes = 48;
extern char gVoltageTypeList[kVoltageTypeSlots][kVoltageTypeSlotBytes];

// The flash and acceleration values of a board without the new parameter
// records (40 bytes, 16-bit little-endian fields at 4 to 12, 20 to 32):
// only the new-parameter save of the dialog fills it (GUI thread).
constexpr size_t kLegacySpitRecordSize = 40;
extern uint8_t gLegacySpitPara[kLegacySpitRecordSize];

// While a parameter-file import runs the lamp slots, a lamp value that
// could not be sent is counted here instead of in a box of the slot's own,
// so the import reports it once at its end; null otherwise (GUI thread).
extern int* gLampSendFailures;

class SetupDlg : public QDialog {
  Q_OBJECT

 public:
  explicit SetupDlg(QWidget* parent = nullptr);
  ~SetupDlg() override;
  SetupDlg(const SetupDlg&) = delete;
  SetupDlg& operator=(const SetupDlg&) = delete;

  // Fills every widget that shows a stored setting from the engine's
  // records, mirrors the values into the page-based dialog and raises
  // refreshAllSignal. isPrinting locks the groups a job must not change.
  void RefreshAllData(bool isPrinting);
  // 1: the newer flash and feed widgets; any other value: the older ones.
  void ShowNewParaWidgets(int isNewPara);

  // Checks ipsetBtn, unchecks ipsetBtn_2 and baseSetBtn and shows the IP
  // page (the connect button's way here after a failed connect).
  void ShowIpSetPage();
  // Raises refreshAllSignal (the parameter-file import).
  void EmitRefreshAll();
  // Head, step and print set-up from the page record into the current
  // settings, then sent as head parameters; true when the job succeeded.
  bool ApplyAndSendHeadPara();

  // The white-function step of the advanced save: every white-function
  // widget into the live block, the skip-white bit into the page record,
  // then the file.
  void ParseWhiteColorArray();
  // Voltage values into the current settings and to the board; true when
  // the head-parameter save succeeded.
  bool ApplyVoltageChange();

  // Writes the in-memory settings values (resolution, the Hori_ switches,
  // UV mode, item deletion, step-and-repeat, print-data address and port)
  // into ./LumoraSetting.json, keeping every other key of the file.
  void SaveSettingsJson();
  // Tells the operator how a save ended: "保存成功" or "保存失败".
  static void ShowSaveResult(bool ok);

  // The page-based dialog's events: each forwards to the slot that the
  // operator's action on the widget would run.
  void SaveAdvanced();
  void SaveInkPercent();
  void MoisturizingChanged(int index);
  void SaveMoisturizing();
  void PrintCleanChanged(int index);
  void SavePrintClean();
  void SwitchFlushChanged(int index);
  void FlushPointsChanged(int value);
  void NullFlushSpacingChanged(int value);
  void ChannelConfChanged(int index);
  void ImportParaFile();
  void ExportParaFile();

 signals:
  void refreshAllSignal();

 private slots:
  void onTimeOut();
  void on_UVR2LOpenpushButton_clicked();
  void on_UVR2LClosepushButton_clicked();
  void on_UVL2ROpenpushButton_clicked();
  void on_UVL2RClosepushButton_clicked();
  void on_UVDistancepushButton_clicked();
  void on_UVReadDispushButton_clicked();
  void on_saveadvancedpushButton_clicked();
  void on_voltagebasedoubleSpinBox_valueChanged(double value);
  void on_importcfgpushButton_clicked();
  void on_exportcfgpushButton_clicked();
  void navButtonClick();
  void on_baseSetBtn_clicked();
  void on_advancSetBtn_clicked();
  void on_tmptureBtn_clicked();
  void on_cleanBtn_clicked();
  void on_shieldedOrificeBtn_clicked();
  void on_PrintEmptyCBX_currentIndexChanged(int index);
  void on_SwitchFlushCBX_currentIndexChanged(int index);
  void on_FlushPointsspinBox_valueChanged(int value);
  void on_NullFlushSpacingspinBox_valueChanged(int value);
  void on_ipsetBtn_clicked();
  void on_netcheckbtn_clicked();
  void on_pushButton_3_clicked();
  void on_pushButton_2_clicked();
  void on_ipsetBtn_2_clicked();
  void on_pushportButton_clicked();
  void on_whiteinkorder_editingFinished();
  void on_whiteper_currentIndexChanged(int index);
  void on_cutdots_currentIndexChanged(int index);
  void on_channelconf_currentIndexChanged(int index);
  void on_WMulPassCBX_currentIndexChanged(int index);
  void on_varnishper_currentIndexChanged(int index);
  void on_glueper_currentIndexChanged(int index);
  void on_ysame_currentIndexChanged(int index);
  void on_yhome_currentIndexChanged(int index);
  void on_savemax_clicked();
  void on_pushButton_clicked();
  void on_importcfgpushButton_2_clicked();
  void on_exportcfgpushButton_2_clicked();
  void on_pushButton_17_clicked();
  void on_pushButton_4_clicked();
  void on_pushButton_5_clicked();
  void on_pushButton_6_clicked();
  void on_pushButton_7_clicked();
  void on_pushButton_8_clicked();
  void on_pushButton_Reset_clicked();
  void on_pushButton_9_clicked();
  void on_pushButton_15_clicked();
  void on_pushButton_16_clicked();
  void on_UVOffsetcomboBox_currentIndexChanged(int index);
  void on_comboBox_UVMode_currentIndexChanged(int index);
  void on_spinBox_EmptyPass_valueChanged(int value);
  void on_pushButton_UVOffset_clicked();
  void on_pushButton_LOffset_Start_clicked();
  void on_pushButton_LOffset_End_clicked();
  void on_pushButton_ROffset_Start_clicked();
  void on_pushButton_ROffset_End_clicked();
  void on_comboBox_PrintMode_currentIndexChanged(int index);
  void on_VMulPassCBX_currentIndexChanged(int index);
  void on_GMulPassCBX_currentIndexChanged(int index);
  void on_pushButton_ReadNewPara_clicked();

 public slots:
  // Fills the new-parameter widgets from the board's device parameter
  // records (the argument is not used).
  void RefreshNewParaData(bool isPrintting);

 private slots:
  void on_pushButton_SaveNewPara_clicked();
  void on_comboBox_SpitType_currentIndexChanged(int index);
  void on_pushButton_importNewPara_clicked();
  void on_pushButton_ExportNewPara_clicked();
  void on_stepAlignPatternButton_clicked();
  void on_calcDisButton_clicked();
  void on_comboBox_currentIndexChanged(int index);
  void on_MoisturizingCBX_currentIndexChanged(int index);
  void on_DrawInklineEdit_textChanged(const QString& text);
  void on_MoisturizinglineEdit_textChanged(const QString& text);
  void on_pushButton_10_clicked();
  void on_ExternalSettingBtn_clicked();
  void on_pushButton_11_clicked();
  void on_printcleanBox_currentIndexChanged(int index);
  void on_savaprintcleanBtn_clicked();
  void on_pushButton_12_clicked();

 protected:
  // Ctrl+E toggles the vendor widgets behind the access password; Ctrl+F
  // asks the board for its cleaning function. No other key reaches QDialog,
  // so Escape and Enter leave the dialog as it is.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void InitNavButtons();
  // groupBox_3 (white function) is shown only for the channel layouts with
  // white, varnish or glue channels (every channelconf index but 0, 9, 10).
  void ApplyWhiteGroupRule();
  // The white-function widgets from the last-saved white-function block,
  // mirrored into the page-based dialog (the constructor and the refresh).
  void RefreshWhiteFuncWidgets();
  // The refresh's voltage-type step: the offered list into
  // gVoltageTypeList and voltagetypecomboBox, the current type selected.
  void RefreshVoltageTypes();
  void ToggleVendorWidgets();
  void ToggleCleanButton();
  // The moisturising value rows (two labels and an edit each) and the
  // print-clean interval row follow their switch, here and in the
  // page-based dialog.
  void ShowMoistureValueRows(bool on);
  void ShowPrintCleanValueRow(bool on);

  Ui::SetupDlg* ui;
  QList<NavButton*> navButtons;
  QTimer* timer = nullptr;  // 3000 ms, child of the dialog
};
