// Bodies of the registry operations and the event handlers until they are
// written: the registry only records what was pushed, the handlers do nothing.
#include "ui/pages/main_dialog.h"

// Appends one record per call, in call order, without checking the key or page. Pushing the same
// key twice keeps both records, and a key that no page registers is recorded like any other. The
// strings arrive by value and are moved into the record, so the caller's own strings are unchanged
// unless the caller moved them in.
void MainDialog::refreshUi(std::string widgetKey, QVariant value, std::string pageName) {
  m_pushes.push_back({std::move(widgetKey), std::move(value), std::move(pageName)});
}

// Wraps the bool in a QVariant and goes through refreshUi, so the record holds a variant of type
// bool, which is distinct from an int 1 pushed through refreshUi.
void MainDialog::refreshUiBool(std::string widgetKey, bool value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}

// Takes the same route as the bool form, so 2.5 is recorded as a QVariant of type double holding
// 2.5.
void MainDialog::refreshUiDouble(std::string widgetKey, double value, std::string pageName) {
  refreshUi(std::move(widgetKey), QVariant(value), std::move(pageName));
}

// Leaves the caller's QVariant as it was, unlike the typed readers below, which overwrite their
// output. None of the readers look at the recorded pushes.
void MainDialog::readUiValue(std::string, QVariant&, int, std::string) {}
// Always writes 0 for any key or page, so a caller reading a combo index gets index 0 rather than
// a failure.
void MainDialog::readUiInt(std::string, int& out, std::string) { out = 0; }
// Always writes 0.0, whatever was pushed for the key before.
void MainDialog::readUiDouble(std::string, double& out, std::string) { out = 0.0; }
// Empties the string, so the caller's earlier text never survives the call.
void MainDialog::readUiString(std::string, QString& out, std::string) { out.clear(); }
// Takes its arguments and changes nothing, so no widget is touched.
void MainDialog::applyJsonItem(int, QWidget*, int, QJsonArray) {}
// Reading a page's JSON through this does nothing, so every widget stays as it was built.
void MainDialog::applyUiJson(std::string) {}
// Has no effect on the window's position or stacking.
void MainDialog::bringToFront() {}

