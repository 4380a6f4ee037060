/*
 * Checks the Windows-style facades. With no window service installed, nothing is found or posted.
 * An installed service is consulted by exact title. Windows library names become shared-object
 * file names, and a failed load keeps the loader's text naming the file it tried. USB devices of
 * one vendor are listed from a folder of per-device subfolders holding idVendor and idProduct.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dynamic_library.h"
#include "platform/usb_devices.h"
#include "platform/window_message.h"
#include "tests/support/test_env.h"

namespace {

TEST(WindowMessages, HeadlessFindsNoWindowAndPostsNothing) {
  // Null means headless: lookups give handle 0 and posts fail.
  platform::SetWindowMessageService(nullptr);
  EXPECT_EQ(platform::FindWindowByTitle("Lumora"), 0u);
  EXPECT_FALSE(platform::PostWindowMessage("Lumora", 1225));
  EXPECT_FALSE(platform::PostWindowMessage(platform::WindowHandle{7}, 1225));
}

TEST(WindowMessages, AnInstalledServiceFindsByExactTitle) {
  struct Service final : platform::WindowMessageService {
    platform::WindowHandle Find(const std::string& t) override { return t == "Lumora" ? 5 : 0; }
    bool Post(platform::WindowHandle w, uint32_t m, uintptr_t, intptr_t) override {
      last = m;
      return w == 5;
    }
    uint32_t last = 0;
  } service;
  platform::SetWindowMessageService(&service);
  // Titles match exactly, case included, so "lumora" finds nothing.
  EXPECT_EQ(platform::FindWindowByTitle("lumora"), 0u);
  EXPECT_TRUE(platform::PostWindowMessage("Lumora", 1224));
  EXPECT_EQ(service.last, 1224u);
  // The trailing space makes Find return 0, so nothing is posted.
  EXPECT_FALSE(platform::PostWindowMessage("Lumora ", 1225));
  EXPECT_FALSE(platform::PostWindowMessage(platform::WindowHandle{0}, 1225)) << "no window, no post";
  // `service` is a local, so it must be uninstalled before it goes out of scope.
  platform::SetWindowMessageService(nullptr);
}

TEST(DynamicLibraries, WindowsNamesMapToSharedObjectNames) {
  struct {
    const char* windows;
    const char* file;
  } cases[] = {
      {"PrinterSocketDLL\\x64\\PrinterSocket.dll", "PrinterSocketDLL/x64/libPrinterSocket.so"},
      {"mtexst.dll", "libmtexst.so"},
      {"KVDL.DLL", "libKVDL.so"},
      {"dhcpcsvc", "dhcpcsvc"},
      {"libz.so.1", "libz.so.1"},
  };
  // Backslashes become slashes, "lib" goes before the file part, and ".dll" in any case becomes
  // ".so". Names without ".dll" pass unchanged.
  for (const auto& c : cases) EXPECT_EQ(platform::LibraryFileName(c.windows), c.file) << c.windows;
}

TEST(DynamicLibraries, AMissingLibraryFailsWithTheLoadersText) {
  EXPECT_EQ(platform::LoadLibrary("mtexst.dll"), nullptr);
  EXPECT_NE(platform::LastLibraryError().find("libmtexst.so"), std::string::npos);
  // A name with a folder is looked for under the working folder only.
  EXPECT_EQ(platform::LoadLibrary("Sub\\Missing.dll"), nullptr);
  // A name with a folder is tried as "./" plus the mapped path.
  EXPECT_NE(platform::LastLibraryError().find("./Sub/libMissing.so"), std::string::npos);
  EXPECT_EQ(platform::GetProcAddress(nullptr, "x"), nullptr);
}

TEST(UsbDevices, ListsDevicesOfTheVendorFromTheDeviceFolder) {
  namespace fs = std::filesystem;
  const std::string root = testenv::TempDir() + "/usb";
  // Creates one device folder; each given id is written in hex with a newline, and a null id
  // leaves its file out.
  auto dev = [&](const char* name, const char* vid, const char* pid) {
    fs::create_directories(root + "/" + name);
    if (vid) testenv::WriteFile(root + "/" + name + "/idVendor", std::string(vid) + "\n");
    if (pid) testenv::WriteFile(root + "/" + name + "/idProduct", std::string(pid) + "\n");
  };
  dev("1-2", "1201", "1003");
  dev("1-1", "1201", "10ab");
  dev("2-1", "046d", "c52b");
  dev("usb1", nullptr, nullptr);  // a hub-like entry without ids
  // With no idProduct, "3-1" is skipped, as is "usb1" with neither id.
  dev("3-1", "1201", nullptr);
  auto found = platform::ListUsbDevices(0x1201, root);
  ASSERT_EQ(found.size(), 2u);
  // Listing comes back with "1-1" before "1-2", though "1-2" was made first. Paths read
  // "usb#vid_<vid>&pid_<pid>#<folder>", lowercase hex.
  EXPECT_EQ(found[0].path, "usb#vid_1201&pid_10ab#1-1");
  EXPECT_EQ(found[0].productId, 0x10AB);
  EXPECT_EQ(found[1].path, "usb#vid_1201&pid_1003#1-2");
  // A missing device folder gives an empty list.
  EXPECT_TRUE(platform::ListUsbDevices(0x1201, root + "/none").empty());
}

}  // namespace
