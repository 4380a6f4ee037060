// The print thread reads the settings while the link stores replies and the
// GUI thread saves the white-function settings; readers must see whole
// records (run under ThreadSanitizer to check the locking).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/settings/board_reply.h"
#include "engine/settings/config_accessors.h"
#include "engine/settings/setup_record.h"
#include "engine/settings/white_func.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

TEST(SettingsThreadsTest, ReadersSeeWholeRecordsWhileRepliesArrive) {
  ResetSettingsForTest();
  ResetBoardReplyForTest();
  ResetWhiteFuncForTest();
  platform::EnsureDir(testenv::TempDir() + "/Prnlog");
  Zorn_LoadWhiteFuncConfig();

  // Two old-format replies that differ in every field they carry.
  std::vector<uint8_t> a(170, 0), b(170, 0);
  a[7] = 10;
  b[7] = 11;
  a[26] = 60;
  b[26] = 70;

  std::atomic<bool> stop{false};
  std::thread link([&] {
    for (int i = 0; i < 300; ++i) StoreParaReply((i & 1) ? b.data() : a.data(), 170);
    stop = true;
  });
  std::thread gui([&] {
    for (int i = 0; i < 20 && !stop; ++i) {
      {
        SetupRecordGuard guard;
        g_WhiteFuncTemp.channel = i % 11;
      }
      SaveWhiteFuncConfig();
    }
  });
  int torn = 0;
  while (!stop) {
    const UISetupPara s = SnapshotCurSetting();
    if (s.signature[0] == 85 && ((s.PrintDir == 10) != (s.hori1ch1 == 60))) ++torn;
    (void)Zorn_GetOutputNozzles();
    (void)Zorn_GetHeadSel();
    (void)gPcDir.load();
  }
  link.join();
  gui.join();
  EXPECT_EQ(torn, 0);
  ResetSettingsForTest();
  ResetWhiteFuncForTest();
}

}  // namespace
