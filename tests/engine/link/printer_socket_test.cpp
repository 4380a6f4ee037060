/*
 * Exercises PrinterSocketDLLImporter, which loads a printer socket library and forwards calls to
 * it. While no library is loaded, each wrapper returns a fixed failure value and posts no message.
 * A failed Load prints to stdout and records one "Error" message, while a Load backed by
 * FakeSocketLibrary lets the tests count the create, open, close and delete calls that reach it.
 * SetOpenParam stages parameters, and the next Open applies them by closing and reopening.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/link/printer_socket.h"
#include "platform/dynamic_library.h"
#include "tests/support/fake_printer_socket/psocket_fixture.h"
#include "tests/support/test_env.h"

namespace {

TEST(PrinterSocketBinding, EveryWrapperFailsQuietlyWhileNotLoaded) {
  // Both global instances must be unloaded at this point, and the void calls such as Close and
  // ReleasePrinterList must simply return.
  for (PrinterSocketDLLImporter* imp : {&g_PrinterSocket, &g_PrinterSocket2}) {
    ASSERT_FALSE(imp->IsLoaded());
    uint8_t buf[16] = {};
    uint32_t word = 0;
    EXPECT_EQ(imp->SearchPrinterList(68, 300), nullptr);
    EXPECT_EQ(imp->Receive(buf, sizeof buf, &word, 100), 0);
    EXPECT_FALSE(imp->SendCMD(buf, 4, 0));
    EXPECT_FALSE(imp->SendData(buf, 4));
    EXPECT_FALSE(imp->SendSwathData(buf, 4));
    EXPECT_EQ(imp->SendSwathCMD(buf, 4, 0), -1);
    EXPECT_EQ(imp->TestAdapter(5), -1);
    EXPECT_FALSE(imp->Open());
    imp->Close();
    imp->OpenSwathResend(1);
    imp->ResetSendSpeed(1, 2);
    imp->ReleasePrinterList(nullptr);
    EXPECT_FALSE(imp->IsOpen());
  }
  EXPECT_TRUE(testenv::Messages().empty()) << "not loading is not an error";
}

TEST(PrinterSocketBinding, SetOpenParamReplacesTheWholeText) {
  PrinterSocketDLLImporter imp;
  // The 100-character text is longer than the 20 characters written next, so the loop below shows
  // that the second call clears the whole tail instead of overwriting only a prefix.
  imp.SetOpenParam(std::string(100, 'x').c_str(), nullptr, 0, 0, 0);
  imp.SetOpenParam("01234567890123456789", nullptr, 0x1122, 3, 0x0100007F);
  EXPECT_TRUE(imp.ParametersSet());
  EXPECT_STREQ(imp.OpenText(), "01234567890123456789");
  for (size_t i = 20; i < kPSocketOpenTextSize; ++i) ASSERT_EQ(imp.OpenText()[i], 0) << i;
  // A 400-character text is cut to kPSocketOpenTextSize - 1 characters, which leaves room for the
  // terminator.
  imp.SetOpenParam(std::string(400, 'y').c_str(), nullptr, 0, 0, 0);
  EXPECT_EQ(std::strlen(imp.OpenText()), kPSocketOpenTextSize - 1);
}

TEST(PrinterSocketBinding, LibraryFileNameFromTheWindowsPath) {
  // The library constant maps to a relative .so path under the x64 folder.
  EXPECT_EQ(platform::LibraryFileName(kPrinterSocketLibrary), "PrinterSocketDLL/x64/libPrinterSocket.so");
}

TEST(PrinterSocketBinding, MissingLibraryShowsTheLoaderErrorAndStaysUnloaded) {
  PrinterSocketDLLImporter imp;
  // Stdout is captured because Load prints its result there.
  testing::internal::CaptureStdout();
  EXPECT_FALSE(imp.Load());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(imp.IsLoaded());
  ASSERT_EQ(testenv::Messages().size(), 1u);
  EXPECT_EQ(testenv::Messages()[0].caption, "Error");
  EXPECT_NE(testenv::Messages()[0].text.find("libPrinterSocket.so"), std::string::npos);
  // "未成功加载所有函数" in code page 936.
  EXPECT_EQ(out, "\xce\xb4\xb3\xc9\xb9\xa6\xbc\xd3\xd4\xd8\xcb\xf9\xd3\xd0\xba\xaf\xca\xfd\n");
}

TEST(PrinterSocketBinding, LoadedLibraryOpensReopensOnlyForNewParametersAndCloses) {
  // The fake is installed before Load so that Load binds to it; Attach afterwards gives the test
  // access to the fake's call counters.
  FakeSocketLibrary::Install();
  PrinterSocketDLLImporter imp;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(imp.Load());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\xb3\xc9\xb9\xa6\xbc\xd3\xd4\xd8\xcb\xf9\xd3\xd0\xba\xaf\xca\xfd\n");
  FakeSocketLibrary fake;
  ASSERT_TRUE(fake.Attach());

  EXPECT_EQ(imp.TestAdapter(4), -1) << "needs an open connection";
  ASSERT_TRUE(imp.Open());  // create + open; the open's result is its low byte
  auto c = fake.Get();
  EXPECT_EQ(c.creates, 1);
  EXPECT_EQ(c.opens, 1);
  EXPECT_TRUE(imp.Open());
  EXPECT_EQ(fake.Get().opens, 1) << "nothing new to apply";
  // Staging new parameters makes the next Open close and reopen, and ParametersSet is false once
  // they have been applied.
  imp.SetOpenParam("eth0", nullptr, 0x0060036E2104, 1, 0x1900A8C0);
  EXPECT_TRUE(imp.Open());
  c = fake.Get();
  EXPECT_EQ(c.closes, 1);
  EXPECT_EQ(c.opens, 2);
  EXPECT_FALSE(imp.ParametersSet());

  uint8_t data[8] = {1, 2, 3};
  EXPECT_EQ(imp.TestAdapter(4), 5);
  EXPECT_FALSE(imp.SendCMD(data, 8, 0)) << "0x100 has a low byte of 0";
  // SendSwathCMD passes on the fake's count, 8, where SendCMD reduces the result to a flag.
  EXPECT_EQ(imp.SendSwathCMD(data, 8, 0), 8);
  EXPECT_TRUE(imp.SendData(data, 3));
  EXPECT_EQ(fake.LastSent(), (std::vector<uint8_t>{1, 2, 3}));
  // The closes count reaches 2 because the reopen above also closed once; Close additionally
  // deletes the connection once.
  imp.Close();
  c = fake.Get();
  EXPECT_EQ(c.closes, 2);
  EXPECT_EQ(c.deletes, 1);
  EXPECT_FALSE(imp.IsOpen());
  imp.UnloadForTests();
}

}  // namespace
