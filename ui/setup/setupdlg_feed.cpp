// The settings dialog's feed settings: the step pattern and the gear-ratio
// calculator of the paper feed, the external relay switch, and the two
// carriage buttons of the UV lamp page that go with them (save the left
// lamp's start position, carriage home).
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <algorithm>
#include <cstdint>

#include "app/board_action.h"
#include "app/message_box.h"
#include "app/pattern_pointer.h"
#include "engine/link/frames.h"
#include "engine/link/keypad.h"
#include "engine/passes/step_correction.h"
#include "engine/pipeline/pass_geometry.h"
#include "engine/settings/parameter_files.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "ui/setup/setupdlg.h"
#include "ui_setupdlg.h"

namespace {

// Pattern 32: a bar per channel, the first swath stepping by the requested
// paper step, every later one by 500.
constexpr uint8_t kStepPattern = 32;
// The largest first step the board takes.
constexpr int64_t kMaxPatternStep = 65535;

// Keypad command 11 writes a carriage register (group, code, value); all
// zero sends the carriage home.
constexpr uint8_t kKeyPadRegister = 11;
constexpr uint16_t kLampPositionGroup = 0x800;
constexpr uint16_t kSaveLeftLampStart = 0x2000;

// What the calculator puts back into the measured distance.
constexpr double kMeasuredReset = 50.0;

}  // namespace

void SetupDlg::on_pushButton_clicked() {
  if (!ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"))) return;
  const int sent = RunBoardAction("save left lamp start", [] {
    return DoPCKeyPadCmd(kKeyPadRegister, kLampPositionGroup, kSaveLeftLampStart, 0);
  });
  // The board answers nothing; only a command that never went out is told.
  if (sent != 1 && !LeftBoardAction(sent)) ShowMessageBox(tr("保存失败"), QString());
}

void SetupDlg::on_pushButton_17_clicked() {
  // A move like the main window's: a link failure stays silent.
  RunBoardAction("carriage home", [] { return DoPCKeyPadCmd(kKeyPadRegister, 0, 0, 0); });
}

void SetupDlg::on_stepAlignPatternButton_clicked() {
  const int ratio = ui->spinBox_TransmissionRatio->value();
  const double target = ui->ObjDisSpinBox->value();
  // The step the pattern carries: both in single precision, the product in
  // double, truncated. The limit is tested on that step itself, so a
  // fractional target cannot carry the step past it.
  const int64_t step = static_cast<int64_t>(static_cast<double>(static_cast<float>(target)) *
                                            static_cast<double>(static_cast<float>(ratio)));
  if (step > kMaxPatternStep) {
    ShowMessageBox(tr("\"传动比\"与\"目标距离\"相乘不能大于65535"), QStringLiteral("Warning"));
    return;
  }
  {
    SetupRecordGuard guard;
    gPatternRequest.speed = UI_CurSetting.PrintSpeed;
    // Selector 1 prints pattern 32 at 360 dpi, 0 at 225 dpi.
    gPatternRequest.resolutionIndex = g_SettingsBlock.DpiFlag != 0 ? 1 : 0;
  }
  Zorn_SetPatternStepDist(static_cast<uint32_t>(step));
  StartPatternFromWindow(kStepPattern);
}

void SetupDlg::on_calcDisButton_clicked() {
  const double measured = ui->measureDisSpinBox_2->value();
  const int ratio = ui->spinBox_TransmissionRatio->value();
  const double target = ui->ObjDisSpinBox->value();
  // A zero measurement has no ratio; nothing changes.
  if (!(measured > 0)) {
    ShowMessageBox(tr("测量距离必须大于0"), QString());
    return;
  }
  uint32_t corrected = 0;
  QSpinBox* ratioBox = ui->spinBox_TransmissionRatio;
  if (Zorn_StepCorrectionValue(static_cast<float>(measured), static_cast<uint32_t>(ratio), static_cast<float>(target),
                               &corrected) == 1) {
    // The box keeps its range: a larger ratio shows its maximum, a smaller
    // one its minimum.
    ratioBox->setValue(static_cast<int>(std::min<uint32_t>(corrected, static_cast<uint32_t>(ratioBox->maximum()))));
  } else {
    // Only a ratio too large for 32 bits is left: the box's maximum.
    ratioBox->setValue(ratioBox->maximum());
  }
  ui->measureDisSpinBox_2->setValue(kMeasuredReset);
}

void SetupDlg::on_comboBox_currentIndexChanged(int index) {
  // Sent with the external settings' save button.
  gExternalRelayOn = index == 0 ? 1 : 0;
}
