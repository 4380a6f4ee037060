// The main window in its connected layout over the calibration pages' board
// fixture, with the page values in step with the board's record again
// (filling the panel stores its boxes' first items).
#pragma once
#include <filesystem>
#include <memory>

#include "engine/settings/log.h"
#include "engine/settings/printer_status.h"
#include "engine/settings/white_func.h"
#include "tests/support/test_env.h"
#include "tests/ui/calibration/calib_fixture.h"
#include "ui/mainwindow/main_dlg.h"

class ConnectedWindowFixture : public CalibPageFixture {
 protected:
  void SetUp() override {
    CalibPageFixture::SetUp();
    ResetWhiteFuncForTest();
    PrinterStatusRecord.maintenance = 0;
    std::filesystem::create_directories(testenv::TempDir() + "/Prnlog");
    InitLog();
    ResetPrintSetupOnceForTests();
    window = std::make_unique<MainDlg>();
    window->initPrintSetup(true, false);
    window->m_isConnected = true;
    ResetSettingsForTest();
    ResetWhiteFuncForTest();
  }
  void TearDown() override {
    window.reset();
    PrinterStatusRecord.maintenance = 0;
    CalibPageFixture::TearDown();
  }

  std::unique_ptr<MainDlg> window;
};
