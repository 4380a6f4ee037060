/*
 * Holds the helpers the calibration pages share: a busy check that guards saves, a wrapper that
 * runs a save on a worker and maps its result to CalibSaveResult, the head-group save built on
 * that wrapper, the pattern request, a bounded truncation, and the mirroring of values and button
 * visibility into the page-based dialog.
 */
#include "ui/calibration/calib_page_common.h"

#include <QCoreApplication>
#include <QWidget>
#include <cmath>

#include "app/board_action.h"
#include "app/message_box.h"
#include "app/pattern_pointer.h"
#include "engine/link/command_jobs.h"
#include "engine/link/frames.h"
#include "engine/link/link.h"
#include "engine/settings/log.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/printing_flag.h"
#include "engine/settings/settings_changes.h"
#include "engine/settings/setup_record.h"
#include "ui/pages/main_dialog.h"

namespace {
// Strings shown by these helpers are translated in the CalibPageCommon context.
QString Tr(const char* text) { return QCoreApplication::translate("CalibPageCommon", text); }
}  // namespace

bool CalibSaveBusy() {
  // Busy when any of the three counters reads nonzero.
  return g_isPrinting.load() != 0 || gPatternRequest.busy.load() != 0 || gLinkHeldByJob.load() != 0;
}

bool RefuseCalibSaveWhileBusy() {
  if (!CalibSaveBusy()) return false;
  LogPrintf("calibration save refused: printing (%d) pattern (%d) link held (%d)\n", g_isPrinting.load(),
            gPatternRequest.busy.load(), gLinkHeldByJob.load());
  ShowMessageBox(Tr("正在打印，请稍后再试"), "");
  return true;
}

void ShowCalibSaveFailed() { ShowMessageBox(Tr("保存失败"), ""); }

CalibSaveResult RunCalibSave(const char* name, const std::function<int()>& save) {
  if (RefuseCalibSaveWhileBusy()) return CalibSaveResult::Refused;
  // Only the result 1 counts as saved. For any other result the failure box is skipped when
  // LeftBoardAction holds for it, and Failed is returned either way.
  const int result = RunBoardAction(name, save);
  if (result == 1) return CalibSaveResult::Saved;
  LogPrintf("%s failed (%d)\n", name, result);
  if (!LeftBoardAction(result)) ShowCalibSaveFailed();
  return CalibSaveResult::Failed;
}

CalibSaveResult SaveHeadGroup() {
  return SaveHeadGroup([] {});
}

CalibSaveResult SaveHeadGroup(const std::function<void()>& prepare) {
  // prepare is captured by reference and runs inside the worker lambda, so it runs only once the
  // busy check has let the save go ahead, right before SaveHeadPara.
  const CalibSaveResult result = RunCalibSave("SaveHeadPara", [&prepare] {
    prepare();
    return SaveHeadPara(UPDATE_PARA_SETTINGS);
  });
  // A Failed or Refused save leaves the backup as it was.
  if (result == CalibSaveResult::Saved) BackupHeadPara();
  return result;
}

void RequestCalibPattern(uint8_t id, bool copySpeed) {
  gPatternRequest.resolutionIndex = 1;
  if (copySpeed) {
    // The guard is held only while the speed is copied from UI_CurSetting.
    SetupRecordGuard guard;
    gPatternRequest.speed = UI_CurSetting.PrintSpeed;
  }
  StartPatternFromWindow(id);
}

int64_t TruncatedInteger(double value) {
  // NaN is tested first because every comparison with NaN is false. Example: 2.9 gives 2, -2.9
  // gives -2 and 3e9 gives 2147483647.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483648LL;
  return static_cast<int64_t>(value);
}

void MirrorToMainPage(const char* key, const QVariant& value) { MirrorToPage(kCalibMirrorPage, key, value); }

void MirrorToPage(const char* page, const char* key, const QVariant& value) {
  MainDialog::instance()->refreshUi(key, value, page);
}

void ShowSaveButton(QWidget* button, bool shown, const char* mirrorKey, const char* page) {
  button->setVisible(shown);
  MirrorToPage(page, mirrorKey, QVariant(shown));
}
