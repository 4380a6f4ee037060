#include "ui/calibration/align_scroll_headcheck.h"

#include "app/message_box.h"
#include "app/pattern_pointer.h"
#include "engine/settings/pattern_request.h"
#include "engine/settings/setup_record.h"
#include "ui_align_scroll_headcheck.h"

namespace {
constexpr uint8_t kNozzleCheckPattern = 1;
}  // namespace

AlignScrollHeadcheck::AlignScrollHeadcheck(QWidget* parent) : QDialog(parent), ui(new Ui::AlignScrollHeadcheck) {
  ui->setupUi(this);
}

AlignScrollHeadcheck::~AlignScrollHeadcheck() { delete ui; }

// printcfg.cfg marked busy may only be a job another program left behind:
// the operator confirms that nothing prints before the marker is cleared.
// A missing or damaged file is no reason to stop.
void AlignScrollHeadcheck::on_nozzleTestpushButton_clicked() {
  if (!ConfirmPrintCfgIdle(tr("请确认机器没有进行列印作业"))) return;
  {
    SetupRecordGuard guard;
    gPatternRequest.speed = UI_CurSetting.PrintSpeed;
  }
  StartPatternFromWindow(kNozzleCheckPattern);
}