// Every handler from here on has an empty body, so operator actions build no event and emit no
// signal.
void MainDialog::ImportCfgClicked() {}
void MainDialog::ExportCfgClicked() {}
void MainDialog::on_printConfigSaveButton_clicked() {}
void MainDialog::on_leftMoveButton_pressed() {}
void MainDialog::on_connectButton_clicked() {}
void MainDialog::on_leftMoveButton_released() {}
void MainDialog::on_rightMoveButton_pressed() {}
void MainDialog::on_rightMoveButton_released() {}
void MainDialog::on_fordMoveButton_pressed() {}
void MainDialog::on_fordMoveButton_released() {}
void MainDialog::on_backMoveButton_pressed() {}
void MainDialog::on_backMoveButton_released() {}
void MainDialog::on_nozzleTestButton_clicked() {}
// The index-change handlers drop the index, including the -1 a combo box reports when it is
// emptied.
void MainDialog::on_NozzleCombox_currentIndexChanged(int) {}
void MainDialog::on_SpeedCombox_currentIndexChanged(int) {}
void MainDialog::on_DirectionCombox_currentIndexChanged(int) {}
void MainDialog::on_SoftLevelCombox_currentIndexChanged(int) {}
void MainDialog::on_softModeCombox_currentIndexChanged(int) {}
void MainDialog::on_printModeCombox_currentIndexChanged(int) {}
void MainDialog::on_highIncrementCombox_currentIndexChanged(int) {}
void MainDialog::on_colorStripCombox_currentIndexChanged(int) {}
void MainDialog::on_colorStripPercentCombox_currentIndexChanged(int) {}
// The spin box handlers drop the value, so edits are neither sent nor stored.
void MainDialog::on_colorStripDistSpinBox_valueChanged(double) {}
void MainDialog::on_colorStripWidthSpinBox_valueChanged(double) {}
void MainDialog::on_patternYOffsetSpinBox_valueChanged(double) {}
void MainDialog::on_patternXOffsetSpinBox_valueChanged(double) {}
void MainDialog::on_autoCleanButton_clicked() {}
void MainDialog::on_scraperButton_clicked() {}
void MainDialog::on_flashSprayButton_clicked() {}
void MainDialog::on_stopFlashSprayButton_clicked() {}
void MainDialog::on_manualCleanButton_clicked() {}
void MainDialog::on_stopManualCleanButton_clicked() {}
void MainDialog::on_tabWidget_tabBarClicked(int) {}
// The embedded pages' event text stops here and is not passed on.
void MainDialog::slot_TransferUiEventHandle(std::string) {}
void MainDialog::on_referencePointSaveButton_clicked() {}
void MainDialog::on_stepAlignButton_clicked() {}
void MainDialog::on_stepAlignAdjustButton_clicked() {}
void MainDialog::on_stepAlignCalcButton_clicked() {}
void MainDialog::on_stepAlignAdjustCalcButton_clicked() {}
void MainDialog::on_JobManagerWidget_tabBarClicked(int) {}
void MainDialog::on_stepAlignParaSaveButton_clicked() {}
void MainDialog::on_horizenLineTestButton_clicked() {}
void MainDialog::on_verticalPlanTestButton_clicked() {}
void MainDialog::on_verticalTestButton_clicked() {}
void MainDialog::on_advanceTwoWayButton_clicked() {}
void MainDialog::on_horizenSpaceLeftButton_clicked() {}
void MainDialog::on_horizenSpaceRightButton_clicked() {}
void MainDialog::on_horizenSpaceLeftSpinbox_valueChanged(double) {}
void MainDialog::on_horizenSpaceRightSpinbox_valueChanged(double) {}
void MainDialog::on_horizenSpaceSaveButton_clicked() {}
void MainDialog::on_verticalSpacePrintButton_clicked() {}
void MainDialog::on_verticalSpaceSaveButton_clicked() {}
void MainDialog::on_verticalSpaceSpinBox_valueChanged(double) {}
void MainDialog::on_stepPaperTypeChangedCombox_currentIndexChanged(int) {}
void MainDialog::on_alignFactorSpinBox_valueChanged(double) {}
void MainDialog::on_alignBidiPrintButton_clicked() {}
void MainDialog::on_alignBidiSaveButton_clicked() {}
void MainDialog::on_alignBidiPrintSpinBox_valueChanged(double) {}
void MainDialog::on_homeMoveButton_clicked() {}
void MainDialog::on_whiteColorSettingCombox_currentIndexChanged(int) {}
void MainDialog::on_whiteColorOrderCombox_currentIndexChanged(int) {}
void MainDialog::on_colorStripOutCombox_currentIndexChanged(int) {}
// The close button's handler does nothing, so the dialog stays shown.
void MainDialog::on_closeWidgetButton_clicked() {}
void MainDialog::on_originMoveButton_clicked() {}
void MainDialog::on_verticalSpacePrintButton_2_clicked() {}
void MainDialog::on_verticalSpacePrintButton_3_clicked() {}
void MainDialog::on_verticalSpaceSpinBox_2_valueChanged(double) {}
void MainDialog::on_verticalSpaceSpinBox_3_valueChanged(double) {}
void MainDialog::on_verticalSpaceSaveButton_2_clicked() {}
void MainDialog::on_verticalSpaceSaveButton_3_clicked() {}
void MainDialog::on_verticalSpaceSpinBox_valueChanged(int) {}
void MainDialog::on_leftMoveButton_clicked() {}
void MainDialog::on_rightMoveButton_clicked() {}
void MainDialog::on_fordMoveButton_clicked() {}
void MainDialog::on_backMoveButton_clicked() {}
// The resize buttons leave the window state as it is.
void MainDialog::on_bigWidgetButton_clicked() {}
void MainDialog::on_smallWidgetButton_clicked() {}
void MainDialog::on_CalibrateBox_valueChanged(double) {}
void MainDialog::on_baseColorCombox_currentIndexChanged(int) {}
