// The machine and job header most end-to-end job tests (and the pipeline
// benchmark) start from, so each says only what it changes.
#pragma once
#include <cstdint>

#include "engine/pipeline/job_plan.h"
#include "engine/settings/job_record.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "tests/support/sim_board.h"

namespace testjob {

// Fresh settings records and white-function settings with the given channel
// configuration and print mode (1: the high-pass modes); two mechanical
// heads, `heads` of them printing (2, or 1 for the first head alone), one
// print direction, the board printing white. Tests add their own settings
// afterwards under their own guard.
inline void Machine(int32_t channel, int32_t printmode, int heads = 2) {
  ResetWhiteFuncForTest();
  ResetSettingsForTest();
  g_WhiteFunc.channel = channel;
  g_WhiteFunc.printmode = printmode;
  SetupRecordGuard guard;
  UI_CurSetting.headnum = 32;
  UI_CurSetting.b1Rev2 = 200;
  UI_CurSetting.d4c = heads == 2 ? 0 : 1;
  UI_CurSetting.funcFlg = 1;
  UI_CurSetting.PrintDir = 10;
}

// A board that reports one mechanical head (after Machine).
inline void OneMechanicalHead() {
  SetupRecordGuard guard;
  UI_CurSetting.headnum = 1;
  UI_CurSetting.b1Rev2 = 0;
  UI_CurSetting.d4c = 0;
}

// A job header as a RIP sends it: the signature, two bits a dot.
inline JobProp Job(uint32_t xdpi, uint32_t ydpi, uint32_t width, uint32_t bytesPerLine, uint32_t height,
                   uint32_t colours, uint32_t pass) {
  JobProp job{};
  job.Signature = 0x5555;
  job.XDPI = xdpi;
  job.YDPI = ydpi;
  job.Width = width;
  job.BytesPerLine = bytesPerLine;
  job.Height = height;
  job.Colors = colours;
  job.Bits = 2;
  job.Pass = pass;
  return job;
}

// A process that never read the board's set-up record: `board` answers
// GET_PARA with this process's settings (from a firmware that reports its
// heads) and the process forgets them, so the job start reads them from the
// board first.
inline void SettingsOnlyOnTheBoard(simboard::SimBoard& board) {
  UISetupPara record;
  {
    SetupRecordGuard guard;
    UI_CurSetting.CarVersion = 400;
    record = UI_CurSetting;
  }
  board.SetNewReplyFormat(true);
  board.SetSetting(record);
  ResetSettingsForTest();
  gSetupRecordRead.store(false);
}

// For a test that runs the format processes (or swaths) of a job it set up
// by hand, without API_StartPrint: the open job's settings become the
// settings as the test left them, for the job record's colours.
inline void JobUsesSettingsAsTheyStand() {
  JobPlan plan = Zorn_JobPlan();
  plan.settings = Zorn_TakeJobSettings();
  plan.job.Colors = gJobProp.Colors;
  Zorn_SetJobPlan(plan);
}

}  // namespace testjob
