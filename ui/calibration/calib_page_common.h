// What every calibration page repeats: asking for a pattern, mirroring what
// it shows into the page-based dialog, and saving.
//
// A save goes to the board (or to a settings file) only while nothing
// prints: a print list job or a job from the RIP holds the link, and a
// pattern job has overridden the direction and speed that a set-up write
// would carry to the board. The operator is told why instead. A board save
// runs on a worker through RunBoardAction, so the window keeps painting
// and an engine message box can be answered while the board is slow or
// silent; a save that did not reach the board says so ("保存失败").
//
// GUI thread only.
#pragma once
#include <QVariant>
#include <cstdint>
#include <functional>

// The page-based dialog's page names and widget keys come with it.
#include "ui/pages/main_dialog.h"

class QWidget;

// The page of the page-based dialog every calibration page mirrors to.
inline constexpr const char* kCalibMirrorPage = uipage::kMain;

// True while a save must wait: the print list prints (g_isPrinting), a
// pattern job is accepted or running, or a print job holds the link.
bool CalibSaveBusy();

// When CalibSaveBusy holds, tells the operator "正在打印，请稍后再试"
// (empty title) and returns true; otherwise returns false and shows nothing.
bool RefuseCalibSaveWhileBusy();

// "保存失败" with an empty title.
void ShowCalibSaveFailed();

enum class CalibSaveResult { Saved, Failed, Refused };

// A board save: refused while busy (RefuseCalibSaveWhileBusy), otherwise
// `save` runs on a worker through RunBoardAction (`name` goes into the log).
// Its result 1 is Saved; anything else, or another board action still
// running, is Failed and shows "保存失败". `save` must not touch widgets.
CalibSaveResult RunCalibSave(const char* name, const std::function<int()>& save);

// The head-parameter group's save, shared by the pages that edit it: the
// group goes to the board with UPDATE_PARA sub-mode 3 (SaveHeadPara)
// through RunCalibSave and is recorded as saved (BackupHeadPara) only when
// the board took it.
CalibSaveResult SaveHeadGroup();
// The same with `prepare` run first on the worker, once the save goes
// ahead (a page's last copy into the group's page values; no widgets).
CalibSaveResult SaveHeadGroup(const std::function<void()>& prepare);

// A pattern button: resolutionIndex 1 and, unless `copySpeed` is false,
// speed from the set-up record's speed code (Spd), written into
// gPatternRequest in that order; then StartPatternFromWindow(id): the
// busy pointer shows while the job runs; StartPatternPrint refuses
// with its own message while a job runs.
void RequestCalibPattern(uint8_t id, bool copySpeed = true);

// A spin box's value truncated toward zero, as the pages store it; values
// beyond the 32-bit range are held at its ends and NaN gives 0, so a
// caller's narrowing (low 16 bits, clamping) never starts from undefined
// behaviour.
int64_t TruncatedInteger(double value);

// MainDialog::instance()->refreshUi(key, value, "main.page").
void MirrorToMainPage(const char* key, const QVariant& value);
// The same onto another page of the page-based dialog.
void MirrorToPage(const char* page, const char* key, const QVariant& value);

// Shows or hides a page's save button and mirrors the visibility as a bool
// under `mirrorKey` (on "main.page" unless `page` says otherwise).
void ShowSaveButton(QWidget* button, bool shown, const char* mirrorKey, const char* page = kCalibMirrorPage);
